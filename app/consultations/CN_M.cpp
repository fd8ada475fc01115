#include "CN_M.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace Kivora::CN_M {

using namespace Qt::StringLiterals;

namespace {

const QString kBlobTable = u"consultablob"_s;

} // namespace

Current &current()
{
    static Current c;
    return c;
}

void resetCurrent()
{
    current() = Current {};
}

QString detailTable(qint32 nType)
{
    switch (nType) {
    case 0:
        return u"cnsgeneralblob"_s;
    case 1:
        return u"cnsanalisis"_s;
    case 2:
        return u"cnshosp"_s;
    case 3:
        return u"cnscardiologia"_s;
    case 4:
        return u"cnsdermatologia"_s;
    case 5:
        return u"cnsodontologia"_s;
    case 6:
        return u"cnsoftalmologia"_s;
    case 7:
        return u"cnsanalisisidexx"_s;
    default:
        return {};
    }
}

QString imagePath(const QString &sPrefix, qint32 nIdConsulta)
{
    QString prefix = sPrefix;
    while (prefix.startsWith(u'\\') || prefix.startsWith(u'/'))
        prefix.remove(0, 1);
    return AA_M::g().sPathTemp + u'/' + prefix + u"%1"_s.arg(nIdConsulta, 6, 10, QLatin1Char('0'));
}

void saveImageCN(QWidget *pic, const QString &sPath, const QString &sName)
{
    auto *box = qobject_cast<platform::PictureBox *>(pic);
    const qint32 id = current().nCurrentConsultation;
    if (!box || id <= 0)
        platform::Err::raise(platform::errInvalidProcedureCall,
            u"No drawing box or no consultation to store it for"_s, u"CN_M::saveImageCN"_s);
    // The drawing as the box shows it, in a compact format every picture reader knows.
    platform::files::makePrivateFolder(QFileInfo(sPath).absolutePath());
    if (!box->image().save(sPath, "PNG") || !platform::files::makePrivateFile(sPath))
        platform::Err::raise(75, u"Path/File access error: "_s + sPath, u"CN_M::saveImageCN"_s);
    bool stored = false;
    try {
        stored
            = AA_M::oAdo().Blob(OvObjects::blb_Save, kBlobTable, QString::number(id), sName, sPath);
    } catch (const platform::OvError &) {
        QFile::remove(sPath);
        throw;
    }
    QFile::remove(sPath);
    if (!stored)
        platform::Err::raise(platform::errInvalidProcedureCall,
            AA_M::oAdo().Translate(u"No se pudo guardar el dibujo."_s), u"CN_M::saveImageCN"_s);
    box->resetDrawn();
}

bool loadImageCN(QWidget *pic, const QString &sPath, const QString &sName)
{
    auto *box = qobject_cast<platform::PictureBox *>(pic);
    const qint32 id = current().nCurrentConsultation;
    if (!box || id <= 0)
        return false;
    // Whatever an earlier run left there is not this consultation's stored picture.
    QFile::remove(sPath);
    if (!AA_M::oAdo().Blob(OvObjects::blb_Load, kBlobTable, QString::number(id), sName, sPath))
        return false;
    QImageReader reader(sPath);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    QFile::remove(sPath);
    if (image.isNull()) {
        platform::Err::set(platform::errInvalidProcedureCall,
            u"Unreadable picture "_s + QString::number(id) + u"/"_s + sName + u": "_s
                + reader.errorString());
        XX_M_General::errorReport(u"CN_M::loadImageCN"_s);
        return false;
    }
    box->setImage(image);
    box->resetDrawn();
    return true;
}

} // namespace Kivora::CN_M
