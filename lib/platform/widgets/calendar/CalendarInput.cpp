// The mouse and the keys: selecting slots and events, dragging an event to another time, day
// or column or stretching it (the band's and the month's by whole days), and deleting it with
// the Delete key.
#include "platform/widgets/calendar/Calendar.h"

#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

namespace {

// Pixels from an event's top or bottom edge that grab the edge instead of the event.
constexpr int kEdge = 4;

int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

CalendarSelection Calendar::slotSelection(const CalendarHitTest &hit) const
{
    switch (hit.area) {
    case CalendarArea::TimeSlot: {
        const CalendarTime begin(hit.day, hit.time);
        return { begin, begin.addSecs(m_scale * 60), false, hit.column };
    }
    case CalendarArea::AllDayBand:
        return { { hit.day, QTime(0, 0) }, { hit.day.addDays(1), QTime(0, 0) }, true, hit.column };
    case CalendarArea::MonthDay:
        return { { hit.day, QTime(0, 0) }, { hit.day.addDays(1), QTime(0, 0) }, true, hit.column };
    default:
        return m_selection;
    }
}

void Calendar::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    m_mouse = point;
    {
        const keys::InputScope input;
        const QPointF at = viewport()->mapTo(this, event->position());
        emit MouseDown(vbButton(event->button()), keys::shiftOf(event->modifiers()),
            at.x() * twips::perPixel(), at.y() * twips::perPixel());
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const CalendarHitTest hit = hitTestAt(point);
    m_hasSelectedEvent = hit.event.has_value();
    m_selectedId = hit.event ? hit.event->id : 0;
    m_selection = slotSelection(hit);
    viewport()->update();
    if (event->button() == Qt::LeftButton)
        beginDrag(point, hit);
}

void Calendar::beginDrag(const QPoint &point, const CalendarHitTest &hit)
{
    m_drag = Drag::None;
    m_pressPoint = point;
    m_pressHit = hit;
    if (hit.area == CalendarArea::TimeSlot && !hit.event) {
        m_drag = Drag::Select;
        return;
    }
    if (!hit.event)
        return;
    if (hit.area == CalendarArea::AllDayBand || hit.area == CalendarArea::MonthDay) {
        // The band's and the month's events move by whole days; their length stays.
        m_dragKind = Drag::Move;
        m_dragEvent = *hit.event;
        m_drag = Drag::Pending;
        return;
    }
    if (hit.area != CalendarArea::TimeSlot)
        return;
    const CalendarLayout &l = layout();
    const QPoint c = toContent(point);
    for (int segment : l.cellSegments(l.dayIndex(hit.day), hit.column)) {
        const CalendarLayout::Segment &pc = l.timedSegments()[size_t(segment)];
        if (m_data.events()[size_t(pc.event)].id != hit.event->id || !pc.rect.contains(c))
            continue;
        m_dragKind = c.y() - pc.rect.top() < kEdge ? Drag::ResizeStart
            : pc.rect.bottom() - c.y() < kEdge     ? Drag::ResizeEnd
                                                   : Drag::Move;
        m_dragEvent = *hit.event;
        m_drag = Drag::Pending;
        return;
    }
}

void Calendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    m_mouse = point;
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    switch (m_drag) {
    case Drag::Select: {
        const CalendarHitTest hit = hitTestAt(point);
        if (hit.area != CalendarArea::TimeSlot || hit.day != m_pressHit.day
            || hit.column != m_pressHit.column)
            return;
        const QTime from = std::min(hit.time, m_pressHit.time);
        const QTime to = std::max(hit.time, m_pressHit.time);
        m_selection = { { hit.day, from }, CalendarTime(hit.day, to).addSecs(m_scale * 60), false,
            hit.column };
        viewport()->update();
        return;
    }
    case Drag::Pending: {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        bool cancel = false;
        {
            const keys::InputScope input;
            emit BeforeEditOperation(
                m_dragKind == Drag::Move ? EditDragMove : EditDragResize, cancel);
        }
        if (cancel || !m_data.event(m_dragEvent.id)) {
            m_drag = Drag::Refused;
            return;
        }
        m_drag = Drag::Dragging;
        m_dragPreview = m_dragEvent;
        followDrag(point);
        return;
    }
    case Drag::Dragging:
        followDrag(point);
        return;
    default:
        return;
    }
}

void Calendar::followDrag(const QPoint &point)
{
    const CalendarLayout &l = layout();
    // Outside its area the event follows the pointer's nearest slot or day there.
    const CalendarArea area = m_pressHit.area;
    const int top = area == CalendarArea::TimeSlot ? l.gridTop()
        : area == CalendarArea::AllDayBand         ? l.bandTop()
                                                   : 0;
    const int bottom
        = area == CalendarArea::AllDayBand ? l.gridTop() - 1 : viewport()->height() - 1;
    const int left = area == CalendarArea::MonthDay ? 0 : l.input().rulerWidth;
    const QPoint inside(
        std::clamp(point.x(), left, viewport()->width() - 1), std::clamp(point.y(), top, bottom));
    const CalendarHitTest hit = hitTestAt(inside);
    if (hit.area != area)
        return;
    const bool byDays = area != CalendarArea::TimeSlot;
    CalendarEvent next = m_dragEvent;
    const CalendarTime start = m_dragEvent.startTime;
    const CalendarTime end = m_dragEvent.endTime < start ? start : m_dragEvent.endTime;
    const qint64 scale = m_scale * 60;
    switch (m_dragKind) {
    case Drag::Move: {
        // Whole days and slots, on a clock without summer time.
        const qint64 delta = m_pressHit.day.daysTo(hit.day) * 86400
            + (byDays ? 0 : qint64(minuteOf(hit.time) - minuteOf(m_pressHit.time)) * 60);
        next.startTime = start.addSecs(delta);
        next.endTime = end.addSecs(delta);
        // The month has no columns to move to.
        if (area != CalendarArea::MonthDay && hit.column != m_pressHit.column
            && !l.input().allInOne) {
            const QList<int> &ids = l.input().columns.at(hit.column).scheduleIds;
            if (!ids.isEmpty())
                next.scheduleId = ids.first();
        }
        break;
    }
    case Drag::ResizeStart: {
        const CalendarTime at(start.date, hit.time);
        next.startTime = std::min(at, end.addSecs(-scale));
        break;
    }
    case Drag::ResizeEnd: {
        const CalendarTime at = CalendarTime(start.date, hit.time).addSecs(scale);
        next.endTime = at < start.addSecs(scale) ? start.addSecs(scale) : at;
        break;
    }
    default:
        return;
    }
    m_dragPreview = next;
    viewport()->update();
}

void Calendar::mouseReleaseEvent(QMouseEvent *event)
{
    m_mouse = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    const Drag was = m_drag;
    m_drag = Drag::None;
    if (was == Drag::Dragging)
        finishDrag();
}

void Calendar::finishDrag()
{
    viewport()->update();
    const CalendarEvent moved = m_dragPreview;
    if (!m_data.event(moved.id))
        return; // unloaded while dragging
    if (moved.startTime == m_dragEvent.startTime && moved.endTime == m_dragEvent.endTime
        && moved.scheduleId == m_dragEvent.scheduleId)
        return;
    m_data.changeEvent(moved);
    Populate();
    const keys::InputScope input;
    emit EventChanged(moved);
}

void Calendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_mouse = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    const keys::InputScope input;
    emit DblClick();
}

void Calendar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        deleteSelected();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_drag == Drag::Dragging) {
        m_drag = Drag::Refused;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void Calendar::deleteSelected()
{
    if (!selectedEvent())
        return;
    bool cancel = false;
    const keys::InputScope input;
    emit BeforeEditOperation(EditDelete, cancel);
    // The handler may have asked the user, and the program may have loaded again meanwhile.
    const std::optional<CalendarEvent> gone = selectedEvent();
    if (cancel || !gone)
        return;
    m_data.removeEvent(gone->id);
    m_hasSelectedEvent = false;
    Populate();
    emit EventDeleted(*gone);
}

} // namespace platform
