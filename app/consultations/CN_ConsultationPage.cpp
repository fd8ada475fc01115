#include "CN_ConsultationPage.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QGroupBox>
#include <QTabWidget>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

ConsultationPage::ConsultationPage(ConsultationHost *list, const QString &sName,
    const QString &sCaption, const QString &sObject, const QString &sDetailTable)
    : m_object(sObject)
    , m_detailTable(sDetailTable)
    , m_list(list)
{
    setObjectName(sName);
    setCaption(sCaption);
    setMDIChild(true);
    resize(760, 560);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnPrint", "Presentación Preliminar" },
        { "bnSave", "Guardar datos" },
        { .name = "bnInvoice", .caption = "Albaranes", .separator = true, .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .module = "factura" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbBasic"_s, tools,
        std::bind_front(&ConsultationPage::ab_ToolClick, this), u"Basic"_s);

    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    statusbar->addTool(u"Status"_s, u"pnProgreso"_s, {});

    tabGral = new QTabWidget(this);
    tabGral->setObjectName(u"tabGral"_s);
    connect(tabGral, &QTabWidget::currentChanged, this, [this](int tab) {
        if (m_frm && m_frm->FormCurrentState() == OvControls::fcs_Activated)
            tabGral_Click(tab);
    });

    m_frm = new OvControls::Frm(this);
}

ConsultationPage::~ConsultationPage() = default;

QGroupBox *ConsultationPage::addFrame(QWidget *tabPage, int index, const QString &caption)
{
    auto *fr = new QGroupBox(caption, tabPage);
    fr->setObjectName(u"FrGral"_s);
    platform::Control(fr).setIndex(index);
    while (FrGral.size() <= index)
        FrGral.append(nullptr);
    FrGral[index] = fr;
    return fr;
}

void ConsultationPage::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void ConsultationPage::placeControls()
{
    if (tabGral)
        tabGral->setGeometry(contentsRect().adjusted(2, 2, -2, -2));
}

void ConsultationPage::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const OvControls::Frm *listFrm = m_list ? m_list->frm() : nullptr;
        m_frm->nUserPermission = listFrm ? listFrm->nUserPermission : OvControls::up_readonly;
        CN_M::current().sCurrentDetailTable = m_detailTable;
        const int op = m_list && m_list->grid() ? int(m_list->grid()->RecOperation())
                                                : int(OvControls::rop_Consult);
        m_editable = op == OvControls::rop_Insert
            || (op != OvControls::rop_Consult && !AA_M::g().bConsultasInalterables);
        m_frm->Ctls_Enable({}, -1, m_editable);
        ab->tools(u"bnSave"_s).setEnabled(m_editable);
        if (m_list)
            m_list->setPageWritable(m_editable);
        fillValueLists();
        const qint32 id = CN_M::current().nCurrentConsultation;
        AA_M::oAdo().SendData1_Db_To_Frm(
            this, m_detailTable, u"nIdConsulta="_s + QString::number(id));
        tabGral->setCurrentIndex(0);
        tabGral_Click(0);
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
        placeControls();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, m_object + u"::Form_Load"_s);
    }
}

void ConsultationPage::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            XX_M_General::FormTitlebar(this, AA_M::g().nCurrentPatient);
            for (QWidget *combo : valueListCombos())
                m_frm->CBoxProperty_Set(combo, OvControls::nCboSetTextLength, 50);
            if (QWidget *field = activationFocus())
                m_frm->Focus(field, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, activationErrorName());
    }
}

QString ConsultationPage::activationErrorName() const
{
    // The activation's name carries the page's letter T.
    return QString(m_object).replace(u"CN_F_"_s, u"CN_F_T"_s) + u"::Form_Activate"_s;
}

void ConsultationPage::Form_Unload(int &)
{
    AA_M::shell().loadingModule(this, false);
}

void ConsultationPage::tabGral_Click(int tab)
{
    try {
        const QList<int> frames = framesOfTab(tab);
        if (frames.isEmpty())
            return;
        for (QGroupBox *fr : std::as_const(FrGral)) {
            if (fr)
                fr->setEnabled(false);
        }
        for (int i : frames) {
            if (i >= 0 && i < FrGral.size() && FrGral.at(i))
                FrGral.at(i)->setEnabled(true);
        }
        m_frm->Focus(firstFieldOfTab(tab), true);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, m_object + u"::tabGral_Click"_s);
    }
}

bool ConsultationPage::fileSave()
{
    if (!m_editable) {
        XX_M_Message::message(4, 110);
        return false;
    }
    if (!beforeSave())
        return false;
    CN_M::Current &c = CN_M::current();
    const qint32 before = c.nCurrentConsultation;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    {
        const platform::ui::WaitPointer wait;
        const bool saved = SaveUnit::save(
            m_object + u"::fileSave"_s,
            [&] {
                if (c.nCurrentConsultation == 0)
                    m_list->consultationInsert(AA_M::g().nCurrentClient, AA_M::g().nCurrentPatient);
                const qint32 id = c.nCurrentConsultation;
                const QVariant row = ado.GetValue(
                    m_detailTable, u"nIdConsulta=?"_s, QVariantList { id }, QString());
                if (vb::Val(row.toString()) == 0)
                    ado.RecInsert(m_detailTable, u"nIdConsulta"_s, QVariantList { id });
                ado.SendData1_Frm_To_Db(
                    this, m_detailTable, u"nIdConsulta="_s + QString::number(id));
                storeDrawings();
                m_list->afterSaveCns();
            },
            [&] { c.nCurrentConsultation = before; }, { .box = true });
        if (!saved)
            return false;
    }
    afterSave(before == 0);
    SaveUnit::confirm(this);
    return true;
}

void ConsultationPage::ab_ToolClick(const QString &tool)
{
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
    } else if (tool == u"bnPrint"_s) {
        // An editable page prints what it shows, so it saves first; a read-only one prints
        // what is stored.
        if (m_editable && !fileSave())
            return;
        printReport(CN_M::current().nCurrentConsultation);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnInvoice"_s) {
        m_frm->sParam = u"autoInvoicing_inv"_s;
        m_frm->FormUnload();
    } else if (tool == u"bnReceipt"_s) {
        m_frm->sParam = u"autoInvoicing_rec"_s;
        m_frm->FormUnload();
    }
}

} // namespace Kivora
