// The report of the general consultation page: the consultation, its text and its pictures.
#include "XX_M_Informes.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

namespace {

void logSkipped(const QString &text)
{
    platform::text::appendText(AA_M::g().sPathData + u"/ErrorReport.log"_s,
        platform::Clock::now().toString(u"yyyyMMdd HHmm"_s) + u' ' + text + u"\r\n"_s);
}

} // namespace

bool CnsGeneral(qint32 nIdConsulta, const QString &sContent)
{
    if (nIdConsulta == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    // The pictures go out into a folder of this report's own, removed with it.
    const QString base = AA_M::g().sPathTemp.isEmpty() ? QDir::tempPath() : AA_M::g().sPathTemp;
    QDir().mkpath(base);
    QTemporaryDir folder(base + u"/cnsgeneral_XXXXXX"_s);
    if (!folder.isValid())
        logSkipped(u"CnsGeneral: consultation %1: no folder for its pictures in %2"_s.arg(
            QString::number(nIdConsulta), QDir::toNativeSeparators(base)));
    QVariantList shown;
    if (folder.isValid()) {
        platform::ado::Recordset rs;
        ado.GetRs(u"SELECT nIdImagenVideo FROM imagenvideo WHERE nIdConsulta = ? AND bImagen = 1"
                  u" ORDER BY dImagenVideo, nIdImagenVideo"_s,
            QVariantList { nIdConsulta }, rs);
        QList<qint64> ids;
        if (rs.State() != 0) {
            while (!rs.Eof()) {
                ids << rs.Fields(0).Value().toLongLong();
                rs.MoveNext();
            }
            rs.Close();
        }
        for (qint64 id : std::as_const(ids)) {
            const QString file = folder.filePath(QString::number(id) + u".img"_s);
            bool loaded = false;
            try {
                loaded = ado.Blob(OvObjects::blb_Load, u"imagenvideoblob"_s, QString::number(id),
                    QString(), file);
            } catch (const OvError &) {
                loaded = false;
            }
            if (loaded && QImageReader(file).canRead()) {
                shown << id;
            } else {
                QFile::remove(file);
                logSkipped(
                    u"CnsGeneral: consultation %1: picture %2 skipped (missing or unreadable)"_s
                        .arg(nIdConsulta)
                        .arg(id));
            }
        }
    }
    const QString sqlMain
        = u"SELECT consulta.nIdConsulta, consulta.dConsulta, "
          u"CONCAT(LPAD(FLOOR(consulta.hConsulta/100),2,'0'),':',"
          u"LPAD(MOD(consulta.hConsulta,100),2,'0')) AS sHora, "
          u"consulta.sObservaciones, paciente.sPaciente, paciente.dNacimiento, paciente.sSexo, "
          u"paciente.sChip, tipoespecie.sTipoEspecie, tiporaza.sTipoRaza, cliente.sCliente, "
          u"cliente.sDomicilio, cliente.sPoblacion, cliente.sTelefono1, empleado.sEmpleado"
          u" FROM consulta"
          u" LEFT JOIN paciente ON paciente.nIdPaciente=consulta.nIdPaciente"
          u" LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente"
          u" LEFT JOIN tipoespecie ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie"
          u" LEFT JOIN tiporaza ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza"
          u" LEFT JOIN empleado ON empleado.nIdEmpleado=consulta.nIdEmpleado"
          u" WHERE consulta.nIdConsulta = ?"_s;
    // Only the pictures that could be read, in their order, each from its file.
    QStringList marks;
    QVariantList pictureValues;
    pictureValues << QString(QDir::toNativeSeparators(folder.path()) + QDir::separator());
    for (const QVariant &id : std::as_const(shown)) {
        marks << u"?"_s;
        pictureValues << id;
    }
    // A report statement that gives no row shows nothing: without pictures there is none.
    const QString sqlPictures = marks.isEmpty()
        ? QString()
        : u"SELECT nIdImagenVideo, dImagenVideo, sImagenVideo, sObservaciones,"
          u" CONCAT(?, nIdImagenVideo, '.img') AS sPicture FROM imagenvideo"
          u" WHERE nIdImagenVideo IN ("_s
            + marks.join(u","_s) + u") ORDER BY dImagenVideo, nIdImagenVideo"_s;
    XX_F_Viewer::instance().sExportTypes.clear();
    return XX_F_Viewer::ShowXml(2, u"CnsGeneral.xml"_s, { u"Main"_s, u"Pictures"_s },
        { sqlMain, sqlPictures }, { QVariantList { nIdConsulta }, pictureValues },
        { u"vContent"_s }, { sContent });
}

} // namespace Kivora::XX_M_Informes
