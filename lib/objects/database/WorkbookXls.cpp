// Reading a table of an .xls workbook (BIFF8) through libfreexl.

#include "objects/database/WorkbookSheet.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <freexl.h>

namespace OvObjects::workbook {

using namespace Qt::StringLiterals;
namespace err = platform::ado::err;

namespace {

QVariant xlsValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), u"yyyy-MM-dd"_s);
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(
            QString::fromLatin1(cell.value.text_value), u"yyyy-MM-dd HH:mm:ss"_s);
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), u"HH:mm:ss"_s);
    default:
        return vb::Null();
    }
}

} // namespace

Table readXls(const QString &path, const QString &tableName)
{
    const void *h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        if (h)
            freexl_close(h);
        fail(err::E_FAIL_, u"The workbook cannot be read: "_s + path);
    }
    struct Closer
    {
        const void *h;
        ~Closer() { freexl_close(h); }
    } closer { h };

    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        fail(err::E_FAIL_, u"The workbook cannot be read: "_s + path);
    for (unsigned short i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(h, i, &name) != FREEXL_OK || !name
            || QString::fromUtf8(name).compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, i) != FREEXL_OK
            || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            fail(err::E_FAIL_, u"The workbook cannot be read: "_s + path);
        Grid grid;
        for (unsigned int r = 0; r < rows && r < unsigned(kMaxRows); ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(h, r, c, &cell) == FREEXL_OK)
                    grid.set(int(r), int(c), xlsValue(cell));
            }
        return tableFrom(grid, usedRange(grid));
    }
    fail(err::DB_E_NOTABLE, u"The workbook has no table named "_s + tableName);
}

} // namespace OvObjects::workbook
