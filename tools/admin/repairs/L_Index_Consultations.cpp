#include "repairs/L_Index_Consultations.h"

#include "repairs/L_Index.h"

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
    L_Index::CreateMissingIndexes(consultationIndexes());
}

} // namespace Admin::L_Index_Consultations
