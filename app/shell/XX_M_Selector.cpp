#include "XX_M_Selector.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "kit/NameBoxes.h"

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

kit::NameBoxes nameBoxes(ClientPatientFilterHost &oForm)
{
    return kit::NameBoxes(oForm.lblIdCliente(), oForm.txtNombreCliente_XX(), oForm.lblIdPaciente(),
        oForm.txtNombrePaciente_XX(), kit::NameBoxes::Patients::All);
}

} // namespace

QString clientListQuery()
{
    return kit::NameBoxes::clientQuery(kit::NameBoxes::Patients::All);
}

QString patientListQuery()
{
    return kit::NameBoxes::patientQuery();
}

namespace {

// selOpen, telling whether a picker opened.
bool open(ClientPatientFilterHost &oForm, int nMode)
{
    try {
        if (nMode == sel_Client || nMode == sel_Patient)
            return nameBoxes(oForm).open(*oForm.frm(), nMode);
        if (nMode == sel_Clear) {
            nameBoxes(oForm).clear();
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
    kit::NameBoxes::keyDown(
        KeyCode, Shift,
        [&oForm] {
            nameBoxes(oForm).clear();
            oForm.gd()->SendData_Db_To_Grid();
        },
        [&oForm, nMode] { return open(oForm, nMode); });
}

} // namespace Kivora::XX_M_Selector
