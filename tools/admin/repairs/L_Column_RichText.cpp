#include "repairs/L_Column_RichText.h"

#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

namespace Admin::L_Column_RichText {

using namespace Qt::StringLiterals;

const QStringList &richTextColumns()
{
    static const QStringList list { u"consulta|rDetalle"_s, u"n_cns_template|txContent"_s };
    return list;
}

void WidenRichTextColumns()
{
    for (const QString &entry : richTextColumns()) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        QString type;
        try {
            auto rs = L_Ado::detail::run(u"SELECT data_type FROM information_schema.columns"
                                         u" WHERE table_schema = DATABASE() AND table_name = ?"
                                         u" AND column_name = ?"_s,
                { parts.at(0), parts.at(1) }, L_Ado::detail::Failure::Quiet);
            if (rs && !rs->Eof())
                type = rs->value(0).toString().toLower();
        } catch (const OvError &) {
            continue;
        }
        if (type == u"text"_s || type == u"tinytext"_s)
            L_Ado::LogExec(u"ALTER TABLE "_s + parts.at(0) + u" MODIFY "_s + parts.at(1)
                + u" MEDIUMTEXT NULL DEFAULT NULL"_s);
    }
}

} // namespace Admin::L_Column_RichText
