#pragma once

// The expected schema after a full update, tests/data/schema/golden_schema.tsv: one line per
// column as information_schema.COLUMNS gives it (see tests/data/schema/NOTES.md).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

class ScratchDatabase;

struct GoldenColumn
{
    QString table; // lower case
    int position = 0; // from 1
    QString name;
    QString type; // COLUMN_TYPE
    bool nullable = true;
    QString defaultValue; // as the file writes it: "NULL" for none, texts quoted
    QString extra;

    bool autoIncrement() const;
    // The column's line as the file holds it, tab-separated.
    QString line() const;
};

// Table -> its columns in order; empty when the file cannot be read.
const QMap<QString, QList<GoldenColumn>> &goldenSchema();

// The expression of a generated column of the golden schema (which the file does not hold);
// empty for any other column.
QString generatedExpression(const QString &table, const QString &column);

// CREATE TABLE for one table of the golden schema with its columns, types, defaults and
// counter as primary key; the table's name in any case.
QString goldenCreateTable(const QString &table);

// Creates the named tables of the golden schema in db.
void createGoldenTables(ScratchDatabase &db, const QStringList &tables);

} // namespace testsupport
