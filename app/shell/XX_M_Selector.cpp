#include "XX_M_Selector.h"

#include "AA_M.h"
#include "XX_F_Selector.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Keys.h"

#include <QLabel>
#include <QLineEdit>

namespace Kivora::XX_M_Selector {

using namespace Qt::StringLiterals;
namespace keys = platform::keys;

namespace {

void clearAll(ClientPatientFilterHost &oForm)
{
    oForm.lblIdCliente()->clear();
    oForm.lblIdPaciente()->clear();
    oForm.txtNombreCliente_XX()->clear();
    oForm.txtNombrePaciente_XX()->clear();
}

} // namespace

QString clientListQuery()
{
    return u"SELECT cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente], "
           u"paciente.nIdPaciente AS [Idp], CONCAT(paciente.sPaciente, "
           u"IF(paciente.bActivo,'',' /i')) AS [Paciente]"
           u" FROM cliente LEFT JOIN paciente ON paciente.nIdCliente=cliente.nIdCliente "
           u" WHERE cliente.bActivo=1"
           u" ORDER BY cliente.sCliente"_s;
}

QString patientListQuery()
{
    return u"SELECT paciente.nIdPaciente AS [Idp], paciente.sPaciente AS [Paciente], "
           u"cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente] "
           u" FROM paciente LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente "
           u" WHERE paciente.bActivo=1"
           u" ORDER BY paciente.sPaciente"_s;
}

namespace {

// Opens the client (0) or patient (1) picker over the host; false when it did not open.
bool openPicker(ClientPatientFilterHost &oForm, int nMode)
{
    auto *picker = new XX_F_Selector();
    if (nMode == sel_Client) {
        picker->setup(clientListQuery(), u"Cliente"_s, QString(), u"ntnt"_s, u"0,65,0,35"_s,
            { oForm.lblIdCliente(), oForm.txtNombreCliente_XX(), oForm.lblIdPaciente(),
                oForm.txtNombrePaciente_XX() });
    } else {
        picker->setup(patientListQuery(), u"Paciente"_s, QString(), u"ntnt"_s, u"0,35,0,65"_s,
            { oForm.lblIdPaciente(), oForm.txtNombrePaciente_XX(), oForm.lblIdCliente(),
                oForm.txtNombreCliente_XX() });
    }
    // Without a grid the picker has released itself.
    return picker->gd() && oForm.frm()->FormChild(picker);
}

// selOpen, telling whether a picker opened.
bool open(ClientPatientFilterHost &oForm, int nMode)
{
    try {
        if (nMode == sel_Client || nMode == sel_Patient)
            return openPicker(oForm, nMode);
        if (nMode == sel_Clear) {
            oForm.lblIdPaciente()->clear();
            oForm.txtNombrePaciente_XX()->clear();
            oForm.lblIdCliente()->clear();
            oForm.txtNombreCliente_XX()->clear();
            if (AA_M::g().bListarAlInicio)
                oForm.gd()->SendData_Db_To_Grid();
            else
                oForm.forceEmptyList();
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_M_Selector::selOpen"_s);
    }
    return false;
}

} // namespace

void selOpen(ClientPatientFilterHost &oForm, int nMode)
{
    open(oForm, nMode);
}

NameBoxKey nameBoxKey(int KeyCode, int Shift)
{
    if (Shift == keys::vbCtrlMask)
        return NameBoxKey::Ignore;
    switch (KeyCode) {
    case keys::vbKeyEscape:
    case 123: // F12
    // Tab moves on; Shift, Ctrl or Alt pressed on its own is on the way to another key.
    case keys::vbKeyTab:
    case keys::vbKeyShift:
    case keys::vbKeyControl:
    case keys::vbKeyMenu:
        return NameBoxKey::Ignore;
    case keys::vbKeyDelete:
    case keys::vbKeyBack:
        return NameBoxKey::Clear;
    default:
        return NameBoxKey::OpenPicker;
    }
}

QString pickerSearchMessage(int KeyCode)
{
    return u"selector:"_s + QChar(char16_t(KeyCode));
}

void selKey(ClientPatientFilterHost &oForm, int nMode, int KeyCode, int Shift)
{
    if (KeyCode == keys::vbKeyReturn && Shift != keys::vbCtrlMask) {
        oForm.gd()->SendData_Db_To_Grid();
        return;
    }
    switch (nameBoxKey(KeyCode, Shift)) {
    case NameBoxKey::Ignore:
        return;
    case NameBoxKey::Clear:
        clearAll(oForm);
        oForm.gd()->SendData_Db_To_Grid();
        return;
    case NameBoxKey::OpenPicker:
        // Only for a picker that opened: its first activation takes the message and its
        // unload clears it, so none is left for an unrelated window.
        if (open(oForm, nMode))
            AA_M::g().sFormMessage = pickerSearchMessage(KeyCode);
        return;
    }
}

} // namespace Kivora::XX_M_Selector
