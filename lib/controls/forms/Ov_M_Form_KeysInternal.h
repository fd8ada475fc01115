#pragma once

#include "controls/forms/Ov_M_Form_Keys.h"

#include <QString>

// Shared by the sources of the key filters.
namespace OvControls::Ov_M_Form::keysdetail {

inline constexpr int kBackspace = 8;

// Dates in the library's language order: month first in English.
bool monthFirst();
// A typed character (Windows-1252) as text.
QString charOf(int keyAscii);
inline bool isDigitKey(int key)
{
    return key >= 48 && key <= 57;
}
inline bool hasSelection(const EditState &st)
{
    return st.selLength > 0;
}
// A text written by a rule: the caret at its end, nothing selected.
void writeText(EditState &st, const QString &text);
void caretToEnd(EditState &st);
void selectAll(EditState &st);

} // namespace OvControls::Ov_M_Form::keysdetail
