#include "platform/widgets/ui/FlexGridModel.h"

#include <QStringView>

#include <algorithm>

namespace platform {

FlexGridModel::FlexGridModel(int rows, int cols)
{
    setCols(cols);
    setRows(rows);
}

void FlexGridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    m_rows = rows;
    m_cells.resize(std::size_t(m_rows) * m_cols);
    m_rowData.resize(std::size_t(m_rows), 0);
    dropOutside(m_backColors);
    dropOutside(m_fontNames);
    dropOutside(m_fontBold);
}

void FlexGridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    std::vector<QString> cells(std::size_t(m_rows) * cols);
    const int kept = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < kept; ++c)
            cells[std::size_t(r) * cols + c] = std::move(m_cells[index(r, c)]);
    }
    m_cells = std::move(cells);
    m_cols = cols;
    m_colWidths.resize(std::size_t(cols), kDefaultColWidth);
    m_colAlignments.resize(std::size_t(cols), kAlignGeneral);
    dropOutside(m_backColors);
    dropOutside(m_fontNames);
    dropOutside(m_fontBold);
}

void FlexGridModel::insertRow(const QString &item, int index)
{
    if (index < 0 || index > m_rows)
        index = m_rows;
    const auto at = m_cells.begin() + std::ptrdiff_t(index) * m_cols;
    m_cells.insert(at, std::size_t(m_cols), QString());
    m_rowData.insert(m_rowData.begin() + index, 0);
    ++m_rows;
    shiftRows(m_backColors, index, 1);
    shiftRows(m_fontNames, index, 1);
    shiftRows(m_fontBold, index, 1);
    int c = 0;
    for (const QStringView field : QStringView(item).split(u'\t')) {
        if (c >= m_cols)
            break;
        m_cells[this->index(index, c++)] = field.toString();
    }
}

void FlexGridModel::removeRow(int index)
{
    const auto at = m_cells.begin() + std::ptrdiff_t(index) * m_cols;
    m_cells.erase(at, at + m_cols);
    m_rowData.erase(m_rowData.begin() + index);
    --m_rows;
    shiftRows(m_backColors, index, -1);
    shiftRows(m_fontNames, index, -1);
    shiftRows(m_fontBold, index, -1);
}

std::optional<qint64> FlexGridModel::backColor(int row, int col) const
{
    const auto it = m_backColors.constFind(key(row, col));
    return it == m_backColors.cend() ? std::nullopt : std::optional<qint64>(*it);
}

void FlexGridModel::setBackColor(int row, int col, std::optional<qint64> oleColor)
{
    if (oleColor)
        m_backColors.insert(key(row, col), *oleColor);
    else
        m_backColors.remove(key(row, col));
}

std::optional<QString> FlexGridModel::fontName(int row, int col) const
{
    const auto it = m_fontNames.constFind(key(row, col));
    return it == m_fontNames.cend() ? std::nullopt : std::optional<QString>(*it);
}

void FlexGridModel::setFontName(int row, int col, const QString &name)
{
    m_fontNames.insert(key(row, col), name);
}

std::optional<bool> FlexGridModel::fontBold(int row, int col) const
{
    const auto it = m_fontBold.constFind(key(row, col));
    return it == m_fontBold.cend() ? std::nullopt : std::optional<bool>(*it);
}

void FlexGridModel::setFontBold(int row, int col, bool bold)
{
    m_fontBold.insert(key(row, col), bold);
}

template <typename Map> void FlexGridModel::dropOutside(Map &map) const
{
    for (auto it = map.begin(); it != map.end();) {
        const int row = int(it.key() >> 32);
        const int col = int(it.key() & 0xFFFFFFFFu);
        it = contains(row, col) ? std::next(it) : map.erase(it);
    }
}

template <typename Map> void FlexGridModel::shiftRows(Map &map, int row, int delta)
{
    if (map.isEmpty())
        return;
    Map shifted;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int r = int(it.key() >> 32);
        const int c = int(it.key() & 0xFFFFFFFFu);
        if (r < row)
            shifted.insert(it.key(), it.value());
        else if (delta > 0 || r > row)
            shifted.insert(key(r + delta, c), it.value());
    }
    map = std::move(shifted);
}

} // namespace platform
