// Hit tests, and where the slots, the band, the month's days and the events are drawn.
#include "platform/widgets/calendar/Calendar.h"

#include <QScrollBar>

namespace platform {

namespace {

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

QPoint Calendar::toContent(const QPoint &viewportPoint) const
{
    return { viewportPoint.x() - layout().input().rulerWidth + horizontalScrollBar()->value(),
        viewportPoint.y() - layout().gridTop() + verticalScrollBar()->value() };
}

CalendarHitTest Calendar::HitTest() const
{
    return hitTestAt(m_mouse);
}

CalendarHitTest Calendar::hitTestAt(const QPoint &p) const
{
    const CalendarLayout &l = layout();
    const std::vector<CalendarEvent> &events = m_data.events();
    CalendarHitTest hit;
    if (!viewport()->rect().contains(p))
        return hit;
    if (l.isMonth()) {
        for (int d = 0; d < int(l.monthCells().size()); ++d) {
            const CalendarLayout::MonthCell &cell = l.monthCells()[size_t(d)];
            if (!cell.rect.contains(p))
                continue;
            hit.area = CalendarArea::MonthDay;
            hit.day = l.input().days.at(d);
            for (int segment : cell.segments) {
                const CalendarLayout::Segment &pc = l.monthSegments()[size_t(segment)];
                if (pc.rect.contains(p)) {
                    hit.event = events[size_t(pc.event)];
                    hit.column = pc.column;
                }
            }
            break;
        }
        return hit;
    }
    const int ruler = l.input().rulerWidth;
    const QPoint c = toContent(p);
    if (p.x() < ruler) {
        if (p.y() >= l.gridTop() && c.y() < l.contentHeight()) {
            hit.area = CalendarArea::TimeScale;
            const int minute = l.slotMinute(c.y() / l.slotHeight());
            hit.time = QTime(minute / 60, minute % 60);
        }
        return hit;
    }
    const int g = c.x() / l.columnWidth();
    if (c.x() < 0 || g >= l.dayCount() * l.columnCount())
        return hit;
    const int day = g / l.columnCount();
    const int column = g % l.columnCount();
    hit.day = l.input().days.at(day);
    if (p.y() < l.dayHeaderHeight()) {
        hit.area = CalendarArea::DayHeader;
        return hit;
    }
    hit.column = column;
    if (p.y() < l.bandTop()) {
        hit.area = CalendarArea::ResourceHeader;
        return hit;
    }
    if (p.y() < l.gridTop()) {
        hit.area = CalendarArea::AllDayBand;
        const QPoint b(c.x(), p.y() - l.bandTop());
        for (const CalendarLayout::Segment &pc : l.bandSegments()) {
            if (pc.day == day && pc.column == column && pc.rect.contains(b))
                hit.event = events[size_t(pc.event)];
        }
        return hit;
    }
    if (c.y() >= l.contentHeight()) {
        hit.column = -1;
        hit.day = {};
        return hit;
    }
    hit.area = CalendarArea::TimeSlot;
    const int minute = l.slotMinute(c.y() / l.slotHeight());
    hit.time = QTime(minute / 60, minute % 60);
    const std::vector<int> &segments = l.cellSegments(day, column);
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        const CalendarLayout::Segment &pc = l.timedSegments()[size_t(*it)];
        if (pc.rect.contains(c)) {
            hit.event = events[size_t(pc.event)];
            break;
        }
    }
    return hit;
}

void Calendar::setSelection(const CalendarSelection &selection)
{
    m_selection = selection;
    viewport()->update();
}

std::optional<CalendarEvent> Calendar::selectedEvent() const
{
    const CalendarEvent *e = m_hasSelectedEvent ? m_data.event(m_selectedId) : nullptr;
    return e ? std::optional<CalendarEvent>(*e) : std::nullopt;
}

QRect Calendar::slotRect(const QDate &day, int column, const QTime &time) const
{
    const CalendarLayout &l = layout();
    const int d = l.dayIndex(day);
    const int slot = l.slotOf(minuteOf(time));
    if (l.isMonth() || d < 0 || slot < 0 || column < 0 || column >= l.columnCount())
        return {};
    return { l.input().rulerWidth + l.columnX(d, column) - horizontalScrollBar()->value(),
        l.gridTop() + slot * l.slotHeight() - verticalScrollBar()->value(), l.columnWidth(),
        l.slotHeight() };
}

QRect Calendar::allDayRect(const QDate &day, int column) const
{
    const CalendarLayout &l = layout();
    const int d = l.dayIndex(day);
    if (l.isMonth() || d < 0 || column < 0 || column >= l.columnCount())
        return {};
    return { l.input().rulerWidth + l.columnX(d, column) - horizontalScrollBar()->value(),
        l.bandTop(), l.columnWidth(), l.bandHeight() };
}

QRect Calendar::monthDayRect(const QDate &day) const
{
    const CalendarLayout &l = layout();
    const int d = l.dayIndex(day);
    if (!l.isMonth() || d < 0)
        return {};
    return l.monthCells()[size_t(d)].rect;
}

int Calendar::hiddenEventCount(const QDate &day) const
{
    const CalendarLayout &l = layout();
    const int d = l.dayIndex(day);
    return l.isMonth() && d >= 0 ? l.monthCells()[size_t(d)].more : 0;
}

QList<QRect> Calendar::eventRects(qint64 id) const
{
    const CalendarLayout &l = layout();
    const std::vector<CalendarEvent> &events = m_data.events();
    QList<QRect> out;
    if (l.isMonth()) {
        for (const CalendarLayout::Segment &pc : l.monthSegments()) {
            if (events[size_t(pc.event)].id == id)
                out.append(pc.rect);
        }
        return out;
    }
    const int x = l.input().rulerWidth - horizontalScrollBar()->value();
    for (const CalendarLayout::Segment &pc : l.bandSegments()) {
        if (events[size_t(pc.event)].id == id)
            out.append(pc.rect.translated(x, l.bandTop()));
    }
    const int y = l.gridTop() - verticalScrollBar()->value();
    for (const CalendarLayout::Segment &pc : l.timedSegments()) {
        if (events[size_t(pc.event)].id == id)
            out.append(pc.rect.translated(x, y));
    }
    return out;
}

} // namespace platform
