// Writing rows: insert with the new row's id, update and delete row by row by the id column,
// one statement in every table, and the WHERE buffer callers assemble conditions in.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <functional>
#include <utility>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

QString condition(const QString &sWhere)
{
    return sWhere.isEmpty() ? QString() : u" WHERE "_s + sWhere;
}

// The row of an id, compared with the id's own type: a text key or a key 0 selects its row
// and no other.
QString rowOf(const QString &idField, const QVariant &id)
{
    return u" WHERE "_s + idField + (vb::IsNull(id) ? u" IS NULL"_s : u"=?"_s);
}

QVariantList idParameter(const QVariant &id)
{
    return vb::IsNull(id) ? QVariantList() : QVariantList { id };
}

// The ids of the rows a selection finds.
QVariantList idsOf(Ov_C_Ado &db, const QString &selection)
{
    QVariantList ids;
    ado::Recordset rs;
    if (db.GetRs(selection, rs)) {
        for (; !rs.Eof(); rs.MoveNext())
            ids.append(rs.Fields(0).Value());
    }
    rs.Close();
    return ids;
}

// Several rows are one change: all of them or none.
void changeEachRow(
    Ov_C_Ado &db, const QVariantList &ids, const std::function<void(const QVariant &)> &change)
{
    const auto each = [&] {
        for (const QVariant &id : ids)
            change(id);
    };
    if (ids.size() > 1)
        db.allOrNone(each);
    else
        each();
}

} // namespace

QString Ov_C_Ado::Where()
{
    const QString taken = std::exchange(m_sWhere, QString());
    if (taken.isEmpty())
        return {};
    return u" WHERE "_s + taken.mid(4); // drops " AND", keeps the blank after it
}

void Ov_C_Ado::setWhere(const QString &sWhere)
{
    if (!sWhere.isEmpty())
        m_sWhere += u" AND "_s + sWhere;
}

qint32 Ov_C_Ado::RecInsert(const QString &sTable, QString &sFlds, const QString &sVals)
{
    Ov_M::CallScope scope;
    try {
        return RecInsertX(sTable, sFlds, sVals);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecInsert"_s, u"SQL="_s + m_sSql);
    }
}

qint32 Ov_C_Ado::RecInsert(const QString &sTable, const QString &sFlds, const QString &sVals)
{
    QString fields = sFlds;
    return RecInsert(sTable, fields, sVals);
}

qint32 Ov_C_Ado::RecInsertX(const QString &sTable, QString &sFlds, const QString &sVals)
{
    try {
        const QString table = sTable.toLower();
        if (sFlds.contains(QLatin1Char('.'))) {
            QStringList items = vb::Trim(sFlds).split(QLatin1Char(','));
            for (QString &item : items) {
                if (item.contains(QLatin1Char('.')))
                    item = item.mid(item.indexOf(QLatin1Char('.')) + 1);
            }
            sFlds = items.join(QLatin1Char(','));
        } else {
            sFlds = vb::Trim(sFlds);
        }
        const QString sql = SQL_Mutate(
            u"INSERT INTO "_s + table + u"("_s + sFlds + u") VALUES("_s + sVals + u")"_s);
        m_sSql = sql;
        return insertRow(table, sql, {});
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecInsertX"_s, u"SQL="_s + m_sSql);
    }
}

qint32 Ov_C_Ado::insertRow(const QString &table, const QString &sql, const QVariantList &params)
{
    ado::Connection &cn = connectionOrRaise();
    const TableKeys &keys = tableKeys(table);
    if (keys.autoIncrement.isEmpty()) {
        cn.Execute(sql, params);
        const qint32 id = GetMax(table, QString(), QString());
        return bLastQuerySucceded ? id : 0;
    }
    // The row itself tells its id, in the same statement: the server's number where it gave
    // one, else the value the statement stored, whatever the expression was.
    std::unique_ptr<ado::Recordset> rs
        = cn.Execute(sql + u" RETURNING "_s + platform::sql::quoteName(keys.firstColumn), params);
    m_recordsAffected = rs->RecordCount();
    const QVariant key = rs->Eof() ? QVariant(0) : rs->Fields(0).Value();
    const qint32 id = vb::CLng(vb::isInteger(key) ? key.toDouble() : vb::Val(vb::CStr(key)));
    rs->Close();
    return bLastQuerySucceded ? id : 0;
}

const Ov_C_Ado::TableKeys &Ov_C_Ado::tableKeys(const QString &table)
{
    ado::Connection &cn = connectionOrRaise();
    if (cn.ConnectionString() != m_tableKeysOf) {
        m_tableKeys.clear();
        m_tableKeysOf = cn.ConnectionString();
    }
    auto it = m_tableKeys.constFind(table);
    if (it == m_tableKeys.cend()) {
        TableKeys keys;
        const QList<ado::ColumnInfo> columns = cn.columns(table);
        if (!columns.isEmpty())
            keys.firstColumn = columns.first().name;
        for (const ado::ColumnInfo &c : columns) {
            if (c.autoIncrement)
                keys.autoIncrement = c.name;
        }
        it = m_tableKeys.insert(table, keys);
    }
    return *it;
}

qint32 Ov_C_Ado::RecUpdate(
    const QString &sTable, const QString &sFlds, const QString &sVals, const QString &sWhere)
{
    Ov_M::CallScope scope;
    QString selection;
    try {
        const QString idField = GetIdField(sTable);
        selection = u"SELECT "_s + idField + u" FROM "_s + sTable + condition(sWhere);
        qint32 count = 0;
        changeEachRow(*this, idsOf(*this, selection), [&](const QVariant &id) {
            RecUpdateX(sTable, idField, sFlds, sVals, id);
            ++count;
        });
        return count;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecUpdate"_s, u"SQL="_s + selection);
    }
}

qint32 Ov_C_Ado::RecUpdateX(const QString &sTable, const QString &sIdField, const QString &sFlds,
    const QString &sVals, const QVariant &id)
{
    try {
        const QStringList fields = SplitLocal(sFlds);
        const QStringList values = SplitLocal(sVals);
        QStringList pairs;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i >= values.size())
                platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
            pairs << fields.at(i) + QLatin1Char('=') + values.at(i);
        }
        const QString sql = SQL_Mutate(u"UPDATE "_s + sTable.toLower() + u" SET "_s
            + pairs.join(QLatin1Char(',')) + rowOf(sIdField, id));
        m_sSql = sql;
        connectionOrRaise().Execute(sql, idParameter(id));
        return qint32(m_recordsAffected);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecUpdateX"_s, u"SQL="_s + m_sSql);
    }
}

bool Ov_C_Ado::RecDelete(const QString &sTable, const QString &sWhere)
{
    Ov_M::CallScope scope;
    QString selection;
    try {
        const QString idField = GetIdField(sTable);
        selection = u"SELECT "_s + idField + u" FROM "_s + sTable + condition(sWhere);
        changeEachRow(*this, idsOf(*this, selection),
            [&](const QVariant &id) { RecDeleteX(sTable, idField, id); });
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecDelete"_s, u"SQL="_s + selection);
    }
}

bool Ov_C_Ado::RecDeleteX(const QString &sTable, const QString &sIdField, const QVariant &id)
{
    try {
        const QString sql = SQL_Mutate(u"DELETE FROM "_s + sTable.toLower() + rowOf(sIdField, id));
        m_sSql = sql;
        connectionOrRaise().Execute(sql, idParameter(id));
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecDeleteX"_s, u"SQL="_s + m_sSql);
    }
}

QVariant Ov_C_Ado::ExecuteInAllTables(const QString &sSql)
{
    Ov_M::CallScope scope;
    const QString trail = errorTrail(); // failures are passed over and leave no entry
    QVariantList names;
    try {
        names = GetTableNames().toList();
        ado::Connection &cn = connectionOrRaise();
        for (qsizetype i = 1; i < names.size(); ++i) {
            QString sql = sSql;
            sql.replace(u"<table>"_s, names.at(i).toString());
            sql = SQL_Mutate(sql);
            m_sSql = sql;
            try {
                cn.Execute(sql);
            } catch (const OvError &) { } // one table's failure does not stop the others
        }
    } catch (const OvError &) {
        errorTrail() = trail;
    }
    m_tableKeys.clear(); // the statement may have changed the tables
    return {};
}

// The first column of the table in the current database.
QString Ov_C_Ado::GetIdField(const QString &sTable)
{
    Ov_M::CallScope scope;
    try {
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(
            u"select column_name from information_schema.columns where table_schema=database()"
            u" and table_name=? order by ordinal_position limit 1;"_s,
            QVariantList { sTable.toLower() });
        return vb::CStr(rs->Fields(0).Value());
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetIdField"_s, QString());
    }
}

} // namespace OvObjects
