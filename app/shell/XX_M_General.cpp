#include "XX_M_General.h"

#include "AA_M.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"

namespace Kivora::XX_M_General {

using namespace Qt::StringLiterals;

QVariant getBranchSetting(const QString &sField, bool bCentral)
{
    if (bCentral)
        return AA_M::oAdo().GetValue(u"sucursal"_s, u"bCentral=1"_s, QVariant(sField));
    return AA_M::oAdo().GetValue(u"sucursal"_s,
        u"nIdSucursal="_s + QString::number(AA_M::g().nIdSucursal), QVariant(sField));
}

quint8 errorReport(const QString &sProcedure, const QString &sExtra)
{
    return AA_M::oUniversal().App_ErrorReport(sProcedure, sExtra, AA_M::g().sNombreEmpresa);
}

} // namespace Kivora::XX_M_General
