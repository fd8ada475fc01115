#include "objects/database/WorkbookReader.h"

#include "objects/database/WorkbookSheet.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace OvObjects::workbook {

using namespace Qt::StringLiterals;
namespace err = platform::ado::err;

namespace {
const QString kSource = u"Workbook"_s;
} // namespace

void fail(long number, const QString &text)
{
    throw OvError(number, text, kSource);
}

Table tableFrom(const Grid &grid, Range range)
{
    Table t;
    if (grid.lastRow < 0)
        return t;
    // A range beyond the cells in use holds nothing more.
    range.row2 = std::min(range.row2, grid.lastRow);
    range.col2 = std::min(range.col2, grid.lastCol);
    for (int c = range.col1; c <= range.col2; ++c) {
        const QVariant h = grid.cells.value({ range.row1, c });
        QString name = h.isValid() ? vb::CStr(h).trimmed() : QString();
        if (name.isEmpty())
            name = u"F"_s + QString::number(c - range.col1 + 1);
        t.names.append(name);
    }
    for (int r = range.row1 + 1; r <= range.row2; ++r) {
        QVariantList row;
        for (int c = range.col1; c <= range.col2; ++c)
            row.append(grid.cells.value({ r, c }, vb::Null()));
        t.rows.append(row);
    }
    return t;
}

Range usedRange(const Grid &grid)
{
    return { grid.firstRow, grid.firstCol, grid.lastRow, grid.lastCol };
}

Table readTable(const QString &path, const QString &tableName)
{
    const QString file = QDir::fromNativeSeparators(path);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(err::E_FAIL_, u"The workbook cannot be found: "_s + path);
    const QByteArray magic = f.read(8);
    f.close();
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return readXls(file, tableName);
    if (magic.startsWith("PK\x03\x04"))
        return readXlsx(file, tableName);
    fail(err::E_FAIL_, u"The file is not an Excel workbook: "_s + path);
}

} // namespace OvObjects::workbook
