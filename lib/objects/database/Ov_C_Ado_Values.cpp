// One value, a count, a maximum, a minimum or sums: one SELECT each, read and closed at once.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/database/SqlText.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

QString condition(const QString &sWhere)
{
    return sWhere.isEmpty() ? QString() : u" WHERE "_s + sWhere;
}

// A field's value as the callers read it: Null is the empty text, anything else its text
// form under the user's locale.
QString valueText(const QVariant &v)
{
    if (vb::IsEmpty(v) || vb::IsNull(v))
        return {};
    return vb::CStr(v);
}

// The number a text begins with ("." as decimal point), rounded half to even to 32 bits.
qint32 leadingNumber(const QString &text)
{
    return vb::CLng(vb::Val(text));
}

qint32 firstFieldNumber(ado::Recordset &rs)
{
    const qint32 n = rs.Eof() ? 0 : leadingNumber(valueText(rs.Fields(0).Value()));
    rs.Close();
    return n;
}

bool isNumericKind(int type)
{
    switch (type) {
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adUnsignedInt:
    case ado::adBigInt:
    case ado::adNumeric:
        return true;
    default:
        return false;
    }
}

bool isBooleanKind(int type)
{
    return type == ado::adBoolean || type == ado::adTinyInt;
}

bool isEmptyText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString && v.toString().isEmpty();
}

} // namespace

QVariant Ov_C_Ado::GetValue(
    const QString &sTable, const QString &sWhere, QVariant &vFldToGet, const QString &sSumFld)
{
    return getValue(sTable, sWhere, &vFldToGet, sSumFld);
}

QVariant Ov_C_Ado::GetValue(
    const QString &sTable, const QString &sWhere, const QVariant &vFldToGet, const QString &sSumFld)
{
    // Without a field the first one is read; there is no caller variable to hand its name to.
    if (vb::IsEmpty(vFldToGet))
        return getValue(sTable, sWhere, nullptr, sSumFld);
    QVariant field = vFldToGet;
    return getValue(sTable, sWhere, &field, sSumFld);
}

QVariant Ov_C_Ado::GetValue(const QString &sTable, const QString &sWhere,
    const QVariantList &vValues, const QString &sFldToGet, const QString &sSumFld)
{
    if (sFldToGet.isEmpty())
        return getValue(sTable, sWhere, nullptr, sSumFld, vValues);
    QVariant field = sFldToGet;
    return getValue(sTable, sWhere, &field, sSumFld, vValues);
}

QVariant Ov_C_Ado::getValue(const QString &sTable, const QString &sWhere, QVariant *vFldToGet,
    const QString &sSumFld, const QVariantList &params)
{
    Ov_M::CallScope scope;
    try {
        const QString table = SqlText::lowerOutsideLiterals(sTable);
        const bool omitted = vFldToGet == nullptr;
        const bool firstField = omitted || vb::IsEmpty(*vFldToGet) || isEmptyText(*vFldToGet);
        QString sql;
        if (firstField || table.contains(u"inner"_s, Qt::CaseInsensitive))
            sql = u"SELECT * FROM "_s + table + condition(sWhere);
        else
            sql = u"SELECT "_s + vb::CStr(*vFldToGet) + u" FROM "_s + table + condition(sWhere);
        sql = SQL_Mutate(sql);
        m_sSql = sql;
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(sql, params);

        int index = -1;
        QString name;
        if (omitted) {
            index = 0;
        } else if (firstField) {
            name = rs->Fields(0).Name();
            *vFldToGet = name;
        } else {
            name = vb::CStr(*vFldToGet);
        }
        if (!sSumFld.isEmpty()) {
            index = -1;
            name = sSumFld;
        } else if (index < 0 && name.contains(QLatin1Char('.'))) {
            name = name.mid(name.indexOf(QLatin1Char('.')) + 1); // alias.column reads column
        }
        const ado::Field field = index >= 0 ? rs->Fields(index) : rs->Fields(name);

        QVariant result;
        if (!rs->Eof())
            result = valueText(field.Value());
        if (vb::IsEmpty(result) || isEmptyText(result)) {
            const int type = field.Type();
            if (isNumericKind(type))
                result = QVariant::fromValue<qint16>(0);
            else if (isBooleanKind(type))
                result = false;
        }
        rs->Close();
        return result;
    } catch (const OvError &e) {
        QString field;
        try {
            field = vFldToGet ? vb::CStr(*vFldToGet) : QString();
        } catch (const OvError &) { } // a Null field argument has no text
        Ov_M::Err_Raise(
            e, u"Ov_C_Ado::GetValue"_s, u"SQL="_s + m_sSql + vb::vbCrLf + u"vFldToGet: "_s + field);
    }
}

qint32 Ov_C_Ado::GetCount(const QString &sTable, const QString &sWhere)
{
    return GetCount(sTable, sWhere, QVariantList());
}

qint32 Ov_C_Ado::GetCount(const QString &sTable, const QString &sWhere, const QVariantList &vValues)
{
    Ov_M::CallScope scope;
    try {
        QString sql = u"Select COUNT(*) FROM "_s + SqlText::lowerOutsideLiterals(sTable)
            + condition(sWhere);
        sql = SQL_Mutate(SqlText::lowerOutsideLiterals(sql));
        m_sSql = sql;
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(sql, vValues);
        return firstFieldNumber(*rs);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetCount"_s, QString());
    }
}

qint32 Ov_C_Ado::getExtreme(
    bool max, const QString &sTable, QVariant &vField, const QString &sWhere)
{
    const QString table = SqlText::lowerOutsideLiterals(sTable);
    // A number (or nothing) names no column: the table's first column is meant.
    if (vb::IsNumeric(vField) || isEmptyText(vField)) {
        GetColumnNames(table);
        vField = m_columnNames.value(0);
    }
    QString sql;
    if (max) {
        sql = u"Select MAX("_s + SqlText::lowerOutsideLiterals(vb::CStr(vField)) + u") FROM "_s
            + table + condition(SqlText::lowerOutsideLiterals(sWhere));
    } else {
        sql = u"Select MIN("_s + vb::CStr(vField) + u") FROM "_s + table + condition(sWhere);
    }
    sql = SQL_Mutate(sql);
    m_sSql = sql;
    std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(sql);
    return firstFieldNumber(*rs);
}

qint32 Ov_C_Ado::GetMax(const QString &sTable, QVariant &vField, const QString &sWhere)
{
    Ov_M::CallScope scope;
    try {
        return getExtreme(true, sTable, vField, sWhere);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetMax"_s, e.description + vb::vbCrLf + u"SQL="_s + m_sSql);
    }
}

qint32 Ov_C_Ado::GetMax(const QString &sTable, const QVariant &vField, const QString &sWhere)
{
    QVariant field = vField;
    return GetMax(sTable, field, sWhere);
}

qint32 Ov_C_Ado::GetMin(const QString &sTable, QVariant &vGetField, const QString &sWhere)
{
    Ov_M::CallScope scope;
    try {
        return getExtreme(false, sTable, vGetField, sWhere);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetMin"_s, u"SQL="_s + m_sSql);
    }
}

qint32 Ov_C_Ado::GetMin(const QString &sTable, const QVariant &vGetField, const QString &sWhere)
{
    QVariant field = vGetField;
    return GetMin(sTable, field, sWhere);
}

double Ov_C_Ado::GetSum(const QString &sTable, const QVariant &vSumField, const QString &sWhere)
{
    Ov_M::CallScope scope;
    try {
        QString sql = u"SELECT SUM("_s + vb::CStr(vSumField) + u") AS [Total] FROM "_s
            + SqlText::lowerOutsideLiterals(sTable) + condition(sWhere);
        sql = SQL_Mutate(sql);
        m_sSql = sql;
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(sql);
        const QString text = rs->Eof() ? QString() : valueText(rs->Fields(0).Value());
        rs->Close();
        const QVariant amount = Ov_M_Format::Fmt_Nu(text);
        if (amount.metaType() == QMetaType::fromType<Currency>())
            return amount.value<Currency>().toDouble();
        return amount.toDouble();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetSum"_s, u"SQL="_s + m_sSql);
    }
}

Currency Ov_C_Ado::GetSumCurrency(const QString &sTable, const QString &sField,
    const QString &sWhere, const QVariantList &vValues)
{
    Ov_M::CallScope scope;
    try {
        // The sum travels as text: a double would not hold every sum of 4-decimal amounts.
        QString sql = u"SELECT CAST(SUM(CAST("_s + sField + u" AS DECIMAL(19,4))) AS CHAR) FROM "_s
            + SqlText::lowerOutsideLiterals(sTable) + condition(sWhere);
        sql = SQL_Mutate(sql);
        m_sSql = sql;
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().Execute(sql, vValues);
        const QString text = rs->Eof() ? QString() : valueText(rs->Fields(0).Value()).trimmed();
        rs->Close();
        return Currency::fromStored(text);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetSumCurrency"_s, u"SQL="_s + m_sSql);
    }
}

bool Ov_C_Ado::GetRsSum(ado::Recordset &RsTemp, const QString &sTable, const QString &sWhere,
    const QVariantList &vFieldsToSum)
{
    Ov_M::CallScope scope;
    try {
        QStringList items;
        for (qsizetype i = 0; i < vFieldsToSum.size(); ++i)
            items << u"SUM("_s + vb::CStr(vFieldsToSum.at(i)) + u") AS Tot"_s + QString::number(i);
        QString sql = u"SELECT "_s + items.join(u", "_s) + u" FROM "_s
            + SqlText::lowerOutsideLiterals(sTable) + condition(sWhere);
        sql = SQL_Mutate(sql);
        m_sSql = sql;
        ado::Connection &cn = connectionOrRaise();
        if (RsTemp.State() & ado::adStateOpen)
            RsTemp.Close(); // the caller's variable takes the new recordset
        RsTemp.setCursorLocation(ado::adUseClient);
        RsTemp.Open(sql, &cn, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
        return !RsTemp.Eof();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRsSum"_s, u"SQL="_s + m_sSql);
    }
}

} // namespace OvObjects
