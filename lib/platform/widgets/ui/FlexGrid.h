#pragma once

#include "platform/widgets/ui/FlexGridModel.h"

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QFontMetricsF;
class QScrollBar;

// The MSFlexGrid the data grid drives: a grid of texts with fixed rows and columns at the top
// and left that never scroll, a current cell (Row, Col) and a selection's end (RowSel, ColSel).
// It paints its cells itself from its FlexGridModel. Sizes are twips, colours OLE colours, and
// the events are VB's, with writable key arguments (connect directly).
//
// Only the horizontal scroll bar is the grid's own: the data grid scrolls rows with a bar of its
// own and pages with the wheel, which the grid signals and leaves alone.
namespace platform {

class FlexGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    const FlexGridModel &model() const { return m_model; }

    // Rows and Cols keep the cells they still cover; fixed rows and columns and the current
    // cell are cut down to them. Negative counts raise 380.
    int rows() const { return m_model.rows(); }
    void setRows(int rows);
    int cols() const { return m_model.cols(); }
    void setCols(int cols);
    // At most Rows (Cols); 380 otherwise.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // The first scrolling row and column shown. Kept within the scrolling ones; 381 outside
    // the grid. A change raises Scroll.
    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    int leftCol() const { return m_leftCol; }
    void setLeftCol(int col);

    // The current cell. Setting another raises LeaveCell, then RowColChange, and collapses the
    // selection to it; it does not scroll. 381 outside the grid.
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    int rowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int colSel() const { return m_colSel; }
    void setColSel(int col);

    // Colours. BackColor and ForeColor are the palette's, as for any control.
    qint64 foreColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(qint64 oleColor);
    qint64 backColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(qint64 oleColor);
    qint64 backColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(qint64 oleColor);
    qint64 gridColor() const { return m_gridColor; }
    void setGridColor(qint64 oleColor);
    qint64 gridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(qint64 oleColor);
    // 0 no lines; any other style draws plain lines.
    int gridLines() const { return m_gridLines; }
    void setGridLines(int style);
    int gridLinesFixed() const { return m_gridLinesFixed; }
    void setGridLinesFixed(int style);

    // Kept for the code that sets them; the look does not change with them.
    int textStyleFixed() const { return m_textStyleFixed; }
    void setTextStyleFixed(int style) { m_textStyleFixed = style; }
    int focusRect() const { return m_focusRect; }
    void setFocusRect(int style) { m_focusRect = style; }
    // 0 never, 1 always, 2 while the grid has the focus.
    int highLight() const { return m_highLight; }
    void setHighLight(int mode);
    // 1 whole rows (the current row is shown selected), 0 free.
    int selectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode);

    // False: nothing is painted and the scroll bar is left as it is; True paints once.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool redraw);
    // 0 none, 1 horizontal, 2 vertical, 3 both. Only a horizontal one is ever shown.
    int scrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars);

    // The cell under the mouse at its last press or move; past the last row or column, the
    // last one.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // The current cell's rectangle in twips, relative to the grid; cells scrolled out of view
    // lie before the scrolling area.
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;
    // In twips. Rows are at least as high as the text.
    int rowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);

    // The current cell's own back colour, 0 while it uses the grid's. Setting 0 gives it the
    // grid's back again.
    qint64 cellBackColor() const;
    void setCellBackColor(qint64 oleColor);
    // The current cell's font name and weight, the grid's unless set.
    QString cellFontName() const;
    void setCellFontName(const QString &name);
    bool cellFontBold() const;
    void setCellFontBold(bool bold);
    // The current cell's text.
    QString text() const;
    void setText(const QString &text);

    // 0 default, 7 size north-south, 9 size west-east, 11 hourglass, 99 the MouseIcon.
    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QCursor mouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor &cursor);

    // Per column and per row; 381 outside the grid.
    // 0-2 left, 3-5 centre, 6-8 right (top, middle, bottom), 9 general.
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // Twips; 0 hides the column, -1 gives it the default width back.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    qint32 rowData(int row) const;
    void setRowData(int row, qint32 value);
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Whether some of the row (column) is in view. A hidden column is not.
    bool rowIsVisible(int row) const;
    bool colIsVisible(int col) const;

    // A row from a tab-separated item ("a\tb" fills two cells), at the end or at index.
    void AddItem(const QString &item, int index = -1);
    // 381 outside the grid.
    void RemoveItem(int index);
    // Paints now, Redraw permitting.
    void Refresh();

    // A sibling shown over part of the grid (the data grid's own paging bar, which paints all
    // of itself): while it is shown there the grid leaves that part to it, so that a repaint
    // of the cells does not repaint the sibling too.
    void setOverlay(QWidget *sibling);

signals:
    void GotFocus();
    void LostFocus();
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int &Shift);
    // Button: the button pressed or released, for MouseMove those held (1 left, 2 right,
    // 4 middle); x and y in twips.
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void RowColChange();
    void LeaveCell();
    // TopRow or LeftCol changed.
    void Scroll();
    // A turn of the wheel, in eighths of a degree (120 a notch, away from the user positive).
    void MouseWheel(int delta, int Shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Geometry, in pixels.
    int rowHeightPx() const;
    int colWidthPx(int col) const
    {
        return m_model.colWidth(col) > 0 ? px(m_model.colWidth(col)) : 0;
    }
    static int px(int twips);
    int rowY(int row) const;
    int colX(int col) const;
    QRect cellRect(int row, int col) const;
    QRect viewport() const;
    // The cell at a point, -1 for none; border gives the column whose right edge is there.
    int rowAt(int y) const;
    int colAt(int x) const;
    int borderAt(QPoint point) const;
    int pageRows() const;

    // 381 outside the grid.
    void checkRow(int row) const;
    void checkCol(int col) const;
    void checkCell(int row, int col) const;
    void moveTo(int row, int col);
    void ensureVisible();
    void afterResize();
    void changed();
    void syncScrollBar();
    void applyCursor();
    bool navigate(int keyCode, int shift);
    void trackMouse(QPoint point);
    void applyOverlay();
    // The width of text in the grid's font, kept across paints (most cells paint again as they
    // were) while that font and the screen's resolution stay.
    qreal textWidth(const QFontMetricsF &metrics, const QString &text);

    FlexGridModel m_model;
    QPointer<QWidget> m_overlay;
    QHash<QString, qreal> m_textWidths;
    QFont m_textWidthsFont;
    int m_textWidthsDpi = 0;
    QScrollBar *m_hbar = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    qint64 m_foreColorFixed = 0x80000012;
    qint64 m_backColorFixed = 0x8000000F;
    qint64 m_backColorBkg = 0x8000000C;
    qint64 m_gridColor = 0xC0C0C0;
    qint64 m_gridColorFixed = 0;
    int m_gridLines = 1;
    int m_gridLinesFixed = 2;
    int m_textStyleFixed = 0;
    int m_focusRect = 1;
    int m_highLight = 1;
    int m_selectionMode = 0;
    bool m_redraw = true;
    int m_scrollBars = 3;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    int m_rowHeightMin = 0;
    int m_mousePointer = 0;
    QCursor m_mouseIcon;
    // The column being widened by a drag of its border, -1 for none.
    int m_resizing = -1;
    bool m_overBorder = false;
    // A release after a press on the grid is a Click; the release after a double click not.
    bool m_clickPending = false;
};

} // namespace platform
