// The report procedures of the consultation pages.
#include "XX_M_Informes.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

bool CnsCardiologia(qint32 nIdConsulta)
{
    if (nIdConsulta == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString yes = XX_M_Message::messageText(307);
    const QString no = ado.Translate(u"No"_s);
    QStringList flags;
    QVariantList values;
    for (const char *column :
        { "bTosDiurna", "bTosNocturna", "bHepatomegalia", "bEsplenomegalia" }) {
        const QString c = QString::fromLatin1(column);
        flags << u"IF(cnscardiologia."_s + c + u"<>0, ?, ?) AS s"_s + c.mid(1);
        values << yes << no;
    }
    values << nIdConsulta;
    const QString sql = u"SELECT consulta.nIdConsulta, consulta.dConsulta, consulta.hConsulta, "
                        u"CONCAT(LPAD(FLOOR(consulta.hConsulta/100),2,'0'),':',"
                        u"LPAD(MOD(consulta.hConsulta,100),2,'0')) AS sHora, "
                        u"consulta.sObservaciones, paciente.sPaciente, paciente.dNacimiento, "
                        u"paciente.sSexo, paciente.sChip, tipoespecie.sTipoEspecie, "
                        u"tiporaza.sTipoRaza, cliente.sCliente, cliente.sDomicilio, "
                        u"cliente.sPoblacion, cliente.sTelefono1, empleado.sEmpleado, "
                        u"cnscardiologia.*, "_s
        + flags.join(u", "_s)
        + u" FROM consulta"
          u" LEFT JOIN paciente ON paciente.nIdPaciente=consulta.nIdPaciente"
          u" LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente"
          u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie"
          u" LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza"
          u" LEFT JOIN empleado ON empleado.nIdEmpleado=consulta.nIdEmpleado"
          u" LEFT JOIN cnscardiologia ON cnscardiologia.nIdConsulta=consulta.nIdConsulta"
          u" WHERE consulta.nIdConsulta = ?"_s;
    XX_F_Viewer::instance().sExportTypes.clear();
    return XX_F_Viewer::ShowXml(
        2, u"CnsCardiology.xml"_s, u"Main"_s, sql, {}, {}, 0, 0, 0, { values });
}

} // namespace Kivora::XX_M_Informes
