// Painting: the day views' headers, band, hours and events, and the month's cells. Only what
// the exposed rectangle touches is drawn.
#include "platform/widgets/calendar/Calendar.h"

#include "platform/widgets/ui/OleColor.h"

#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

const QColor kHeader(0xEE, 0xEE, 0xEE);
const QColor kToday(0xFF, 0xE8, 0xA0);
const QColor kWorking(0xFF, 0xFF, 0xFF);
const QColor kOffHours(0xF0, 0xF0, 0xF0);
const QColor kBand(0xF8, 0xF8, 0xF8);
const QColor kOtherMonth(0xE8, 0xE8, 0xE8);
const QColor kSelection(0xC4, 0xDC, 0xF4);
const QColor kLine(0xC8, 0xC8, 0xC8);
const QColor kHalfLine(0xE6, 0xE6, 0xE6);
const QColor kDayLine(0x80, 0x80, 0x80);
const QColor kEventBorder(0x60, 0x60, 0x60);
const QColor kNow(0xE0, 0x30, 0x30);

// Free, tentative, busy, out of the practice: the strip on an event's left.
QColor busyColour(int status)
{
    switch (status) {
    case 1:
        return { 0x9C, 0xC8, 0xF0 };
    case 2:
        return { 0x30, 0x60, 0xC0 };
    case 3:
        return { 0x80, 0x30, 0xA0 };
    default:
        return { 0xFF, 0xFF, 0xFF };
    }
}

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

void Calendar::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect exposed = event->rect();
    p.fillRect(exposed, palette().base());
    p.setFont(font());
    if (layout().isMonth())
        paintMonth(p, exposed);
    else
        paintDays(p, exposed);
}

void Calendar::paintEventBox(
    QPainter &p, const CalendarEvent &e, const QRect &box, bool timed) const
{
    const QColor fill = oleColor(CalendarData::labelColor(e.label).value_or(0xFFFFFF));
    p.fillRect(box, fill);
    const bool selected = m_hasSelectedEvent && e.id == m_selectedId;
    p.setPen(QPen(selected ? QColor(Qt::black) : kEventBorder, selected ? 2 : 1));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    int left = 3;
    if (timed && box.width() > 8) {
        p.fillRect(QRect(box.x() + 1, box.y() + 1, 4, box.height() - 2), busyColour(e.busyStatus));
        left = 7;
    }
    const QRect text = box.adjusted(left, 1, -2, -1);
    if (text.width() < 6 || text.height() < 4)
        return;
    p.setPen(Qt::black);
    QString what = e.subject;
    if (!e.location.isEmpty())
        what += u" ("_s + e.location + u')';
    // Narrow boxes keep one line: wrapped letter by letter they say nothing.
    if (timed && text.height() >= 2 * fontMetrics().height() && text.width() >= 40) {
        if (!e.body.isEmpty())
            what += u'\n' + e.body;
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, what);
    } else {
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, what);
    }
}

void Calendar::paintDays(QPainter &p, const QRect &exposed) const
{
    const CalendarLayout &l = layout();
    const std::vector<CalendarEvent> &events = m_data.events();
    const QSize vp = viewport()->size();
    const int ruler = l.input().rulerWidth;
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    const int colW = l.columnWidth();
    const int cols = l.columnCount();
    const int total = l.dayCount() * cols;
    const int g0 = std::max(0, sx / colW);
    const int g1 = std::min(total - 1, (sx + vp.width() - ruler) / colW);
    const int slotH = l.slotHeight();
    const int s0 = std::max(0, sy / slotH);
    const int s1 = std::min(l.slotCount() - 1, (sy + vp.height() - l.gridTop()) / slotH);
    const int gridTop = l.gridTop();
    const QDate today = QDateTime::currentDateTime().date(); // the PC's own clock
    const int mask = effectiveMask();
    auto colX = [&](int g) { return ruler + g * colW - sx; };
    auto minuteY = [&](int minute) {
        return gridTop - sy + (minute - l.input().firstMinute) * slotH / m_scale;
    };
    const int gridRight = std::min(vp.width(), colX(total));

    // The hours.
    const QRect grid(ruler, gridTop, vp.width() - ruler, vp.height() - gridTop);
    if (grid.intersects(exposed)) {
        p.setClipRect(grid);
        for (int g = g0; g <= g1; ++g) {
            const int d = g / cols;
            const QDate day = l.input().days.at(d);
            const QRect column(colX(g), minuteY(l.input().firstMinute), colW, l.contentHeight());
            p.fillRect(column, kOffHours);
            if (mask & (1 << (day.dayOfWeek() % 7))) {
                const int top = minuteY(std::max(minuteOf(m_workStart), l.input().firstMinute));
                const int bottom = minuteY(std::min(minuteOf(m_workEnd), l.input().endMinute));
                if (bottom > top)
                    p.fillRect(QRect(column.x(), top, colW, bottom - top), kWorking);
            }
            if (!m_selection.allDay && m_selection.column == g % cols
                && m_selection.begin.date == day && m_selection.begin.isValid()) {
                const int top = minuteY(minuteOf(m_selection.begin.time));
                const int end = m_selection.end.date > day ? 1440 : minuteOf(m_selection.end.time);
                p.fillRect(
                    QRect(column.x(), top, colW, std::max(1, minuteY(end) - top)), kSelection);
            }
        }
        for (int s = s0; s <= s1 + 1; ++s) {
            const int y = gridTop - sy + s * slotH;
            p.setPen(l.slotMinute(s) % 60 == 0 ? kLine : kHalfLine);
            p.drawLine(ruler, y, gridRight, y);
        }
        for (int g = g0; g <= g1 + 1; ++g) {
            p.setPen(g % cols == 0 ? kDayLine : kLine);
            p.drawLine(colX(g), gridTop, colX(g), vp.height());
        }
        for (int g = g0; g <= g1; ++g) {
            for (int segment : l.cellSegments(g / cols, g % cols)) {
                const CalendarLayout::Segment &pc = l.timedSegments()[size_t(segment)];
                const QRect box = pc.rect.translated(ruler - sx, gridTop - sy);
                if (box.intersects(exposed))
                    paintEventBox(p, events[size_t(pc.event)], box, true);
            }
        }
        if (m_drag == Drag::Dragging && m_pressHit.area == CalendarArea::TimeSlot) {
            const int d = l.dayIndex(m_dragPreview.startTime.date);
            const int c = previewColumn(l);
            if (d >= 0) {
                const int top = minuteY(minuteOf(m_dragPreview.startTime.time));
                const int end = m_dragPreview.endTime.date > m_dragPreview.startTime.date
                    ? 1440
                    : minuteOf(m_dragPreview.endTime.time);
                p.setPen(QPen(Qt::black, 2, Qt::DashLine));
                p.drawRect(
                    QRect(colX(d * cols + c) + 1, top, colW - 6, std::max(5, minuteY(end) - top)));
            }
        }
        const int nowDay = l.dayIndex(today);
        if (nowDay >= 0) {
            const int y = minuteY(minuteOf(QTime::currentTime()));
            p.setPen(QPen(kNow, 2));
            p.drawLine(colX(nowDay * cols), y, colX((nowDay + 1) * cols), y);
        }
    }

    // The band of all-day and multi-day events.
    const QRect band(ruler, l.bandTop(), vp.width() - ruler, l.bandHeight());
    if (band.intersects(exposed)) {
        p.setClipRect(band);
        p.fillRect(band, kBand);
        if (m_selection.allDay && m_selection.begin.isValid()) {
            for (int g = g0; g <= g1; ++g) {
                const QDate day = l.input().days.at(g / cols);
                if (g % cols == m_selection.column && day >= m_selection.begin.date
                    && (day < m_selection.end.date || day == m_selection.begin.date))
                    p.fillRect(QRect(colX(g), l.bandTop(), colW, l.bandHeight()), kSelection);
            }
        }
        for (int g = g0; g <= g1 + 1; ++g) {
            p.setPen(g % cols == 0 ? kDayLine : kLine);
            p.drawLine(colX(g), l.bandTop(), colX(g), l.gridTop());
        }
        for (const CalendarLayout::Segment &pc : l.bandSegments()) {
            const QRect box = pc.rect.translated(ruler - sx, l.bandTop());
            if (box.intersects(exposed))
                paintEventBox(p, events[size_t(pc.event)], box, false);
        }
        if (m_drag == Drag::Dragging && m_pressHit.area == CalendarArea::AllDayBand) {
            p.setPen(QPen(Qt::black, 2, Qt::DashLine));
            const int c = previewColumn(l);
            for (QDate day = m_dragPreview.startTime.date;
                 day <= CalendarLayout::lastDayOf(m_dragPreview); day = day.addDays(1)) {
                const int d = l.dayIndex(day);
                if (d >= 0)
                    p.drawRect(QRect(
                        colX(d * cols + c) + 1, l.bandTop() + 2, colW - 3, l.bandHeight() - 4));
            }
        }
        p.setPen(kDayLine);
        p.drawLine(ruler, l.gridTop() - 1, gridRight, l.gridTop() - 1);
    }

    // Day headers and the column captions.
    const QRect heads(ruler, 0, vp.width() - ruler, l.bandTop());
    if (heads.intersects(exposed)) {
        p.setClipRect(heads);
        const int d0 = g0 / cols;
        const int d1 = g1 / cols;
        const QString format = m_viewType == 0 ? u"dddd d MMMM"_s : u"ddd d"_s;
        for (int d = d0; d <= d1; ++d) {
            const QDate day = l.input().days.at(d);
            const QRect r(colX(d * cols), 0, colW * cols, l.dayHeaderHeight());
            p.fillRect(r, day == today ? kToday : kHeader);
            p.setPen(kDayLine);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QString text = locale().toString(day, format);
            if (fontMetrics().horizontalAdvance(text) > r.width() - 4)
                text = locale().toString(day, u"d"_s);
            p.setPen(Qt::black);
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        if (l.captionHeight() > 0) {
            for (int g = g0; g <= g1; ++g) {
                const QRect r(colX(g), l.dayHeaderHeight(), colW, l.captionHeight());
                p.fillRect(r, kHeader);
                p.setPen(kLine);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setPen(Qt::black);
                p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                    fontMetrics().elidedText(
                        l.input().columns.at(g % cols).name, Qt::ElideRight, r.width() - 4));
            }
        }
    }

    // The hours on the left, and the corner above them.
    p.setClipRect(QRect(0, 0, ruler, vp.height()));
    p.fillRect(QRect(0, 0, ruler, vp.height()), kHeader);
    p.setClipRect(QRect(0, gridTop, ruler, vp.height() - gridTop));
    for (int s = s0; s <= s1; ++s) {
        const int minute = l.slotMinute(s);
        const int y = gridTop - sy + s * slotH;
        if (minute % 60 == 0) {
            p.setPen(kLine);
            p.drawLine(ruler / 3, y, ruler, y);
            p.setPen(Qt::black);
            p.drawText(
                QRect(0, y, ruler - 4, slotH), Qt::AlignRight | Qt::AlignTop, timeText(minute));
        }
    }
    p.setClipping(false);
    p.setPen(kDayLine);
    p.drawLine(ruler - 1, 0, ruler - 1, vp.height());
}

void Calendar::paintMonth(QPainter &p, const QRect &exposed) const
{
    const CalendarLayout &l = layout();
    const std::vector<CalendarEvent> &events = m_data.events();
    const QDate today = QDateTime::currentDateTime().date();
    const int header = l.monthHeaderHeight();
    const int cellW = l.monthCells().empty() ? 1 : l.monthCells().front().rect.width();
    const int first = l.input().days.isEmpty() ? 1 : l.input().days.constFirst().dayOfWeek();
    for (int i = 0; i < 7; ++i) {
        const QRect r(i * cellW, 0, cellW, header);
        p.fillRect(r, kHeader);
        p.setPen(kLine);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
            locale().dayName((first - 1 + i) % 7 + 1, QLocale::ShortFormat));
    }
    const int lineH = fontMetrics().height() + 2;
    for (int d = 0; d < int(l.monthCells().size()); ++d) {
        const CalendarLayout::MonthCell &cell = l.monthCells()[size_t(d)];
        if (!cell.rect.intersects(exposed))
            continue;
        const QDate day = l.input().days.at(d);
        const bool selected = m_selection.begin.isValid() && day >= m_selection.begin.date
            && (day < m_selection.end.date || day == m_selection.begin.date);
        p.fillRect(cell.rect,
            selected                                   ? kSelection
                : day.month() != m_displayDate.month() ? kOtherMonth
                                                       : kWorking);
        const QRect head(cell.rect.x(), cell.rect.y(), cell.rect.width(), lineH);
        if (day == today)
            p.fillRect(head, kToday);
        p.setPen(kLine);
        p.drawRect(cell.rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(head.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
            day.day() == 1 ? locale().toString(day, u"d MMM"_s) : QString::number(day.day()));
        if (cell.more > 0) {
            p.drawText(head.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                translate(u"+%1"_s).arg(cell.more));
        }
        for (int segment : cell.segments) {
            const CalendarLayout::Segment &pc = l.monthSegments()[size_t(segment)];
            const CalendarEvent &e = events[size_t(pc.event)];
            CalendarEvent shown = e;
            if (!CalendarLayout::inBand(e))
                shown.subject = timeText(minuteOf(e.startTime.time)) + u' ' + e.subject;
            paintEventBox(p, shown, pc.rect, false);
        }
    }
    if (m_drag == Drag::Dragging && m_pressHit.area == CalendarArea::MonthDay) {
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        for (QDate day = m_dragPreview.startTime.date;
             day <= CalendarLayout::lastDayOf(m_dragPreview); day = day.addDays(1)) {
            const int d = l.dayIndex(day);
            if (d >= 0)
                p.drawRect(l.monthCells()[size_t(d)].rect.adjusted(1, 1, -2, -2));
        }
    }
}

int Calendar::previewColumn(const CalendarLayout &l) const
{
    const QList<int> targets = l.columnsOf(m_dragPreview.scheduleId);
    return l.input().allInOne || targets.isEmpty() ? 0 : targets.first();
}

} // namespace platform
