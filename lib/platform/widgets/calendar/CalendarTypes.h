#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>

#include <optional>

// The values the calendar and its data provider hand to the program: times on the wall
// clock, events, resource columns, labels, hit tests and the selection. None is a QObject.
namespace platform {

// A date and a time of day as the diary writes them, with no time zone: a summer-time change
// moves none, and 02:30 on the day the clocks go forward stays 02:30.
struct CalendarTime
{
    QDate date;
    QTime time;

    CalendarTime() = default;
    CalendarTime(const QDate &d, const QTime &t)
        : date(d)
        , time(t)
    { }

    bool isValid() const { return date.isValid() && time.isValid(); }
    // Seconds since the start of the Julian day count on that clock.
    qint64 toSecs() const;
    static CalendarTime fromSecs(qint64 secs);
    CalendarTime addSecs(qint64 secs) const { return fromSecs(toSecs() + secs); }
    QString toString() const; // "yyyy-MM-dd HH:mm:ss", for messages and tests

    friend bool operator==(const CalendarTime &a, const CalendarTime &b)
    {
        return a.date == b.date && a.time == b.time;
    }
    friend bool operator<(const CalendarTime &a, const CalendarTime &b)
    {
        return a.toSecs() < b.toSecs();
    }
};

// One event of the data provider, by value. Its id is the program's (the diary's row id).
struct CalendarEvent
{
    qint64 id = 0;
    CalendarTime startTime;
    CalendarTime endTime; // an end before the start is drawn as an event of no length
    QString subject;
    QString body;
    QString location;
    bool allDayEvent = false;
    int label = 0; // 0-10, the fixed colours of CalendarData::labels()
    int scheduleId = 0;
    bool privateFlag = false;
    bool meetingFlag = false;
    bool reminderFlag = false;
    int busyStatus = 0;
    int importance = 0;
    // Whatever else the program keeps on the event; the calendar only carries it.
    QVariantMap customProperties;
};

// A column of each day: its caption and the schedule ids of the events it shows.
struct CalendarResource
{
    QString name;
    QList<int> scheduleIds;
    bool enabled = true;
};

// An event label: its id and its colour as an OLE colour (&H00BBGGRR).
struct CalendarLabel
{
    int id = 0;
    qint64 color = 0;
};

// The kinds of edit operation the calendar asks about before it does them.
enum CalendarEditKind : int { EditDragMove = 2, EditDragResize = 4, EditDelete = 5 };

enum class CalendarArea {
    None,
    TimeScale, // the hours on the left
    DayHeader,
    ResourceHeader,
    AllDayBand,
    TimeSlot,
    MonthDay,
};

// What lies under a point: the event (none when empty), the day, the slot's time (null
// outside the hours) and the resource column (-1 outside the columns).
struct CalendarHitTest
{
    CalendarArea area = CalendarArea::None;
    std::optional<CalendarEvent> event;
    QDate day;
    QTime time;
    int column = -1;
};

// The range the user selected: whole slots of one column, or whole days when allDay.
struct CalendarSelection
{
    CalendarTime begin;
    CalendarTime end;
    bool allDay = false;
    int column = -1;
};

} // namespace platform
