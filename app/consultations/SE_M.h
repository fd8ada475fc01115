#pragma once

#include <QString>

// The waiting room: a patient seen in a consultation or vaccinated is entered for that day.
namespace Kivora::SE_M {

// Enters the patient in the waiting room of the logged user's branch, unless the branch
// works without one (bCreacionSeDesdeCn), the day is 0 or less, or the patient already has an
// entry that day in any branch. The subject is plain text and is bound. A database error
// raises OvError to the caller, whose save rolls back with it.
void createWaitingRoom(qint32 nIdCliente, qint32 nIdPaciente, qint32 dAsunto, qint32 hAsunto,
    const QString &sAsunto, qint32 nIdTipoEstadoSalaEspera, qint32 nIdUsuario, qint16 bPresente);

} // namespace Kivora::SE_M
