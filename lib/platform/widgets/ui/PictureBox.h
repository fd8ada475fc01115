#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// VB's PictureBox with AutoRedraw on: what is drawn stays in an image of the box's own, which
// the box paints. Coordinates are twips from the top-left corner, colours OLE colours.
namespace platform {

class PictureBox final : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Setting another BackColor clears the picture, as VB did. White by default.
    qint64 backColor() const { return m_backColor; }
    void setBackColor(qint64 oleColor);
    // The colour of PSet and Line without one of their own. Black by default.
    qint64 foreColor() const { return m_foreColor; }
    void setForeColor(qint64 oleColor) { m_foreColor = oleColor; }
    // In pixels; error 380 below 1.
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels);

    // A dot as wide as DrawWidth. Nothing while the box is disabled.
    void PSet(double x, double y, std::optional<qint64> oleColor = std::nullopt);
    // A line DrawWidth wide with round ends. Nothing while the box is disabled.
    void Line(
        double x1, double y1, double x2, double y2, std::optional<qint64> oleColor = std::nullopt);
    // The picture becomes BackColor over the box's size.
    void Cls();

    // The picture; one of BackColor over the box's size while nothing was drawn or set.
    QImage image() const;
    // Kept as given, not scaled: the box shows it from its top-left corner over BackColor, and
    // only a resize past its size makes it larger. A null image clears the picture.
    void setImage(const QImage &image);
    // Whether PSet or Line drew since the last setImage, Cls or resetDrawn.
    bool linesDrawn() const { return m_drawn; }
    void resetDrawn() { m_drawn = false; }

signals:
    // button: the button pressed or released, for MouseMove those held (1 left, 2 right,
    // 4 middle); shift as the key events have it; x and y in twips. None while disabled.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage blank(QSize size) const;
    void grow();
    bool prepareToDraw();
    void stroke(QPoint from, QPoint to, std::optional<qint64> oleColor);
    void raiseMouse(
        const QMouseEvent *event, int button, void (PictureBox::*signal)(int, int, double, double));

    QImage m_image;
    qint64 m_backColor = 0xFFFFFF;
    qint64 m_foreColor = 0;
    int m_drawWidth = 1;
    bool m_drawn = false;
};

} // namespace platform
