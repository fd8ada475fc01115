#include "repairs/L_Column_Password.h"

#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QList>

namespace Admin::L_Column_Password {

using namespace Qt::StringLiterals;

namespace {

struct Column
{
    QString table;
    QString name;
    bool nullable = true;
    QVariant defaultValue; // as information_schema writes it: NULL, a quoted text, a number
};

QList<Column> narrowColumns()
{
    QList<Column> out;
    try {
        // LIKE on information_schema ignores case: sEmailPwd, SSMSPWD and the like alike.
        auto rs = L_Ado::detail::run(
            u"SELECT table_name, column_name, is_nullable, column_default"
            u" FROM information_schema.columns WHERE table_schema = DATABASE()"
            u" AND column_name LIKE '%pwd' AND data_type IN ('char', 'varchar')"
            u" AND character_maximum_length < ? ORDER BY table_name, ordinal_position"_s,
            { kWidth }, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append({ rs->value(0).toString(), rs->value(1).toString(),
                rs->value(2).toString() == u"YES"_s, rs->value(3) });
    } catch (const OvError &) { }
    return out;
}

} // namespace

void WidenPasswordColumns()
{
    for (const Column &c : narrowColumns()) {
        QString sql = u"ALTER TABLE "_s + platform::sql::quoteName(c.table) + u" MODIFY "_s
            + platform::sql::quoteName(c.name) + u" VARCHAR("_s + QString::number(kWidth) + u")"_s
            + (c.nullable ? u" NULL"_s : u" NOT NULL"_s);
        if (!c.defaultValue.isNull())
            sql += u" DEFAULT "_s + c.defaultValue.toString();
        L_Ado::LogExec(sql);
    }
}

} // namespace Admin::L_Column_Password
