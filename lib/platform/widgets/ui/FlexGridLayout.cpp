// Where the grid's rows and columns lie: fixed ones from the top-left corner, the scrolling ones
// from TopRow and LeftCol on. Rows are all of one height.
#include "platform/widgets/ui/FlexGrid.h"

#include "platform/widgets/ui/Twips.h"

#include <QScrollBar>

#include <algorithm>

namespace platform {

int FlexGrid::rowHeightPx() const
{
    return std::max(px(m_rowHeightMin), fontMetrics().height() + 2);
}

QRect FlexGrid::viewport() const
{
    QRect area = rect();
    if (!m_hbar->isHidden())
        area.setBottom(m_hbar->geometry().top() - 1);
    return area;
}

int FlexGrid::rowY(int row) const
{
    const int height = rowHeightPx();
    if (row < m_fixedRows)
        return row * height;
    return (m_fixedRows + row - m_topRow) * height;
}

int FlexGrid::colX(int col) const
{
    int x = 0;
    for (int c = 0; c < std::min(col, m_fixedCols); ++c)
        x += colWidthPx(c);
    if (col < m_fixedCols)
        return x;
    for (int c = m_leftCol; c < col; ++c)
        x += colWidthPx(c);
    for (int c = col; c < m_leftCol; ++c)
        x -= colWidthPx(c);
    return x;
}

QRect FlexGrid::cellRect(int row, int col) const
{
    return { colX(col), rowY(row), colWidthPx(col), rowHeightPx() };
}

int FlexGrid::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int height = rowHeightPx();
    const int row = y < m_fixedRows * height ? y / height : m_topRow + y / height - m_fixedRows;
    return row < rows() ? row : -1;
}

int FlexGrid::colAt(int x) const
{
    if (x < 0)
        return -1;
    int right = 0;
    for (int c = 0; c < cols(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        right += colWidthPx(c);
        if (x < right)
            return c;
    }
    return -1;
}

int FlexGrid::borderAt(QPoint point) const
{
    constexpr int kReach = 2;
    if (point.y() < 0 || point.y() >= m_fixedRows * rowHeightPx())
        return -1;
    int right = 0;
    for (int c = 0; c < cols(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        right += colWidthPx(c);
        if (colWidthPx(c) > 0 && std::abs(point.x() - right) <= kReach)
            return c;
    }
    return -1;
}

int FlexGrid::pageRows() const
{
    const int free = viewport().height() - m_fixedRows * rowHeightPx();
    return std::max(1, free / rowHeightPx());
}

void FlexGrid::ensureVisible()
{
    int top = m_topRow;
    if (m_row >= m_fixedRows) {
        if (m_row < top)
            top = m_row;
        else if (m_row >= top + pageRows())
            top = m_row - pageRows() + 1;
    }
    int left = m_leftCol;
    if (m_col >= m_fixedCols) {
        if (m_col < left)
            left = m_col;
        int fixedWidth = 0;
        for (int c = 0; c < m_fixedCols; ++c)
            fixedWidth += colWidthPx(c);
        int span = 0;
        for (int c = left; c <= m_col; ++c)
            span += colWidthPx(c);
        // Columns leave at the left until the current one fits, or is the first shown.
        while (left < m_col && fixedWidth + span > viewport().width())
            span -= colWidthPx(left++);
    }
    if (top == m_topRow && left == m_leftCol)
        return;
    m_topRow = top;
    m_leftCol = left;
    changed();
    emit Scroll();
}

int FlexGrid::cellLeft() const
{
    if (!m_model.contains(m_row, m_col))
        return 0;
    return twips::toTwips(colX(m_col));
}

int FlexGrid::cellTop() const
{
    if (!m_model.contains(m_row, m_col))
        return 0;
    return twips::toTwips(rowY(m_row));
}

int FlexGrid::cellWidth() const
{
    if (!m_model.contains(m_row, m_col))
        return 0;
    return twips::toTwips(colWidthPx(m_col));
}

int FlexGrid::cellHeight() const
{
    if (!m_model.contains(m_row, m_col))
        return 0;
    return twips::toTwips(rowHeightPx());
}

bool FlexGrid::rowIsVisible(int row) const
{
    checkRow(row);
    if (row >= m_fixedRows && row < m_topRow)
        return false;
    return rowY(row) < viewport().height();
}

bool FlexGrid::colIsVisible(int col) const
{
    checkCol(col);
    if (colWidthPx(col) == 0 || (col >= m_fixedCols && col < m_leftCol))
        return false;
    return colX(col) < viewport().width();
}

} // namespace platform
