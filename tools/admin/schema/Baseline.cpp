#include "schema/Baseline.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "connection/SqlScan.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace Admin::Baseline {

using namespace Qt::StringLiterals;

QStringList statements(const QString &sqlText)
{
    QStringList out;
    for (const QString &statement : SqlScan::split(sqlText)) {
        if (!SqlScan::isBlank(statement))
            out.append(statement.trimmed());
    }
    return out;
}

QStringList tableNames(const QString &sqlText)
{
    static const QRegularExpression create(
        uR"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?`?(\w+)`?)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &statement : statements(sqlText)) {
        const QRegularExpressionMatch m = create.match(SqlScan::stripComments(statement));
        if (m.hasMatch())
            out.append(m.captured(1).toLower());
    }
    return out;
}

QString text()
{
    QFile file(u":/schema/baseline.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw OvError(
            platform::errFileNotFound, u"the baseline is not in this build"_s, u"Baseline"_s);
    return QString::fromUtf8(file.readAll());
}

bool isNewDatabase()
{
    platform::ado::Recordset rs;
    platform::ado::Recordset *p = &rs;
    QSet<QString> present;
    if (L_Ado::GetRs(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                     u"TABLE_SCHEMA=DATABASE()"_s,
            p)
        > 0) {
        for (; !rs.Eof(); rs.MoveNext())
            present.insert(rs.value(0).toString().toLower());
    }
    if (rs.State() != platform::ado::adStateClosed)
        rs.Close();
    if (present.contains(u"_actualizacion"_s))
        return false;
    const QStringList tables = tableNames(text());
    for (const QString &table : tables) {
        if (present.contains(table))
            return false;
    }
    return true;
}

int create()
{
    L::ShowStatus(u"Creating the database tables..."_s);
    int ran = 0;
    for (const QString &statement : statements(text())) {
        if (L_Ado::detail::runQuietly(statement))
            ++ran;
    }
    return ran;
}

bool createIfNew()
{
    if (!L_Ado::isConnected() || !isNewDatabase())
        return false;
    create();
    return true;
}

} // namespace Admin::Baseline
