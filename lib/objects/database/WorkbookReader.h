#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reading one table of an Excel workbook, .xls (BIFF8, through libfreexl) or .xlsx (Office
// Open XML, through libzip and Qt's XML reader), the way a spreadsheet database driver
// presents it: a defined name (.xlsx) or a worksheet of that name, its first row the column
// names, every further row of its range a record.
namespace OvObjects::workbook {

struct Table
{
    QStringList names; // an empty heading is named F1, F2 ... by its position in the range
    QList<QVariantList> rows; // rows[record][column]; an empty cell is Null
};

// Cell values: numbers as double, texts as QString, booleans as bool, cells formatted as
// dates or times as QDate, QDateTime (Qt::UTC: no zone) or QTime; an empty or error cell is
// Null. The file kind is told by its content, not by its name.
// Raises OvError: E_FAIL when the file cannot be read as a workbook, DB_E_NOTABLE when it
// holds no table of that name (the comparison ignores case).
Table readTable(const QString &path, const QString &tableName);

} // namespace OvObjects::workbook
