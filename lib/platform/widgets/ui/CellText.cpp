#include "platform/widgets/ui/CellText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace platform {

bool isPlainCellText(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Below U+0590 (Hebrew) every script runs left to right.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= 0x0590)
            return false;
    }
    return true;
}

void drawCellText(
    QPainter &painter, const QRect &rect, Qt::Alignment align, const QString &text, qreal width)
{
    if (painter.layoutDirection() != Qt::LeftToRight || !isPlainCellText(text)) {
        painter.drawText(rect, int(align | Qt::TextSingleLine), text);
        return;
    }
    // The rectangle form's placement: the line's advance and its ascent plus descent, offset
    // within the rectangle, clipped to it only when the text runs out of it.
    const QFontMetricsF metrics(painter.font());
    if (width < 0)
        width = metrics.horizontalAdvance(text);
    const qreal height = metrics.ascent() + metrics.descent();
    qreal x = 0;
    qreal y = 0;
    if (align & Qt::AlignRight)
        x = rect.width() - width;
    else if (align & Qt::AlignHCenter)
        x = (rect.width() - width) / 2;
    if (align & Qt::AlignBottom)
        y = rect.height() - height;
    else if (align & Qt::AlignVCenter)
        y = (rect.height() - height) / 2;
    const QRectF bounds(rect.x() + x, rect.y() + y, width, height);
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawText(QPointF(bounds.x(), bounds.y() + metrics.ascent()), text);
    if (clip)
        painter.restore();
}

} // namespace platform
