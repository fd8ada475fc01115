// The schema-step register and the helpers the steps change the schema with.
#include "connection/L_Ado.h"

#include "L.h"
#include "connection/L_Ado_Internal.h"
#include "connection/SqlScan.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QRegularExpression>

#include <exception>

namespace Admin::Ddl {

using namespace Qt::StringLiterals;
using L_Ado::detail::lower;

QString createTable(const QString &sTable, const QString &sFields, const QString &sPrimaryKey)
{
    const QString fields = SqlScan::replaceInCode(
        sFields, u"COUNTER PRIMARY KEY"_s, u"INT NOT NULL AUTO_INCREMENT"_s);
    if (!sPrimaryKey.isEmpty())
        return u"CREATE TABLE "_s + lower(sTable) + u" ("_s + fields + u", primary key ("_s
            + sPrimaryKey + u")) ENGINE=InnoDB"_s;
    return u"CREATE TABLE "_s + lower(sTable) + u" ("_s + fields + u") ENGINE=InnoDB"_s;
}

QStringList changeColumn(const QString &sTable, const QString &sOldName, const QString &sNewName,
    const QString &sType, const QString &sSize)
{
    const QString head = u"ALTER TABLE "_s + lower(sTable) + u" CHANGE "_s;
    QString sql = L_Ado::SqlToMySql(head + sOldName + u" "_s + sNewName + u" "_s + sType);
    if (sql.contains(u"AUTO_INCREMENT"_s)) {
        QString first = sql;
        first.remove(u"AUTO_INCREMENT"_s);
        // After the first pass the column bears its new name.
        const QString second
            = L_Ado::SqlToMySql(head + sNewName + u" "_s + sNewName + u" "_s + sType);
        return { first, second };
    }
    if (!sSize.isEmpty())
        sql += u" ("_s + sSize + u");"_s;
    return { sql };
}

QString modifyColumn(const QString &sTable, const QString &sColumn, const QString &sType, int nSize)
{
    QString sql
        = u"ALTER TABLE "_s + lower(sTable) + u" MODIFY COLUMN "_s + sColumn + u" "_s + sType;
    if (nSize != 0)
        sql += u"("_s + QString::number(nSize) + u");"_s;
    return sql;
}

QString renameTable(const QString &sOld, const QString &sNew)
{
    return u"RENAME TABLE "_s + lower(sOld) + u" TO "_s + lower(sNew);
}

QString createIndex(const QString &sTable, const QString &sColumn, bool bUnique)
{
    const QString table = lower(sTable);
    return u"create "_s + (bUnique ? u"unique"_s : QString()) + u" index "_s + u"idx_"_s + table
        + u"_"_s + sColumn + u" on "_s + table + u"("_s + sColumn + u")"_s;
}

QString dropIndex(const QString &sTable, const QString &sIndexName)
{
    return u"alter table "_s + lower(sTable) + u" drop index "_s + sIndexName;
}

QString tableProbe(const QString &sTable)
{
    return u"SELECT 1 FROM "_s + lower(sTable) + u" LIMIT 1;"_s;
}

QString registerInsert(long nVersion, long nPublished)
{
    return u"INSERT INTO _actualizacion(dtActualizacion,dtPublicacion,nVersion,sDestacados) "
           u"VALUES(now(),'"_s
        + QString::number(nPublished) + u"','"_s + QString::number(nVersion) + u"',?)"_s;
}

QString counterInsert(const QString &sId, long nValue)
{
    return u"INSERT INTO Contador (sId,nContador) VALUES ("_s + platform::sql::quote(sId) + u",'"_s
        + QString::number(nValue) + u"');"_s;
}

} // namespace Admin::Ddl

namespace Admin::L_Ado {

using namespace Qt::StringLiterals;
using detail::Failure;

namespace {

constexpr long kInvalidDefault = 1067;
constexpr long kAutoColumnNotKey = 1075;

struct PendingStep
{
    bool valid = false;
    long nVersion = 0;
    long nPublished = 0;
    QString sNote;
};

PendingStep &pending()
{
    static PendingStep p;
    return p;
}

// A statement sent on its own: the driver takes one statement, without its closing ";".
QString single(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s;
}

// Runs one statement; 0 when it ran, else the server's error code (-1 when it gave none).
long attempt(const QString &sql, OvError *error)
{
    try {
        detail::run(single(sql), {}, Failure::Quiet);
        return 0;
    } catch (const OvError &e) {
        *error = e;
        const long native = detail::nativeError();
        return native ? native : -1;
    }
}

QString withoutDefault(const QString &sql)
{
    static const QRegularExpression def(
        uR"(\s+DEFAULT\s+('(?:[^']|'')*'|[^\s,)]+))"_s, QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    s.remove(def);
    return s;
}

} // namespace

bool RegisterStep(long nVersion, long nPublished, const QString &sNote)
{
    const QVariant id = GetValue(
        u"_actualizacion"_s, u"nVersion="_s + QString::number(nVersion), u"nIdActualizacion"_s);
    if (vb::Val(id.toString()) != 0)
        return false;
    L::ShowStatus(u"Updating to version... "_s + QString::number(nVersion));
    pending() = { true, nVersion, nPublished, sNote };
    detail::setLogStep(nVersion);
    return true;
}

void CompleteStep()
{
    PendingStep step = pending();
    pending() = {};
    if (!step.valid)
        return;
    detail::runQuietly(Ddl::registerInsert(step.nVersion, step.nPublished), { step.sNote });
}

namespace {
bool &rerunFlag()
{
    static bool on = false;
    return on;
}
} // namespace

void setRerun(bool on)
{
    rerunFlag() = on;
}

bool rerun()
{
    return rerunFlag();
}

void RunSteps(const QList<SchemaStep> &steps)
{
    for (const SchemaStep &step : steps) {
        if (!RegisterStep(step.nVersion, step.nPublished, step.sNote))
            continue;
        if (step.operations)
            step.operations();
        CompleteStep();
    }
}

void LogExec(const QString &sSql)
{
    try {
        Execute(sSql);
    } catch (const std::exception &e) {
        platform::ui::MsgBox(
            QString::fromLocal8Bit(e.what()), platform::ui::vbOKOnly, u"LogExec"_s);
    }
}

void CreateTable(const QString &sTable, const QString &sFields, const QString &sPrimaryKey)
{
    LogExec(Ddl::createTable(sTable, sFields, sPrimaryKey));
}

void ChangeColumn(const QString &sTable, const QString &sOldName, const QString &sNewName,
    const QString &sType, const QString &sSize)
{
    const QStringList texts = Ddl::changeColumn(sTable, sOldName, sNewName, sType, sSize);
    OvError error;
    if (attempt(texts.at(0), &error) != 0)
        detail::logFailure(single(texts.at(0)), error);
    if (texts.size() < 2)
        return;
    // A counter ends as an auto-increment key: without a default the server refuses beside
    // it, and as the key the server wants it to be.
    QString sql = texts.at(1);
    long rc = attempt(sql, &error);
    if (rc == kInvalidDefault) {
        sql = withoutDefault(sql);
        rc = attempt(sql, &error);
    }
    if (rc == kAutoColumnNotKey) {
        sql = single(sql) + u" PRIMARY KEY"_s;
        rc = attempt(sql, &error);
    }
    if (rc != 0)
        detail::logFailure(single(sql), error);
}

void ModifyColumn(const QString &sTable, const QString &sColumn, const QString &sType, int nSize)
{
    LogExec(Ddl::modifyColumn(sTable, sColumn, sType, nSize));
}

void RenameTable(const QString &sOld, const QString &sNew)
{
    detail::runQuietly(Ddl::renameTable(sOld, sNew));
}

void CreateIndex(const QString &sTable, const QString &sColumn, bool bUnique)
{
    LogExec(Ddl::createIndex(sTable, sColumn, bUnique));
}

void DropIndex(const QString &sTable, const QString &sIndexName)
{
    LogExec(Ddl::dropIndex(sTable, sIndexName));
}

bool TableExists(const QString &sTable)
{
    return detail::runQuietly(single(Ddl::tableProbe(sTable)), {}, Failure::Quiet);
}

bool TableIsEmpty(const QString &sTable)
{
    try {
        auto rs = detail::run(single(Ddl::tableProbe(sTable)), {}, Failure::Quiet);
        return !rs || rs->State() == platform::ado::adStateClosed || rs->Eof();
    } catch (const OvError &) {
        return false;
    }
}

void EnsureCounter(const QString &sId, long nValue)
{
    if (GetCount(u"Sucursal"_s, u"nIdSucursal=0"_s) <= 0)
        return;
    const QVariant current = GetValue(u"Contador"_s, u"sId="_s + platform::sql::quote(sId));
    if (!current.isValid() || current.toString().isEmpty() || vb::Val(current.toString()) == 0)
        LogExec(Ddl::counterInsert(sId, nValue));
}

} // namespace Admin::L_Ado
