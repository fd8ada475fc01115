#pragma once

#include "platform/widgets/calendar/CalendarTypes.h"

#include <QHash>
#include <QRect>
#include <QSize>

#include <vector>

// Where everything of a view lies, worked out from the events, the columns and the size of
// the viewport. Plain data: the calendar paints it and hit-tests against it.
//
// The day views: a row of day headers, a row of column captions (when there are resources),
// the band of all-day and multi-day events, then the hours. Days hold their columns side by
// side; the band and the hours scroll sideways with them, the hours also up and down. The
// month view: a row of weekday names and six weeks of day cells, which never scroll.
namespace platform {

struct CalendarColumn
{
    QString name;
    QList<int> scheduleIds;
};

class CalendarLayout final
{
public:
    static constexpr int kMinColumnWidth = 40;

    struct Input
    {
        int viewType = 1;
        QList<QDate> days; // the days shown, in order; 42 for the month
        QList<CalendarColumn> columns; // at least one
        bool allInOne = false; // one column showing every event, whatever its schedule
        bool captions = false; // a row of column captions
        int scale = 30; // minutes a slot
        int firstMinute = 0; // the grid's first and end minute, whole slots
        int endMinute = 1440;
        QSize viewport;
        int lineHeight = 16;
        int rulerWidth = 48;
    };

    // A segment of an event: its box, in content coordinates for the band (y from the band's
    // top) and the hours (y from the grid's top), in viewport coordinates for the month.
    struct Segment
    {
        int event = 0; // index in the data provider's events
        int day = 0;
        int column = 0;
        QRect rect;
    };

    struct MonthCell
    {
        QRect rect;
        std::vector<int> segments; // the lines shown
        int more = 0; // events that did not fit: "+n"
    };

    void build(const Input &input, const std::vector<CalendarEvent> &events);

    const Input &input() const { return m_in; }
    bool isMonth() const { return m_in.viewType == 3; }
    int columnCount() const { return int(m_in.columns.size()); }
    int dayCount() const { return int(m_in.days.size()); }
    int dayIndex(const QDate &day) const { return m_dayIndex.value(day.toJulianDay(), -1); }

    // Day views, pixels.
    int dayHeaderHeight() const { return m_dayHeader; }
    int captionHeight() const { return m_caption; }
    int bandTop() const { return m_dayHeader + m_caption; }
    int bandHeight() const { return m_bandHeight; }
    int gridTop() const { return bandTop() + m_bandHeight; }
    int columnWidth() const { return m_colWidth; }
    int slotHeight() const { return m_slotHeight; }
    int slotCount() const { return m_slots; }
    int contentWidth() const { return m_colWidth * dayCount() * columnCount(); }
    int contentHeight() const { return m_slots * m_slotHeight; }
    int columnX(int day, int column) const { return (day * columnCount() + column) * m_colWidth; }
    // The slot holding a minute of the day; -1 outside the grid.
    int slotOf(int minute) const;
    int slotMinute(int slot) const { return m_in.firstMinute + slot * m_in.scale; }

    const std::vector<Segment> &bandSegments() const { return m_band; }
    const std::vector<Segment> &timedSegments() const { return m_timed; }
    // The timed segments of one day and column, in drawing order.
    const std::vector<int> &cellSegments(int day, int column) const;
    // Month view.
    int monthHeaderHeight() const { return m_dayHeader; }
    const std::vector<Segment> &monthSegments() const { return m_month; }
    const std::vector<MonthCell> &monthCells() const { return m_cells; }

    // The columns showing a schedule id.
    QList<int> columnsOf(int scheduleId) const { return m_columnsOf.value(scheduleId); }

    // The last day an event covers: an end at midnight belongs to the day before.
    static QDate lastDayOf(const CalendarEvent &event);
    static bool inBand(const CalendarEvent &event);

private:
    void buildDays(const std::vector<CalendarEvent> &events);
    void buildMonth(const std::vector<CalendarEvent> &events);
    QList<int> columnsFor(const CalendarEvent &event) const;

    Input m_in;
    QHash<qint64, int> m_dayIndex; // Julian day -> index among the days shown
    QHash<int, QList<int>> m_columnsOf;
    std::vector<qint64> m_julian; // the days shown as Julian days, ascending
    int m_dayHeader = 0;
    int m_caption = 0;
    int m_bandHeight = 0;
    int m_colWidth = kMinColumnWidth;
    int m_slotHeight = 20;
    int m_slots = 0;
    std::vector<Segment> m_band;
    std::vector<Segment> m_timed;
    std::vector<std::vector<int>> m_cellSegments;
    std::vector<Segment> m_month;
    std::vector<MonthCell> m_cells;
};

} // namespace platform
