#include "controls/grid/GridIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace OvControls {

namespace {

const QColor kInk(0x30, 0x30, 0x60);
const QColor kAccent(0x20, 0x70, 0xc0);

void arrow(QPainter &p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(4, 3);
        path.lineTo(12, 8);
        path.lineTo(4, 13);
    } else {
        path.moveTo(12, 3);
        path.lineTo(4, 8);
        path.lineTo(12, 13);
    }
    path.closeSubpath();
    p.fillPath(path, kAccent);
}

void draw(QPainter &p, GridIcon icon)
{
    p.setPen(QPen(kInk, 1.5));
    switch (icon) {
    case GridIcon::Search:
        p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
        p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        break;
    case GridIcon::Order:
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(2, 3.5 + i * 4), QPointF(6 + i * 2.5, 3.5 + i * 4));
        p.drawLine(QPointF(12.5, 2), QPointF(12.5, 13));
        p.drawLine(QPointF(10, 10.5), QPointF(12.5, 13.5));
        p.drawLine(QPointF(15, 10.5), QPointF(12.5, 13.5));
        break;
    case GridIcon::Filter: {
        QPainterPath funnel;
        funnel.moveTo(2, 3);
        funnel.lineTo(14, 3);
        funnel.lineTo(9.5, 8.5);
        funnel.lineTo(9.5, 13.5);
        funnel.lineTo(6.5, 12);
        funnel.lineTo(6.5, 8.5);
        funnel.closeSubpath();
        p.fillPath(funnel, kAccent);
        p.drawPath(funnel);
        break;
    }
    case GridIcon::Columns:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(6.2, 2.5), QPointF(6.2, 13.5));
        p.drawLine(QPointF(9.8, 2.5), QPointF(9.8, 13.5));
        p.fillRect(QRectF(2.5, 2.5, 11, 3), kAccent);
        break;
    case GridIcon::Colour:
        p.fillRect(QRectF(2, 2.5, 12, 3.5), QColor(0xe0, 0x60, 0x40));
        p.fillRect(QRectF(2, 6.5, 12, 3.5), QColor(0xf0, 0xc0, 0x30));
        p.fillRect(QRectF(2, 10.5, 12, 3.5), QColor(0x50, 0xa0, 0x50));
        break;
    case GridIcon::Export:
        p.drawRect(QRectF(2.5, 5.5, 8, 8));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(7, 9), QPointF(13.5, 2.5));
        p.drawLine(QPointF(9.5, 2.5), QPointF(13.5, 2.5));
        p.drawLine(QPointF(13.5, 2.5), QPointF(13.5, 6.5));
        break;
    case GridIcon::Save:
        p.fillRect(QRectF(2, 2, 12, 12), kAccent);
        p.fillRect(QRectF(4.5, 2, 7, 4.5), Qt::white);
        p.fillRect(QRectF(4, 9, 8, 5), QColor(0xe8, 0xe8, 0xe8));
        break;
    case GridIcon::Edit:
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, 12), QPointF(12.5, 3.5));
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(2.5, 13.5), QPointF(4.5, 11.5));
        break;
    case GridIcon::MoveRight:
        arrow(p, true);
        break;
    case GridIcon::MoveLeft:
        arrow(p, false);
        break;
    }
}

} // namespace

QIcon gridIcon(GridIcon icon)
{
    QIcon result;
    for (const int scale : { 1, 2 }) {
        QPixmap pm(16 * scale, 16 * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, icon);
        p.end();
        result.addPixmap(pm);
    }
    return result;
}

} // namespace OvControls
