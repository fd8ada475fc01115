#include "SE_M.h"

#include "AA_M.h"

#include "objects/database/Ov_C_Ado.h"

using namespace Qt::StringLiterals;

namespace Kivora::SE_M {

void createWaitingRoom(qint32 nIdCliente, qint32 nIdPaciente, qint32 dAsunto, qint32 hAsunto,
    const QString &sAsunto, qint32 nIdTipoEstadoSalaEspera, qint32 nIdUsuario, qint16 bPresente)
{
    if (!AA_M::g().bCreacionSeDesdeCn)
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    // One entry per patient and day, whatever the branch, time or subject.
    const QVariant found = ado.GetValue(u"salaespera"_s, u"nIdPaciente=? AND dAsunto=?"_s,
        { nIdPaciente, dAsunto }, u"nIdSalaEspera"_s);
    if (found.toLongLong() != 0)
        return;
    if (dAsunto <= 0)
        return;
    ado.RecInsert(u"salaespera"_s,
        u"nIdSucursal,dAsunto,hAsunto,sAsunto,nIdUsuario,nIdCliente,nIdPaciente,"
        "nIdTipoEstadoSalaEspera,bPresente"_s,
        QVariantList { AA_M::g().nIdSucursal, dAsunto, hAsunto, sAsunto, nIdUsuario, nIdCliente,
            nIdPaciente, nIdTipoEstadoSalaEspera, bPresente });
}

} // namespace Kivora::SE_M
