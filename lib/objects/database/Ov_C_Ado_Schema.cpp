// The structure of the current database: tables, their columns, and tables made and dropped.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/database/SqlText.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/ServerTypes.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <algorithm>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

// The fields of a table (or of any FROM text), read from an empty result: the column list is
// all that is wanted, not the rows.
QList<ado::FieldInfo> fieldsOf(ado::Connection &cn, const QString &table)
{
    std::unique_ptr<ado::Recordset> rs = cn.Execute(u"SELECT * FROM "_s + table + u" LIMIT 0"_s);
    QList<ado::FieldInfo> out;
    for (int i = 0; i < rs->FieldCount(); ++i)
        out.append(rs->Fields(i).info());
    return out;
}

// The column definition a copy gets: the field's name and the type the one map gives it.
QString columnDefinition(const ado::FieldInfo &f)
{
    const QString type = ado::columnTypeFor(f);
    if (type.isEmpty())
        return f.name; // no type word: the server refuses the definition
    return f.name + QLatin1Char(' ') + type;
}

} // namespace

QVariant Ov_C_Ado::GetTableNames()
{
    Ov_M::CallScope scope;
    try {
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().OpenSchema(
            ado::adSchemaTables, { QVariant(), QVariant(), QVariant(), u"Table"_s });
        QVariantList names;
        if (rs->RecordCount() > 0) {
            names.append(QVariant()); // the names stand at 1 to n
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                names.append(rs->value(u"TABLE_NAME"_s));
        }
        return names;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetTableNames"_s, QString());
    }
}

QVariant Ov_C_Ado::GetColumnNames(const QString &sTable, const QString &sColumnName)
{
    Ov_M::CallScope scope;
    try {
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().OpenSchema(
            ado::adSchemaColumns, { QVariant(), QVariant(), sTable.toLower() });
        QList<std::pair<int, QString>> columns;
        if (rs->RecordCount() > 0) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                columns.append({ rs->value(u"ORDINAL_POSITION"_s).toInt(),
                    rs->value(u"COLUMN_NAME"_s).toString() });
        }
        if (!columns.isEmpty()) {
            std::stable_sort(columns.begin(), columns.end(),
                [](const auto &a, const auto &b) { return a.first < b.first; });
            QStringList names;
            for (const auto &c : std::as_const(columns))
                names.append(c.second);
            names.append(QString()); // one empty entry after the last name
            m_columnNames = names;
        }
        if (sColumnName.isEmpty())
            return QString();
        const qint32 index = vb::CLng(QVariant(sColumnName));
        if (index < 0 || index >= m_columnNames.size())
            platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
        return m_columnNames.at(index);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetColumnNames"_s, QString());
    }
}

qint32 Ov_C_Ado::GetColumnQy(const QString &sTable)
{
    Ov_M::CallScope scope;
    try {
        return qint32(fieldsOf(connectionOrRaise(), SqlText::lowerOutsideLiterals(sTable)).size());
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetColumnQY"_s, QString());
    }
}

QVariant Ov_C_Ado::GetColumnProperties(const QString &sTable)
{
    Ov_M::CallScope scope;
    try {
        QVariantList fields;
        for (const ado::FieldInfo &f :
            fieldsOf(connectionOrRaise(), SqlText::lowerOutsideLiterals(sTable)))
            fields.append(QVariant(QVariantList { f.name, qint32(f.type), qint32(f.definedSize) }));
        return fields;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetColumnProperties"_s, QString());
    }
}

QString Ov_C_Ado::GetColumnNumsFromColumnNames(const QString &sTable, const QVariant &sColsNames)
{
    Ov_M::CallScope scope;
    try {
        GetColumnNames(sTable);
        QStringList nums;
        for (const QString &name : vb::CStr(sColsNames).split(QLatin1Char(','))) {
            const QString wanted = vb::Trim(name).toUpper();
            qsizetype found = 0;
            for (qsizetype i = 0; i + 1 < m_columnNames.size(); ++i) {
                if (vb::Trim(m_columnNames.at(i)).toUpper() == wanted) {
                    found = i;
                    break;
                }
            }
            nums.append(QString::number(found));
        }
        return nums.join(QLatin1Char(','));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetColumnNumsFromColumnNames"_s, QString());
    }
}

QVariant Ov_C_Ado::TableCreate(
    const QString &sTable, QString &sFlds, const QString &sSql, bool bEraseOldTable)
{
    Ov_M::CallScope scope;
    const QString table = sTable.toLower();
    try {
        if (bEraseOldTable && TableExists(table))
            TableDrop(table);
        ado::Connection &cn = connectionOrRaise();
        if (sFlds.startsWith(u"Copiar"_s)) {
            const QString source = vb::Trim(sFlds.mid(sFlds.indexOf(QLatin1Char(' ')) + 1));
            QStringList definitions;
            for (const ado::FieldInfo &f : fieldsOf(cn, source.toLower()))
                definitions.append(columnDefinition(f));
            sFlds = definitions.join(u", "_s);
        }
        m_tableKeys.remove(table);
        cn.Execute(u"CREATE TABLE "_s + table + u" ("_s + sFlds + u")"_s);
        if (!sSql.isEmpty())
            cn.Execute(u"INSERT INTO "_s + table + u" "_s + sSql);
        return {};
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::TableCreate"_s,
            u"SQL=CREATE TABLE "_s + table + u"("_s + sFlds + u")"_s);
    }
}

QVariant Ov_C_Ado::TableCreate(
    const QString &sTable, const QString &sFlds, const QString &sSql, bool bEraseOldTable)
{
    QString fields = sFlds;
    return TableCreate(sTable, fields, sSql, bEraseOldTable);
}

QVariant Ov_C_Ado::TableDrop(const QString &sTable)
{
    Ov_M::CallScope scope;
    const QString table = sTable.toLower();
    try {
        m_tableKeys.remove(table);
        try {
            connectionOrRaise().Execute(u"DROP TABLE "_s + table);
        } catch (const OvError &e) {
            if (e.number != ado::err::DB_E_NOTABLE)
                throw;
        }
        return {};
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::TableDrop"_s, u"DROP TABLE "_s + table);
    }
}

bool Ov_C_Ado::TableExists(const QString &sTable)
{
    Ov_M::CallScope scope;
    try {
        std::unique_ptr<ado::Recordset> rs = connectionOrRaise().OpenSchema(
            ado::adSchemaTables, { QVariant(), QVariant(), QVariant(), u"Table"_s });
        const QString wanted = sTable.toLower();
        if (rs->RecordCount() > 0) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                if (rs->value(u"TABLE_NAME"_s).toString().toLower() == wanted)
                    return true;
            }
        }
        return false;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::TableExists"_s, QString());
    }
}

} // namespace OvObjects
