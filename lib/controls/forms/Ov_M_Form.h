#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/Ov_M_Form_Keys.h"
#include "platform/widgets/ui/Controls.h"

#include <QString>

class QWidget;

namespace OvControls {
class IDatabase;
}

// The small procedures that act on one control or on every control of a window. The form
// manager, the typed fields and the grid sit on top of them. A window is a QWidget (usually a
// platform::Form), a control anything platform::Control takes.
namespace OvControls::Ov_M_Form {

// Where Pb_Draw draws: a picture box, in its own coordinates (twips).
class PbCanvas
{
public:
    virtual ~PbCanvas() = default;
    virtual void setDrawWidth(int nDrawWidth) = 0;
    virtual void point(float X, float Y, qint64 nColor) = 0;
    virtual void line(float X1, float Y1, float X2, float Y2, qint64 nColor) = 0;
};

// Gives the control the focus when it is visible and enabled and either bForce or the left
// mouse button is up. A control on a hidden or disabled container raises error 5.
OVCONTROLS_EXPORT bool Focus(const platform::Control &Ctl, bool bForce = false);
// Sets the control's value to sText and selects sText in it; True when found there.
OVCONTROLS_EXPORT bool SelectText(const platform::Control &Ctl, const QString &sText);
// Runs the message loop while the key is down; gives up after 10 s, and never waits inside
// a key or mouse event.
OVCONTROLS_EXPORT void Key_WaitRelease(int nVirtualKey);
// Stops (bLock) or restarts the control's painting.
OVCONTROLS_EXPORT void Ctl_Redraw(const platform::Control &Ctl, bool bLock);
// nLines 0: the box's line count as it shows them (wrapped lines count). Otherwise cuts the
// text to nLines lines and returns 1; 0 on an error.
OVCONTROLS_EXPORT qint32 Tb_LimitLines(const platform::Control &Tb, qint32 nLines);
// Selects the next occurrence of sText (any case) after the caret; without one the caret goes
// to the start. The control gets the focus either way.
OVCONTROLS_EXPORT bool Ctl_FindNext(const platform::Control &Ctl, const QString &sText);

OVCONTROLS_EXPORT void Lb_SelectAll(const platform::Control &Lb);
// Tab stops of the list's items in dialog units, as "20,60,120": one value sets a stop every
// so many units, none the default of 32.
OVCONTROLS_EXPORT void Lb_TabStops(const platform::Control &Lb, const QString &sTabStops);
// The list scrolls sideways over nWidth pixels; 0 takes the scroll bar away.
OVCONTROLS_EXPORT void Lb_HorizontalScrollBar(const platform::Control &Lb, qint32 nWidth);
// Shows only tab nTabChoosed of a tab control, with sTabCaption when not empty, and takes the
// tab control out of the tab order.
OVCONTROLS_EXPORT void SSTab_WizardStyle(
    const platform::Control &Tab, float nTabChoosed, const QString &sTabCaption = {});
// The free-hand pad: a line from the last point, or a point when there is none; bReset (the
// button released) forgets the last point.
OVCONTROLS_EXPORT void Pb_Draw(
    PbCanvas &Pb, float X, float Y, int nDrawWidth, qint64 nColor, bool bReset);

OVCONTROLS_EXPORT void Ctls_Clear(
    QWidget *Frm, const QString &sContainerName = {}, int nContainerIndex = -1);
OVCONTROLS_EXPORT void Ctls_Enable(QWidget *Frm, const QString &sContainerName, int nContainerIndex,
    bool bEnabled, const QString &sTypeOfControlsExcepted = {},
    const QString &sNameOfControlsExcepted = {});
// True when a field's DataChanged is set; bReset clears them.
OVCONTROLS_EXPORT bool DataAltered(QWidget *Frm, bool bReset);
// False when a required field is empty, after advising the user (bShowAdvice) and focusing
// the first one in tab order.
OVCONTROLS_EXPORT bool DataRequired(QWidget *Frm, bool bShowAdvice = true,
    const QString &sContainerName = {}, const QString &sContainerIndex = {});

OVCONTROLS_EXPORT void FormOnTop(QWidget *Frm, bool bOnTop);
OVCONTROLS_EXPORT void FormCenter(QWidget *Frm, QWidget *oFormOwner);

// The highest key or mouse button down now or pressed since the last question (0 none). With
// a control: 0 unless its window's active control shows the same value.
OVCONTROLS_EXPORT qint16 UserInput(const platform::Control &Ctl = {});
// Enter becomes Tab (Shift+Enter Shift+Tab) and is swallowed; other keys pass.
OVCONTROLS_EXPORT void Key_EnterToTab(qint16 &KeyCode);
// The first control of that name, in any case; none when there is none.
OVCONTROLS_EXPORT platform::Control Ctl_GetByName(QWidget *Frm, const QString &sName);

// Every text box, editable combo and multi-line box of Frm whose Tag names a character column
// of sTable takes at most that column's characters (its CHARACTER_MAXIMUM_LENGTH): what is
// typed or pasted beyond them is cut here, not by the server without a word. A shorter limit
// a box has stays. Whatever saves the box, the bound write or a statement of its own.
OVCONTROLS_EXPORT void Ctl_LimitToColumns(QWidget *Frm, IDatabase &db, const QString &sTable);
// The same for one box and a number of characters.
OVCONTROLS_EXPORT void Ctl_LimitLength(QWidget *box, int nChars);

} // namespace OvControls::Ov_M_Form
