#include "platform/widgets/ui/PictureBox.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

// The pixel a point in twips falls in. The small allowance keeps 150 twips computed as
// 149.99999 in pixel 10.
QPoint pixelOf(double x, double y)
{
    const double perPixel = twips::perPixel();
    return { int(std::floor(x / perPixel + 1e-6)), int(std::floor(y / perPixel + 1e-6)) };
}

int vbButton(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0)
        | (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setProperty(kTypeNameProperty, u"PictureBox"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // VB raises MouseMove without a button held as well.
    setMouseTracking(true);
}

void PictureBox::setBackColor(qint64 oleColor)
{
    if (oleColor == m_backColor)
        return;
    m_backColor = oleColor;
    Cls();
}

void PictureBox::setDrawWidth(int pixels)
{
    if (pixels < 1)
        Err::raise(vberr::InvalidPropertyValue, u"Invalid property value"_s);
    m_drawWidth = pixels;
}

void PictureBox::PSet(double x, double y, std::optional<qint64> oleColor)
{
    const QPoint at = pixelOf(x, y);
    stroke(at, at, oleColor);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<qint64> oleColor)
{
    stroke(pixelOf(x1, y1), pixelOf(x2, y2), oleColor);
}

void PictureBox::Cls()
{
    m_image = QImage();
    m_drawn = false;
    update();
}

QImage PictureBox::image() const
{
    return m_image.isNull() ? blank(size()) : m_image;
}

void PictureBox::setImage(const QImage &image)
{
    m_image = image;
    m_drawn = false;
    update();
}

QImage PictureBox::blank(QSize size) const
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(oleColor(m_backColor));
    return image;
}

void PictureBox::grow()
{
    const QSize needed = m_image.size().expandedTo(size());
    if (needed == m_image.size())
        return;
    QImage larger = blank(needed);
    if (!m_image.isNull()) {
        QPainter painter(&larger);
        painter.drawImage(0, 0, m_image);
    }
    m_image = larger;
}

bool PictureBox::prepareToDraw()
{
    if (!isEnabled())
        return false;
    if (m_image.isNull())
        m_image = blank(size());
    if (m_image.isNull())
        return false;
    switch (m_image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        // A picture taken in may be indexed or 1 bit deep, which QPainter cannot draw on.
        m_image.convertTo(
            m_image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        break;
    }
    return true;
}

void PictureBox::stroke(QPoint from, QPoint to, std::optional<qint64> oleColor)
{
    if (!prepareToDraw())
        return;
    {
        QPainter painter(&m_image);
        painter.setPen(QPen(platform::oleColor(oleColor.value_or(m_foreColor)), m_drawWidth,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A one-pixel pen hits the pixels themselves; a wider one is centred on them, or it
        // would lean to the bottom right.
        if (m_drawWidth == 1 && from == to)
            painter.drawPoint(from);
        else if (m_drawWidth == 1)
            painter.drawLine(from, to);
        else if (from == to)
            painter.drawPoint(QPointF(from) + QPointF(0.5, 0.5));
        else
            painter.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
    }
    m_drawn = true;
    const int reach = m_drawWidth + 1;
    update(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), oleColor(m_backColor));
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    // What was drawn stays where it was; the picture never shrinks.
    if (!m_image.isNull())
        grow();
    QWidget::resizeEvent(event);
}

void PictureBox::raiseMouse(
    const QMouseEvent *event, int button, void (PictureBox::*signal)(int, int, double, double))
{
    if (!isEnabled())
        return;
    const double perPixel = twips::perPixel();
    const keys::InputScope input;
    (this->*signal)(button, keys::shiftOf(event->modifiers()), event->position().x() * perPixel,
        event->position().y() * perPixel);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    raiseMouse(event, vbButton(event->button()), &PictureBox::MouseDown);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouse(event, vbButton(event->buttons()), &PictureBox::MouseMove);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouse(event, vbButton(event->button()), &PictureBox::MouseUp);
}

} // namespace platform
