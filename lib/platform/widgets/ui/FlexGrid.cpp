#include "platform/widgets/ui/FlexGrid.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include <QScrollBar>

#include <algorithm>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void outOfRange()
{
    Err::raise(vberr::InvalidPropertyArrayIndex, u"Subscript out of range"_s);
}

[[noreturn]] void badValue()
{
    Err::raise(vberr::InvalidPropertyValue, u"Invalid property value"_s);
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QWidget(parent)
    , m_model(2, 2)
    , m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    setProperty(kTypeNameProperty, u"MSFlexGrid"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, oleColor(0x80000005));
    p.setColor(QPalette::WindowText, oleColor(0x80000008));
    setPalette(p);
    m_hbar->hide();
    m_hbar->setFocusPolicy(Qt::NoFocus);
    connect(m_hbar, &QScrollBar::valueChanged, this,
        [this](int value) { setLeftCol(std::min(m_fixedCols + value, cols() - 1)); });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::px(int twips)
{
    return twips::px(twips);
}

void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        badValue();
    m_model.setRows(rows);
    m_fixedRows = std::min(m_fixedRows, rows);
    afterResize();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        badValue();
    m_model.setCols(cols);
    m_fixedCols = std::min(m_fixedCols, cols);
    afterResize();
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > this->rows())
        badValue();
    m_fixedRows = rows;
    afterResize();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > this->cols())
        badValue();
    m_fixedCols = cols;
    afterResize();
}

void FlexGrid::afterResize()
{
    const int lastRow = std::max(rows() - 1, 0);
    const int lastCol = std::max(cols() - 1, 0);
    m_row = std::clamp(m_row, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(lastRow, m_fixedRows));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(lastCol, m_fixedCols));
    changed();
}

void FlexGrid::changed()
{
    if (!m_redraw)
        return;
    syncScrollBar();
    update();
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    row = std::max(row, m_fixedRows);
    if (row == m_topRow)
        return;
    m_topRow = row;
    changed();
    emit Scroll();
}

void FlexGrid::setLeftCol(int col)
{
    checkCol(col);
    col = std::max(col, m_fixedCols);
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    changed();
    emit Scroll();
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        outOfRange();
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        outOfRange();
}

void FlexGrid::checkCell(int row, int col) const
{
    if (!m_model.contains(row, col))
        outOfRange();
}

void FlexGrid::setRow(int row)
{
    checkCell(row, m_col);
    moveTo(row, m_col);
}

void FlexGrid::setCol(int col)
{
    checkCell(m_row, col);
    moveTo(m_row, col);
}

void FlexGrid::moveTo(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    emit LeaveCell();
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    changed();
    emit RowColChange();
}

void FlexGrid::setRowSel(int row)
{
    checkCell(row, m_col);
    m_rowSel = row;
    changed();
}

void FlexGrid::setColSel(int col)
{
    checkCell(m_row, col);
    m_colSel = col;
    changed();
}

void FlexGrid::setForeColorFixed(qint64 oleColor)
{
    m_foreColorFixed = oleColor;
    changed();
}

void FlexGrid::setBackColorFixed(qint64 oleColor)
{
    m_backColorFixed = oleColor;
    changed();
}

void FlexGrid::setBackColorBkg(qint64 oleColor)
{
    m_backColorBkg = oleColor;
    changed();
}

void FlexGrid::setGridColor(qint64 oleColor)
{
    m_gridColor = oleColor;
    changed();
}

void FlexGrid::setGridColorFixed(qint64 oleColor)
{
    m_gridColorFixed = oleColor;
    changed();
}

void FlexGrid::setGridLines(int style)
{
    m_gridLines = style;
    changed();
}

void FlexGrid::setGridLinesFixed(int style)
{
    m_gridLinesFixed = style;
    changed();
}

void FlexGrid::setHighLight(int mode)
{
    m_highLight = mode;
    changed();
}

void FlexGrid::setSelectionMode(int mode)
{
    m_selectionMode = mode;
    changed();
}

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    // Qt delivers no paint at all while updates are off, nor to the scroll bar; turning them
    // back on repaints once.
    setUpdatesEnabled(redraw);
    if (redraw)
        changed();
}

void FlexGrid::setScrollBars(int bars)
{
    if (bars < 0 || bars > 3)
        badValue();
    m_scrollBars = bars;
    changed();
}

void FlexGrid::syncScrollBar()
{
    int total = 0;
    int lastShown = -1;
    for (int c = 0; c < cols(); ++c) {
        total += colWidthPx(c);
        if (c >= m_fixedCols && colWidthPx(c) > 0)
            lastShown = c;
    }
    const bool wanted = (m_scrollBars & 1) && total > width() && lastShown >= m_fixedCols;
    if (wanted) {
        const QSignalBlocker quiet(m_hbar);
        m_hbar->setRange(0, lastShown - m_fixedCols);
        m_hbar->setPageStep(1);
        m_hbar->setValue(m_leftCol - m_fixedCols);
        const int height = m_hbar->sizeHint().height();
        m_hbar->setGeometry(0, this->height() - height, width(), height);
    }
    m_hbar->setVisible(wanted);
}

void FlexGrid::setRowHeightMin(int twips)
{
    if (twips < 0)
        badValue();
    m_rowHeightMin = twips;
    changed();
}

qint64 FlexGrid::cellBackColor() const
{
    if (!m_model.contains(m_row, m_col))
        return 0;
    return m_model.backColor(m_row, m_col).value_or(0);
}

void FlexGrid::setCellBackColor(qint64 oleColor)
{
    checkCell(m_row, m_col);
    m_model.setBackColor(
        m_row, m_col, oleColor == 0 ? std::nullopt : std::optional<qint64>(oleColor));
    changed();
}

QString FlexGrid::cellFontName() const
{
    if (!m_model.contains(m_row, m_col))
        return font().family();
    return m_model.fontName(m_row, m_col).value_or(font().family());
}

void FlexGrid::setCellFontName(const QString &name)
{
    checkCell(m_row, m_col);
    m_model.setFontName(m_row, m_col, name);
    changed();
}

bool FlexGrid::cellFontBold() const
{
    if (!m_model.contains(m_row, m_col))
        return font().bold();
    return m_model.fontBold(m_row, m_col).value_or(font().bold());
}

void FlexGrid::setCellFontBold(bool bold)
{
    checkCell(m_row, m_col);
    m_model.setFontBold(m_row, m_col, bold);
    changed();
}

QString FlexGrid::text() const
{
    return m_model.contains(m_row, m_col) ? m_model.text(m_row, m_col) : QString();
}

void FlexGrid::setText(const QString &text)
{
    setTextMatrix(m_row, m_col, text);
}

void FlexGrid::setMousePointer(int pointer)
{
    switch (pointer) {
    case 0:
    case 7:
    case 9:
    case 11:
    case 99:
        break;
    default:
        badValue();
    }
    m_mousePointer = pointer;
    applyCursor();
}

void FlexGrid::setMouseIcon(const QCursor &cursor)
{
    m_mouseIcon = cursor;
    applyCursor();
}

void FlexGrid::applyCursor()
{
    if (m_overBorder || m_resizing >= 0) {
        setCursor(Qt::SizeHorCursor);
        return;
    }
    switch (m_mousePointer) {
    case 7:
        setCursor(Qt::SizeVerCursor);
        break;
    case 9:
        setCursor(Qt::SizeHorCursor);
        break;
    case 11:
        setCursor(Qt::WaitCursor);
        break;
    case 99:
        setCursor(m_mouseIcon);
        break;
    default:
        unsetCursor();
        break;
    }
}

int FlexGrid::colAlignment(int col) const
{
    checkCol(col);
    return m_model.colAlignment(col);
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > FlexGridModel::kAlignGeneral)
        badValue();
    m_model.setColAlignment(col, alignment);
    changed();
}

int FlexGrid::colWidth(int col) const
{
    checkCol(col);
    return m_model.colWidth(col);
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1)
        badValue();
    m_model.setColWidth(col, twips == -1 ? FlexGridModel::kDefaultColWidth : twips);
    changed();
}

qint32 FlexGrid::rowData(int row) const
{
    checkRow(row);
    return m_model.rowData(row);
}

void FlexGrid::setRowData(int row, qint32 value)
{
    checkRow(row);
    m_model.setRowData(row, value);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_model.text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    m_model.setText(row, col, text);
    changed();
}

void FlexGrid::AddItem(const QString &item, int index)
{
    if (index < -1 || index > rows())
        outOfRange();
    m_model.insertRow(item, index);
    afterResize();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    m_model.removeRow(index);
    m_fixedRows = std::min(m_fixedRows, rows());
    afterResize();
}

void FlexGrid::Refresh()
{
    if (m_redraw)
        repaint();
}

} // namespace platform
