#include "platform/widgets/calendar/CalendarLayout.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kSecsPerDay = 86400;
// Room on the right of each column for clicking the slot under its events.
constexpr int kSlotMargin = 6;
constexpr int kMinEventHeight = 5;

int secsOf(const QTime &time)
{
    return time.msecsSinceStartOfDay() / 1000;
}

} // namespace

QDate CalendarLayout::lastDayOf(const CalendarEvent &event)
{
    const CalendarTime &start = event.startTime;
    const CalendarTime end = event.endTime < start ? start : event.endTime;
    if (end.date > start.date && end.time == QTime(0, 0))
        return end.date.addDays(-1);
    return end.date;
}

bool CalendarLayout::inBand(const CalendarEvent &event)
{
    return event.allDayEvent || lastDayOf(event) > event.startTime.date;
}

int CalendarLayout::slotOf(int minute) const
{
    if (minute < m_in.firstMinute || minute >= m_in.endMinute)
        return -1;
    return (minute - m_in.firstMinute) / m_in.scale;
}

const std::vector<int> &CalendarLayout::cellSegments(int day, int column) const
{
    static const std::vector<int> none;
    const size_t at = size_t(day * columnCount() + column);
    return day < 0 || column < 0 || at >= m_cellSegments.size() ? none : m_cellSegments[at];
}

QList<int> CalendarLayout::columnsFor(const CalendarEvent &event) const
{
    if (m_in.allInOne)
        return { 0 };
    return m_columnsOf.value(event.scheduleId);
}

void CalendarLayout::build(const Input &input, const std::vector<CalendarEvent> &events)
{
    m_in = input;
    if (m_in.columns.isEmpty()) {
        m_in.columns.append(CalendarColumn {});
        m_in.allInOne = true;
    }
    m_in.scale = std::max(1, m_in.scale);
    m_dayIndex.clear();
    m_julian.clear();
    for (int i = 0; i < m_in.days.size(); ++i) {
        m_dayIndex.insert(m_in.days.at(i).toJulianDay(), i);
        m_julian.push_back(m_in.days.at(i).toJulianDay());
    }
    m_columnsOf.clear();
    for (int c = 0; c < m_in.columns.size(); ++c) {
        for (int id : m_in.columns.at(c).scheduleIds) {
            QList<int> &list = m_columnsOf[id];
            if (!list.contains(c))
                list.append(c);
        }
    }
    m_band.clear();
    m_timed.clear();
    m_cellSegments.clear();
    m_month.clear();
    m_cells.clear();
    if (isMonth())
        buildMonth(events);
    else
        buildDays(events);
}

void CalendarLayout::buildDays(const std::vector<CalendarEvent> &events)
{
    const int lh = m_in.lineHeight;
    const int cols = columnCount();
    const int days = dayCount();
    m_dayHeader = lh + 8;
    m_caption = m_in.captions ? lh + 6 : 0;
    const int avail = std::max(0, m_in.viewport.width() - m_in.rulerWidth);
    m_colWidth = std::max(kMinColumnWidth, days * cols > 0 ? avail / (days * cols) : avail);
    m_slots = std::max(1, (m_in.endMinute - m_in.firstMinute) / m_in.scale);
    m_cellSegments.assign(size_t(days * cols), {});
    if (days == 0)
        return;

    // The band: each column's events over the days shown, each in the first free row.
    struct Span
    {
        int event, first, last;
    };
    std::vector<std::vector<Span>> spans(static_cast<size_t>(cols));
    std::vector<int> timed;
    const qint64 firstJd = m_julian.front();
    const qint64 lastJd = m_julian.back();
    for (int i = 0; i < int(events.size()); ++i) {
        const CalendarEvent &e = events[size_t(i)];
        if (!inBand(e)) {
            timed.push_back(i);
            continue;
        }
        const qint64 from = e.startTime.date.toJulianDay();
        const qint64 to = lastDayOf(e).toJulianDay();
        if (to < firstJd || from > lastJd)
            continue;
        const int first
            = int(std::lower_bound(m_julian.begin(), m_julian.end(), from) - m_julian.begin());
        const int last
            = int(std::upper_bound(m_julian.begin(), m_julian.end(), to) - m_julian.begin()) - 1;
        if (first > last)
            continue; // only days the work week leaves out
        for (int c : columnsFor(e))
            spans[size_t(c)].push_back({ i, first, last });
    }
    const int rowHeight = lh + 4;
    int rows = 1;
    for (int c = 0; c < cols; ++c) {
        std::vector<Span> &list = spans[size_t(c)];
        std::sort(list.begin(), list.end(), [&events](const Span &a, const Span &b) {
            if (a.first != b.first)
                return a.first < b.first;
            if (a.last != b.last)
                return a.last > b.last;
            return events[size_t(a.event)].id < events[size_t(b.event)].id;
        });
        std::vector<int> rowEnds;
        for (const Span &s : list) {
            size_t row = 0;
            while (row < rowEnds.size() && rowEnds[row] >= s.first)
                ++row;
            if (row == rowEnds.size())
                rowEnds.push_back(s.last);
            else
                rowEnds[row] = s.last;
            for (int d = s.first; d <= s.last; ++d) {
                m_band.push_back({ s.event, d, c,
                    QRect(columnX(d, c) + 1, int(row) * rowHeight + 2, m_colWidth - 3,
                        rowHeight - 2) });
            }
        }
        rows = std::max(rows, int(rowEnds.size()));
    }
    m_bandHeight = rows * rowHeight + 6;

    // The hours: slots fill the height when there are few of them.
    m_slotHeight = lh + 6;
    const int gridAvail = m_in.viewport.height() - gridTop();
    if (m_slots * m_slotHeight < gridAvail)
        m_slotHeight = gridAvail / m_slots;
    const int gridStart = m_in.firstMinute * 60;
    const int gridEnd = m_in.endMinute * 60;
    const double perSec = double(m_slotHeight) / (m_in.scale * 60.0);

    struct Box
    {
        int segment, top, bottom;
        qint64 id;
    };
    std::vector<std::vector<Box>> boxes(static_cast<size_t>(days * cols));
    for (int i : timed) {
        const CalendarEvent &e = events[size_t(i)];
        const int day = dayIndex(e.startTime.date);
        if (day < 0)
            continue;
        const int startS = secsOf(e.startTime.time);
        int endS = e.endTime.date > e.startTime.date ? kSecsPerDay : secsOf(e.endTime.time);
        if (e.endTime < e.startTime)
            endS = startS;
        if (startS >= gridEnd || endS < gridStart || (endS == gridStart && endS > startS))
            continue;
        const int top = int((std::max(startS, gridStart) - gridStart) * perSec);
        int bottom = int((std::min(endS, gridEnd) - gridStart) * perSec);
        bottom = std::max(bottom, top + kMinEventHeight);
        for (int c : columnsFor(e)) {
            m_timed.push_back({ i, day, c, QRect() });
            boxes[size_t(day * cols + c)].push_back({ int(m_timed.size()) - 1, top, bottom, e.id });
        }
    }

    // Overlapping events share their column: each cluster of boxes that overlap one another
    // is split into as many lanes as it needs at most.
    const int inner = std::max(4, m_colWidth - kSlotMargin);
    for (int cell = 0; cell < days * cols; ++cell) {
        std::vector<Box> &list = boxes[size_t(cell)];
        std::sort(list.begin(), list.end(), [](const Box &a, const Box &b) {
            if (a.top != b.top)
                return a.top < b.top;
            if (a.bottom != b.bottom)
                return a.bottom > b.bottom;
            return a.id < b.id;
        });
        const int day = cell / cols;
        const int column = cell % cols;
        const int x0 = columnX(day, column) + 1;
        std::vector<int> laneOf(list.size());
        size_t clusterBegin = 0;
        int clusterBottom = 0;
        std::vector<int> laneEnds;
        auto close = [&](size_t end) {
            const int lanes = std::max(1, int(laneEnds.size()));
            const int laneWidth = std::max(1, inner / lanes);
            for (size_t k = clusterBegin; k < end; ++k) {
                const Box &b = list[k];
                m_timed[size_t(b.segment)].rect = QRect(x0 + laneOf[k] * laneWidth, b.top,
                    std::max(1, laneWidth - 1), b.bottom - b.top);
            }
            laneEnds.clear();
            clusterBegin = end;
        };
        for (size_t k = 0; k < list.size(); ++k) {
            if (k > clusterBegin && list[k].top >= clusterBottom)
                close(k);
            size_t lane = 0;
            while (lane < laneEnds.size() && laneEnds[lane] > list[k].top)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.push_back(list[k].bottom);
            else
                laneEnds[lane] = list[k].bottom;
            laneOf[k] = int(lane);
            clusterBottom
                = k == clusterBegin ? list[k].bottom : std::max(clusterBottom, list[k].bottom);
            m_cellSegments[size_t(cell)].push_back(list[k].segment);
        }
        close(list.size());
    }
}

void CalendarLayout::buildMonth(const std::vector<CalendarEvent> &events)
{
    const int lh = m_in.lineHeight;
    m_dayHeader = lh + 6;
    const int days = dayCount();
    const int cellW = std::max(1, m_in.viewport.width() / 7);
    const int cellH = std::max(1, (m_in.viewport.height() - m_dayHeader) / 6);
    m_cells.resize(size_t(days));
    std::vector<std::vector<int>> lists(static_cast<size_t>(days));
    if (days == 0)
        return;
    const qint64 firstJd = m_julian.front();
    for (int i = 0; i < int(events.size()); ++i) {
        const CalendarEvent &e = events[size_t(i)];
        if (columnsFor(e).isEmpty())
            continue;
        const qint64 from = std::max(e.startTime.date.toJulianDay(), firstJd);
        const qint64 to = std::min(lastDayOf(e).toJulianDay(), m_julian.back());
        for (qint64 jd = from; jd <= to; ++jd)
            lists[size_t(jd - firstJd)].push_back(i);
    }
    const int lineH = lh + 2;
    const int capacity = std::max(0, (cellH - lineH - 2) / lineH);
    for (int d = 0; d < days; ++d) {
        MonthCell &cell = m_cells[size_t(d)];
        cell.rect = QRect((d % 7) * cellW, m_dayHeader + (d / 7) * cellH, cellW, cellH);
        std::vector<int> &list = lists[size_t(d)];
        std::sort(list.begin(), list.end(), [&events](int a, int b) {
            const CalendarEvent &x = events[size_t(a)];
            const CalendarEvent &y = events[size_t(b)];
            const bool bx = inBand(x);
            if (bx != inBand(y))
                return bx;
            if (!(x.startTime == y.startTime))
                return x.startTime < y.startTime;
            return x.id < y.id;
        });
        const int shown = std::min(int(list.size()), capacity);
        cell.more = int(list.size()) - shown;
        for (int k = 0; k < shown; ++k) {
            const int event = list[size_t(k)];
            m_month.push_back({ event, d, columnsFor(events[size_t(event)]).first(),
                QRect(cell.rect.x() + 2, cell.rect.y() + lineH + 1 + k * lineH, cellW - 4,
                    lineH - 1) });
            cell.segments.push_back(int(m_month.size()) - 1);
        }
    }
}

} // namespace platform
