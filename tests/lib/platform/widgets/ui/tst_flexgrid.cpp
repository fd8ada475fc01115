// The flex grid: rows from tab-separated items, errors outside the grid, hidden columns, the
// current cell's events and rectangle, fixed cells while scrolling, Redraw, the keys and the
// mouse. On a screen of 144 dpi, where a pixel is 10 twips exactly.
#include "platform/widgets/ui/FlexGrid.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include "screen_144.h"
#include "test_helpers.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using testsupport::errorOf;

namespace {

constexpr int kColWidth = 1200; // twips: 120 pixels
constexpr int kRowHeight = 400; // twips: 40 pixels
constexpr qint64 kRed = 0x0000FF;

// A shown grid of 600 by 400 pixels: one fixed row and column, 4 columns, 20 rows below the
// fixed one, "r,c" in every cell. Nine scrolling rows fit under the fixed one.
std::unique_ptr<FlexGrid> makeGrid(int rows = 21)
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(4);
    grid->setRows(rows);
    grid->setRowHeightMin(kRowHeight);
    for (int c = 0; c < grid->cols(); ++c)
        grid->setColWidth(c, kColWidth);
    for (int r = 0; r < grid->rows(); ++r) {
        for (int c = 0; c < grid->cols(); ++c)
            grid->setTextMatrix(r, c, u"%1,%2"_s.arg(r).arg(c));
    }
    grid->resize(600, 400);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

// The events of the current cell, each with the cell it was raised in.
struct CellEvents final
{
    explicit CellEvents(FlexGrid &grid)
    {
        QObject::connect(&grid, &FlexGrid::LeaveCell, &context,
            [this, &grid] { log << u"leave %1,%2"_s.arg(grid.row()).arg(grid.col()); });
        QObject::connect(&grid, &FlexGrid::RowColChange, &context,
            [this, &grid] { log << u"change %1,%2"_s.arg(grid.row()).arg(grid.col()); });
    }

    QStringList log;
    QObject context;
};

// Counts the paint events a widget receives.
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

bool hasColour(const QImage &image, QRgb rgb)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000u) == rgb)
                return true;
        }
    }
    return false;
}

} // namespace

class TstFlexgrid final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(twips::perPixel(), 10.0); }
    void typeAndDefaults();
    void addItem_data();
    void addItem();
    void removeItemMovesWhatRowsHold();
    void colsKeepTheTexts();
    void outsideTheGrid_data();
    void outsideTheGrid();
    void hiddenColumn();
    void settingRowOrCol_data();
    void settingRowOrCol();
    void currentCellInTwips_data();
    void currentCellInTwips();
    void fixedCellsStayWhileScrolling();
    void noPaintWhileRedrawIsOff();
    void rowsCreateNoObjects();
    void keysMoveTheCurrentCell_data();
    void keysMoveTheCurrentCell();
    void keyDownAnswerOfZeroStopsTheMove();
    void mouseInTwipsAndClickOrder();
    void doubleClickOrder();
    void currentRowHighlighted_data();
    void currentRowHighlighted();
    void dragAColumnBorder();
    void wheelIsOnlySignalled();
    void focusEvents();
    void marlettMarker();
};

void TstFlexgrid::typeAndDefaults()
{
    FlexGrid grid;
    QCOMPARE(platform::Control(&grid).typeName(), u"MSFlexGrid"_s);
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.colAlignment(1), 9);
}

void TstFlexgrid::addItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row"); // where the new row is
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("two fields") << u"a\tb"_s << -1 << 21
                                << QStringList { u"a"_s, u"b"_s, u""_s, u""_s };
    QTest::newRow("one field") << u"a"_s << -1 << 21 << QStringList { u"a"_s, u""_s, u""_s, u""_s };
    QTest::newRow("more fields than columns")
        << u"a\tb\tc\td\te"_s << -1 << 21 << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
    QTest::newRow("empty fields") << u"\t\tc"_s << -1 << 21
                                  << QStringList { u""_s, u""_s, u"c"_s, u""_s };
    QTest::newRow("at an index") << u"a\tb"_s << 2 << 2
                                 << QStringList { u"a"_s, u"b"_s, u""_s, u""_s };
}

void TstFlexgrid::addItem()
{
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setRowData(2, 7);
    grid->AddItem(item, index);
    QCOMPARE(grid->rows(), 22);
    for (int c = 0; c < grid->cols(); ++c)
        QCOMPARE(grid->textMatrix(row, c), cells.at(c));
    // The rows after it moved down with their RowData.
    QCOMPARE(grid->textMatrix(row == 2 ? 3 : 2, 0), u"2,0"_s);
    QCOMPARE(grid->rowData(row == 2 ? 3 : 2), 7);
    QCOMPARE(grid->rowData(row), 0);
}

void TstFlexgrid::removeItemMovesWhatRowsHold()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setRowData(3, 42);
    grid->setRow(3);
    grid->setCol(2);
    grid->setCellBackColor(kRed);
    grid->setCellFontBold(true);
    grid->RemoveItem(2);
    QCOMPARE(grid->rows(), 20);
    QCOMPARE(grid->textMatrix(2, 2), u"3,2"_s);
    QCOMPARE(grid->rowData(2), 42);
    grid->setRow(2);
    QCOMPARE(grid->cellBackColor(), kRed);
    QVERIFY(grid->cellFontBold());
    grid->setRow(3);
    QCOMPARE(grid->cellBackColor(), 0);
    QVERIFY(!grid->cellFontBold());
    // Setting 0 gives the cell the grid's colour back.
    grid->setRow(2);
    grid->setCellBackColor(0);
    QCOMPARE(grid->cellBackColor(), 0);
}

void TstFlexgrid::colsKeepTheTexts()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setCols(3);
    QCOMPARE(grid->textMatrix(5, 2), u"5,2"_s);
    QCOMPARE(grid->textMatrix(20, 0), u"20,0"_s);
    grid->setCols(6);
    QCOMPARE(grid->textMatrix(5, 2), u"5,2"_s);
    QCOMPARE(grid->textMatrix(5, 3), QString());
    QCOMPARE(grid->colWidth(5), platform::FlexGridModel::kDefaultColWidth);
}

void TstFlexgrid::outsideTheGrid_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<long>("error");
    QTest::newRow("TextMatrix past Rows") << 0 << 381L;
    QTest::newRow("TextMatrix past Cols") << 1 << 381L;
    QTest::newRow("TextMatrix before the first row") << 2 << 381L;
    QTest::newRow("setting TextMatrix past Rows") << 3 << 381L;
    QTest::newRow("RemoveItem past Rows") << 4 << 381L;
    QTest::newRow("RowData past Rows") << 5 << 381L;
    QTest::newRow("ColWidth past Cols") << 6 << 381L;
    QTest::newRow("Row past Rows") << 7 << 381L;
    QTest::newRow("FixedRows past Rows") << 8 << 380L;
    QTest::newRow("last cell") << 9 << 0L;
}

void TstFlexgrid::outsideTheGrid()
{
    QFETCH(int, call);
    QFETCH(long, error);
    const auto grid = makeGrid();
    QVERIFY(grid);
    FlexGrid &g = *grid;
    const std::function<void()> calls[] = {
        [&] { g.textMatrix(21, 1); },
        [&] { g.textMatrix(1, 4); },
        [&] { g.textMatrix(-1, 1); },
        [&] { g.setTextMatrix(21, 0, u"x"_s); },
        [&] { g.RemoveItem(21); },
        [&] { g.rowData(21); },
        [&] { g.colWidth(4); },
        [&] { g.setRow(21); },
        [&] { g.setFixedRows(22); },
        [&] { QCOMPARE(g.textMatrix(20, 3), u"20,3"_s); },
    };
    QCOMPARE(errorOf(calls[call]), error);
    QCOMPARE(g.rows(), 21);
    QCOMPARE(g.row(), 1);
}

void TstFlexgrid::hiddenColumn()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setRow(1);
    grid->setCol(2);
    grid->setCellBackColor(kRed);
    QVERIFY(hasColour(grid->grab().toImage(), 0xFFFF0000u));

    grid->setColWidth(2, 0);
    QCOMPARE(grid->colWidth(2), 0);
    QVERIFY(!grid->colIsVisible(2));
    QVERIFY(grid->colIsVisible(1));
    QVERIFY(grid->colIsVisible(3));
    QCOMPARE(grid->cellWidth(), 0);
    QVERIFY(!hasColour(grid->grab().toImage(), 0xFFFF0000u));
    // The next column takes its place.
    grid->setCol(3);
    QCOMPARE(grid->cellLeft(), 2 * kColWidth);
}

void TstFlexgrid::settingRowOrCol_data()
{
    QTest::addColumn<bool>("setRow");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("Row") << true << 5 << QStringList { u"leave 1,1"_s, u"change 5,1"_s };
    QTest::newRow("Col") << false << 3 << QStringList { u"leave 1,1"_s, u"change 1,3"_s };
    QTest::newRow("Row to a fixed row")
        << true << 0 << QStringList { u"leave 1,1"_s, u"change 0,1"_s };
    QTest::newRow("Row unchanged") << true << 1 << QStringList {};
    QTest::newRow("Col unchanged") << false << 1 << QStringList {};
}

void TstFlexgrid::settingRowOrCol()
{
    QFETCH(bool, setRow);
    QFETCH(int, value);
    QFETCH(QStringList, events);
    const auto grid = makeGrid();
    QVERIFY(grid);
    const CellEvents seen(*grid);
    const int topRow = grid->topRow();
    if (setRow)
        grid->setRow(value);
    else
        grid->setCol(value);
    QCOMPARE(seen.log, events);
    QCOMPARE(setRow ? grid->row() : grid->col(), value);
    QCOMPARE(setRow ? grid->rowSel() : grid->colSel(), value);
    QCOMPARE(grid->topRow(), topRow);
}

void TstFlexgrid::currentCellInTwips_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QRect>("cell"); // left, top, width, height in twips
    QTest::newRow("first scrolling cell") << 1 << 1 << 1 << QRect(1200, 400, 1200, 400);
    QTest::newRow("fixed corner") << 0 << 0 << 1 << QRect(0, 0, 1200, 400);
    QTest::newRow("further in") << 4 << 3 << 1 << QRect(3600, 1600, 1200, 400);
    QTest::newRow("scrolled") << 4 << 3 << 3 << QRect(3600, 800, 1200, 400);
}

void TstFlexgrid::currentCellInTwips()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, topRow);
    QFETCH(QRect, cell);
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setTopRow(topRow);
    grid->setRow(row);
    grid->setCol(col);
    QCOMPARE(QRect(grid->cellLeft(), grid->cellTop(), grid->cellWidth(), grid->cellHeight()), cell);
}

void TstFlexgrid::fixedCellsStayWhileScrolling()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setCols(8);
    for (int c = 4; c < 8; ++c)
        grid->setColWidth(c, kColWidth);
    QSignalSpy scrolled(grid.get(), &FlexGrid::Scroll);
    grid->setLeftCol(3);
    grid->setTopRow(5);
    QCOMPARE(scrolled.count(), 2);
    grid->setRow(0);
    grid->setCol(0);
    QCOMPARE(grid->cellLeft(), 0);
    QCOMPARE(grid->cellTop(), 0);
    grid->setCol(3);
    QCOMPARE(grid->cellLeft(), kColWidth);
    QVERIFY(grid->colIsVisible(0));
    QVERIFY(!grid->colIsVisible(1));
    QVERIFY(grid->colIsVisible(3));
    QVERIFY(grid->rowIsVisible(0));
    QVERIFY(!grid->rowIsVisible(4));
    QVERIFY(grid->rowIsVisible(5));
    QVERIFY(grid->rowIsVisible(13));
    QVERIFY(!grid->rowIsVisible(14));
    // Columns wider than the grid give it a horizontal scroll bar when asked, never a vertical.
    auto *bar = grid->findChild<QScrollBar *>();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    grid->setScrollBars(0);
    QVERIFY(!bar->isVisible());
    // Fixed columns cannot be scrolled to.
    grid->setLeftCol(0);
    QCOMPARE(grid->leftCol(), 1);
}

void TstFlexgrid::noPaintWhileRedrawIsOff()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    PaintCounter paints;
    grid->installEventFilter(&paints);
    grid->setRedraw(false);
    grid->setTextMatrix(1, 1, u"changed"_s);
    grid->AddItem(u"a\tb"_s);
    grid->setTopRow(4);
    grid->setRow(6);
    grid->Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    grid->setRedraw(true);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
    grid->setTextMatrix(1, 1, u"again"_s);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 2);
}

void TstFlexgrid::rowsCreateNoObjects()
{
    const auto grid = makeGrid(2);
    QVERIFY(grid);
    const qsizetype before = grid->findChildren<QObject *>().size();
    for (int i = 0; i < 1000; ++i)
        grid->AddItem(u"a\tb\tc"_s);
    grid->setRows(3000);
    grid->setTopRow(2500);
    grid->repaint();
    QCOMPARE(grid->rows(), 3000);
    QCOMPARE(grid->textMatrix(1001, 2), u"c"_s);
    QCOMPARE(grid->findChildren<QObject *>().size(), before);
}

void TstFlexgrid::keysMoveTheCurrentCell_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("from"); // (col, row)
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("topRow");
    const int none = Qt::NoModifier;
    QTest::newRow("down") << int(Qt::Key_Down) << none << QPoint(1, 1) << QPoint(1, 2) << 1;
    QTest::newRow("up stops at the fixed row")
        << int(Qt::Key_Up) << none << QPoint(1, 1) << QPoint(1, 1) << 1;
    QTest::newRow("right") << int(Qt::Key_Right) << none << QPoint(1, 3) << QPoint(2, 3) << 1;
    QTest::newRow("left stops at the fixed column")
        << int(Qt::Key_Left) << none << QPoint(1, 3) << QPoint(1, 3) << 1;
    QTest::newRow("end") << int(Qt::Key_End) << none << QPoint(1, 3) << QPoint(3, 3) << 1;
    QTest::newRow("home") << int(Qt::Key_Home) << none << QPoint(3, 3) << QPoint(1, 3) << 1;
    QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << QPoint(1, 3)
                              << QPoint(3, 20) << 12;
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << QPoint(3, 3)
                               << QPoint(1, 1) << 1;
    QTest::newRow("down past the view scrolls a row")
        << int(Qt::Key_Down) << none << QPoint(1, 9) << QPoint(1, 10) << 2;
    QTest::newRow("down at the last row brings it into view")
        << int(Qt::Key_Down) << none << QPoint(1, 20) << QPoint(1, 20) << 12;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << QPoint(1, 1) << QPoint(1, 10)
                               << 2;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << QPoint(1, 15) << QPoint(1, 6) << 1;
}

void TstFlexgrid::keysMoveTheCurrentCell()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, topRow);
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setRow(from.y());
    grid->setCol(from.x());
    const CellEvents events(*grid);
    QList<int> keyDowns;
    // Ctrl held is a KeyDown of its own, the key after it one more.
    connect(grid.get(), &FlexGrid::KeyDown, this, [&](int &keyCode, int &) {
        if (keyCode != platform::keys::vbKeyControl)
            keyDowns << keyCode;
    });
    QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QPoint(grid->col(), grid->row()), to);
    QCOMPARE(grid->topRow(), topRow);
    QCOMPARE(keyDowns.size(), 1);
    // One pair of events for a move, none for no move.
    QCOMPARE(events.log.size(), from == to ? 0 : 2);
    QVERIFY(grid->rowIsVisible(grid->row()));
}

void TstFlexgrid::keyDownAnswerOfZeroStopsTheMove()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    QList<int> seen;
    connect(grid.get(), &FlexGrid::KeyDown, this, [&](int &keyCode, int &shift) {
        seen << keyCode << shift;
        if (keyCode == platform::keys::vbKeyDown)
            keyCode = 0;
    });
    QList<int> ups;
    connect(grid.get(), &FlexGrid::KeyUp, this, [&](int &keyCode, int &) { ups << keyCode; });
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(grid->row(), 1);
    QCOMPARE(seen,
        (QList<int> { platform::keys::vbKeyShift, platform::keys::vbShiftMask,
            platform::keys::vbKeyDown, platform::keys::vbShiftMask }));
    QTest::keyClick(grid.get(), Qt::Key_Right);
    QCOMPARE(grid->col(), 2);
    QCOMPARE(ups,
        (QList<int> {
            platform::keys::vbKeyDown, platform::keys::vbKeyShift, platform::keys::vbKeyRight }));
    // A typed character is a KeyPress and moves nothing.
    QList<int> typed;
    connect(grid.get(), &FlexGrid::KeyPress, this, [&](int &keyAscii) { typed << keyAscii; });
    QTest::keyClick(grid.get(), Qt::Key_A);
    QCOMPARE(typed, QList<int> { 'a' });
    QCOMPARE(QPoint(grid->col(), grid->row()), QPoint(2, 1));
}

void TstFlexgrid::mouseInTwipsAndClickOrder()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    CellEvents events(*grid);
    QStringList &log = events.log;
    auto mouse = [&log](const char *name) {
        return [&log, name](int button, int shift, double x, double y) {
            log << u"%1 %2 %3 %4 %5"_s.arg(QLatin1StringView(name))
                       .arg(button)
                       .arg(shift)
                       .arg(x)
                       .arg(y);
        };
    };
    connect(grid.get(), &FlexGrid::MouseDown, this, mouse("down"));
    connect(grid.get(), &FlexGrid::MouseUp, this, mouse("up"));
    connect(grid.get(), &FlexGrid::MouseMove, this, mouse("move"));
    connect(grid.get(), &FlexGrid::Click, this, [&log] { log << u"click"_s; });

    QMouseEvent move(QEvent::MouseMove, QPointF(130, 50), grid->mapToGlobal(QPointF(130, 50)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.get(), &move);
    QCOMPARE(log, QStringList { u"move 0 0 1300 500"_s });
    QCOMPARE(grid->mouseRow(), 1);
    QCOMPARE(grid->mouseCol(), 1);
    log.clear();
    // Pixel (250, 130): column 2 (240 to 359), row 3 (120 to 159).
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 130));
    QCOMPARE(log,
        (QStringList { u"down 1 1 2500 1300"_s, u"leave 1,1"_s, u"change 3,2"_s,
            u"up 1 1 2500 1300"_s, u"click"_s }));
    QCOMPARE(grid->mouseRow(), 3);
    QCOMPARE(grid->mouseCol(), 2);
    log.clear();
    // A fixed cell is not made current.
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(log, (QStringList { u"down 1 0 600 200"_s, u"up 1 0 600 200"_s, u"click"_s }));
    QCOMPARE(grid->mouseRow(), 0);
    QCOMPARE(grid->mouseCol(), 0);
}

void TstFlexgrid::doubleClickOrder()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    QStringList log;
    connect(grid.get(), &FlexGrid::MouseDown, this, [&log] { log << u"down"_s; });
    connect(grid.get(), &FlexGrid::MouseUp, this, [&log] { log << u"up"_s; });
    connect(grid.get(), &FlexGrid::Click, this, [&log] { log << u"click"_s; });
    connect(grid.get(), &FlexGrid::DblClick, this, [&log] { log << u"double"_s; });
    // What a widget receives for a double click: the second press comes as the double click.
    const QPoint at(250, 130);
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, at);
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, at, grid->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.get(), &dblClick);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, {}, at);
    QCOMPARE(log, (QStringList { u"down"_s, u"up"_s, u"click"_s, u"double"_s, u"up"_s }));
    QCOMPARE(QPoint(grid->col(), grid->row()), QPoint(2, 3));
}

void TstFlexgrid::currentRowHighlighted_data()
{
    QTest::addColumn<int>("selectionMode");
    QTest::addColumn<int>("highLight");
    QTest::addColumn<bool>("rowLit"); // the other cells of the current row
    QTest::newRow("whole rows") << 1 << 1 << true;
    QTest::newRow("whole rows, highlight never") << 1 << 0 << false;
    QTest::newRow("free") << 0 << 1 << false;
}

void TstFlexgrid::currentRowHighlighted()
{
    QFETCH(int, selectionMode);
    QFETCH(int, highLight);
    QFETCH(bool, rowLit);
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setSelectionMode(selectionMode);
    grid->setHighLight(highLight);
    grid->setRow(3);
    const QImage image = grid->grab().toImage();
    const QRgb highlight = grid->palette().color(QPalette::Highlight).rgb();
    // A corner of each cell, clear of its text: row 3 is pixels 120 to 159.
    QCOMPARE(image.pixel(245, 122) == highlight, rowLit);
    QCOMPARE(image.pixel(365, 122) == highlight, rowLit);
    QVERIFY(image.pixel(245, 162) != highlight);
    QVERIFY(image.pixel(5, 122) != highlight); // the fixed column
}

void TstFlexgrid::dragAColumnBorder()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    QSignalSpy moves(grid.get(), &FlexGrid::RowColChange);
    // The border between columns 1 and 2 in the fixed row, at pixel 240.
    QTest::mouseMove(grid.get(), QPoint(241, 20));
    QCOMPARE(grid->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(grid.get(), QPoint(200, 20));
    QCOMPARE(grid->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(grid.get(), Qt::LeftButton, {}, QPoint(240, 20));
    QTest::mouseMove(grid.get(), QPoint(300, 20));
    QTest::mouseRelease(grid.get(), Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(grid->colWidth(1), 1800);
    QCOMPARE(grid->colWidth(2), kColWidth);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(moves.count(), 0);

    grid->setMousePointer(11);
    QCOMPARE(grid->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(errorOf([&] { grid->setMousePointer(5); }), 380L);
}

void TstFlexgrid::wheelIsOnlySignalled()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    QSignalSpy wheel(grid.get(), &FlexGrid::MouseWheel);
    QSignalSpy scrolled(grid.get(), &FlexGrid::Scroll);
    QWheelEvent event(QPointF(100, 100), grid->mapToGlobal(QPointF(100, 100)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.get(), &event);
    QCOMPARE(wheel.count(), 1);
    QCOMPARE(wheel.at(0).at(0).toInt(), -120);
    QCOMPARE(grid->topRow(), 1);
    QCOMPARE(scrolled.count(), 0);
}

void TstFlexgrid::focusEvents()
{
    QWidget window;
    auto *grid = new FlexGrid(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus(); // the grid may have had it first, as the first in the chain
    QStringList log;
    connect(grid, &FlexGrid::GotFocus, this, [&log] { log << u"got"_s; });
    connect(grid, &FlexGrid::LostFocus, this, [&log] { log << u"lost"_s; });
    grid->setFocus();
    other->setFocus();
    QCOMPARE(log, (QStringList { u"got"_s, u"lost"_s }));
}

// The selector's marker: a Marlett "8" is a filled triangle pointing right, "0" its outline;
// the cell keeps its text.
void TstFlexgrid::marlettMarker()
{
    const auto grid = makeGrid();
    QVERIFY(grid);
    grid->setRow(2);
    grid->setCol(0);
    grid->setCellFontName(u"Marlett"_s);
    // Row 2 of column 0 spans pixels 0-119 across and 80-119 down. Along the line through its
    // centre, between x 30 and 90: the runs of pixels unlike the cell's back, and the longest.
    const auto drawn = [&](const QString &text) {
        grid->setTextMatrix(2, 0, text);
        const QImage image = grid->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const int y = int(100 * ratio);
        const QRgb back = image.pixel(int(110 * ratio), int(83 * ratio));
        int runs = 0;
        int longest = 0;
        int length = 0;
        for (int x = int(30 * ratio); x <= int(90 * ratio); ++x) {
            if (image.pixel(x, y) != back) {
                runs += length == 0;
                longest = std::max(longest, ++length);
            } else {
                length = 0;
            }
        }
        return std::pair { runs, longest };
    };
    const auto [filledRuns, filledLongest] = drawn(u"8"_s);
    QCOMPARE(filledRuns, 1);
    QVERIFY(filledLongest >= 5);
    QCOMPARE(grid->textMatrix(2, 0), u"8"_s);
    const auto [outlineRuns, outlineLongest] = drawn(u"0"_s);
    QCOMPARE(outlineRuns, 2);
    QVERIFY(outlineLongest < filledLongest);
    QCOMPARE(grid->text(), u"0"_s);
    // Any other font draws the characters as they are, at the cell's left.
    grid->setCellFontName(grid->font().family());
    QCOMPARE(drawn(u"0"_s).first, 0);
}

KIVORA_TEST_MAIN_144DPI(TstFlexgrid)
#include "tst_flexgrid.moc"
