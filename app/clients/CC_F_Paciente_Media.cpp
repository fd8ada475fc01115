// The patient's photo, its equine markings drawing and its weight history. Photo and weights
// are stored by their own actions; the drawing is stored by the record's save when lines were
// drawn since it was loaded.
#include "CC_F_Paciente.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/PictureBox.h"
#include "platform/widgets/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace ui = platform::ui;

namespace {

// The pen colours of the swatches, as OLE colours (red in the low byte).
constexpr qint64 kPenColours[] = { 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF };

QString sixDigits(qint32 id)
{
    return u"%1"_s.arg(id, 6, 10, QLatin1Char('0'));
}

// The temporary folder of the installation, made when it is missing.
void ensureFolderOf(const QString &path)
{
    platform::files::makePrivateFolder(QFileInfo(path).absolutePath());
}

void removeFile(const QString &path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

// A picture file read whatever its format or extension: the temporary files have none.
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Whether the user answers Yes to message 144; No is the default.
bool confirmDelete()
{
    return ui::MsgBox(XX_M_Message::messageText(144),
               ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, XX_M_Message::messageText(103))
        == ui::vbYes;
}

} // namespace

// --- Photo ---

void CC_F_Paciente::imageOperations(int nOp)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QString path = XX_M_Informes::photoPath(nPatientId);
        const QString id = QString::number(nPatientId);
        switch (nOp) {
        case 0: {
            if (refuseReadOnly())
                return;
            if (nPatientId == 0) {
                XX_M_Message::message(4, 98);
                return;
            }
            const QString file = ui::GetOpenFileName(ado.Translate(u"Adquirir foto"_s), {}, {},
                ado.Translate(u"Imágenes"_s) + u"|*.jpg *.jpeg *.png *.bmp *.gif|"_s
                    + ado.Translate(u"Todos los archivos"_s) + u"|*.*"_s,
                this);
            if (file.isEmpty())
                return;
            const QImage picture = readPicture(file);
            if (picture.isNull()) {
                ui::MsgBox(ado.Translate(u"El archivo no es una imagen."_s),
                    ui::vbOKOnly | ui::vbInformation, XX_M_Message::messageText(100));
                return;
            }
            // Stretched to the photo box, as the box shows it.
            const QImage scaled = picture.scaled(twips::size(kPhotoWidthTwips, kPhotoHeightTwips),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ensureFolderOf(path);
            QImageWriter writer(path, "jpg");
            writer.setQuality(90);
            if (!writer.write(scaled.convertToFormat(QImage::Format_RGB32)))
                platform::Err::raise(75, u"Path/File access error: "_s + path);
            // The old photo stays when the new one cannot be stored; a refusal is told.
            try {
                if (ado.Blob(OvObjects::blb_Save, u"pacienteblob"_s, id, {}, path))
                    imgFoto->setPixmap(QPixmap::fromImage(scaled));
            } catch (const OvError &e) {
                XX_M_General::tellFailure(e, u"CC_F_Paciente::imageOperations"_s);
            }
            removeFile(path);
            return;
        }
        case 1: {
            removeFile(path);
            imgFoto->clear();
            ensureFolderOf(path);
            if (nPatientId == 0 || !ado.Blob(OvObjects::blb_Load, u"pacienteblob"_s, id, {}, path))
                return;
            const QImage picture = readPicture(path);
            if (!picture.isNull())
                imgFoto->setPixmap(QPixmap::fromImage(picture));
            removeFile(path);
            return;
        }
        case 2:
            if (refuseReadOnly())
                return;
            if (!confirmDelete())
                return;
            ado.Blob(OvObjects::blb_Delete, u"pacienteblob"_s, id, {}, {});
            imgFoto->clear();
            removeFile(path);
            return;
        default:
            return;
        }
    } catch (const OvError &e) {
        if (e.number == platform::errFileNotFound)
            return;
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::imageOperations"_s);
    }
}

// --- Drawing ---

QString CC_F_Paciente::drawingTempPath() const
{
    return AA_M::g().sPathTemp + u"/CC"_s + sixDigits(nPatientId);
}

QImage CC_F_Paciente::equineOutline(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer svg(u":/clients/equino.svg"_s);
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    if (svg.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

void CC_F_Paciente::resetDrawing()
{
    picDetail_DW->setImage(equineOutline(picDetail_DW->size()));
    picDetail_DW->resetDrawn();
}

bool CC_F_Paciente::loadDrawing()
{
    const bool loaded = CC_M_Paciente::loadImageCC(
        picDetail_DW, QString::number(nPatientId), drawingTempPath(), QString());
    picDetail_DW->resetDrawn();
    return loaded;
}

void CC_F_Paciente::storeDrawing()
{
    if (!picDetail_DW->linesDrawn())
        return;
    const QString path = drawingTempPath();
    ensureFolderOf(path);
    if (!picDetail_DW->image().save(path, "PNG") || !platform::files::makePrivateFile(path))
        platform::Err::raise(75, u"Path/File access error: "_s + path);
    const bool stored = AA_M::oAdo().Blob(
        OvObjects::blb_Save, u"pacientedescblob"_s, QString::number(nPatientId), QString(), path);
    removeFile(path);
    if (!stored)
        platform::Err::raise(5, u"The drawing was not stored in pacientedescblob"_s);
}

bool CC_M_Paciente::loadImageCC(
    platform::PictureBox *picBox, const QString &sId, const QString &sPath, const QString &sName)
{
    try {
        // A file left behind belongs to no one: it is never shown as this patient's drawing.
        removeFile(sPath);
        if (vb::Val(sId) == 0)
            return false;
        ensureFolderOf(sPath);
        if (!AA_M::oAdo().Blob(OvObjects::blb_Load, u"pacientedescblob"_s, sId, sName, sPath))
            return false;
        const QImage picture = readPicture(sPath);
        removeFile(sPath);
        if (picture.isNull())
            return false;
        picBox->setImage(picture);
        return true;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_M::loadImageCC"_s);
        return false;
    }
}

void CC_F_Paciente::imColor_Click(int Index)
{
    try {
        if (Index < 0 || Index >= int(std::size(kPenColours)))
            return;
        const qint64 colour = kPenColours[Index];
        QPalette p = shColor->palette();
        p.setColor(QPalette::Window, platform::oleColor(colour));
        shColor->setPalette(p);
        m_frm->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawColor, colour);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::imColor_Click"_s);
    }
}

void CC_F_Paciente::opLapizFino_TX_Click()
{
    m_frm->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawWidth, 1);
    // The pen is no part of the record.
    platform::Control(OpLapizFino_TX).setDataChanged(false);
}

void CC_F_Paciente::opLapizNormal_TX_Click()
{
    m_frm->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawWidth, 5);
    platform::Control(OpLapizNormal_TX).setDataChanged(false);
}

void CC_F_Paciente::opLapizGrueso_TX_Click()
{
    m_frm->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawWidth, 10);
    platform::Control(OpLapizGrueso_TX).setDataChanged(false);
}

// --- Weights ---

void CC_F_Paciente::setupGrids()
{
    try {
        gdPeso.setup(gridPeso, this,
            { .buildSql = std::bind_front(&CC_F_Paciente::gdPeso_evtBuildSQL, this),
                .recOperation = std::bind_front(&CC_F_Paciente::gdPeso_evtRecOperation, this) },
            { .types = u"nlet"_s, .widths = u"0,15,15,70"_s, .editableCells = true });
        gdPeso->nInTab = 1;
        gdPeso->setColsRequired(u"2,3"_s);
        gdPeso->setColsMaxLength(u"10,10,50"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::setupGrids"_s);
    }
}

void CC_F_Paciente::gdPeso_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    RV_sSQL = u"SELECT DISTINCT  "_s + u" nIdPeso AS [Id], "_s + u" dPeso AS [Fecha], "_s
        + u" nPeso AS [Peso],"_s + u" sObservaciones AS [Observaciones]"_s + u" FROM peso "_s
        + u" WHERE nIdPaciente=?"_s;
    RV_vValues = { nPatientId };
}

void CC_F_Paciente::gdPeso_evtRecOperation(int op, bool &RV_bSuccess)
{
    if (op != OvControls::rop_Consult && !fullRights()) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    // A weighing needs its date and its weight: the weight editor leaves 0 in a cell the user
    // left empty, which the grid's required check takes for a value.
    if ((op == OvControls::rop_Insert || op == OvControls::rop_Edit)
        && (gdPeso->CellText(2).trimmed().isEmpty() || gdPeso->CellNu(3, 3) == 0)) {
        RV_bSuccess = false;
        return;
    }
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        switch (op) {
        case OvControls::rop_Insert: {
            const qint32 id = gdPeso->SendData_GridRow_To_Db(
                u"peso"_s, {}, u"nIdPaciente"_s, QString::number(nPatientId));
            gdPeso->setNId(id);
            break;
        }
        case OvControls::rop_Delete: {
            const qint32 id = gdPeso->nId(OvControls::rp_Current);
            if (!confirmDelete()) {
                RV_bSuccess = false;
                return;
            }
            ado.RecDelete(u"peso"_s, u"nIdPeso="_s + QString::number(id));
            break;
        }
        case OvControls::rop_Edit:
            gdPeso->SendData_GridRow_To_Db(
                u"peso"_s, u"nIdPeso="_s + QString::number(gdPeso->nId(OvControls::rp_Current)));
            break;
        default:
            break;
        }
        RV_bSuccess = true;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CC_F_Paciente::gdPeso_evtRecOperation"_s);
        RV_bSuccess = false;
    }
}

QString CC_F_Paciente::weightsTitle() const
{
    return XX_M_Message::messageText(338) + u" - "_s + txtPaciente_TX->text();
}

void CC_F_Paciente::printWeights()
{
    if (!gdPeso)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = weightsTitle();
    gdPeso->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, {}, 10000, 4);
}

void CC_F_Paciente::abPeso_ToolClick(const QString &tool)
{
    if (!gdPeso)
        return;
    const struct
    {
        const char *name;
        OvControls::eGridAction action;
    } actions[] = {
        { "bnRefresh", OvControls::ga_refresh },
        { "bnOptions", OvControls::ga_options },
        { "bnConsult", OvControls::ga_consult },
        { "bnEdit", OvControls::ga_edit },
        { "bnNew", OvControls::ga_add },
        { "bnDelete", OvControls::ga_delete },
        { "bnLeft", OvControls::ga_scrollleft },
        { "bnRight", OvControls::ga_scrollright },
        { "bnDown", OvControls::ga_scrolldown },
        { "bnUp", OvControls::ga_scrollup },
    };
    if (tool == u"bnList"_s) {
        printWeights();
        return;
    }
    for (const auto &a : actions) {
        if (tool == QLatin1StringView(a.name)) {
            if ((a.action == OvControls::ga_add || a.action == OvControls::ga_delete
                    || a.action == OvControls::ga_edit)
                && refuseReadOnly())
                return;
            gdPeso->DoAction(a.action);
            return;
        }
    }
}

} // namespace Kivora
