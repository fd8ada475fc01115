// The report procedures of the drawing pages: the sheet of the consultation with its stored
// drawings, each taken out through its temporary file and removed after.
#include "XX_M_Informes.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

namespace {

struct Picture
{
    const char *prefix; // of the temporary file
    const char *name; // in consultablob
    const char *label; // of the template
};

QString tempPath(const char *prefix, qint32 nIdConsulta)
{
    return AA_M::g().sPathTemp + u'/' + QString::fromLatin1(prefix)
        + u"%1"_s.arg(nIdConsulta, 6, 10, QLatin1Char('0'));
}

// The consultation, its patient and owner, and the sheet row with each flag column as the
// words "Sí" or "No" in a column named like it with s in place of b.
bool showSheet(qint32 nIdConsulta, const QString &sTemplate, const QString &sTable,
    const QStringList &flagColumns, std::initializer_list<Picture> pictures)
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
    for (const QString &c : flagColumns) {
        flags << u"IF("_s + sTable + u'.' + c + u"<>0, ?, ?) AS s"_s + c.mid(1) + u"_"_s;
        values << yes << no;
    }
    values << nIdConsulta;
    const QString sql = u"SELECT consulta.nIdConsulta, consulta.dConsulta, "
                        u"CONCAT(LPAD(FLOOR(consulta.hConsulta/100),2,'0'),':',"
                        u"LPAD(MOD(consulta.hConsulta,100),2,'0')) AS sHora, "
                        u"consulta.sObservaciones AS sConsultaObs, paciente.sPaciente, "
                        u"tipoespecie.sTipoEspecie, tiporaza.sTipoRaza, cliente.sCliente, "
                        u"empleado.sEmpleado, "_s
        + sTable + u".*"_s + (flags.isEmpty() ? QString() : u", "_s + flags.join(u", "_s))
        + u" FROM consulta"
          u" LEFT JOIN paciente ON paciente.nIdPaciente=consulta.nIdPaciente"
          u" LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente"
          u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie"
          u" LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza"
          u" LEFT JOIN empleado ON empleado.nIdEmpleado=consulta.nIdEmpleado"
          u" LEFT JOIN "_s
        + sTable + u" ON "_s + sTable
        + u".nIdConsulta=consulta.nIdConsulta"
          u" WHERE consulta.nIdConsulta = ?"_s;
    QStringList labels;
    QStringList files;
    QStringList written;
    for (const Picture &p : pictures) {
        const QString path = tempPath(p.prefix, nIdConsulta);
        // A file an earlier run left is not this consultation's drawing.
        QFile::remove(path);
        const bool stored = ado.Blob(OvObjects::blb_Load, u"consultablob"_s,
            QString::number(nIdConsulta), QString::fromLatin1(p.name), path);
        labels << QString::fromLatin1(p.label);
        files << (stored ? path : QString());
        if (stored)
            written << path;
    }
    XX_F_Viewer::instance().sExportTypes.clear();
    const bool shown = XX_F_Viewer::ShowXml(
        2, sTemplate, { u"Main"_s }, { sql }, { values }, labels, files, 0, 0, 0);
    for (const QString &path : std::as_const(written))
        QFile::remove(path);
    return shown;
}

QStringList columns(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

} // namespace

bool CnsOdontologia(qint32 nIdConsulta)
{
    return showSheet(nIdConsulta, u"CnsDentistry.xml"_s, u"cnsodontologia"_s,
        columns({ "bDientesPersistentes" }), { { "ODO", "", "picDetail" } });
}

bool CnsDermatologia(qint32 nIdConsulta)
{
    return showSheet(nIdConsulta, u"CnsDermatology.xml"_s, u"cnsdermatologia"_s,
        columns({ "bSeca", "bHumeda", "bGrasienta", "bExudativa", "bSangrante", "bPurulenta",
            "bInfectada2", "bEscama", "bCollarin", "bCicatriz", "bUlcera", "bErosion", "bCostra",
            "bEscoriacion", "bFisura", "bComedon", "bQuiste", "bAbceso", "bHipopigmentacion",
            "bHiperpigmentacion", "bEritema", "bHiperqueratosis", "bCallo", "bAlopecia", "bMacula",
            "bVesicula", "bNodulo", "bParche", "bTumor", "bPapula", "bPustula", "bPlaca", "bRoncha",
            "bAmpolla" }),
        { { "DER", "", "picDetail" } });
}

bool CnsOftalmologia(qint32 nIdConsulta)
{
    QStringList flags;
    for (const char *c : { "bReflejoDirecto", "bReflejoIndirecto", "bReflejoConsensuado" }) {
        flags << QString::fromLatin1(c) + u"Izq"_s << QString::fromLatin1(c) + u"Der"_s;
    }
    flags << columns({ "bAgudezaVisualDisminuida", "bAntecedentes", "bDolor", "bDescarga",
        "bOjoRojo", "bOtrosAspectos" });
    return showSheet(nIdConsulta, u"CnsOphthalmology.xml"_s, u"cnsoftalmologia"_s, flags,
        { { "OFa", "a", "picA" }, { "OFb", "b", "picB" }, { "OFc", "c", "picC" },
            { "OFd", "d", "picD" } });
}

} // namespace Kivora::XX_M_Informes
