#include "objects/ovshared/Ov_M_Array.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects::Ov_M_Array {

namespace {

// Text form of a cell without copying when it already is a text.
QString textOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    return vb::IsNull(v) ? QString() : vb::CStr(v);
}

qint16 indexResult(qsizetype i)
{
    if (i > 32767)
        vb::Raise(platform::errOverflow);
    return static_cast<qint16>(i);
}

// A numeric search value becomes its Currency value, as the callers expect.
void toCurrencyIfNumeric(QVariant &vValue)
{
    if (vb::IsNumeric(vValue))
        vValue = QVariant::fromValue(vb::CCur(vValue));
}

} // namespace

Array2D::Array2D(int columns, int rows)
{
    resize(columns, rows);
}

void Array2D::check(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        vb::Raise(platform::errSubscriptOutOfRange);
}

QVariant &Array2D::at(int column, int row)
{
    check(column, row);
    return m_cells[qsizetype(column) * m_rows + row];
}

const QVariant &Array2D::at(int column, int row) const
{
    check(column, row);
    return m_cells[qsizetype(column) * m_rows + row];
}

void Array2D::resize(int columns, int rows, bool preserve)
{
    if (columns < 0 || rows < 0)
        vb::Raise(platform::errSubscriptOutOfRange);
    QList<QVariant> cells(qsizetype(columns) * rows);
    if (preserve) {
        for (int c = 0; c < qMin(columns, m_columns); ++c) {
            for (int r = 0; r < qMin(rows, m_rows); ++r)
                cells[qsizetype(c) * rows + r] = m_cells[qsizetype(c) * m_rows + r];
        }
    }
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
}

const QVariant *Array2D::column(int column) const
{
    if (column < 0 || column >= m_columns)
        vb::Raise(platform::errSubscriptOutOfRange);
    return m_cells.constData() + qsizetype(column) * m_rows;
}

QVariant Arr_Sum(QVariantList &vArr, bool bExcludeNegativeVals)
{
    if (vArr.isEmpty())
        return {};
    const QChar decimal = platform::UserLocale::decimalSeparator();
    double sum = 0;
    for (QVariant &element : vArr) {
        // A text written with a decimal point reads right on a comma workstation; on a point
        // workstation it already does (turning it into "," there would read 1.5 as 15).
        if (decimal != QLatin1Char('.') && !vb::IsNull(element)) {
            const QString text = vb::CStr(element);
            if (text.contains(QLatin1Char('.')))
                element = QString(text).replace(QLatin1Char('.'), decimal);
        }
        const double value = vb::CDbl(element);
        sum += bExcludeNegativeVals && value < 0 ? 0.0 : value;
    }
    return sum;
}

qint16 Arr_SearchIn(const QVariantList &vArr, QVariant &vValue)
{
    toCurrencyIfNumeric(vValue);
    if (vb::IsNull(vValue))
        return -1; // Null matches nothing
    const QString value = textOf(vValue);
    for (qsizetype i = 0; i < vArr.size(); ++i) {
        if (vb::IsNull(vArr.at(i)))
            continue;
        const QString element = textOf(vArr.at(i));
        if (element.contains(value, Qt::CaseInsensitive)
            || value.contains(element, Qt::CaseInsensitive))
            return indexResult(i);
    }
    return -1;
}

qint16 Arr_SearchIn2(const Array2D &vArr, QVariant &vValue, int nCol)
{
    toCurrencyIfNumeric(vValue);
    const QVariant *cells = vArr.column(nCol); // an empty array has no column: error 9
    if (vb::IsNull(vValue))
        return -1;
    const QString value = textOf(vValue);
    for (int row = 0; row < vArr.rows(); ++row) {
        const QVariant &cell = cells[row];
        if (cell.metaType().id() == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(cell.constData());
            if (text.size() == value.size() && text.compare(value, Qt::CaseInsensitive) == 0)
                return indexResult(row);
        } else if (!vb::IsNull(cell) && textOf(cell).compare(value, Qt::CaseInsensitive) == 0) {
            return indexResult(row);
        }
    }
    return -1;
}

} // namespace OvObjects::Ov_M_Array
