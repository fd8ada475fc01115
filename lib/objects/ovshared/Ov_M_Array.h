#pragma once

#include <QList>
#include <QVariant>

// One- and two-dimensional arrays of values: sums and searches.
namespace OvObjects::Ov_M_Array {

// A two-dimensional array indexed (column, row), both from 0, as the system's tables are:
// rows are the second dimension. Stored column by column, so a search down one column reads
// neighbouring cells. An index outside the bounds raises error 9 (subscript out of range).
class Array2D final
{
public:
    Array2D() = default;
    Array2D(int columns, int rows);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // Upper bounds as VB's UBound(a, 1) and UBound(a, 2) give them (-1 when empty).
    int ubound1() const { return m_columns - 1; }
    int ubound2() const { return m_rows - 1; }

    QVariant &at(int column, int row);
    const QVariant &at(int column, int row) const;
    QVariant &operator()(int column, int row) { return at(column, row); }
    const QVariant &operator()(int column, int row) const { return at(column, row); }

    // ReDim: new bounds; with preserve the cells inside both old and new bounds keep their
    // values, all others are Empty.
    void resize(int columns, int rows, bool preserve = false);

    // The cells of one column, rows 0 to ubound2 (no bounds check beyond the column's).
    const QVariant *column(int column) const;

private:
    void check(int column, int row) const;

    int m_columns = 0;
    int m_rows = 0;
    QList<QVariant> m_cells; // column-major
};

// The sum of the elements as doubles (texts by the locale's rules). A text holding "." is
// first rewritten in place with the locale's decimal separator for it. With
// bExcludeNegativeVals, negative elements count as 0. No elements: an Empty value.
QVariant Arr_Sum(QVariantList &vArr, bool bExcludeNegativeVals = false);
// The first index whose element holds vValue or is held by it (case-blind); -1 when none.
// A numeric vValue is first turned into its Currency value, in the caller's variable.
qint16 Arr_SearchIn(const QVariantList &vArr, QVariant &vValue);
// The first row whose cell in column nCol equals vValue without regard to case; -1 when none.
// A numeric vValue is first turned into its Currency value, in the caller's variable.
qint16 Arr_SearchIn2(const Array2D &vArr, QVariant &vValue, int nCol = 0);

} // namespace OvObjects::Ov_M_Array
