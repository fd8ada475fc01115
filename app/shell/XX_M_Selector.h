#pragma once

#include <QString>

class QLabel;
class QLineEdit;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace Kivora {

// A list window that can be narrowed to one client or one patient: a client name box, a
// patient name box, two hidden id labels (empty: none), its form manager and its list.
class ClientPatientFilterHost
{
public:
    virtual ~ClientPatientFilterHost() = default;

    virtual QLabel *lblIdCliente() const = 0;
    virtual QLineEdit *txtNombreCliente_XX() const = 0;
    virtual QLabel *lblIdPaciente() const = 0;
    virtual QLineEdit *txtNombrePaciente_XX() const = 0;
    // Opens the picker as the window's child.
    virtual OvControls::Frm *frm() const = 0;
    // The list, reloaded after a clear.
    virtual OvControls::Ov_C_Grid *gd() const = 0;
    // Shows the list with no rows (its next load only), for a branch that does not list at
    // once: the window's own query gets the empty condition, no shared buffer does.
    virtual void forceEmptyList() = 0;
};

// The client and patient pickers of such list windows.
namespace XX_M_Selector {

enum eSelMode : int { sel_Client = 0, sel_Patient = 1, sel_Clear = 2 };

// 0 opens the client picker, 1 the patient picker, each writing the chosen client and
// patient into the four controls; 2 empties them and reloads the list (or, in a branch that
// does not list at once, shows it empty). Other modes do nothing.
void selOpen(ClientPatientFilterHost &oForm, int nMode);
// The KeyDown of the name boxes (nMode 0 the client's, 1 the patient's): Ctrl alone, Esc,
// F12 and a lone modifier key do nothing; Delete and Backspace empty the four controls and
// reload; Enter reloads; any other key opens the picker with that key's character as its
// first search text.
void selKey(ClientPatientFilterHost &oForm, int nMode, int KeyCode, int Shift);

// What a key pressed in a name box that opens a picker does: Ctrl on its own, Esc, F12,
// Tab and a modifier key on its own nothing; Delete and Backspace empty the box; any other
// key opens the picker with the key's character as its first search text.
enum class NameBoxKey { Ignore, Clear, OpenPicker };
NameBoxKey nameBoxKey(int KeyCode, int Shift);
// The message the opened picker's first activation takes as that first search text.
QString pickerSearchMessage(int KeyCode);

// The list queries of the two pickers.
QString clientListQuery();
QString patientListQuery();

} // namespace XX_M_Selector
} // namespace Kivora
