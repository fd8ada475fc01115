// Catalog queries of a Connection, through information_schema of the current database.

#include "platform/core/ado/OdbcConnection.h"

#include "platform/core/ado/OdbcInternal.h"
#include "platform/core/ado/ServerTypes.h"
#include "platform/core/vb/Vb.h"

namespace platform::ado {

namespace {

// Default values as information_schema writes them: 'text' quoted, NULL as the word NULL.
QVariant defaultFrom(const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return vb::Null();
    const QString s = raw.toString();
    if (s == QLatin1String("NULL"))
        return vb::Null();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))) {
        QString t = s.mid(1, s.size() - 2);
        t.replace(QLatin1String("''"), QLatin1String("'"));
        return t;
    }
    return s;
}

FieldInfo textField(const QString &name, int type = adVarWChar, long size = 64)
{
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.definedSize = size;
    return f;
}

QString restriction(const QVariantList &r, int i)
{
    if (i >= r.size() || !r[i].isValid() || r[i].isNull())
        return {};
    return r[i].toString();
}

} // namespace

QStringList Connection::tableNames(bool includeViews)
{
    QString sql = QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                 "WHERE TABLE_SCHEMA = DATABASE()");
    if (!includeViews)
        sql += QStringLiteral(" AND TABLE_TYPE = 'BASE TABLE'");
    sql += QStringLiteral(" ORDER BY TABLE_NAME");
    auto rs = quietQuery(sql, {});
    QStringList out;
    if (rs->State() == adStateClosed)
        return out;
    for (const QVariant &v : rs->Eof() ? QVariantList() : rs->GetRows().value(0))
        out.append(v.toString());
    return out;
}

bool Connection::tableExists(const QString &table)
{
    auto rs = quietQuery(QStringLiteral("SELECT 1 FROM information_schema.TABLES "
                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
        { table });
    return rs->State() != adStateClosed && !rs->Eof();
}

QList<ColumnInfo> Connection::columns(const QString &table)
{
    auto rs = quietQuery(
        QStringLiteral("SELECT COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, COLUMN_TYPE, "
                       "NUMERIC_PRECISION, NUMERIC_SCALE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, "
                       "COLUMN_KEY FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                       "ORDER BY ORDINAL_POSITION"),
        { table });
    QList<ColumnInfo> out;
    if (rs->State() == adStateClosed)
        return out;
    for (; !rs->Eof(); rs->MoveNext()) {
        ColumnInfo c;
        c.name = rs->value(0).toString();
        c.ordinal = rs->value(1).toInt();
        c.dataType = rs->value(2).toString();
        c.columnType = rs->value(3).toString();
        c.adoType = adoTypeForColumnType(c.columnType, &c.definedSize);
        c.precision = rs->value(4).toInt();
        c.numericScale = rs->value(5).toInt();
        c.nullable = rs->value(6).toString() == QLatin1String("YES");
        c.defaultValue = defaultFrom(rs->value(7));
        c.autoIncrement = rs->value(8).toString().contains(QLatin1String("auto_increment"));
        c.primaryKey = rs->value(9).toString() == QLatin1String("PRI");
        out.append(c);
    }
    return out;
}

std::unique_ptr<Recordset> Connection::OpenSchema(int schema, const QVariantList &restrictions)
{
    auto out = std::make_unique<Recordset>();
    const QString catalog = restriction(restrictions, 0);
    QVariantList params;
    QString where = catalog.isEmpty() ? QStringLiteral(" WHERE TABLE_SCHEMA = DATABASE()")
                                      : QStringLiteral(" WHERE TABLE_SCHEMA = ?");
    if (!catalog.isEmpty())
        params.append(catalog);
    const QString table = restriction(restrictions, 2);
    if (!table.isEmpty()) {
        where += QStringLiteral(" AND TABLE_NAME = ?");
        params.append(table);
    }
    if (schema == adSchemaTables) {
        const QString type = restriction(restrictions, 3);
        auto rs = quietQuery(QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE "
                                            "FROM information_schema.TABLES")
                + where + QStringLiteral(" ORDER BY TABLE_NAME"),
            params);
        for (const char *n : { "TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE" })
            out->appendField(textField(QString::fromLatin1(n)));
        out->openLocal();
        for (; rs->State() != adStateClosed && !rs->Eof(); rs->MoveNext()) {
            const QString raw = rs->value(2).toString();
            const QString kind = raw == QLatin1String("BASE TABLE") ? QStringLiteral("TABLE") : raw;
            if (!type.isEmpty() && kind.compare(type, Qt::CaseInsensitive) != 0)
                continue;
            out->AddNew();
            out->Fields(0).setValue(rs->value(0));
            out->Fields(2).setValue(rs->value(1));
            out->Fields(3).setValue(kind);
        }
    } else if (schema == adSchemaColumns) {
        const QString column = restriction(restrictions, 3);
        if (!column.isEmpty()) {
            where += QStringLiteral(" AND COLUMN_NAME = ?");
            params.append(column);
        }
        auto rs = quietQuery(QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, "
                                            "ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, "
                                            "COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                                            "NUMERIC_PRECISION, NUMERIC_SCALE "
                                            "FROM information_schema.COLUMNS")
                + where + QStringLiteral(" ORDER BY TABLE_NAME, ORDINAL_POSITION"),
            params);
        out->appendField(textField(QStringLiteral("TABLE_CATALOG")));
        out->appendField(textField(QStringLiteral("TABLE_SCHEMA")));
        out->appendField(textField(QStringLiteral("TABLE_NAME")));
        out->appendField(textField(QStringLiteral("COLUMN_NAME")));
        out->appendField(textField(QStringLiteral("ORDINAL_POSITION"), adInteger, 4));
        out->appendField(textField(QStringLiteral("COLUMN_DEFAULT"), adVarWChar, 255));
        out->appendField(textField(QStringLiteral("IS_NULLABLE"), adBoolean, 2));
        out->appendField(textField(QStringLiteral("DATA_TYPE"), adInteger, 4));
        out->appendField(textField(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), adBigInt, 8));
        out->appendField(textField(QStringLiteral("NUMERIC_PRECISION"), adInteger, 4));
        out->appendField(textField(QStringLiteral("NUMERIC_SCALE"), adInteger, 4));
        out->openLocal();
        for (; rs->State() != adStateClosed && !rs->Eof(); rs->MoveNext()) {
            out->AddNew();
            out->Fields(0).setValue(rs->value(0));
            out->Fields(2).setValue(rs->value(1));
            out->Fields(3).setValue(rs->value(2));
            out->Fields(4).setValue(rs->value(3));
            out->Fields(5).setValue(defaultFrom(rs->value(4)));
            out->Fields(6).setValue(rs->value(5).toString() == QLatin1String("YES"));
            out->Fields(7).setValue(adoTypeForColumnType(rs->value(6).toString()));
            out->Fields(8).setValue(rs->value(7));
            out->Fields(9).setValue(rs->value(8));
            out->Fields(10).setValue(rs->value(9));
        }
    } else {
        raise(err::adErrFeatureNotAvailable,
            QStringLiteral("Object or provider is not capable of performing requested "
                           "operation."),
            QStringLiteral("ADODB.Connection"));
    }
    if (out->RecordCount() > 0)
        out->MoveFirst();
    return out;
}

} // namespace platform::ado
