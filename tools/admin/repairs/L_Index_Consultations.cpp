#include "repairs/L_Index_Consultations.h"

#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

namespace Admin::L_Index_Consultations {

using namespace Qt::StringLiterals;

const QStringList &consultationIndexes()
{
    static const QStringList list {
        u"idx_consulta_dconsulta|consulta|dConsulta"_s,
        u"idx_cnsanalisis_nidconsulta|cnsanalisis|nIdConsulta"_s,
        u"idx_cnshosp_nidconsulta|cnshosp|nIdConsulta"_s,
        u"idx_cnshospitem_nidconsulta|cnshospitem|nIdConsulta"_s,
        u"idx_cnsanalisisidexx_nidconsulta|cnsanalisisidexx|nIdConsulta, dTest, sPatientIdIdexx"_s
    };
    return list;
}

void CreateConsultationIndexes()
{
    for (const QString &entry : consultationIndexes()) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        bool present = true;
        try {
            auto rs = L_Ado::detail::run(u"SELECT COUNT(*) FROM information_schema.statistics"
                                         u" WHERE table_schema = DATABASE() AND table_name = ?"
                                         u" AND index_name = ?"_s,
                { parts.at(1), parts.at(0) }, L_Ado::detail::Failure::Quiet);
            present = rs && !rs->Eof() && rs->value(0).toLongLong() > 0;
        } catch (const OvError &) {
            continue;
        }
        if (!present)
            L_Ado::LogExec(u"CREATE INDEX "_s + parts.at(0) + u" ON "_s + parts.at(1) + u"("_s
                + parts.at(2) + u")"_s);
    }
}

} // namespace Admin::L_Index_Consultations
