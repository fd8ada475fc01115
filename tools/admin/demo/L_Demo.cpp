#include "demo/L_Demo.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "repairs/AccessRights.h"
#include "repairs/L_FixOps.h"
#include "schema/AnalysisHeadings.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ado/ServerTypes.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include <functional>

namespace Admin::L_Demo {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

const QString kRegister = u"_actualizacion"_s;
const QString kAnalysis = u"t_analysis"_s;

// The wait cursor while a long operation runs, in the window only.
class Hourglass final
{
public:
    Hourglass()
        : m_on(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    bool m_on;
};

LoadResult &last()
{
    static LoadResult r;
    return r;
}

// Ends the load at its first error that is not a missing table.
void stop(LoadResult &result, const QString &error)
{
    result.stopped = true;
    result.stopError = error;
    ++result.failed;
    if (result.errors.size() < 20)
        result.errors.append(error);
}

[[noreturn]] void malformed(const QString &fileName, int line, const QString &what)
{
    throw OvError(platform::errInvalidProcedureCall,
        fileName + u":"_s + QString::number(line) + u": "_s + what, u"L_Demo"_s);
}

QVariant unescape(const QString &raw)
{
    if (raw == u"\\N"_s)
        return {};
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\' && i + 1 < raw.size()) {
            const QChar n = raw[i + 1];
            if (n == u't' || n == u'n' || n == u'r' || n == u'\\') {
                out += n == u't' ? u'\t' : n == u'n' ? u'\n' : n == u'r' ? u'\r' : u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

using platform::sql::quoteName;

bool isBinaryType(const QString &dataType)
{
    return ado::typeFamily(ado::adoTypeForColumnType(dataType)) == ado::TypeFamily::Binary;
}

QList<DemoTable> dataSet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OvError(platform::errFileNotFound, path + u": no such data set"_s, u"L_Demo"_s);
    return parse(QString::fromUtf8(file.readAll()), path.section(u'/', -1));
}

QList<DemoTable> only(const QList<DemoTable> &tables, bool analysis)
{
    QList<DemoTable> out;
    for (const DemoTable &t : tables)
        if ((t.table.compare(kAnalysis, Qt::CaseInsensitive) == 0) == analysis)
            out.append(t);
    return out;
}

// Runs the rows of a data set but those of t_analysis; a data set this build lacks leaves
// its rows out, like any row that fails.
void runSet(const QString &path)
{
    try {
        loadTables(only(dataSet(path), false), last());
    } catch (const OvError &e) {
        stop(last(), e.description);
    }
}

// The t_analysis rows of a language's set: the headings the schema step writes.
void runAnalysis(const QString &sLang)
{
    DemoTable t;
    t.table = kAnalysis;
    t.columns = { u"itAnalysis"_s, u"txAnalysis"_s, u"nuIncomes"_s, u"nuExpenses"_s };
    for (std::size_t i = 0; i < AnalysisHeadings::kHeadings.size(); ++i)
        t.rows.append({ QString::number(i + 1),
            AnalysisHeadings::text(AnalysisHeadings::kHeadings.at(i), sLang), u"0"_s, u"0"_s });
    loadTables({ t }, last());
}

void finishLoad(const QList<DemoTable> &tables)
{
    loadTables(only(tables, false), last());
    loadTables(only(tables, true), last());
}

// The rows of one load go in as one transaction: a load that stops keeps none of them.
void loadAll(const std::function<void()> &load)
{
    ado::Connection *cn = L_Ado::connection();
    try {
        if (!cn || !L_Ado::isConnected())
            throw OvError(3709, u"The connection is not open."_s, u"L_Demo"_s);
        cn->BeginTrans();
    } catch (const OvError &e) {
        stop(last(), e.description);
        return;
    }
    load();
    try {
        if (last().stopped) {
            cn->RollbackTrans();
            last().rows = 0;
        } else {
            cn->CommitTrans();
        }
    } catch (const OvError &e) {
        if (!last().stopped)
            stop(last(), e.description);
        last().rows = 0;
    }
}

// Every user group of the set gets full rights, and every product a zero stock row.
void rebuildDerived()
{
    L_FixOps::PostConn_ReconstruirAcceso(true);
    L_FixOps::Fix_ResetStock();
}

} // namespace

// --- data files ----------------------------------------------------------------------

QList<DemoTable> parse(const QString &text, const QString &fileName)
{
    QList<DemoTable> out;
    QStringList lines = text.split(u'\n');
    bool inTable = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int n = i + 1;
        if (!inTable) {
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            if (!line.startsWith(u"@table "_s))
                malformed(fileName, n, u"expected @table"_s);
            DemoTable t;
            t.table = line.mid(7).trimmed();
            t.line = n;
            if (t.table.isEmpty())
                malformed(fileName, n, u"@table without a name"_s);
            QString columns = i + 1 < lines.size() ? lines[i + 1] : QString();
            if (columns.endsWith(u'\r'))
                columns.chop(1);
            if (!columns.startsWith(u"@columns "_s))
                malformed(fileName, n + 1, u"expected @columns"_s);
            t.columns = columns.mid(9).split(u'\t');
            for (const QString &c : t.columns)
                if (c.trimmed().isEmpty())
                    malformed(fileName, n + 1, u"empty column name"_s);
            out.append(t);
            inTable = true;
            ++i;
            continue;
        }
        if (line == u"@end"_s) {
            inTable = false;
            continue;
        }
        DemoTable &t = out.last();
        const QStringList raw = line.split(u'\t');
        if (raw.size() != t.columns.size())
            malformed(fileName, n,
                QString::number(raw.size()) + u" values for "_s + QString::number(t.columns.size())
                    + u" columns"_s);
        QVariantList row;
        row.reserve(raw.size());
        for (const QString &v : raw)
            row.append(unescape(v));
        t.rows.append(row);
    }
    if (inTable)
        malformed(fileName, int(lines.size()), u"@end missing for table "_s + out.last().table);
    return out;
}

QString escapeValue(const QVariant &value)
{
    if (value.isNull())
        return u"\\N"_s;
    QString s = value.toString();
    s.replace(u'\\', u"\\\\"_s);
    s.replace(u'\t', u"\\t"_s);
    s.replace(u'\n', u"\\n"_s);
    s.replace(u'\r', u"\\r"_s);
    return s;
}

QString write(const QList<DemoTable> &tables, const QStringList &comments)
{
    QString out;
    for (const QString &c : comments)
        out += u"# "_s + c + u"\n"_s;
    for (const DemoTable &t : tables) {
        out += u"\n@table "_s + t.table + u"\n@columns "_s + t.columns.join(u'\t') + u"\n"_s;
        for (const QVariantList &row : t.rows) {
            QStringList values;
            values.reserve(row.size());
            for (const QVariant &v : row)
                values.append(escapeValue(v));
            out += values.join(u'\t') + u"\n"_s;
        }
        out += u"@end\n"_s;
    }
    return out;
}

QString dataSetPath(const QString &sLang)
{
    const QString lang = sLang.toLower();
    if (lang == u"es"_s || lang == u"pt"_s)
        return u":/demo/demo_"_s + lang + u".kvd"_s;
    return u":/demo/demo_en.kvd"_s;
}

// --- loader --------------------------------------------------------------------------

const LoadResult &lastLoad()
{
    return last();
}

void loadTables(const QList<DemoTable> &tables, LoadResult &result)
{
    ado::Connection *cn = L_Ado::connection();
    for (const DemoTable &t : tables) {
        if (result.stopped)
            return;
        if (t.table.compare(kRegister, Qt::CaseInsensitive) == 0)
            continue;
        const QString table = L_Ado::detail::lower(t.table);
        QList<ado::ColumnInfo> existing;
        try {
            if (!cn)
                throw OvError(3709, u"The connection is not open."_s, u"L_Demo"_s);
            auto rs = L_Ado::detail::run(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                         u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"_s,
                { table }, L_Ado::detail::Failure::Quiet);
            if (!rs || rs->Eof() || rs->Fields(0).Value().toLongLong() == 0) {
                result.failed += int(t.rows.size());
                result.refused += int(t.rows.size());
                result.errors.append(t.table + u": no such table"_s);
                continue;
            }
            existing = cn->columns(table);
        } catch (const OvError &e) {
            return stop(result, t.table + u": "_s + e.description);
        }
        // The columns of the file that the table has, under the table's own spelling.
        QHash<QString, const ado::ColumnInfo *> byName;
        for (const ado::ColumnInfo &c : existing)
            byName.insert(c.name.toLower(), &c);
        QList<int> picked;
        QStringList names;
        QList<bool> binary;
        for (int i = 0; i < t.columns.size(); ++i) {
            const ado::ColumnInfo *c = byName.value(t.columns[i].toLower());
            if (!c || names.contains(c->name))
                continue;
            picked.append(i);
            names.append(quoteName(c->name));
            binary.append(isBinaryType(c->dataType));
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks.append(u"?"_s);
        const QString sql = u"INSERT INTO "_s + quoteName(table) + u" ("_s + names.join(u", "_s)
            + u") VALUES ("_s + marks.join(u", "_s) + u")"_s;
        for (const QVariantList &row : t.rows) {
            QVariantList params;
            params.reserve(picked.size());
            for (qsizetype k = 0; k < picked.size(); ++k) {
                const QVariant &v = row.value(picked[k]);
                const QString s = v.toString();
                if (binary[k] && !v.isNull() && s.startsWith(u"0x"_s, Qt::CaseInsensitive))
                    params.append(QByteArray::fromHex(s.mid(2).toLatin1()));
                else
                    params.append(v);
            }
            try {
                L_Ado::detail::run(sql, params, L_Ado::detail::Failure::Quiet);
                ++result.rows;
            } catch (const OvError &e) {
                return stop(result, t.table + u": "_s + e.description);
            }
        }
    }
}

void CleanTables()
{
    Hourglass wait;
    for (const L_Ado::CatalogTable &t : L_Ado::CatalogTables()) {
        if (t.name.compare(kRegister, Qt::CaseInsensitive) == 0)
            continue;
        L::ShowStatus(u"Cleaning data from table "_s + t.name);
        L_Ado::detail::runQuietly(
            u"TRUNCATE TABLE "_s + quoteName(t.name), {}, L_Ado::detail::Failure::Quiet);
    }
    L::ShowStatus(u"All tables cleaned !!"_s);
}

void UseData(const QString &sLang)
{
    CleanTables();
    Hourglass wait;
    L::ShowStatus(u"Filling tables with DEMO DATA... Please wait."_s);
    last() = {};
    const QString lang = sLang.toLower();
    loadAll([&lang] {
        if (lang == u"es"_s) {
            L_Demo_DataES::Data();
            L_Demo_DataES::DataAnalysis();
        } else if (lang == u"pt"_s) {
            L_Demo_DataPT::Data();
            L_Demo_DataPT::DataAnalysis();
        } else {
            L_Demo_DataEN::Data();
            L_Demo_DataEN::DataAnalysis();
        }
    });
    if (last().stopped) {
        L::ShowStatus(u"DEMO DATA stopped, nothing was kept: "_s + last().stopError);
        return;
    }
    rebuildDerived();
    L::ShowStatus(u"Insertion of DEMO DATA - FINISH"_s);
}

void UseDataFrom(const QString &text, const QString &fileName)
{
    const QList<DemoTable> tables = parse(text, fileName);
    CleanTables();
    Hourglass wait;
    L::ShowStatus(u"Filling tables with DEMO DATA... Please wait."_s);
    last() = {};
    loadAll([&tables] { finishLoad(tables); });
    if (last().stopped) {
        L::ShowStatus(u"DEMO DATA stopped, nothing was kept: "_s + last().stopError);
        return;
    }
    rebuildDerived();
    L::ShowStatus(u"Insertion of DEMO DATA - FINISH"_s);
}

void DataAnalysis(const QString &sLang)
{
    runAnalysis(sLang);
}

} // namespace Admin::L_Demo

// Each language's set: the rows of every table but t_analysis, then the analysis headings.
namespace Admin::L_Demo_DataES {
void Data()
{
    L_Demo::runSet(L_Demo::dataSetPath(QStringLiteral("es")));
}
void DataAnalysis()
{
    L_Demo::runAnalysis(QStringLiteral("es"));
}
} // namespace Admin::L_Demo_DataES

namespace Admin::L_Demo_DataEN {
void Data()
{
    L_Demo::runSet(L_Demo::dataSetPath(QStringLiteral("en")));
}
void DataAnalysis()
{
    L_Demo::runAnalysis(QStringLiteral("en"));
}
} // namespace Admin::L_Demo_DataEN

namespace Admin::L_Demo_DataPT {
void Data()
{
    L_Demo::runSet(L_Demo::dataSetPath(QStringLiteral("pt")));
}
void DataAnalysis()
{
    L_Demo::runAnalysis(QStringLiteral("pt"));
}
} // namespace Admin::L_Demo_DataPT
