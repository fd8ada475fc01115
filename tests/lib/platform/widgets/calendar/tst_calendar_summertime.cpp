// The day the clocks go forward, in the time zone of Madrid: the calendar shows its 24 hours,
// an event at 02:30 stays at 02:30, and a drag onto 02:30 lands there, not at 03:30.
#include "platform/widgets/calendar/Calendar.h"

#include "calendar_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace calendartest;
using platform::Calendar;
using platform::CalendarEvent;

namespace {

const QDate kSummerDay(2024, 3, 31); // 02:00 becomes 03:00 in Madrid

} // namespace

class TstCalendarSummerTime final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dayKeepsItsHours();
};

void TstCalendarSummerTime::initTestCase()
{
    // The zone is in force: the night of the change is an hour short on the local clock.
    const QDateTime one(kSummerDay, QTime(1, 0));
    const QDateTime four(kSummerDay, QTime(4, 0));
    QCOMPARE(one.secsTo(four), 7200);
}

void TstCalendarSummerTime::dayKeepsItsHours()
{
    const auto calendar = makeCalendar(0, kSummerDay, QSize(600, 2000));
    QVERIFY(calendar);
    calendar->dataProvider().addEvent(makeEvent(1, kSummerDay, QTime(2, 30), QTime(3, 0), 1));
    calendar->dataProvider().addEvent(makeEvent(2, kSummerDay, QTime(1, 0), QTime(1, 30), 1));
    calendar->Populate();
    calendar->scrollToTime(QTime(0, 0));
    // 24 hours of 48 slots, 02:00 to 03:00 among them.
    const QRect first = calendar->slotRect(kSummerDay, 0, QTime(0, 0));
    const QRect last = calendar->slotRect(kSummerDay, 0, QTime(23, 30));
    QCOMPARE(last.top() - first.top(), 47 * first.height());
    QCOMPARE(calendar->slotRect(kSummerDay, 0, QTime(23, 59)), last);
    const QRect half = calendar->slotRect(kSummerDay, 0, QTime(2, 30));
    QCOMPARE(half.top(), first.top() + 5 * first.height());
    QCOMPARE(calendar->eventRects(1).value(0).top(), half.top());
    const platform::CalendarHitTest hit = calendar->hitTestAt(half.center());
    QCOMPARE(hit.time, QTime(2, 30));
    QCOMPARE(hit.event ? hit.event->id : 0, 1);

    // A drag of event 2 by three slots lands at 02:30, not at 03:30.
    QStringList changed;
    connect(calendar.get(), &Calendar::EventChanged, calendar.get(),
        [&changed](const CalendarEvent &e) {
            changed << e.startTime.toString() + u" - "_s + e.endTime.toString();
        });
    const QPoint from = calendar->slotRect(kSummerDay, 0, QTime(1, 0)).center();
    const QPoint to = calendar->slotRect(kSummerDay, 0, QTime(2, 30)).center();
    QTest::mousePress(calendar->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(calendar->viewport(), (from + to) / 2);
    QTest::mouseMove(calendar->viewport(), to);
    QTest::mouseRelease(calendar->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(changed, QStringList { u"2024-03-31 02:30:00 - 2024-03-31 03:00:00"_s });
}

int main(int argc, char *argv[])
{
    qputenv("TZ", "Europe/Madrid");
    QApplication app(argc, argv);
    TstCalendarSummerTime test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendar_summertime.moc"
