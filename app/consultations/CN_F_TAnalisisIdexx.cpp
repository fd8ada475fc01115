#include "CN_F_TAnalisisIdexx.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_F_TAnalisisIdexxDetalle.h"
#include "CN_M.h"
#include "XX_F_Selector.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

const char kColumns[]
    = "SELECT nIdCnsAnalisisIdexx AS [Id], nIdConsulta AS [Idc], dTest AS [Fecha]"
      " ,sCode AS [Código], sInstrument AS [Instrumento], sName AS [Determinación] "
      " ,sValue AS [Resultado], sUnits AS [Un]"
      " ,sRange AS [Intervalo], sNotes AS [Notas]"
      " FROM cnsanalisisidexx ";

// The grid and the scroll bar its grid object set beside it, over the rectangle.
void placeGrid(platform::FlexGrid *grid, const QRect &r)
{
    auto *bar = grid->parentWidget() ? grid->parentWidget()->findChild<QScrollBar *>(
                    grid->objectName() + u"_scroll"_s, Qt::FindDirectChildrenOnly)
                                     : nullptr;
    if (!bar || !bar->isVisibleTo(grid->parentWidget())) {
        grid->setGeometry(r);
        return;
    }
    const int w = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setGeometry(r.adjusted(0, 0, -w, 0));
    bar->setGeometry(r.right() - w + 1, r.top(), w, r.height());
}
} // namespace

CN_F_TAnalisisIdexx::CN_F_TAnalisisIdexx(ConsultationHost *list)
    : m_list(list)
{
    setObjectName(u"CN_F_TAnalisisIdexx"_s);
    setCaption(u"Idexx"_s);
    setMDIChild(true);
    resize(760, 480);

    static const kit::Tool tools[] = {
        { "bnGetData", "Obtener Datos" },
        { "bnSave", "Guardar datos" },
        { "bnRefresh", "Refrescar", nullptr, {}, true },
        { "bnOptions", "Opciones de despliegue" },
        { "bnList", "Listado para impresión" },
        { "bnEdit", "Modificación", nullptr, {}, true },
        { "bnDelete", "Eliminar" },
        { "bnLeft", "Moverse hacia la Izquierda", nullptr, {}, true },
        { "bnRight", "Moverse hacia la Derecha" },
        { "bnDown", "Moverse hacia abajo" },
        { "bnUp", "Moverse hacia arriba" },
    };
    abGrid = kit::toolbar(this, u"abGrid"_s, u"tbGrid"_s, tools,
        std::bind_front(&CN_F_TAnalisisIdexx::abGrid_ToolClick, this), u"Tabla"_s);
    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    statusbar->addTool(u"Status"_s, u"pnProgreso"_s, {});

    gridSeleccionados = new platform::FlexGrid(this);
    gridSeleccionados->setObjectName(u"gridSeleccionados"_s);
    lblPatientIdDate = new QLabel(this);
    lblPatientIdDate->setObjectName(u"lblPatientIdDate"_s);
    lblPatientIdDate->hide();
    lblPatientId = new QLabel(this);
    lblPatientId->setObjectName(u"lblPatientId"_s);
    lblPatientId->hide();

    m_frm = new OvControls::Frm(this);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
}

CN_F_TAnalisisIdexx::~CN_F_TAnalisisIdexx() = default;

void CN_F_TAnalisisIdexx::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    if (gridSeleccionados)
        placeGrid(gridSeleccionados, contentsRect().adjusted(4, 4, -4, -4));
}

bool CN_F_TAnalisisIdexx::fullRights() const
{
    return m_frm->nUserPermission != OvControls::up_readonly;
}

void CN_F_TAnalisisIdexx::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const OvControls::Frm *listFrm = m_list ? m_list->frm() : nullptr;
        m_frm->nUserPermission = listFrm ? listFrm->nUserPermission : OvControls::up_readonly;
        XX_M_General::FormTitlebar(this, AA_M::g().nCurrentPatient);
        gd.setup(gridSeleccionados, this,
            { .buildSql = std::bind_front(&CN_F_TAnalisisIdexx::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&CN_F_TAnalisisIdexx::gd_evtRecOperation, this) },
            { .types = u"nnlntttttt"_s, .widths = u"0,0,0,0,20,14,14,14,14,24"_s });
        placeGrid(gridSeleccionados, contentsRect().adjusted(4, 4, -4, -4));
        // A consult-only user's close stamps no visit.
        if (m_list)
            m_list->setPageWritable(fullRights());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexx::Form_Load"_s);
    }
}

void CN_F_TAnalisisIdexx::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            gd->SendData_Db_To_Grid();
            if (CN_M::current().nCurrentConsultation > 0) {
                abGrid->tools(u"bnGetData"_s).setEnabled(false);
                abGrid->tools(u"bnSave"_s).setEnabled(false);
            } else {
                XX_M_Message::message(2, 29);
            }
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexx::Form_Activate"_s);
    }
}

void CN_F_TAnalisisIdexx::Form_Unload(int &)
{
    gd.reset();
    AA_M::shell().loadingModule(this, false);
}

qint32 CN_F_TAnalisisIdexx::chosenDate() const
{
    const QString text = lblPatientIdDate->text().trimmed();
    if (text.isEmpty())
        return 0;
    return qint32(vb::Val(AA_M::oUniversal()
                              .Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_StrToNum, text)
                              .toString()));
}

void CN_F_TAnalisisIdexx::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        const qint32 id = CN_M::current().nCurrentConsultation;
        if (id > 0) {
            RV_sSQL = QString::fromUtf8(kColumns) + u" WHERE nIdConsulta=?"_s;
            RV_vValues = { id };
        } else {
            // Before the save only the chosen test's waiting rows; nothing while none is chosen.
            RV_sSQL = QString::fromUtf8(kColumns)
                + u" WHERE (nIdConsulta IS NULL OR nIdConsulta=0) AND sPatientIdIdexx=? AND dTest=?"_s;
            RV_vValues = { lblPatientId->text(), chosenDate() };
        }
        RV_sSQL += u" ORDER BY dTest,sCode,nIdCnsAnalisisIdexx"_s;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexx::gd_evtBuildSQL"_s);
    }
}

void CN_F_TAnalisisIdexx::getData()
{
    if (!fullRights()) {
        XX_M_Message::message(4, 110);
        return;
    }
    auto *picker = new XX_F_Selector();
    picker->setup(u"SELECT DISTINCT dTest AS [Fecha], sPatientIdIdexx AS [Paciente] "_s
            + u" FROM cnsanalisisidexx WHERE (nIdConsulta IS NULL OR nIdConsulta=0)"
              u" ORDER BY dTest, sPatientIdIdexx"_s,
        u"Paciente"_s, QString(), u"lt"_s, u"30,70"_s, { lblPatientIdDate, lblPatientId });
    if (!picker->gd())
        return;
    m_frm->FormChild(picker);
}

void CN_F_TAnalisisIdexx::Frm_evtAfterChild(const QString &sParam, bool)
{
    if (sParam == u"XX_F_Selector"_s && gd) {
        try {
            gd->SendData_Db_To_Grid();
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"CN_F_TAnalisisIdexx::Frm_evtAfterChild"_s);
        }
    }
}

bool CN_F_TAnalisisIdexx::fileSave()
{
    if (!fullRights()) {
        XX_M_Message::message(4, 110);
        return false;
    }
    CN_M::Current &c = CN_M::current();
    const qint32 before = c.nCurrentConsultation;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    {
        const platform::ui::WaitPointer wait;
        const bool saved = SaveUnit::save(
            u"CN_F_TAnalisisIdexx::fileSave"_s,
            [&] {
                if (c.nCurrentConsultation == 0) {
                    if (m_list)
                        m_list->consultationInsert(
                            AA_M::g().nCurrentClient, AA_M::g().nCurrentPatient);
                    // Only the test's waiting rows; rows already attached elsewhere stay there.
                    ado.Execute(
                        u"UPDATE cnsanalisisidexx SET nIdConsulta=?"
                        u" WHERE (nIdConsulta IS NULL OR nIdConsulta=0) AND sPatientIdIdexx=? AND dTest=?"_s,
                        QVariantList {
                            c.nCurrentConsultation, lblPatientId->text(), chosenDate() });
                }
                if (m_list)
                    m_list->afterSaveCns();
            },
            [&] { c.nCurrentConsultation = before; }, { .box = true });
        if (!saved)
            return false;
    }
    try {
        gd->SendData_Db_To_Grid();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_TAnalisisIdexx::fileSave"_s);
        return false;
    }
    abGrid->tools(u"bnGetData"_s).setEnabled(false);
    abGrid->tools(u"bnSave"_s).setEnabled(false);
    SaveUnit::confirm(this);
    return true;
}

void CN_F_TAnalisisIdexx::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    try {
        if (!fullRights() && op != OvControls::rop_Consult) {
            XX_M_Message::message(4, 110);
            return;
        }
        if (op == OvControls::rop_Delete) {
            const qint32 id = gd->nId(OvControls::rp_Current);
            if (id <= 0)
                return;
            if (!XX_M_Message::message(6, 144).toBool())
                return;
            AA_M::oAdo().Execute(
                u"DELETE FROM cnsanalisisidexx WHERE nIdCnsAnalisisIdexx=?"_s, QVariantList { id });
        } else if (op == OvControls::rop_Edit) {
            m_frm->FormChild(new CN_F_TAnalisisIdexxDetalle(gd, fullRights()));
        }
        RV_bSuccess = true;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_TAnalisisIdexx::gd_evtRecOperation"_s);
        RV_bSuccess = false;
    }
}

void CN_F_TAnalisisIdexx::printList()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const AA_M::State &s = AA_M::g();
    const QString client = ado.GetValue(u"cliente"_s, u"nIdCliente=?"_s,
                                  QVariantList { s.nCurrentClient }, u"sCliente"_s)
                               .toString();
    const QString patient = ado.GetValue(u"paciente"_s, u"nIdPaciente=?"_s,
                                   QVariantList { s.nCurrentPatient }, u"sPaciente"_s)
                                .toString();
    QString title = ado.Translate(u"Analítica"_s) + u"\n"_s + client + u"\n"_s + patient;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, true, u"Arial"_s, 8, {}, 15000, 4);
}

void CN_F_TAnalisisIdexx::abGrid_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnGetData"_s)
            getData();
        else if (tool == u"bnSave"_s)
            fileSave();
        else if (tool == u"bnList"_s)
            printList();
        else if (tool == u"bnRefresh"_s)
            gd->DoAction(OvControls::ga_refresh);
        else if (tool == u"bnOptions"_s)
            gd->DoAction(OvControls::ga_options);
        else if (tool == u"bnEdit"_s)
            gd->DoAction(OvControls::ga_edit);
        else if (tool == u"bnDelete"_s)
            gd->DoAction(OvControls::ga_delete);
        else if (tool == u"bnLeft"_s)
            gd->DoAction(OvControls::ga_scrollleft);
        else if (tool == u"bnRight"_s)
            gd->DoAction(OvControls::ga_scrollright);
        else if (tool == u"bnUp"_s)
            gd->DoAction(OvControls::ga_scrollup);
        else if (tool == u"bnDown"_s)
            gd->DoAction(OvControls::ga_scrolldown);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_TAnalisisIdexx::abGrid_ToolClick"_s);
    }
}

} // namespace Kivora
