// The report procedures of the laboratory and hospitalisation pages.
#include "XX_M_Informes.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

namespace {

// The patient, its owner and the consultation, for the header of a consultation report.
const char kConsultationColumns[]
    = "consulta.nIdConsulta, consulta.dConsulta, consulta.hConsulta, "
      "CONCAT(LPAD(FLOOR(consulta.hConsulta/100),2,'0'),':',"
      "LPAD(MOD(consulta.hConsulta,100),2,'0')) AS sHora, consulta.sObservaciones, "
      "paciente.sPaciente, paciente.dNacimiento, paciente.sSexo, paciente.sChip, "
      "tipoespecie.sTipoEspecie, tiporaza.sTipoRaza, cliente.sCliente, cliente.sDomicilio, "
      "cliente.sPoblacion, cliente.sTelefono1, empleado.sEmpleado";
const char kConsultationJoins[]
    = " FROM consulta"
      " LEFT JOIN paciente ON paciente.nIdPaciente=consulta.nIdPaciente"
      " LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente"
      " LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie"
      " LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza"
      " LEFT JOIN empleado ON empleado.nIdEmpleado=consulta.nIdEmpleado";

} // namespace

bool isSpeciesWord(const QString &sTipoEspecie, qint32 nMessage)
{
    if (sTipoEspecie.isEmpty())
        return false;
    const QString spanish = XX_M_Message::messageSource(nMessage);
    if (sTipoEspecie == spanish || sTipoEspecie == XX_M_Message::messageText(nMessage))
        return true;
    return XX_M_General::wordsInEveryLanguage(spanish, Qt::CaseSensitive).contains(sTipoEspecie);
}

bool CnsAnalisis(qint32 nIdConsulta, qint32 nIdTipoAnalisis, const QString &sTipoEspecie,
    const QString &sComentarios)
{
    if (nIdConsulta == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString range = isSpeciesWord(sTipoEspecie, 297) ? u"tipoanalisisitem.sValorGatos"_s
                                                           : u"tipoanalisisitem.sValorPerros"_s;
    const QString rows = u"SELECT cnsanalisis.sTecnica, cnsanalisis.sResultado,"
                         u" cnsanalisis.sObservaciones, tipoanalisisitem.sDeterminacion,"
                         u" tipoanalisisitem.sUnidades, "_s
        + range
        + u" AS sValorReferencia FROM cnsanalisis"
          u" INNER JOIN tipoanalisisitem"
          u" ON tipoanalisisitem.nIdTipoAnalisisItem=cnsanalisis.nIdTipoAnalisisItem"
          u" WHERE cnsanalisis.nIdConsulta = ? AND tipoanalisisitem.nIdTipoAnalisis = ?"
          u" AND cnsanalisis.bImprimir = 1"
          u" ORDER BY cnsanalisis.nIdCnsAnalisis"_s;
    const QString main = u"SELECT "_s + QString::fromLatin1(kConsultationColumns)
        + QString::fromLatin1(kConsultationJoins) + u" WHERE consulta.nIdConsulta = ?"_s;
    const QString panel = ado.GetValue(u"tipoanalisis"_s, u"nIdTipoAnalisis=?"_s,
                                 QVariantList { nIdTipoAnalisis }, u"sTipoAnalisis"_s)
                              .toString();
    XX_F_Viewer::instance().sExportTypes.clear();
    return XX_F_Viewer::ShowXml(2, u"CnsAnalysis.xml"_s, QStringList { u"Page1"_s, u"Main"_s },
        QStringList { rows, main },
        QList<QVariantList> { { nIdConsulta, nIdTipoAnalisis }, { nIdConsulta } },
        QStringList { u"TipoAnalisis"_s, u"Comentarios"_s }, QStringList { panel, sComentarios });
}

bool CnsHosp(qint32 nIdConsulta)
{
    if (nIdConsulta == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    const QString main = u"SELECT "_s + QString::fromLatin1(kConsultationColumns)
        + u", cnshosp.dIngreso, cnshosp.dEgreso, cnshosp.sUbicacion, cnshosp.sEstado,"
          u" cnshosp.sObservaciones AS sHospObservaciones, cnshosp.sConclusiones,"
          u" atendido.sEmpleado AS sAtendidoPor"_s
        + QString::fromLatin1(kConsultationJoins)
        + u" LEFT JOIN cnshosp ON cnshosp.nIdConsulta=consulta.nIdConsulta"
          u" LEFT JOIN empleado atendido ON atendido.nIdEmpleado=cnshosp.nIdEmpleado"
          u" WHERE consulta.nIdConsulta = ?"_s;
    const QString entries = u"SELECT dEstadia,"
                            u" CONCAT(LPAD(FLOOR(hEstadia/100),2,'0'),':',"
                            u"LPAD(MOD(hEstadia,100),2,'0')) AS sHora,"
                            u" sPauta, sObservaciones FROM cnshospitem WHERE nIdConsulta = ?"
                            u" ORDER BY dEstadia, hEstadia DESC"_s;
    const QString medications
        = u"SELECT dEstadia, sPauta, sEFGTemp, sEFGFC, sEFGPulso, sVDOH, sAnaliticas"
          u" FROM cnshospitem WHERE nIdConsulta = ? ORDER BY dEstadia, hEstadia DESC"_s;
    XX_F_Viewer::instance().sExportTypes = u"P"_s;
    return XX_F_Viewer::ShowXml(2, u"CnsHosp.xml"_s,
        QStringList { u"Page1"_s, u"Page2"_s, u"Main"_s },
        QStringList { entries, medications, main },
        QList<QVariantList> { { nIdConsulta }, { nIdConsulta }, { nIdConsulta } }, QStringList {},
        QStringList {});
}

} // namespace Kivora::XX_M_Informes
