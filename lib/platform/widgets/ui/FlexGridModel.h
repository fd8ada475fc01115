#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// What a FlexGrid holds, apart from how it shows it: the cells' texts in one flat array (row by
// row), the few cells with a colour or font of their own in sparse maps, a width and an
// alignment per column, a RowData per row. A grid of thousands of rows is a few vectors, not
// thousands of objects.
namespace platform {

class FlexGridModel final
{
public:
    // A column's width before it is given one, in twips.
    static constexpr int kDefaultColWidth = 960;
    // MSFlexGrid's "general" alignment: text to the left, numbers to the right.
    static constexpr int kAlignGeneral = 9;

    FlexGridModel(int rows, int cols);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Rows and columns added are empty; those removed take their cells with them.
    void setRows(int rows);
    void setCols(int cols);

    bool contains(int row, int col) const
    {
        return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
    }

    // Cells must be inside the grid.
    const QString &text(int row, int col) const { return m_cells[index(row, col)]; }
    void setText(int row, int col, const QString &text) { m_cells[index(row, col)] = text; }

    // A row at index (at the end when -1), its cells from the first column taken from the
    // tab-separated item; fields past the last column are dropped.
    void insertRow(const QString &item, int index = -1);
    void removeRow(int index);

    // Unset until a cell is given one.
    std::optional<qint64> backColor(int row, int col) const;
    void setBackColor(int row, int col, std::optional<qint64> oleColor);
    std::optional<QString> fontName(int row, int col) const;
    void setFontName(int row, int col, const QString &name);
    std::optional<bool> fontBold(int row, int col) const;
    void setFontBold(int row, int col, bool bold);
    // Whether any cell has a font of its own: painting then looks each one up.
    bool hasCellFonts() const { return !m_fontNames.isEmpty() || !m_fontBold.isEmpty(); }

    int colWidth(int col) const { return m_colWidths[std::size_t(col)]; }
    void setColWidth(int col, int twips) { m_colWidths[std::size_t(col)] = twips; }
    int colAlignment(int col) const { return m_colAlignments[std::size_t(col)]; }
    void setColAlignment(int col, int alignment) { m_colAlignments[std::size_t(col)] = alignment; }
    qint32 rowData(int row) const { return m_rowData[std::size_t(row)]; }
    void setRowData(int row, qint32 data) { m_rowData[std::size_t(row)] = data; }

private:
    std::size_t index(int row, int col) const { return std::size_t(row) * m_cols + col; }
    static quint64 key(int row, int col) { return quint64(quint32(row)) << 32 | quint32(col); }
    template <typename Map> void dropOutside(Map &map) const;
    // Moves the rows from row on by delta (1 for a row inserted there, -1 for it removed).
    template <typename Map> static void shiftRows(Map &map, int row, int delta);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<QString> m_cells;
    std::vector<int> m_colWidths;
    std::vector<int> m_colAlignments;
    std::vector<qint32> m_rowData;
    QHash<quint64, qint64> m_backColors;
    QHash<quint64, QString> m_fontNames;
    QHash<quint64, bool> m_fontBold;
};

} // namespace platform
