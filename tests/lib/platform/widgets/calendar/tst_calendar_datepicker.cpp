// The date picker: its selection is the range the attached calendar shows, in each view;
// a pick by the user (keys, the today button) raises SelectionChanged once and moves the
// calendar; a selection set by code, or one that follows the calendar, raises nothing.
#include "platform/widgets/calendar/DatePicker.h"

#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Controls.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Calendar;
using platform::DatePicker;

namespace {

const QDate kWednesday(2024, 3, 13);

struct Pair
{
    Calendar calendar;
    DatePicker picker;

    Pair()
    {
        calendar.setDisplayDate(kWednesday);
        picker.attachToCalendar(&calendar);
        picker.show();
    }
};

// The month's day grid, where the keys move the selection as the user does.
QAbstractItemView *dayGrid(DatePicker &picker)
{
    return picker.monthWidget()->findChild<QAbstractItemView *>();
}

} // namespace

class TstCalendarDatePicker final : public QObject
{
    Q_OBJECT

private slots:
    void typeAndSwitches();
    void rangePerView_data();
    void rangePerView();
    void todayButton();
    void codeRaisesNothing();
};

void TstCalendarDatePicker::typeAndSwitches()
{
    Pair pair;
    QCOMPARE(platform::Control(&pair.picker).typeName(), u"DatePicker"_s);
    QCOMPARE(pair.picker.monthWidget()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    // The today button is the only button of its own: there is no "none".
    QCOMPARE(pair.picker.findChildren<QPushButton *>().size(), 1);
    pair.picker.setTodayButtonText(u"Hoy"_s);
    QCOMPARE(pair.picker.todayButtonText(), u"Hoy"_s);
    QCOMPARE(pair.picker.selectedDate(), kWednesday);
    // The calendar's first weekday and language.
    QCOMPARE(pair.picker.monthWidget()->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(pair.picker.monthWidget()->locale().language(), QLocale::Spanish);
    pair.calendar.setLanguage(u"en"_s);
    QCOMPARE(pair.picker.monthWidget()->locale().language(), QLocale::English);
}

void TstCalendarDatePicker::rangePerView_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("key"); // moves the pick from Wednesday 13
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::newRow("day") << 0 << 2 << int(Qt::Key_Right) << QDate(2024, 3, 14)
                         << QDate(2024, 3, 14);
    QTest::newRow("work week, from its Monday")
        << 1 << 2 << int(Qt::Key_Right) << QDate(2024, 3, 11) << QDate(2024, 3, 15);
    QTest::newRow("work week holding the Saturday after")
        << 1 << 2 << int(Qt::Key_Down) << QDate(2024, 3, 18) << QDate(2024, 3, 22);
    QTest::newRow("week from Sunday")
        << 2 << 1 << int(Qt::Key_Left) << QDate(2024, 3, 10) << QDate(2024, 3, 16);
    QTest::newRow("month grid, from its first day")
        << 3 << 2 << int(Qt::Key_Down) << QDate(2024, 2, 26) << QDate(2024, 4, 7);
}

void TstCalendarDatePicker::rangePerView()
{
    QFETCH(int, view);
    QFETCH(int, firstDay);
    QFETCH(int, key);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    Pair pair;
    pair.calendar.setFirstDayOfTheWeek(firstDay);
    pair.calendar.setViewType(view);
    QSignalSpy changed(&pair.picker, &DatePicker::SelectionChanged);
    QAbstractItemView *grid = dayGrid(pair.picker);
    QVERIFY(grid);
    QTest::keyClick(grid, Qt::Key(key));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(pair.picker.selectionBegin(), begin);
    QCOMPARE(pair.picker.selectionEnd(), end);
    // The calendar shows the same days: what the diary loads is what it shows.
    QCOMPARE(pair.calendar.firstShownDay(), begin);
    QCOMPARE(pair.calendar.lastShownDay(), end);
    QCOMPARE(pair.picker.selectedDays(), pair.calendar.shownDays());
}

void TstCalendarDatePicker::todayButton()
{
    Pair pair;
    pair.calendar.setViewType(0);
    QSignalSpy changed(&pair.picker, &DatePicker::SelectionChanged);
    // Today is read on either side of the click, in case midnight falls between.
    const QDate before = QDate::currentDate();
    QTest::mouseClick(pair.picker.todayButton(), Qt::LeftButton);
    const QDate after = QDate::currentDate();
    QCOMPARE(changed.count(), 1);
    const QDate picked = pair.picker.selectionBegin();
    QVERIFY(picked == before || picked == after);
    QCOMPARE(pair.calendar.displayDate(), picked);
}

void TstCalendarDatePicker::codeRaisesNothing()
{
    Pair pair;
    QSignalSpy changed(&pair.picker, &DatePicker::SelectionChanged);
    pair.picker.setSelectedDate(QDate(2024, 5, 22));
    QCOMPARE(pair.picker.selectionBegin(), QDate(2024, 5, 20));
    QCOMPARE(pair.calendar.firstShownDay(), QDate(2024, 5, 20));
    // The calendar's view and days, set by code, move the selection silently.
    pair.calendar.setViewType(3);
    QCOMPARE(pair.picker.selectionBegin(), QDate(2024, 4, 29));
    pair.calendar.setDisplayDate(QDate(2024, 7, 4));
    QCOMPARE(pair.picker.selectionBegin(), QDate(2024, 7, 1));
    QCOMPARE(pair.picker.selectedDate(), QDate(2024, 7, 4));
    QCOMPARE(pair.picker.monthWidget()->selectedDate(), QDate(2024, 7, 4));
    pair.calendar.setViewType(0);
    QCOMPARE(pair.picker.selectionEnd(), QDate(2024, 7, 4));
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(TstCalendarDatePicker)
#include "tst_calendar_datepicker.moc"
