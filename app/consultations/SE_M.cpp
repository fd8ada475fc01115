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
    if (dAsunto <= 0)
        return;
    // One entry per patient and day, whatever the branch, time or subject. One statement: of
    // two workstations saving the same patient at once, the server lets one write; the other's
    // save runs again and finds the entry.
    AA_M::oAdo().Execute(
        u"INSERT INTO salaespera (nIdSucursal,dAsunto,hAsunto,sAsunto,nIdUsuario,nIdCliente,"
        u"nIdPaciente,nIdTipoEstadoSalaEspera,bPresente) SELECT ?,?,?,?,?,?,?,?,? FROM DUAL "
        u"WHERE NOT EXISTS (SELECT 1 FROM salaespera WHERE nIdPaciente=? AND dAsunto=?)"_s,
        QVariantList { AA_M::g().nIdSucursal, dAsunto, hAsunto, sAsunto, nIdUsuario, nIdCliente,
            nIdPaciente, nIdTipoEstadoSalaEspera, bPresente, nIdPaciente, dAsunto });
}

} // namespace Kivora::SE_M
