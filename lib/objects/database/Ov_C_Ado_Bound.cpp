// Statements with their values bound to "?" markers.

#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/database/SqlText.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

// The field names of a list: each a plain name (alias prefixes dropped), or error 5.
QStringList plainNames(const QString &sFlds)
{
    QStringList names;
    for (QString item : sFlds.split(u',')) {
        item = item.trimmed();
        if (item.contains(u'.'))
            item = item.mid(item.lastIndexOf(u'.') + 1);
        bool plain = !item.isEmpty();
        for (const QChar c : item)
            plain = plain && (c.isLetterOrNumber() || c == u'_');
        if (!plain)
            platform::Err::raise(
                platform::errInvalidProcedureCall, u"Invalid field name: "_s + item);
        names << item;
    }
    return names;
}

} // namespace

bool Ov_C_Ado::Execute(const QString &sSql, const QVariantList &vValues, bool bAsync)
{
    Ov_M::CallScope scope;
    try {
        const QString sql = SQL_Mutate(sSql);
        m_sSql = sql;
        ado::Connection &cn = connectionOrRaise();
        std::unique_ptr<ado::Recordset> rs
            = cn.Execute(sql, vValues, nullptr, bAsync ? ado::adAsyncExecute : ado::adCmdText);
        if (rs && !bAsync && (rs->State() & ado::adStateOpen))
            rs->Close();
        return bLastQuerySucceded;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Execute"_s, u"SQL="_s + m_sSql);
    }
}

bool Ov_C_Ado::GetRs(const QString &sSql, const QVariantList &vValues, ado::Recordset &RsTemp)
{
    Ov_M::CallScope scope;
    const QString sql = prepareReading(sSql, true);
    m_sSql = sql;
    try {
        ado::Connection &cn = connectionOrRaise();
        RsTemp.setCursorLocation(ado::adUseClient);
        RsTemp.Open(sql, vValues, &cn, ado::adCmdText);
        return !RsTemp.Eof();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRs"_s, u"SQL="_s + sql);
    }
}

qint32 Ov_C_Ado::RecInsert(const QString &sTable, const QString &sFlds, const QVariantList &vValues)
{
    Ov_M::CallScope scope;
    try {
        const QStringList names = plainNames(sFlds);
        if (names.size() != vValues.size())
            platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
        const QString table = sTable.toLower();
        QStringList markers;
        for (qsizetype i = 0; i < names.size(); ++i)
            markers << u"?"_s;
        const QString sql = u"INSERT INTO "_s + platform::sql::quoteName(table) + u"("_s
            + names.join(u',') + u") VALUES("_s + markers.join(u',') + u")"_s;
        m_sSql = sql;
        return insertRow(table, sql, vValues);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecInsert"_s, u"SQL="_s + m_sSql);
    }
}

qint32 Ov_C_Ado::RecUpdate(const QString &sTable, const QString &sFlds, const QVariantList &vValues,
    const QString &sWhere, const QVariantList &vWhereValues)
{
    Ov_M::CallScope scope;
    try {
        // An update of every row is never meant.
        if (sWhere.trimmed().isEmpty())
            platform::Err::raise(
                platform::errInvalidProcedureCall, u"An update needs a condition"_s);
        const QStringList names = plainNames(sFlds);
        if (names.size() != vValues.size())
            platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
        QStringList pairs;
        for (const QString &name : names)
            pairs << name + u" = ?"_s;
        const QString sql = SQL_Mutate(u"UPDATE "_s + platform::sql::quoteName(sTable.toLower())
            + u" SET "_s + pairs.join(u", "_s) + u" WHERE "_s + sWhere);
        m_sSql = sql;
        return qint32(connectionOrRaise().executeNoRecords(sql, vValues + vWhereValues));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::RecUpdate"_s, u"SQL="_s + m_sSql);
    }
}

} // namespace OvObjects
