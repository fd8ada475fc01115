// The client record's history list and toolbar: the client's consultations, invoices and
// delivery notes, and the hand-overs to the other modules.
#include "CC_F_Cliente.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

// The history kinds, by their catalogue messages, in the combo's order.
constexpr qint32 kConsultations = 337;
constexpr qint32 kInvoices = 321;
constexpr qint32 kDeliveryNotes = 322;

// The last column is the consultation's patient, hidden: a double click opens the
// consultations of that patient.
const QString kConsultationsSql
    = u"SELECT DISTINCT  consulta.nIdConsulta AS [Id], consulta.dConsulta AS [Fecha],"
      u" paciente.sPaciente AS [Paciente], consulta.sObservaciones AS [Observaciones],"
      u" paciente.nIdPaciente AS [Idp]"
      u" FROM (consulta  LEFT JOIN paciente ON consulta.nIdPaciente=paciente.nIdPaciente)"
      u" WHERE consulta.nIdCliente=?"_s;

const QString kInvoicesSql
    = u"SELECT DISTINCT  factura.nIdFactura AS [Id], factura.sFactura AS [Factura],"
      u" factura.dFactura AS [Fecha], tiposerie.sTipoSerie AS [Serie], nTotal AS [Emitido],"
      u" SUM(nImporte) AS [Cobrado]"
      u" FROM ((factura  LEFT JOIN cobro ON cobro.nIdFactura=factura.nIdFactura)"
      u" LEFT JOIN tiposerie ON tiposerie.nIdTipoSerie=factura.nIdTipoSerie)"
      u" WHERE factura.nIdCliente=? GROUP BY factura.nIdFactura,factura.dFactura,nTotal"_s;

const QString kDeliveryNotesSql
    = u"SELECT DISTINCT  albaran.nIdAlbaran AS [Id], albaran.sAlbaran AS [Albarán],"
      u" albaran.dAlbaran AS [Fecha], albaran.sFactura AS [Factura], nTotal AS [Emitido],"
      u" SUM(nImporte) AS [Cobrado]"
      u" FROM (albaran  LEFT JOIN cobro ON cobro.nIdAlbaran=albaran.nIdAlbaran)"
      u" WHERE albaran.nIdCliente=? GROUP BY albaran.nIdAlbaran,albaran.dAlbaran,nTotal"_s;

bool isKind(const QString &text, qint32 kind)
{
    return text == XX_M_Message::messageText(kind);
}

} // namespace

void CC_F_Cliente::setupHistoryGrid()
{
    gd.setup(gridHistorial, this,
        { .buildSql = std::bind_front(&CC_F_Cliente::gd_evtBuildSQL, this),
            .recOperation = std::bind_front(&CC_F_Cliente::gd_evtRecOperation, this) },
        { .internalFfo = false });
}

void CC_F_Cliente::fillComboClienteHistorial()
{
    try {
        m_fillingHistory = true;
        cboHistorial_SN->clear();
        const platform::Control kinds(cboHistorial_SN);
        for (qint32 kind : { kConsultations, kInvoices, kDeliveryNotes })
            kinds.addItem(XX_M_Message::messageText(kind));
        m_fillingHistory = false;
    } catch (const OvError &e) {
        m_fillingHistory = false;
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::fillComboClienteHistorial"_s);
    }
}

void CC_F_Cliente::cboHistorial_SN_Click()
{
    try {
        if (gd && !cboHistorial_SN->currentText().isEmpty())
            gd->SendData_Db_To_Grid();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::cboHistorial_SN_Click"_s);
    }
}

void CC_F_Cliente::cboHistorial_SN_LostFocus()
{
    try {
        if (gd && !cboHistorial_SN->currentText().isEmpty())
            gd->SendData_Db_To_Grid();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::cboHistorial_SN_LostFocus"_s);
    }
}

void CC_F_Cliente::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        const QString kind = cboHistorial_SN->currentText();
        if (isKind(kind, kConsultations)) {
            gd->setColsCtlType(u"nlttn"_s);
            gd->setColsWidthPercent(u"0,20,40,40,0"_s);
            RV_sSQL = kConsultationsSql;
        } else if (isKind(kind, kInvoices)) {
            gd->setColsCtlType(u"ntltmm"_s);
            gd->setColsWidthPercent(u"0,20,20,20,20,20"_s);
            RV_sSQL = kInvoicesSql;
        } else if (isKind(kind, kDeliveryNotes)) {
            gd->setColsCtlType(u"ntltmm"_s);
            gd->setColsWidthPercent(u"0,20,20,20,20,20"_s);
            RV_sSQL = kDeliveryNotesSql;
        } else {
            return;
        }
        RV_vValues = QVariantList { m_id };
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::gd_evtBuildSQL"_s);
    }
}

void CC_F_Cliente::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    RV_bSuccess = true;
    if (op != OvControls::rop_Edit || !gd)
        return;
    const qint32 id = gd->nId();
    const QString kind = cboHistorial_SN->currentText();
    if (isKind(kind, kInvoices)) {
        XX_M_Informes::Factura(id, 2, QString());
    } else if (isKind(kind, kDeliveryNotes)) {
        XX_M_Informes::Albaran(id, 2, QString());
    } else if (isKind(kind, kConsultations)) {
        // The row's own patient: the program's current one may belong to another client.
        const qint32 patient = qint32(vb::Val(gd->CellText(u"Idp"_s)));
        XX_M_Module::ShellMod(
            u"consulta"_s, QString::number(patient) + u"|"_s + QString::number(id));
    }
}

qint32 CC_F_Cliente::cardCodeProblem(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return 272;
    // Digits only: a number with an exponent or decimals would not make a card's barcode.
    if (!std::all_of(
            trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 4;
    if (trimmed.size() < 7)
        return 5;
    return 0;
}

void CC_F_Cliente::cardLabel()
{
    if (const qint32 problem = cardCodeProblem(txtCodigo_TX->text())) {
        XX_M_Message::message(5, problem);
        m_frm->Focus(txtCodigo_TX, true);
        return;
    }
    XX_M_Informes::ClientCard(m_id, txtCodigo_TX->text().trimmed());
}

void CC_F_Cliente::seePatient()
{
    if (m_id == 0) {
        XX_M_Message::message(1, 98);
        return;
    }
    frCartel->show();
    frCartel->raise();
    frCartel->repaint();
    AA_M::oUniversal().App_LockWindow(AA_M::shell().mainWidget(), true);
    m_frm->sParam = u"SeePatient"_s;
    m_frm->FormUnload();
}

void CC_F_Cliente::ab_ToolClick(const QString &tool)
{
    const QString id = QString::number(m_id);
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"ClientePaciente.htm"_s);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnPrint"_s) {
        XX_M_Informes::Clientes(m_id);
    } else if (tool == u"bnCardLabel"_s) {
        cardLabel();
    } else if (tool == u"bnEmail"_s) {
        if (!AA_M::oUniversal().Str_EmailIsValid(txtEMail_HM->text()))
            XX_M_Message::message(2, 227);
        else
            XX_M_Module::ShellMod(u"correoe"_s, u"|1|cliente.nIdCliente="_s + id);
    } else if (tool == u"bnSms"_s) {
        // The SMS window lists the client only when it has a mobile; an unsaved one has no
        // row to list.
        if (m_id == 0)
            XX_M_Message::message(1, 98);
        else
            XX_M_Module::ShellMod(u"sms"_s, u"1|cliente.nIdCliente="_s + id);
    } else if (tool == u"bnQuotation"_s) {
        XX_M_Module::ShellMod(u"presupuesto"_s, u"|"_s + id + u"|"_s);
    } else if (tool == u"bnInvoice"_s) {
        XX_M_Module::ShellMod(u"albaran"_s, u"|"_s + id);
    } else if (tool == u"bnReceipt"_s) {
        XX_M_Module::ShellMod(u"factura"_s, u"|"_s + id);
    } else if (tool == u"bnProductsServicesSelled"_s) {
        XX_M_Module::ShellMod(u"venta"_s, id);
    } else if (tool == u"bnPatient"_s) {
        seePatient();
    }
}

} // namespace Kivora
