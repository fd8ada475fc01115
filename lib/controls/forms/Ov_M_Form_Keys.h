#pragma once

#include "controls/OvControlsExport.h"
#include "platform/widgets/ui/Controls.h"

#include <QString>
#include <QVariant>

#include <optional>

// The key filters and value formats of the typed fields and of the grid's cell editors: which
// keys a field takes, the ":" and "/" typed for the user, Up and Down stepping a value, and
// the value completed on leaving. A key set to 0 is refused.
//
// Each rule works on an EditState, with no widget; its overload on a control reads the state
// from the control (Text, or a label's Caption), runs the rule and writes back what changed.
// In a key phase a rule gives True when the key passes (it is not 0 afterwards); on leaving,
// True when a complete value was written and False when the text was emptied or reset.
// Keys are KeyAscii (Windows-1252) in the key-press phase, virtual-key codes otherwise.
namespace OvControls::Ov_M_Form {

// A text box's text with its caret (selStart) and selection. Writing a text leaves the caret
// at its end with nothing selected, as the text box does.
struct EditState
{
    QString text;
    int selStart = 0;
    int selLength = 0;
};

// nPhase of the time and date rules.
enum TbPhase : int { tbp_KeyUp = 0, tbp_KeyPress = 1, tbp_KeyDown = 2, tbp_Leave = 3 };
// nKind of Tb_ArrowStep.
enum TbStepKind : int { tsk_Integer = 0, tsk_Number = 1, tsk_Date = 2, tsk_Time = 3 };

// Any key but Backspace is refused once the text has nMaxLength characters, selection or not.
OVCONTROLS_EXPORT bool Tb_MaxLengthKeys(EditState &st, int &vKey, int nMaxLength);
OVCONTROLS_EXPORT bool Tb_MaxLengthKeys(const platform::Control &Ctl, int &vKey, int nMaxLength);

// Whole numbers below 2147483647: digits and Backspace; with bMinusStartsNew (the field) a
// "-" empties the text and starts a negative number, without it (the grid) "-" is refused.
OVCONTROLS_EXPORT bool Tb_IntegerKeys(EditState &st, int &vKey, bool bMinusStartsNew);
OVCONTROLS_EXPORT bool Tb_IntegerKeys(
    const platform::Control &Ctl, int &vKey, bool bMinusStartsNew);

// Amounts and decimals (MN, DE): any number of decimals while typing, two on leaving.
// bKeyPhase False: the field is being left (or a label's caption changed), vKey is unused.
OVCONTROLS_EXPORT bool Tb_DecimalKeys(EditState &st, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_DecimalKeys(const platform::Control &Ctl, bool bKeyPhase, int &vKey);
// Percentages with two (PN) or three (PT) decimals up to 100; three decimals up to 1000000
// (TD). Leaving formats "#0.00" or "#0.000" and leaves an empty text empty.
OVCONTROLS_EXPORT bool Tb_Percent2Keys(EditState &st, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_Percent2Keys(const platform::Control &Ctl, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_Percent3Keys(EditState &st, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_Percent3Keys(const platform::Control &Ctl, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_Decimal3Keys(EditState &st, bool bKeyPhase, int &vKey);
OVCONTROLS_EXPORT bool Tb_Decimal3Keys(const platform::Control &Ctl, bool bKeyPhase, int &vKey);

// Times "hh:mm" (HR). The key is empty (std::nullopt, an invalid QVariant) on leaving.
OVCONTROLS_EXPORT bool Tb_TimeKeys(EditState &st, std::optional<int> &vKey, int nPhase);
OVCONTROLS_EXPORT bool Tb_TimeKeys(const platform::Control &Ctl, QVariant &vKey, int nPhase);

// Dates "dd/mm/yyyy" ("mm/dd/yyyy" in English) with bLong (LD), months "mm/yyyy" without
// (SD). The key is empty on leaving.
OVCONTROLS_EXPORT bool Tb_DateKeys(EditState &st, std::optional<int> &vKey, int nPhase, bool bLong);
OVCONTROLS_EXPORT bool Tb_DateKeys(
    const platform::Control &Ctl, QVariant &vKey, int nPhase, bool bLong);

// Up steps the value back, Down forward (Ctrl: by 10, 0.1, a month or an hour); afterwards the
// key is cancelled (0 with a modifier held, -1 without) and the whole text selected. sName is
// the control's Name: a number field whose name ends in "MN" keeps two decimals.
OVCONTROLS_EXPORT bool Tb_ArrowStep(
    EditState &st, const QString &sName, int nKind, int &KeyCode, int Shift);
OVCONTROLS_EXPORT bool Tb_ArrowStep(
    const platform::Control &Ctl, int nKind, int &KeyCode, int Shift);

// Account codes (SC) on leaving: "4.1" filled to nDigits with zeros ("4001"), a code of
// another length or beginning with 8 or 9 emptied, "0" and "AUTO" kept. nDigits 0 becomes 8.
OVCONTROLS_EXPORT bool Tb_AccountCodeFill(EditState &st, int &nDigits);
OVCONTROLS_EXPORT bool Tb_AccountCodeFill(const platform::Control &Ctl, int &nDigits);

} // namespace OvControls::Ov_M_Form
