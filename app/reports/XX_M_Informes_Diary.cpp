// The report procedure of the diary's event editor.
#include "XX_M_Informes.h"

#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

bool Dietario(qint32 nIdDietarioEvento)
{
    if (nIdDietarioEvento == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    XX_F_Viewer::instance().sExportTypes.clear();
    // The state's name is the catalogue's text, as the editor's list shows it.
    const QString sql = u"SELECT dietarioevento.*, cliente.sCliente, paciente.sPaciente,"
                        u" empleado.sEmpleado, tipoasuntodietario.sTipoAsuntoDietario,"
                        u" tipogrupodietario.sTipoGrupoDietario,"
                        u" CASE dietarioevento.nEstado WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ?"
                        u" WHEN 3 THEN ? ELSE '' END AS sEstado"
                        u" FROM dietarioevento"
                        u" LEFT JOIN cliente ON cliente.nIdCliente = dietarioevento.nIdCliente"
                        u" LEFT JOIN paciente ON paciente.nIdPaciente = dietarioevento.nIdPaciente"
                        u" LEFT JOIN empleado ON empleado.nIdEmpleado = dietarioevento.nIdEmpleado"
                        u" LEFT JOIN tipoasuntodietario ON tipoasuntodietario.nIdTipoAsuntoDietario"
                        u" = dietarioevento.nIdTipoAsuntoDietario"
                        u" LEFT JOIN tipogrupodietario ON tipogrupodietario.nIdTipoGrupoDietario"
                        u" = dietarioevento.nIdTipoGrupoDietario"
                        u" WHERE dietarioevento.nIdDietarioEvento = ?"_s;
    const QVariantList values { XX_M_Message::messageText(55), XX_M_Message::messageText(56),
        XX_M_Message::messageText(57), XX_M_Message::messageText(58), nIdDietarioEvento };
    return XX_F_Viewer::ShowXml(1, u"Agenda.xml"_s, QStringList { u"Main"_s }, QStringList { sql },
        QList<QVariantList> { values }, QStringList {}, QStringList {});
}

} // namespace Kivora::XX_M_Informes
