#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The demo data: the loader that turns the connected database into a demonstration one,
// the data sets of the three languages (compiled in under ":/demo/demo_<lang>.kvd", format
// in tools/admin/demo/DEMO-FORMAT.md) and the generator that writes a data set from the
// rows of the connected database.
namespace Admin::L_Demo {

// --- data files ----------------------------------------------------------------------

// One table block of a data file. A value is a QString, or a null QVariant for NULL.
struct DemoTable
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
    int line = 0; // of its @table line
};

// Reads a data file. A malformed line raises OvError naming the file and the line
// ("demo_es.kvd:12: ...").
QList<DemoTable> parse(const QString &text, const QString &fileName);
// The text of a data file holding the tables, after the comment lines given.
QString write(const QList<DemoTable> &tables, const QStringList &comments = {});
QString escapeValue(const QVariant &value);

// The compiled-in data set of a language code: "es" Spanish, "pt" Portuguese (any case),
// English for any other code or none.
QString dataSetPath(const QString &sLang);

// --- loader --------------------------------------------------------------------------

// What the last load did: rows written, rows that failed, and the first errors. Only a table
// the database lacks is skipped (its rows refused); any other error stops the load, and the
// load's transaction gives back every row it wrote.
struct LoadResult
{
    int rows = 0;
    int failed = 0;
    int refused = 0; // rows of tables the database lacks
    bool stopped = false;
    QString stopError;
    QStringList errors;
};
const LoadResult &lastLoad();

// Empties every table of the connected database except _actualizacion.
void CleanTables();
// Empties the tables, loads the language's data set, rebuilds the access rights and the
// stock rows. _actualizacion keeps its rows.
void UseData(const QString &sLang);
// The same with a data set given as text (a generated one, in tests).
void UseDataFrom(const QString &text, const QString &fileName);
// The income and expense headings (t_analysis) in the language, added to what the table
// holds: the ones the schema step that creates the table writes (schema/AnalysisHeadings.h).
void DataAnalysis(const QString &sLang);

// Writes the rows of the tables into the connected database, each row one insert with bound
// values. Columns the table does not have are left out; _actualizacion is never written. A
// result already stopped writes nothing more.
void loadTables(const QList<DemoTable> &tables, LoadResult &result);

// --- generator -----------------------------------------------------------------------

// Writes the data set of the language (file name from the code, in the installation's data
// folder) from every table of the connected database but the access tables, and tells the
// user where it is.
void Create_DataXX(const QString &sLang);
// The data set text of the connected database, as Create_DataXX writes it.
QString generate();
// The rows of one table; the column names through SqlName.
DemoTable TableInserts(const QString &sTable);
// The value of one field for the data file, by its type code (DataTypeEnum): a null QVariant
// for NULL, else the text the loader sends back.
QVariant FieldLiteral(int nType, const QVariant &value);
QString BytesLiteral(const QByteArray &vBytes);
QString GuidLiteral(const QString &vGuid);
QString SqlName(const QString &vName);

} // namespace Admin::L_Demo

// The data sets of the three languages, as the loader runs them.
namespace Admin::L_Demo_DataES {
void Data();
void DataAnalysis();
} // namespace Admin::L_Demo_DataES
namespace Admin::L_Demo_DataEN {
void Data();
void DataAnalysis();
} // namespace Admin::L_Demo_DataEN
namespace Admin::L_Demo_DataPT {
void Data();
void DataAnalysis();
} // namespace Admin::L_Demo_DataPT
