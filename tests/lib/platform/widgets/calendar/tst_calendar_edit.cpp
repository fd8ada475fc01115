// Editing in the calendar: a drag moves an event to another time, day or column (those of the
// band and the month by whole days), or moves its start or end, each after
// BeforeEditOperation 2 or 4, and a cancel leaves the event as it was; Delete asks 5, then deletes
// the selected event and raises EventDeleted.
#include "platform/widgets/calendar/Calendar.h"

#include "calendar_fixture.h"

#include <QMouseEvent>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace calendartest;
using platform::Calendar;
using platform::CalendarEvent;

namespace {

QString span(const CalendarEvent &e)
{
    return e.startTime.toString() + u" - "_s + e.endTime.toString() + u" in "_s
        + QString::number(e.scheduleId);
}

// What the calendar raised, in order; BeforeEditOperation answers with cancel.
struct Log final
{
    Log(Calendar &calendar, bool cancel)
    {
        QObject::connect(&calendar, &Calendar::BeforeEditOperation, &context,
            [this, cancel](int kind, bool &cancelled) {
                entries << u"before %1"_s.arg(kind);
                cancelled = cancel;
            });
        QObject::connect(&calendar, &Calendar::EventChanged, &context,
            [this](const CalendarEvent &e) { entries << u"changed "_s + span(e); });
        QObject::connect(&calendar, &Calendar::EventDeleted, &context,
            [this](const CalendarEvent &e) { entries << u"deleted %1"_s.arg(e.id); });
    }

    QStringList entries;
    QObject context;
};

enum Grip { Middle, Top, Bottom };

} // namespace

class TstCalendarEdit final : public QObject
{
    Q_OBJECT

private slots:
    void drags_data();
    void drags();
    void dragsByDays_data();
    void dragsByDays();
    void deleteKey_data();
    void deleteKey();
    void deleteWithoutSelectionAsksNothing();
};

void TstCalendarEdit::drags_data()
{
    QTest::addColumn<int>("grip");
    QTest::addColumn<QDate>("toDay");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QTime>("toTime"); // the slot the pointer is released over
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("after");
    const QDate tue = kMonday.addDays(1);
    const QString stays = u"2024-03-11 10:00:00 - 2024-03-11 11:00:00 in 1"_s;
    QTest::newRow("move later") << int(Middle) << kMonday << 0 << QTime(11, 30) << false
                                << QStringList { u"before 2"_s,
                                       u"changed 2024-03-11 11:00:00 - 2024-03-11 12:00:00 in 1"_s }
                                << u"2024-03-11 11:00:00 - 2024-03-11 12:00:00 in 1"_s;
    QTest::newRow("move to the next day and the other column")
        << int(Middle) << tue << 1 << QTime(9, 30) << false
        << QStringList { u"before 2"_s,
               u"changed 2024-03-12 09:00:00 - 2024-03-12 10:00:00 in 2"_s }
        << u"2024-03-12 09:00:00 - 2024-03-12 10:00:00 in 2"_s;
    QTest::newRow("stretch the end")
        << int(Bottom) << kMonday << 0 << QTime(12, 0) << false
        << QStringList { u"before 4"_s,
               u"changed 2024-03-11 10:00:00 - 2024-03-11 12:30:00 in 1"_s }
        << u"2024-03-11 10:00:00 - 2024-03-11 12:30:00 in 1"_s;
    QTest::newRow("move the start earlier")
        << int(Top) << kMonday << 0 << QTime(8, 30) << false
        << QStringList { u"before 4"_s,
               u"changed 2024-03-11 08:30:00 - 2024-03-11 11:00:00 in 1"_s }
        << u"2024-03-11 08:30:00 - 2024-03-11 11:00:00 in 1"_s;
    QTest::newRow("the start past the end stops a slot before it")
        << int(Top) << kMonday << 0 << QTime(12, 0) << false
        << QStringList { u"before 4"_s,
               u"changed 2024-03-11 10:30:00 - 2024-03-11 11:00:00 in 1"_s }
        << u"2024-03-11 10:30:00 - 2024-03-11 11:00:00 in 1"_s;
    QTest::newRow("back where it was changes nothing")
        << int(Middle) << kMonday << 0 << QTime(10, 30) << false << QStringList { u"before 2"_s }
        << stays;
    QTest::newRow("a cancelled move") << int(Middle) << tue << 1 << QTime(12, 0) << true
                                      << QStringList { u"before 2"_s } << stays;
    QTest::newRow("a cancelled stretch") << int(Bottom) << kMonday << 0 << QTime(13, 0) << true
                                         << QStringList { u"before 4"_s } << stays;
}

void TstCalendarEdit::drags()
{
    QFETCH(int, grip);
    QFETCH(QDate, toDay);
    QFETCH(int, toColumn);
    QFETCH(QTime, toTime);
    QFETCH(bool, cancel);
    QFETCH(QStringList, log);
    QFETCH(QString, after);
    const auto calendar = makeCalendar(1);
    QVERIFY(calendar);
    calendar->dataProvider().addEvent(makeEvent(10, kMonday, QTime(10, 0), QTime(11, 0), 1));
    calendar->Populate();
    calendar->scrollToTime(QTime(8, 0));
    Log seen(*calendar, cancel);
    const QRect box = calendar->eventRects(10).value(0);
    QVERIFY(!box.isEmpty());
    const QPoint from = grip == Top ? QPoint(box.center().x(), box.top() + 1)
        : grip == Bottom            ? QPoint(box.center().x(), box.bottom() - 1)
                                    : calendar->slotRect(kMonday, 0, QTime(10, 30)).center();
    const QPoint to = calendar->slotRect(toDay, toColumn, toTime).center();
    QVERIFY(calendar->viewport()->rect().contains(to));
    QTest::mousePress(calendar->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(calendar->viewport(), from + QPoint(0, 15));
    QTest::mouseMove(calendar->viewport(), to);
    QTest::mouseRelease(calendar->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(seen.entries, log);
    QCOMPARE(span(*calendar->dataProvider().event(10)), after);
}

void TstCalendarEdit::dragsByDays_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("segment"); // which of the event's boxes is pressed
    QTest::addColumn<QDate>("toDay");
    QTest::addColumn<int>("toColumn"); // -1: the month's day cell
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("after");
    const QDate fri = kMonday.addDays(4);
    QTest::newRow("all-day event to another day and column")
        << 2 << qint64(12) << 0 << fri << 1 << false
        << QStringList { u"before 2"_s,
               u"changed 2024-03-15 00:00:00 - 2024-03-16 00:00:00 in 2"_s }
        << u"2024-03-15 00:00:00 - 2024-03-16 00:00:00 in 2"_s;
    QTest::newRow("multi-day event held by its second day")
        << 2 << qint64(13) << 1 << kMonday.addDays(5) << 1 << false
        << QStringList { u"before 2"_s,
               u"changed 2024-03-15 10:00:00 - 2024-03-16 12:00:00 in 2"_s }
        << u"2024-03-15 10:00:00 - 2024-03-16 12:00:00 in 2"_s;
    QTest::newRow("month: to another day, its hours kept")
        << 3 << qint64(10) << 0 << kMonday.addDays(3) << -1 << false
        << QStringList { u"before 2"_s,
               u"changed 2024-03-14 10:00:00 - 2024-03-14 11:00:00 in 1"_s }
        << u"2024-03-14 10:00:00 - 2024-03-14 11:00:00 in 1"_s;
    QTest::newRow("month, cancelled")
        << 3 << qint64(10) << 0 << kMonday.addDays(3) << -1 << true << QStringList { u"before 2"_s }
        << u"2024-03-11 10:00:00 - 2024-03-11 11:00:00 in 1"_s;
}

void TstCalendarEdit::dragsByDays()
{
    QFETCH(int, view);
    QFETCH(qint64, id);
    QFETCH(int, segment);
    QFETCH(QDate, toDay);
    QFETCH(int, toColumn);
    QFETCH(bool, cancel);
    QFETCH(QStringList, log);
    QFETCH(QString, after);
    const auto calendar = makeCalendar(view);
    QVERIFY(calendar);
    auto &data = calendar->dataProvider();
    data.addEvent(makeEvent(10, kMonday, QTime(10, 0), QTime(11, 0), 1));
    data.addEvent(
        makeEvent(12, kMonday.addDays(2), QTime(0, 0), kMonday.addDays(3), QTime(0, 0), 1, true));
    data.addEvent(
        makeEvent(13, kMonday.addDays(3), QTime(10, 0), kMonday.addDays(4), QTime(12, 0), 2));
    calendar->Populate();
    Log seen(*calendar, cancel);
    const QPoint from = calendar->eventRects(id).value(segment).center();
    const QPoint to = toColumn < 0
        ? calendar->monthDayRect(toDay).center()
        : calendar->allDayRect(toDay, toColumn).topLeft() + QPoint(10, 6);
    QVERIFY(!from.isNull() && !to.isNull());
    QTest::mousePress(calendar->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(calendar->viewport(), from + QPoint(15, 0));
    QTest::mouseMove(calendar->viewport(), to);
    QTest::mouseRelease(calendar->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(seen.entries, log);
    QCOMPARE(span(*data.event(id)), after);
}

void TstCalendarEdit::deleteKey_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("deleted") << false << QStringList { u"before 5"_s, u"deleted 10"_s };
    QTest::newRow("cancelled") << true << QStringList { u"before 5"_s };
}

void TstCalendarEdit::deleteKey()
{
    QFETCH(bool, cancel);
    QFETCH(QStringList, log);
    const auto calendar = makeCalendar(1);
    QVERIFY(calendar);
    auto &data = calendar->dataProvider();
    data.addEvent(makeEvent(10, kMonday, QTime(10, 0), QTime(11, 0), 1));
    data.addEvent(makeEvent(11, kMonday, QTime(12, 0), QTime(13, 0), 1));
    calendar->Populate();
    Log seen(*calendar, cancel);
    // The program loads its week again from inside the deletion, as the diary does.
    bool stillHeld = true;
    connect(calendar.get(), &Calendar::EventDeleted, calendar.get(), [&](const CalendarEvent &e) {
        stillHeld = data.event(e.id) != nullptr;
        data.removeAllEvents();
        data.addEvent(makeEvent(11, kMonday, QTime(12, 0), QTime(13, 0), 1));
        calendar->Populate();
    });
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
        calendar->slotRect(kMonday, 0, QTime(10, 30)).center());
    QCOMPARE(calendar->selectedEvent()->id, 10);
    QTest::keyClick(calendar.get(), Qt::Key_Delete);
    QCOMPARE(seen.entries, log);
    QCOMPARE(data.event(10) != nullptr, cancel);
    QVERIFY(stillHeld == false || cancel);
    QCOMPARE(data.eventCount(), cancel ? 2 : 1);
    QCOMPARE(calendar->selectedEvent().has_value(), cancel);
}

void TstCalendarEdit::deleteWithoutSelectionAsksNothing()
{
    const auto calendar = makeCalendar(1);
    QVERIFY(calendar);
    calendar->dataProvider().addEvent(makeEvent(10, kMonday, QTime(10, 0), QTime(11, 0), 1));
    calendar->Populate();
    Log seen(*calendar, false);
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
        calendar->slotRect(kMonday, 1, QTime(10, 30)).center());
    QTest::keyClick(calendar.get(), Qt::Key_Delete);
    QVERIFY(seen.entries.isEmpty());
    QCOMPARE(calendar->dataProvider().eventCount(), 1);
}

QTEST_MAIN(TstCalendarEdit)
#include "tst_calendar_edit.moc"
