#pragma once

// What the key filter tests share: the library's language and the workstation's decimal
// separator set together, and a field that inserts what its filters let through.

#include "installation.h"

#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Keys.h"
#include "platform/core/os/Locale.h"

#include <QString>

#include <climits>
#include <optional>

namespace keystest {

using namespace Qt::StringLiterals;
using OvControls::Ov_M_Form::EditState;

// A row's key column: the key is Empty (leaving a date or time field).
inline constexpr int kEmpty = INT_MIN;

inline std::optional<int> keyOf(int column)
{
    return column == kEmpty ? std::nullopt : std::optional<int>(column);
}

// "es": Spanish with "," as the decimal separator; "en": English with ".".
inline void useLanguage(const QString &lang)
{
    const testsupport::Installation inst(u"[Console]\r\nLang="_s + lang + u"\r\n"_s);
    OvControls::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath(), nullptr, nullptr);
    const bool spanish = lang == u"es";
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, spanish ? u","_s : u"."_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, spanish ? u"."_s : u","_s);
}

// A state from a row: selStart -1 puts the caret at the end.
inline EditState stateOf(const QString &text, int selStart = -1, int selLength = 0)
{
    return { text, selStart < 0 ? int(text.size()) : selStart, selLength };
}

// What the text box does with a character its filters let through.
inline void insert(EditState &st, const QString &chars)
{
    st.text.replace(st.selStart, st.selLength, chars);
    st.selStart += int(chars.size());
    st.selLength = 0;
}

inline QString charOf(int keyAscii)
{
    return QString(QChar(char16_t(keyAscii)));
}

// Types into a date or time field as the field hands the keys on: key down, then key press
// when the key down let it through, the character inserted when the press did too, and the
// key up, which comes whatever happened to the press.
template <typename Rule> void typeInto(EditState &st, const QString &chars, Rule rule)
{
    for (const QChar c : chars) {
        const int vk = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        std::optional<int> down = vk;
        if (rule(st, down, OvControls::Ov_M_Form::tbp_KeyDown)) {
            std::optional<int> ascii = int(c.unicode());
            if (rule(st, ascii, OvControls::Ov_M_Form::tbp_KeyPress))
                insert(st, charOf(*ascii));
        }
        std::optional<int> up = vk;
        rule(st, up, OvControls::Ov_M_Form::tbp_KeyUp);
    }
}

} // namespace keystest
