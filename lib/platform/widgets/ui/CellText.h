#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace platform {

// Draws text on one line within rect as QPainter::drawText(rect, align | TextSingleLine, text)
// does, pixel for pixel. Plain left-to-right text goes to the painter directly, without the
// layout engine that rectangle form builds for every call; anything else takes that form.
// width, when known, is the text's advance in the painter's font.
void drawCellText(QPainter &painter, const QRect &rect, Qt::Alignment align, const QString &text,
    qreal width = -1);

// Whether text is drawn directly: no control character, soft hyphen or right-to-left script.
bool isPlainCellText(const QString &text);

} // namespace platform
