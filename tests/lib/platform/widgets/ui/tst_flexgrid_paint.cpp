// The grid's painting: cell texts drawn as the painter's rectangle form draws them, and a
// sibling over the grid neither changed nor repainted by a repaint of the cells.
#include "platform/widgets/ui/CellText.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::FlexGrid;

namespace {

class PaintCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// A window with a grid of 12 rows and, stacked above it, a bar over its right edge.
struct Window final
{
    explicit Window(bool overlay)
    {
        top.resize(420, 320);
        grid = new FlexGrid(&top);
        grid->setGeometry(10, 10, 380, 280);
        // Of two windows only one is active: no focus frame to tell them apart.
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setCols(3);
        grid->setRows(12);
        const QStringList names { u"Pérez García"_s, u"Ñandú, 7"_s, u"1.234,56"_s };
        for (int r = 0; r < grid->rows(); ++r) {
            for (int c = 0; c < grid->cols(); ++c)
                grid->setTextMatrix(r, c, names.at(c) + QString::number(r));
        }
        grid->setColAlignment(2, 9); // general: the numbers go right
        bar = new QScrollBar(Qt::Vertical, &top);
        bar->setGeometry(380, 10, 20, 280);
        bar->setRange(0, 40);
        bar->setValue(12);
        bar->raise();
        if (overlay)
            grid->setOverlay(bar);
        top.show();
    }

    QImage image() { return top.grab().toImage(); }

    QWidget top;
    FlexGrid *grid = nullptr;
    QScrollBar *bar = nullptr;
};

} // namespace

class TstFlexgridPaint final : public QObject
{
    Q_OBJECT

private slots:
    void cellTextAsTheRectangleForm_data();
    void cellTextAsTheRectangleForm();
    void overlayKeepsThePixels();
    void overlayNotRepaintedWithTheCells();
};

void TstFlexgridPaint::cellTextAsTheRectangleForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Hola"_s;
    QTest::newRow("accents") << u"Ñandú ÁÉÍÓÚ çã ß €"_s;
    QTest::newRow("number") << u"12.345,67"_s;
    QTest::newRow("blanks around") << u"  a b  "_s;
    QTest::newRow("ampersand") << u"a&b"_s;
    QTest::newRow("wider than the cell") << u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s;
    QTest::newRow("tab") << u"a\tb"_s;
    QTest::newRow("line break") << u"a\nb"_s;
    QTest::newRow("right to left") << u"abc שלום"_s;
    QTest::newRow("soft hyphen") << u"co\u00ADche"_s;
}

// Every alignment, in cells narrower, shorter and larger than the text, in plain and bold
// fonts, with the width given and without.
void TstFlexgridPaint::cellTextAsTheRectangleForm()
{
    QFETCH(QString, text);
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont larger = QApplication::font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    const QList<QRect> cells { QRect(3, 2, 80, 17), QRect(7, 5, 41, 16), QRect(1, 1, 120, 9),
        QRect(0, 0, 200, 30) };
    const auto draw = [&](const QFont &font, const QRect &cell, Qt::Alignment align, int form) {
        QImage image(220, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 215, 38));
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (form == 0)
            painter.drawText(cell, int(align | Qt::TextSingleLine), text);
        else if (form == 1)
            platform::drawCellText(painter, cell, align, text);
        else
            platform::drawCellText(
                painter, cell, align, text, QFontMetricsF(painter.font()).horizontalAdvance(text));
        return image;
    };
    for (const QFont &font : { QApplication::font(), bold, larger }) {
        for (const Qt::AlignmentFlag across : { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight }) {
            for (const Qt::AlignmentFlag down :
                { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom }) {
                for (const QRect &cell : cells) {
                    const QImage expected = draw(font, cell, across | down, 0);
                    QVERIFY2(draw(font, cell, across | down, 1) == expected,
                        qPrintable(font.toString()));
                    QVERIFY(draw(font, cell, across | down, 2) == expected);
                }
            }
        }
    }
}

// The part under the bar is the bar's: with the grid leaving it, the window looks the same,
// with the bar shown, moved and hidden.
void TstFlexgridPaint::overlayKeepsThePixels()
{
    Window plain(false);
    Window covered(true);
    QVERIFY(QTest::qWaitForWindowExposed(&plain.top));
    QVERIFY(QTest::qWaitForWindowExposed(&covered.top));
    QCOMPARE(covered.grid->mask(), QRegion(0, 0, 370, 280));
    QVERIFY(covered.image() == plain.image());
    for (Window *w : { &plain, &covered })
        w->bar->move(300, 10);
    QCOMPARE(covered.grid->mask(), QRegion(0, 0, 290, 280) + QRegion(310, 0, 70, 280));
    QVERIFY(covered.image() == plain.image());
    for (Window *w : { &plain, &covered })
        w->bar->hide();
    QVERIFY(covered.grid->mask().isEmpty());
    QVERIFY(covered.image() == plain.image());
    // Lowered below the grid the bar covers nothing.
    covered.bar->show();
    covered.bar->lower();
    QVERIFY(covered.grid->mask().isEmpty());
    covered.grid->lower();
    QCOMPARE(covered.grid->mask(), QRegion(0, 0, 290, 280) + QRegion(310, 0, 70, 280));
    covered.grid->raise();
    QVERIFY(covered.grid->mask().isEmpty());
}

void TstFlexgridPaint::overlayNotRepaintedWithTheCells()
{
    Window covered(true);
    QVERIFY(QTest::qWaitForWindowExposed(&covered.top));
    QCoreApplication::processEvents();
    PaintCounter gridPaints;
    PaintCounter barPaints;
    covered.grid->installEventFilter(&gridPaints);
    covered.bar->installEventFilter(&barPaints);
    covered.grid->setRedraw(false);
    covered.grid->setTextMatrix(3, 1, u"changed"_s);
    covered.grid->setRedraw(true);
    QCoreApplication::processEvents();
    QCOMPARE(gridPaints.count, 1);
    QCOMPARE(barPaints.count, 0);
    // The bar's own change paints it.
    covered.bar->setValue(20);
    QCoreApplication::processEvents();
    QCOMPARE(barPaints.count, 1);
}

QTEST_MAIN(TstFlexgridPaint)
#include "tst_flexgrid_paint.moc"
