#include "CN_F_TGeneral.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_F_TGeneral_Tmp.h"
#include "CN_M.h"
#include "XX_C_Rtf.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;

CN_F_TGeneral::WindowFactory &CN_F_TGeneral::prescriptionLabelFactory()
{
    static WindowFactory factory;
    return factory;
}

CN_F_TGeneral::CN_F_TGeneral(ConsultationHost *list)
    : ConsultationPage(list, u"CN_F_TGeneral"_s, u"General"_s, u"CN_F_General"_s, QString())
{
    // The page's own keys, in place of the shared ones.
    disconnect(ab, &platform::Bar::ToolClick, this, nullptr);
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });
    static const kit::Tool ownTools[] = {
        { "bnPrintWithImages", "Presentación Preliminar", "Imprimir con imágenes" },
        { .name = "bnImagesVideos",
            .caption = "Imágenes y Videos",
            .separator = true,
            .module = "imagenvideo" },
        { "bnPrescriptionLabel", "Etiqueta de Prescripción" },
        { "bnTemplate", "Plantilla" },
    };
    kit::addTools(*ab, u"tbBasic"_s, ownTools);

    auto *tab0 = new QWidget;
    auto *tab1 = new QWidget;
    tabGral->addTab(tab0, u"Datos Generales"_s);
    tabGral->addTab(tab1, u"Comentarios"_s);

    // The editor's toolbar docks on its own holder, above the text.
    auto *col0 = new QVBoxLayout(tab0);
    col0->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget(tab0);
    col0->addWidget(holder);
    static const kit::Tool editorTools[] = {
        { "bnSearch", "Buscar" },
        { "bnNew", "Nuevo" },
        { "bnCut", "Cortar", nullptr, {}, true },
        { "bnCopy", "Copiar" },
        { "bnPaste", "Pegar" },
        { "bnFont", "Letra", nullptr, {}, true },
        { "bnBold", "Negrita", nullptr, {}, true },
        { "bnItalic", "Itálica" },
        { "bnUnderline", "Subrayado" },
        { "bnLeft", "Izquierda", nullptr, {}, true },
        { "bnJustify", "Centrar" },
        { "bnRight", "Derecha" },
    };
    abEditor = kit::toolbar(holder, u"abEditor"_s, u"tbStandard"_s, editorTools, {}, u"Tabla"_s);
    auto *inner = new QVBoxLayout(holder);
    txtDetalle_NR = new QTextEdit(holder);
    txtDetalle_NR->setObjectName(u"txtDetalle_NR"_s);
    txtDetalle_NR->setAcceptRichText(true);
    inner->addWidget(txtDetalle_NR);

    auto *col1 = new QVBoxLayout(tab1);
    txtComentarios = new QPlainTextEdit(tab1);
    txtComentarios->setObjectName(u"txtComentarios"_s);
    // The column holds 255 characters: no more can be typed or pasted.
    connect(txtComentarios, &QPlainTextEdit::textChanged, txtComentarios, [box = txtComentarios] {
        const QString text = box->toPlainText();
        if (text.size() <= 255)
            return;
        QTextCursor cursor = box->textCursor();
        const int at = std::min<int>(cursor.position(), 255);
        box->setPlainText(text.left(255));
        cursor = box->textCursor();
        cursor.setPosition(at);
        box->setTextCursor(cursor);
    });
    col1->addWidget(txtComentarios);

    // The font dialog belongs to the page.
    cdlg = new QObject(this);
    cdlg->setObjectName(u"cdlg"_s);
}

CN_F_TGeneral::~CN_F_TGeneral() = default;

bool CN_F_TGeneral::stored() const
{
    return CN_M::current().nCurrentConsultation != 0;
}

void CN_F_TGeneral::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        frm()->setStartupPosition(OvControls::sp_centerrelative);
        const OvControls::Frm *listFrm = list() ? list()->frm() : nullptr;
        frm()->nUserPermission = listFrm ? listFrm->nUserPermission : OvControls::up_readonly;
        XX_M_General::FormTitlebar(this, AA_M::g().nCurrentPatient);
        CN_M::current().sCurrentDetailTable.clear();
        const int op = list() && list()->grid() ? int(list()->grid()->RecOperation())
                                                : int(OvControls::rop_Consult);
        m_canWrite = op == OvControls::rop_Insert
            || (op != OvControls::rop_Consult && !AA_M::g().bConsultasInalterables);
        frm()->Ctls_Enable({}, -1, m_canWrite);
        // A page that may not write keeps its text and comment as they are stored.
        txtDetalle_NR->setEnabled(m_canWrite);
        txtComentarios->setEnabled(m_canWrite);
        ab->tools(u"bnSave"_s).setEnabled(m_canWrite);
        ab->tools(u"bnTemplate"_s).setEnabled(m_canWrite);
        if (list())
            list()->setPageWritable(m_canWrite);
        tabGral->setCurrentIndex(0);
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
        placeControls();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_General::Form_Load"_s);
    }
}

void CN_F_TGeneral::Form_Activate()
{
    try {
        if (frm()->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_rtf = new XX_C_Rtf(this);
            m_rtf->Init(this, txtDetalle_NR, cdlg, abEditor);
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            const QVariantList id { CN_M::current().nCurrentConsultation };
            const QString text
                = ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s, id, u"rDetalle"_s).toString();
            CnsRichText::setEditorText(txtDetalle_NR, text);
            txtComentarios->setPlainText(
                ado.GetValue(u"consulta"_s, u"nIdConsulta=?"_s, id, u"mComentarios"_s).toString());
            if (text.isEmpty())
                loadDefaultTemplate();
            frm()->Focus(txtDetalle_NR, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_General::Form_Activate"_s);
    }
}

void CN_F_TGeneral::loadDefaultTemplate()
{
    const QString name = AA_M::oUniversal()
                             .File_IniRead(AA_M::g().sPathIni, u"Console"_s, u"CnsTmp"_s, QString())
                             .trimmed();
    if (name.isEmpty())
        return;
    const QString text
        = AA_M::oAdo()
              .GetValue(u"n_cns_template"_s, u"txName=?"_s, QVariantList { name }, u"txContent"_s)
              .toString();
    CnsRichText::setEditorText(txtDetalle_NR, text);
}

void CN_F_TGeneral::Form_Unload(int &Cancel)
{
    // The editor goes with the page; its text is not saved.
    delete m_rtf;
    m_rtf = nullptr;
    ConsultationPage::Form_Unload(Cancel);
}

QList<int> CN_F_TGeneral::framesOfTab(int) const
{
    return {};
}

QWidget *CN_F_TGeneral::firstFieldOfTab(int tab) const
{
    return tab == 1 ? static_cast<QWidget *>(txtComentarios) : txtDetalle_NR;
}

void CN_F_TGeneral::tabGral_Click(int tab)
{
    frm()->Focus(firstFieldOfTab(tab), true);
}

void CN_F_TGeneral::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsGeneral(nIdConsulta, CnsRichText::editorRtf(txtDetalle_NR));
}

bool CN_F_TGeneral::fileSave()
{
    if (!m_canWrite) {
        XX_M_Message::message(4, 110);
        return false;
    }
    CN_M::Current &c = CN_M::current();
    const qint32 before = c.nCurrentConsultation;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    {
        const platform::ui::WaitPointer wait;
        const QString text = CnsRichText::toStored(CnsRichText::editorRtf(txtDetalle_NR));
        bool tooLong = false;
        const bool saved = SaveUnit::save(
            u"CN_F_General::fileSave"_s,
            [&] {
                // A text the column cannot hold whole is not stored at all.
                if (!CnsRichText::fitsColumn(u"consulta"_s, u"rDetalle"_s, text.toUtf8().size())) {
                    tooLong = true;
                    return false;
                }
                if (c.nCurrentConsultation == 0)
                    list()->consultationInsert(AA_M::g().nCurrentClient, AA_M::g().nCurrentPatient);
                ado.RecUpdate(u"consulta"_s, u"mComentarios,rDetalle"_s,
                    QVariantList { txtComentarios->toPlainText(), text }, u"nIdConsulta=?"_s,
                    QVariantList { c.nCurrentConsultation });
                list()->afterSaveCns();
                return true;
            },
            [&] { c.nCurrentConsultation = before; }, { .box = true });
        if (tooLong)
            CnsRichText::refuseTooLong();
        if (!saved)
            return false;
    }
    SaveUnit::confirm(this);
    return true;
}

void CN_F_TGeneral::ab_ToolClick(const QString &tool)
{
    const bool needsStored
        = tool == u"bnPrint"_s || tool == u"bnPrintWithImages"_s || tool == u"bnImagesVideos"_s;
    if (needsStored && !stored()) {
        XX_M_Message::message(1, 0, 0);
        return;
    }
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
    } else if (tool == u"bnPrint"_s) {
        if (m_rtf)
            m_rtf->printContent();
    } else if (tool == u"bnPrintWithImages"_s) {
        printReport(CN_M::current().nCurrentConsultation);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnInvoice"_s) {
        frm()->sParam = u"autoInvoicing_inv"_s;
        frm()->FormUnload();
    } else if (tool == u"bnReceipt"_s) {
        frm()->sParam = u"autoInvoicing_rec"_s;
        frm()->FormUnload();
    } else if (tool == u"bnImagesVideos"_s) {
        XX_M_Module::ShellMod(u"imagenvideo"_s,
            QString::number(AA_M::g().nCurrentPatient) + u"|"_s
                + QString::number(CN_M::current().nCurrentConsultation));
    } else if (tool == u"bnPrescriptionLabel"_s) {
        if (const WindowFactory &make = prescriptionLabelFactory()) {
            if (platform::Form *label = make())
                frm()->FormChild(label);
        }
    } else if (tool == u"bnTemplate"_s) {
        if (m_canWrite)
            frm()->FormChild(new CN_F_TGeneral_Tmp(editor()));
    }
}

} // namespace Kivora
