// The calendar: its settings and the days each view shows, the hit test and the selection a
// click leaves, overlapping events, the scroll bar below 40 pixels a column, the month's
// "+n", the control model's view of both widgets, and events that make no objects. On a screen of
// 144 dpi (10 twips a pixel).
#include "platform/widgets/calendar/Calendar.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include "calendar_fixture.h"
#include "screen_144.h"
#include "test_helpers.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace calendartest;
using platform::Calendar;
using platform::CalendarArea;
using platform::CalendarEvent;
using testsupport::errorOf;

namespace {

// The events of the hit-test table: 10 and 11 in the hours of either column, 12 all day on
// Wednesday, 13 from Thursday to Friday, 14 of a group that has no column.
void addWeek(Calendar &calendar)
{
    auto &data = calendar.dataProvider();
    data.addEvent(makeEvent(10, kMonday, QTime(10, 0), QTime(11, 0), 1));
    data.addEvent(makeEvent(11, kMonday.addDays(1), QTime(9, 0), QTime(9, 30), 2));
    data.addEvent(
        makeEvent(12, kMonday.addDays(2), QTime(0, 0), kMonday.addDays(3), QTime(0, 0), 1, true));
    data.addEvent(
        makeEvent(13, kMonday.addDays(3), QTime(10, 0), kMonday.addDays(4), QTime(12, 0), 2));
    data.addEvent(makeEvent(14, kMonday, QTime(15, 0), QTime(16, 0), 3));
    calendar.Populate();
}

enum Probe { Slot, Band, Ruler, Header, MonthLine, MonthDay };

} // namespace

class TstCalendar final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typeAndDefaults();
    void refusedSettings_data();
    void refusedSettings();
    void shownDays_data();
    void shownDays();
    void hitTestAndSelection_data();
    void hitTestAndSelection();
    void mouseEventsInTwips();
    void overlappingEventsShareTheColumn();
    void scrollBarBelowFortyPixels();
    void monthShowsWhatDoesNotFit();
    void viewChangesOnlyWhenTold();
    void eventsMakeNoObjects();
};

void TstCalendar::initTestCase()
{
    QCOMPARE(twips::perPixel(), 10.0);
}

void TstCalendar::typeAndDefaults()
{
    // The window's controls are the calendar and the picker, not their scroll bars or buttons.
    QWidget window;
    auto *calendarControl = new Calendar(&window);
    calendarControl->setObjectName(u"Calendar_NN"_s);
    auto *picker = new platform::DatePicker(&window);
    picker->setObjectName(u"DatePicker1_NA"_s);
    const QList<platform::Control> controls = platform::Controls(&window);
    QCOMPARE(controls.size(), 2);
    QCOMPARE(controls.at(0).typeName(), u"CalendarControl"_s);
    QCOMPARE(controls.at(1).typeName(), u"DatePicker"_s);

    Calendar calendar;
    QCOMPARE(calendar.viewType(), 1);
    QCOMPARE(calendar.workWeekMask(), 0);
    QCOMPARE(calendar.firstDayOfTheWeek(), 2);
    QCOMPARE(calendar.timeScale(), 30);
    QCOMPARE(calendar.workDayStartTime(), QTime(9, 0));
    QCOMPARE(calendar.workDayEndTime(), QTime(20, 0));
    QCOMPARE(calendar.timeScaleMinTime(), QTime(0, 0));
    QCOMPARE(calendar.timeScaleMaxTime(), QTime(23, 59));
    QVERIFY(!calendar.printLandscape());
    QCOMPARE(calendar.translate(u"Hoy"_s), u"Hoy"_s);
    calendar.setTranslator([](const QString &text) -> QString { return u"<"_s + text + u">"_s; });
    QCOMPARE(calendar.translate(u"Hoy"_s), u"<Hoy>"_s);
    // The labels' fixed colours, as OLE colours.
    QCOMPARE(platform::CalendarData::labels().size(), 11);
    QCOMPARE(platform::CalendarData::labelColor(0), 0xFFFFFF);
    QCOMPARE(platform::oleColor(*platform::CalendarData::labelColor(1)).red(), 0xFF);
    QVERIFY(!platform::CalendarData::labelColor(11));
}

void TstCalendar::refusedSettings_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("view 4") << 0;
    QTest::newRow("view -1") << 1;
    QTest::newRow("mask 128") << 2;
    QTest::newRow("first day 0") << 3;
    QTest::newRow("first day 8") << 4;
    QTest::newRow("scale 0") << 5;
    QTest::newRow("scale 7, which does not divide an hour") << 6;
    QTest::newRow("scale 90") << 7;
    QTest::newRow("no time for the working day") << 8;
    QTest::newRow("an event without a start") << 9;
    QTest::newRow("a second event of id 10") << 10;
}

void TstCalendar::refusedSettings()
{
    QFETCH(int, call);
    Calendar c;
    addWeek(c);
    const std::function<void()> calls[] = {
        [&] { c.setViewType(4); },
        [&] { c.setViewType(-1); },
        [&] { c.setWorkWeekMask(128); },
        [&] { c.setFirstDayOfTheWeek(0); },
        [&] { c.setFirstDayOfTheWeek(8); },
        [&] { c.setTimeScale(0); },
        [&] { c.setTimeScale(7); },
        [&] { c.setTimeScale(90); },
        [&] { c.setWorkDayStartTime(QTime(25, 0)); },
        [&] { c.dataProvider().addEvent(makeEvent(20, QDate(), QTime(9, 0), QTime(10, 0), 1)); },
        [&] { c.dataProvider().addEvent(makeEvent(10, kMonday, QTime(9, 0), QTime(10, 0), 1)); },
    };
    QCOMPARE(errorOf(calls[call]), 380L);
    QCOMPARE(c.viewType(), 1);
    QCOMPARE(c.workWeekMask(), 0);
    QCOMPARE(c.firstDayOfTheWeek(), 2);
    QCOMPARE(c.timeScale(), 30);
    QCOMPARE(c.workDayStartTime(), QTime(9, 0));
    QCOMPARE(c.dataProvider().eventCount(), 5);
    QCOMPARE(c.dataProvider().event(10)->startTime.time, QTime(10, 0));
}

void TstCalendar::shownDays_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<QDate>>("days"); // first and last, or all when few
    QTest::addColumn<int>("count");
    const QDate wed(2024, 3, 13);
    QTest::newRow("day") << 0 << 0 << 2 << wed << QList<QDate> { wed, wed } << 1;
    QTest::newRow("work week of mask 0: Monday to Friday")
        << 1 << 0 << 2 << wed << QList<QDate> { kMonday, QDate(2024, 3, 15) } << 5;
    QTest::newRow("work week holding a Saturday")
        << 1 << 0 << 2 << QDate(2024, 3, 16) << QList<QDate> { kMonday, QDate(2024, 3, 15) } << 5;
    QTest::newRow("work week of Monday and Wednesday")
        << 1 << 2 + 8 << 2 << wed << QList<QDate> { kMonday, wed } << 2;
    QTest::newRow("week from Sunday")
        << 2 << 0 << 1 << wed << QList<QDate> { QDate(2024, 3, 10), QDate(2024, 3, 16) } << 7;
    QTest::newRow("month grid from the Monday before the first")
        << 3 << 0 << 2 << wed << QList<QDate> { QDate(2024, 2, 26), QDate(2024, 4, 7) } << 42;
    QTest::newRow("month starting on the first weekday")
        << 3 << 0 << 2 << QDate(2024, 4, 20)
        << QList<QDate> { QDate(2024, 4, 1), QDate(2024, 5, 12) } << 42;
}

void TstCalendar::shownDays()
{
    QFETCH(int, view);
    QFETCH(int, mask);
    QFETCH(int, firstDay);
    QFETCH(QDate, date);
    QFETCH(QList<QDate>, days);
    QFETCH(int, count);
    Calendar calendar;
    calendar.setWorkWeekMask(mask);
    calendar.setFirstDayOfTheWeek(firstDay);
    calendar.setDisplayDate(date);
    calendar.setViewType(view);
    const QList<QDate> shown = calendar.shownDays();
    QCOMPARE(shown.size(), count);
    QCOMPARE(shown.constFirst(), days.constFirst());
    QCOMPARE(shown.constLast(), days.constLast());
}

void TstCalendar::hitTestAndSelection_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qint64>("id"); // the event expected, 0 for none
    QTest::addColumn<int>("area");
    QTest::addColumn<QDate>("hitDay");
    QTest::addColumn<QTime>("hitTime");
    QTest::addColumn<int>("hitColumn");
    // The selection after a click there; empty begin: the one set before stays.
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<int>("selColumn");
    const QDate mon = kMonday;
    const QDate tue = mon.addDays(1);
    const QDate wed = mon.addDays(2);
    const QDate thu = mon.addDays(3);
    const QDate fri = mon.addDays(4);
    const auto slot = int(CalendarArea::TimeSlot);
    const auto band = int(CalendarArea::AllDayBand);
    QTest::newRow("event of the first column")
        << 1 << mon << 0 << int(Slot) << QTime(10, 30) << qint64(10) << slot << mon << QTime(10, 30)
        << 0 << u"2024-03-11 10:30:00"_s << u"2024-03-11 11:00:00"_s << false << 0;
    QTest::newRow("empty slot of the other column")
        << 1 << mon << 1 << int(Slot) << QTime(10, 30) << qint64(0) << slot << mon << QTime(10, 30)
        << 1 << u"2024-03-11 10:30:00"_s << u"2024-03-11 11:00:00"_s << false << 1;
    QTest::newRow("event of the second column")
        << 1 << tue << 1 << int(Slot) << QTime(9, 0) << qint64(11) << slot << tue << QTime(9, 0)
        << 1 << u"2024-03-12 09:00:00"_s << u"2024-03-12 09:30:00"_s << false << 1;
    QTest::newRow("an event of a group without a column is in none")
        << 1 << mon << 0 << int(Slot) << QTime(15, 0) << qint64(0) << slot << mon << QTime(15, 0)
        << 0 << u"2024-03-11 15:00:00"_s << u"2024-03-11 15:30:00"_s << false << 0;
    QTest::newRow("all-day event in the band")
        << 1 << wed << 0 << int(Band) << QTime() << qint64(12) << band << wed << QTime() << 0
        << u"2024-03-13 00:00:00"_s << u"2024-03-14 00:00:00"_s << true << 0;
    QTest::newRow("multi-day event on its second day")
        << 1 << fri << 1 << int(Band) << QTime() << qint64(13) << band << fri << QTime() << 1
        << u"2024-03-15 00:00:00"_s << u"2024-03-16 00:00:00"_s << true << 1;
    QTest::newRow("band of a day without events")
        << 1 << tue << 0 << int(Band) << QTime() << qint64(0) << band << tue << QTime() << 0
        << u"2024-03-12 00:00:00"_s << u"2024-03-13 00:00:00"_s << true << 0;
    QTest::newRow("day view") << 0 << mon << 0 << int(Slot) << QTime(10, 0) << qint64(10) << slot
                              << mon << QTime(10, 0) << 0 << u"2024-03-11 10:00:00"_s
                              << u"2024-03-11 10:30:00"_s << false << 0;
    QTest::newRow("week view, its Sunday")
        << 2 << mon.addDays(6) << 1 << int(Slot) << QTime(10, 0) << qint64(0) << slot
        << mon.addDays(6) << QTime(10, 0) << 1 << u"2024-03-17 10:00:00"_s
        << u"2024-03-17 10:30:00"_s << false << 1;
    QTest::newRow("the hours on the left")
        << 1 << mon << 0 << int(Ruler) << QTime(10, 0) << qint64(0) << int(CalendarArea::TimeScale)
        << QDate() << QTime(10, 0) << -1 << QString() << QString() << false << 0;
    QTest::newRow("a day header") << 1 << thu << 1 << int(Header) << QTime() << qint64(0)
                                  << int(CalendarArea::DayHeader) << thu << QTime() << -1
                                  << QString() << QString() << false << 0;
    QTest::newRow("month: an event's line")
        << 3 << mon << 0 << int(MonthLine) << QTime() << qint64(10) << int(CalendarArea::MonthDay)
        << mon << QTime() << 0 << u"2024-03-11 00:00:00"_s << u"2024-03-12 00:00:00"_s << true << 0;
    QTest::newRow("month: a day of the next month")
        << 3 << QDate(2024, 4, 2) << 0 << int(MonthDay) << QTime() << qint64(0)
        << int(CalendarArea::MonthDay) << QDate(2024, 4, 2) << QTime() << -1
        << u"2024-04-02 00:00:00"_s << u"2024-04-03 00:00:00"_s << true << -1;
}

void TstCalendar::hitTestAndSelection()
{
    QFETCH(int, view);
    QFETCH(QDate, day);
    QFETCH(int, column);
    QFETCH(int, probe);
    QFETCH(QTime, time);
    QFETCH(qint64, id);
    QFETCH(int, area);
    QFETCH(QDate, hitDay);
    QFETCH(QTime, hitTime);
    QFETCH(int, hitColumn);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(bool, allDay);
    QFETCH(int, selColumn);
    const auto calendar = makeCalendar(view);
    QVERIFY(calendar);
    addWeek(*calendar);
    calendar->scrollToTime(QTime(8, 0));
    const platform::CalendarSelection before { { kMonday, QTime(8, 0) }, { kMonday, QTime(8, 30) },
        false, 0 };
    calendar->setSelection(before);

    QPoint point;
    switch (probe) {
    case Slot:
        point = calendar->slotRect(day, column, time).center();
        break;
    case Band:
        point = calendar->allDayRect(day, column).topLeft() + QPoint(10, 6);
        break;
    case Ruler:
        point = QPoint(4, calendar->slotRect(day, 0, time).center().y());
        break;
    case Header:
        point = QPoint(calendar->slotRect(day, column, QTime(10, 0)).center().x(), 3);
        break;
    case MonthLine:
        point = calendar->eventRects(id).value(0).center();
        break;
    default:
        point = calendar->monthDayRect(day).center();
        break;
    }
    QVERIFY2(calendar->viewport()->rect().contains(point), "the probe is in view");
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, point);

    const platform::CalendarHitTest hit = calendar->HitTest();
    QCOMPARE(hit.event ? hit.event->id : 0, id);
    QCOMPARE(int(hit.area), area);
    QCOMPARE(hit.day, hitDay);
    QCOMPARE(hit.time, hitTime);
    QCOMPARE(hit.column, hitColumn);
    const platform::CalendarSelection s = calendar->selection();
    QCOMPARE(s.begin.toString(), begin.isEmpty() ? before.begin.toString() : begin);
    QCOMPARE(s.end.toString(), end.isEmpty() ? before.end.toString() : end);
    QCOMPARE(s.allDay, allDay);
    QCOMPARE(s.column, selColumn);
    QCOMPARE(calendar->selectedEvent() ? calendar->selectedEvent()->id : 0, id);
}

void TstCalendar::mouseEventsInTwips()
{
    const auto calendar = makeCalendar();
    QVERIFY(calendar);
    QStringList log;
    connect(calendar.get(), &Calendar::MouseDown, calendar.get(),
        [&log](int button, int shift, double x, double y) {
            log << u"down %1 %2 %3 %4"_s.arg(button).arg(shift).arg(x).arg(y);
        });
    connect(calendar.get(), &Calendar::DblClick, calendar.get(), [&log] { log << u"dbl"_s; });
    const QPoint at(200, 300);
    const QPoint inWidget = calendar->viewport()->mapTo(calendar.get(), at);
    QTest::mouseClick(calendar->viewport(), Qt::RightButton, Qt::ControlModifier, at);
    // A double click is a press, then the double click in place of the second press.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(calendar->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(log.value(0), u"down 2 2 %1 %2"_s.arg(inWidget.x() * 10).arg(inWidget.y() * 10));
    QCOMPARE(log.value(1), u"down 1 0 %1 %2"_s.arg(inWidget.x() * 10).arg(inWidget.y() * 10));
    QCOMPARE(log.value(2), u"dbl"_s);
    QCOMPARE(log.size(), 3);
}

void TstCalendar::overlappingEventsShareTheColumn()
{
    const auto calendar = makeCalendar(0);
    QVERIFY(calendar);
    auto &data = calendar->dataProvider();
    // 1 and 2 overlap, 2 and 3 too: three in a cluster of two lanes; 4 alone; 5 and 6 at the
    // same time; 7 in the other column beside 1.
    data.addEvent(makeEvent(1, kMonday, QTime(10, 0), QTime(11, 0), 1));
    data.addEvent(makeEvent(2, kMonday, QTime(10, 30), QTime(11, 30), 1));
    data.addEvent(makeEvent(3, kMonday, QTime(11, 0), QTime(12, 0), 1));
    data.addEvent(makeEvent(4, kMonday, QTime(13, 0), QTime(14, 0), 1));
    data.addEvent(makeEvent(5, kMonday, QTime(15, 0), QTime(16, 0), 1));
    data.addEvent(makeEvent(6, kMonday, QTime(15, 0), QTime(16, 0), 1));
    data.addEvent(makeEvent(7, kMonday, QTime(10, 0), QTime(11, 0), 2));
    calendar->Populate();
    auto box = [&](qint64 id) { return calendar->eventRects(id).value(0); };
    const QRect column = calendar->slotRect(kMonday, 0, QTime(10, 0));
    for (qint64 id = 1; id <= 7; ++id)
        QVERIFY2(!box(id).isEmpty(), qPrintable(u"event %1 shown"_s.arg(id)));
    // Side by side, none over another, all inside their column.
    const qint64 cluster[] = { 1, 2, 3, 5, 6 };
    for (qint64 a : cluster) {
        QVERIFY(column.left() <= box(a).left() && box(a).right() <= column.right());
        for (qint64 b : cluster) {
            if (a != b)
                QVERIFY2(!box(a).intersects(box(b)), qPrintable(u"%1 and %2"_s.arg(a).arg(b)));
        }
    }
    QCOMPARE(box(1).left(), box(3).left()); // 3 takes the lane 1 left
    QVERIFY(box(2).left() > box(1).right());
    QCOMPARE(box(1).width(), box(2).width());
    QVERIFY(box(4).width() >= 2 * box(1).width()); // alone, the whole column
    QCOMPARE(box(5).width(), box(6).width());
    QCOMPARE(box(5).top(), box(6).top());
    QCOMPARE(box(7).width(), box(4).width()); // the other column is not shared
    QVERIFY(box(7).left() > column.right());
    // By time: an hour is two slots.
    QCOMPARE(box(1).top(), column.top());
    QCOMPARE(box(1).height(), 2 * column.height());
}

void TstCalendar::scrollBarBelowFortyPixels()
{
    const auto calendar = makeCalendar(2, kMonday, QSize(1200, 600));
    QVERIFY(calendar);
    QVERIFY(!calendar->horizontalScrollBar()->isVisible());
    QList<platform::CalendarResource> ten;
    for (int i = 1; i <= 10; ++i)
        ten.append({ u"Grupo %1"_s.arg(i), { i }, true });
    calendar->setResources(ten);
    calendar->Populate();
    QCoreApplication::processEvents();
    // 70 columns in about 1,100 pixels: 40 each, and a bar to reach the rest.
    QCOMPARE(calendar->columnCount(), 10);
    QCOMPARE(calendar->slotRect(kMonday, 0, QTime(10, 0)).width(), 40);
    QVERIFY(calendar->horizontalScrollBar()->isVisible());
    QVERIFY(calendar->horizontalScrollBar()->maximum() > 0);
    // A hidden resource is no column.
    ten[9].enabled = false;
    calendar->setResources(ten);
    QCOMPARE(calendar->columnCount(), 9);
}

void TstCalendar::monthShowsWhatDoesNotFit()
{
    const auto calendar = makeCalendar(3, kMonday, QSize(700, 500));
    QVERIFY(calendar);
    for (int i = 0; i < 30; ++i)
        calendar->dataProvider().addEvent(makeEvent(100 + i, kMonday, QTime(8, 0).addSecs(i * 600),
            QTime(8, 10).addSecs(i * 600), i % 2 + 1));
    calendar->Populate();
    int shown = 0;
    for (int i = 0; i < 30; ++i)
        shown += int(calendar->eventRects(100 + i).size());
    QVERIFY(shown > 0);
    QVERIFY(shown < 30);
    QCOMPARE(calendar->hiddenEventCount(kMonday), 30 - shown);
    QCOMPARE(calendar->hiddenEventCount(kMonday.addDays(1)), 0);
    // The first lines are the earliest.
    QVERIFY(!calendar->eventRects(100).isEmpty());
    QVERIFY(calendar->eventRects(129).isEmpty());
}

void TstCalendar::viewChangesOnlyWhenTold()
{
    const auto calendar = makeCalendar(1);
    QVERIFY(calendar);
    QSignalSpy changed(calendar.get(), &Calendar::ViewChanged);
    const QPoint header(calendar->slotRect(kMonday.addDays(2), 0, QTime(10, 0)).center().x(), 3);
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, header);
    QTest::mouseDClick(calendar->viewport(), Qt::LeftButton, {}, header);
    QCOMPARE(calendar->viewType(), 1);
    QCOMPARE(changed.count(), 0);
    calendar->setViewType(3);
    calendar->setViewType(3);
    QCOMPARE(changed.count(), 1);
    calendar->setDisplayDate(kMonday.addDays(3)); // the same month grid
    QCOMPARE(changed.count(), 1);
    calendar->setDisplayDate(kMonday.addDays(30));
    QCOMPARE(changed.count(), 2);
}

void TstCalendar::eventsMakeNoObjects()
{
    const auto calendar = makeCalendar(2);
    QVERIFY(calendar);
    calendar->grab();
    const qsizetype before = calendar->findChildren<QObject *>().size();
    for (int i = 0; i < 1000; ++i) {
        const QDate day = kMonday.addDays(i % 7);
        if (i % 10 == 0)
            calendar->dataProvider().addEvent(
                makeEvent(i + 1, day, QTime(0, 0), day.addDays(2), QTime(0, 0), 1, true));
        else
            calendar->dataProvider().addEvent(makeEvent(i + 1, day,
                QTime(8, 0).addSecs(i % 20 * 1800), QTime(9, 0).addSecs(i % 20 * 1800), i % 2 + 1));
    }
    for (int view = 0; view <= 3; ++view) {
        calendar->setViewType(view);
        calendar->Populate();
        calendar->grab();
    }
    QCOMPARE(calendar->findChildren<QObject *>().size(), before);
    QCOMPARE(calendar->dataProvider().eventCount(), 1000);
}

KIVORA_TEST_MAIN_144DPI(TstCalendar)

#include "tst_calendar.moc"
