#include "SM_F_Historial.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"

namespace Kivora {

using namespace Qt::StringLiterals;

SM_F_Historial::SM_F_Historial()
{
    setObjectName(u"SM_F_Historial"_s);
    setCaption(u"Historial"_s);
    setMDIChild(true);
    resize(760, 460);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnDelete", "Eliminar" },
        { "bnLeft", "Izquierda", "Moverse hacia la Izquierda" },
        { "bnRight", "Derecha", "Moverse hacia la Derecha" },
        { "bnDown", "Abajo", "Moverse hacia abajo" },
        { "bnUp", "Arriba", "Moverse hacia arriba" },
    };
    abHistorial = kit::toolbar(this, u"abHistorial"_s, u"tbHistorial"_s, tools,
        std::bind_front(&SM_F_Historial::abHistorial_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    GridHistorial = new platform::FlexGrid(this);
    GridHistorial->setObjectName(u"GridHistorial"_s);
    // The grid's scroll bar is placed beside the grid as it stands when the grid is set up.
    GridHistorial->setGeometry(contentsRect());
    m_frm = new OvControls::Frm(this);
}

SM_F_Historial::~SM_F_Historial() = default;

void SM_F_Historial::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    GridHistorial->setGeometry(contentsRect());
}

QString SM_F_Historial::statement()
{
    return u"SELECT "_s
           u" sms.nIdSms AS [ID], "
           u" usuario.sUsuario AS [Usuario], "
           u" sms.dEnvio AS [Fecha], "
           u" sms.hEnvio AS [Hora], "
           u" sms.sMovil AS [Móvil], "
           u" sms.sDestinatario AS [Destinatario], "
           u" sms.sMensaje AS [Mensaje] "
           u" FROM (sms"
           u" LEFT JOIN usuario ON sms.nIdUsuario=usuario.nIdUsuario)"
           u" ORDER BY sms.nIdSms DESC"_s;
}

void SM_F_Historial::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        gdHistorial.setup(GridHistorial, this,
            { .buildSql = std::bind_front(&SM_F_Historial::gdHistorial_evtBuildSQL, this),
                .recOperation
                = std::bind_front(&SM_F_Historial::gdHistorial_evtRecOperation, this) },
            { .types = u"ntlhttt"_s, .widths = u"0,10,11,11,10,23,35"_s, .exportFolder = false });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F_Historial::Form_Load"_s);
    }
}

void SM_F_Historial::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            gdHistorial->SendData_Db_To_Grid();
            gdHistorial->Focus(true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F_Historial::Form_Activate"_s);
    }
}

void SM_F_Historial::Form_Unload(int &)
{
    gdHistorial.reset();
}

void SM_F_Historial::gdHistorial_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &)
{
    try {
        RV_sSQL = statement();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F_Historial::gdHistorial_evtBuildSQL"_s);
    }
}

void SM_F_Historial::gdHistorial_evtRecOperation(int op, bool &RV_bSuccess)
{
    try {
        if (op != OvControls::rop_Delete) {
            // Log rows are neither added nor edited here.
            RV_bSuccess = true;
            return;
        }
        const qint32 id = gdHistorial->nId(OvControls::rp_Current);
        if (id == 0)
            return;
        // The SMS window's right decides, whichever way the delete was asked for.
        if (m_frm->nUserPermission == OvControls::up_readonly) {
            XX_M_Message::message(4, 110);
            return;
        }
        if (!XX_M_Message::message(6, 0).toBool())
            return;
        AA_M::oAdo().Execute(u"DELETE FROM sms WHERE nIdSms = ?"_s, QVariantList { id });
        RV_bSuccess = true;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F_Historial::gdHistorial_evtRecOperation"_s);
    }
}

void SM_F_Historial::printList()
{
    const AA_M::State &s = AA_M::g();
    QString title = u"Sms Enviados"_s;
    gdHistorial->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(),
        platform::printing::currentPrinterName(), title,
        s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false, false,
        false, u"Arial"_s, 8, {}, 10000, 4);
}

void SM_F_Historial::abHistorial_ToolClick(const QString &tool)
{
    try {
        if (!gdHistorial)
            return;
        if (tool == u"bnHelp"_s)
            AA_M::oUniversal().App_HtmlHelp(u"Sms.htm"_s);
        else if (tool == u"bnRefresh"_s)
            gdHistorial->DoAction(OvControls::ga_refresh);
        else if (tool == u"bnOptions"_s)
            gdHistorial->DoAction(OvControls::ga_options);
        else if (tool == u"bnList"_s)
            printList();
        else if (tool == u"bnDelete"_s)
            gdHistorial->DoAction(OvControls::ga_delete);
        else if (tool == u"bnLeft"_s)
            gdHistorial->DoAction(OvControls::ga_scrollleft);
        else if (tool == u"bnRight"_s)
            gdHistorial->DoAction(OvControls::ga_scrollright);
        else if (tool == u"bnDown"_s)
            gdHistorial->DoAction(OvControls::ga_scrolldown);
        else if (tool == u"bnUp"_s)
            gdHistorial->DoAction(OvControls::ga_scrollup);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"SM_F_Historial::abHistorial_ToolClick"_s);
    }
}

} // namespace Kivora
