#pragma once

// Internal to the workbook reader: the sheet's cells as both file kinds read them, and the
// readers of .xls (WorkbookXls.cpp) and .xlsx (WorkbookXlsx.cpp).

#include "objects/database/WorkbookReader.h"
#include "platform/core/vb/Vb.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <utility>

namespace OvObjects::workbook {

// Cells beyond these are not read, whatever a damaged file claims.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

// Raises OvError with the reader's source.
[[noreturn]] void fail(long number, const QString &text);

// The cells of one sheet, by (row, column) from 0.
struct Grid
{
    QMap<std::pair<int, int>, QVariant> cells;
    int firstRow = INT_MAX, lastRow = -1, firstCol = INT_MAX, lastCol = -1;

    void set(int row, int col, const QVariant &v)
    {
        if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxCols || !v.isValid()
            || vb::IsNull(v))
            return;
        cells.insert({ row, col }, v);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstCol = std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
    }
};

struct Range
{
    int row1 = 0, col1 = 0, row2 = -1, col2 = -1;
};

// The table of a range: its first row the names, every further row a record.
Table tableFrom(const Grid &grid, Range range);
// The range of the cells in use.
Range usedRange(const Grid &grid);

Table readXls(const QString &path, const QString &tableName);
Table readXlsx(const QString &path, const QString &tableName);

} // namespace OvObjects::workbook
