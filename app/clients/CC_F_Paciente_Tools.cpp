// The patient record's toolbar: the save and the card, and the hand-overs of the patient to
// the other modules, to the prescription and crematory labels, the letters and the client.
#include "CC_F_Paciente.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CC_F.h"
#include "CC_F_PacientePresc.h"
#include "XX_F_Docs.h"
#include "XX_M_Informes.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/Vb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

void CC_F_Paciente::ab_ToolClick(const QString &tool)
{
    AA_M::State &s = AA_M::g();
    const QString patient = QString::number(nPatientId);
    const QString owner = QString::number(qint32(vb::Val(lblIdCliente->text())));
    const QString employee = QString::number(selectedEmployeeId());
    const QString all = patient + u"|"_s + owner + u"|"_s + employee;
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"ClientePaciente.htm"_s);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnPrint"_s) {
        XX_M_Informes::Pacientes(nPatientId);
    } else if (tool == u"bnAgenda"_s) {
        XX_M_Module::ShellMod(u"dietario"_s, all);
    } else if (tool == u"bnConsultations"_s) {
        XX_M_Module::ShellMod(u"consulta"_s, patient);
    } else if (tool == u"bnPrescriptionLabel"_s) {
        s.nCurrentPatient = nPatientId;
        m_frm->FormChild(new CC_F_PacientePresc());
    } else if (tool == u"bnCrematoryDeliveryLabel"_s) {
        crematoryLabel();
    } else if (tool == u"bnDocuments"_s) {
        auto *docs = new XX_F_Docs();
        if (m_frm->FormChild(docs))
            docs->setup(0, patient);
    } else if (tool == u"bnClient"_s) {
        seeClient();
    } else if (tool == u"bnArchive"_s) {
        XX_M_Module::ShellMod(u"archivo"_s, patient);
    } else if (tool == u"bnImagesVideos"_s) {
        XX_M_Module::ShellMod(u"imagenvideo"_s, patient + u"|0"_s);
    } else if (tool == u"bnQuotation"_s) {
        XX_M_Module::ShellMod(u"presupuesto"_s, all);
    } else if (tool == u"bnInvoice"_s) {
        XX_M_Module::ShellMod(u"albaran"_s, all);
    } else if (tool == u"bnReceipt"_s) {
        XX_M_Module::ShellMod(u"factura"_s, all);
    } else if (tool == u"bnVaccinations"_s) {
        XX_M_Module::ShellMod(u"vacunacion"_s, patient);
    } else if (tool == u"bnDosage"_s) {
        XX_M_Module::ShellMod(u"dosis"_s, patient + u"|"_s + owner);
    }
}

void CC_F_Paciente::seeClient()
{
    // Unsaved changes are left behind: the client record opens for the list's current row.
    frCartel->show();
    frCartel->raise();
    frCartel->repaint();
    // The main window stops painting only when a client record will open and let it resume.
    if (CC_F::clientRecordFactory())
        AA_M::oUniversal().App_LockWindow(AA_M::shell().mainWidget(), true);
    m_frm->sParam = u"SeeClient"_s;
    m_frm->FormUnload();
}

CC_F_Paciente::CrematoryLabelTexts CC_F_Paciente::crematoryLabelTexts() const
{
    CrematoryLabelTexts t;
    const int i = cboCeEmpleado_TX->currentIndex();
    const qint32 employee = i < 0 ? 0 : cboCeEmpleado_TX->itemData(i).toInt();
    // No employee chosen: no phone.
    if (employee > 0)
        t.phone = AA_M::oAdo()
                      .GetValue(u"empleado"_s, u"nIdEmpleado = ?"_s, QVariantList { employee },
                          u"sTelefono2"_s)
                      .toString();
    t.patient = txtPaciente_TX->text();
    t.employee = cboCeEmpleado_TX->currentText();
    t.urn = txtUrna_TX->text();
    t.client = txtNombreCliente_XX->text().trimmed();
    t.address = txtDomicilio_TX->text();
    t.zip = txtCP_TX->text();
    t.city = txtPoblacion_TX->text();
    t.state = txtProvincia_TX->text();
    return t;
}

void CC_F_Paciente::crematoryLabel()
{
    AA_M::g().nCurrentPatient = nPatientId;
    const CrematoryLabelTexts t = crematoryLabelTexts();
    XX_M_Informes::CrematoryLabel(nPatientId, t.patient, t.employee, t.phone, t.urn, t.client,
        t.address, t.zip, t.city, t.state);
}

} // namespace Kivora
