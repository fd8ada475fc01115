#include "platform/widgets/calendar/Calendar.h"

#include "platform/widgets/ui/OleColor.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

bool inColumn(const CalendarEvent &e, const CalendarResource *column)
{
    return !column || column->scheduleIds.contains(e.scheduleId);
}

bool onDay(const CalendarEvent &e, const QDate &day)
{
    const QDate last = e.endTime.date.isValid() && e.endTime.date > e.startTime.date
        ? e.endTime.date
        : e.startTime.date;
    return e.startTime.date <= day && day <= last;
}

} // namespace

void Calendar::print(QPagedPaintDevice &printer) const
{
    printer.setPageOrientation(m_printLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p(&printer);
    if (!p.isActive())
        return;
    const QRect page(0, 0, p.device()->width(), p.device()->height());
    QFont font = this->font();
    font.setPointSizeF(9);
    p.setFont(font);
    const int line = p.fontMetrics().height();
    const QList<QDate> days = shownDays();
    const QLocale locale = this->locale();
    const QString title = days.isEmpty() ? QString()
        : days.size() == 1               ? locale.toString(days.first(), QLocale::LongFormat)
                           : locale.toString(days.first(), QLocale::ShortFormat) + u" - "_s
            + locale.toString(days.last(), QLocale::ShortFormat);
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(12);
    p.setFont(bold);
    p.drawText(QRect(page.left(), page.top(), page.width(), 2 * line), Qt::AlignLeft, title);
    p.setFont(font);
    const QRect area = page.adjusted(0, 2 * line + 4, 0, 0);

    QList<const CalendarResource *> columns;
    for (const CalendarResource &r : m_resources) {
        if (r.enabled)
            columns << &r;
    }
    if (columns.isEmpty())
        columns << nullptr;

    if (m_viewType == 3) {
        // The month: its weeks, each day with the subjects of its events.
        const int rows = (int(days.size()) + 6) / 7;
        const int w = area.width() / 7;
        const int h = rows > 0 ? area.height() / rows : 0;
        for (int i = 0; i < days.size(); ++i) {
            const QRect cell(area.left() + (i % 7) * w, area.top() + (i / 7) * h, w, h);
            p.drawRect(cell);
            int y = cell.top() + 2;
            p.drawText(QRect(cell.left() + 2, y, w - 4, line), Qt::AlignLeft,
                QString::number(days.at(i).day()));
            y += line;
            for (const CalendarEvent &e : m_data.events()) {
                if (!onDay(e, days.at(i)) || y + line > cell.bottom())
                    continue;
                p.drawText(QRect(cell.left() + 2, y, w - 4, line), Qt::AlignLeft, e.subject);
                y += line;
            }
        }
        return;
    }

    // The day views: one column per day and shown group, rows of the time scale.
    QTime from = m_printStart.isValid() ? m_printStart : m_workStart;
    QTime to = m_printEnd.isValid() ? m_printEnd : m_workEnd;
    if (!(from < to)) {
        from = m_workStart;
        to = m_workEnd;
    }
    const int firstMinute = from.hour() * 60 + from.minute() / m_scale * m_scale;
    const int endMinute = to.hour() * 60 + to.minute();
    const int nSlots = std::max(1, (endMinute - firstMinute + m_scale - 1) / m_scale);
    const int hoursWidth = p.fontMetrics().horizontalAdvance(u"00:00"_s) + 8;
    const int headerHeight = 2 * line + 4;
    const int bandHeight = line + 4;
    const int nColumns = int(days.size() * columns.size());
    if (nColumns == 0)
        return;
    const int colWidth = (area.width() - hoursWidth) / nColumns;
    const int top = area.top() + headerHeight + bandHeight;
    const double slotHeight = double(area.bottom() - top) / nSlots;
    for (int s = 0; s < nSlots; ++s) {
        const int minute = firstMinute + s * m_scale;
        const int y = top + int(s * slotHeight);
        p.drawLine(area.left(), y, area.right(), y);
        if (minute % 60 == 0 || m_scale >= 60)
            p.drawText(QRect(area.left(), y, hoursWidth - 4, line), Qt::AlignRight,
                QTime(minute / 60, minute % 60).toString(u"H:mm"_s));
    }
    for (int d = 0; d < days.size(); ++d) {
        for (int c = 0; c < columns.size(); ++c) {
            const int x = area.left() + hoursWidth + int(d * columns.size() + c) * colWidth;
            p.drawRect(QRect(x, area.top(), colWidth, area.height()));
            p.drawText(QRect(x + 2, area.top(), colWidth - 4, line), Qt::AlignCenter,
                locale.toString(days.at(d), u"ddd d"_s));
            if (columns.at(c))
                p.drawText(QRect(x + 2, area.top() + line, colWidth - 4, line), Qt::AlignCenter,
                    columns.at(c)->name);
            int bandX = x + 2;
            for (const CalendarEvent &e : m_data.events()) {
                if (!inColumn(e, columns.at(c)) || !onDay(e, days.at(d)))
                    continue;
                const bool timed = !e.allDayEvent && e.startTime.date == e.endTime.date;
                QRect box;
                if (timed) {
                    const int start = e.startTime.time.hour() * 60 + e.startTime.time.minute();
                    const int end = e.endTime.time.hour() * 60 + e.endTime.time.minute();
                    if (end <= firstMinute || start >= endMinute)
                        continue;
                    const int y1 = top
                        + int((std::max(start, firstMinute) - firstMinute) * slotHeight / m_scale);
                    const int y2 = top
                        + int((std::min(std::max(end, start + 1), endMinute) - firstMinute)
                            * slotHeight / m_scale);
                    box = QRect(x + 2, y1, colWidth - 4, std::max(line, y2 - y1));
                } else {
                    box = QRect(bandX, area.top() + headerHeight, colWidth - 4, bandHeight - 2);
                }
                p.fillRect(box, oleColor(CalendarData::labelColor(e.label).value_or(0xFFFFFF)));
                p.drawRect(box);
                p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::TextWordWrap, e.subject);
            }
        }
    }
}

} // namespace platform
