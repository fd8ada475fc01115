#pragma once

#include "controls/OvControlsExport.h"

#include <QString>

// The control library's own text helpers: what the typed fields and the calendar do to the
// case and the accents of what the user types.
namespace OvControls::Ov_M_String {

// Every word capitalised, the letter after a blank or a point too; then the small Spanish
// joining words (" Y ", " A ", " De ", " Con ", " En ", " Por ") back in lower case.
OVCONTROLS_EXPORT QString Str_ProperCase(const QString &sText);
// The acute accents of the vowels taken out (ñ, ü and grave accents stay); the whole text in
// upper case with bUCase. sText receives the result as well.
OVCONTROLS_EXPORT QString Str_AccentsOut(QString &sText, bool bUCase);
// One typed character (Windows-1252) to upper (bUpper) or lower case: a to z, ñ and the
// vowels with an acute accent; any other code is left alone.
OVCONTROLS_EXPORT void Str_CaseKey(int &nKeyAscii, bool bUpper);

} // namespace OvControls::Ov_M_String
