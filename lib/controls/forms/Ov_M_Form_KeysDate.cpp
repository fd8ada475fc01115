// The time and date filters of the typed fields: the ":" and "/" typed for the user, and the
// value completed on leaving.

#include "controls/forms/Ov_M_Form_Keys.h"

#include "controls/forms/Ov_M_Form_KeysInternal.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormat.h"
#include "platform/widgets/ui/Keys.h"

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;
using namespace keysdetail;
using namespace platform::keys;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace {

bool passes(const std::optional<int> &vKey)
{
    return vKey.value_or(0) != 0;
}

bool isArrow(int key)
{
    return key >= vbKeyLeft && key <= vbKeyDown;
}

// A pasted text holds other characters than digits: those count as 0, so the comparisons
// with 24 and 59 still have a number.
int digitsValue(const QString &text)
{
    int value = 0;
    for (const QChar c : text)
        value = value * 10 + (c.isDigit() ? c.digitValue() : 0);
    return value;
}

// Keys the date rule lets through untouched in every phase: Backspace, Ctrl, Esc, End, Home,
// Left, Right, Delete and the function keys.
bool untouchedByDates(const std::optional<int> &vKey)
{
    if (!vKey)
        return false;
    const int k = *vKey;
    return k <= 0 || k == vbKeyBack || k == vbKeyControl || k == vbKeyEscape || k == vbKeyEnd
        || k == vbKeyHome || k == vbKeyLeft || k == vbKeyRight || k == vbKeyDelete
        || (k >= vbKeyF1 && k <= 127);
}

bool slashDue(const QString &text, bool bLong)
{
    return text.size() == 2 || (bLong && text.size() == 5);
}

bool isCompleteDate(const QString &text, bool bLong)
{
    return text.size() == (bLong ? 10 : 5) && vb::IsDateInOrder(text, monthFirst());
}

bool timeKeyDown(EditState &st, std::optional<int> &vKey)
{
    const int key = vKey.value_or(0);
    if (key == vbKeyBack || key == vbKeyDelete)
        return true;
    const bool digit = isDigitKey(key) || (key >= vbKeyNumpad0 && key <= vbKeyNumpad0 + 9);
    if (digit && hasSelection(st)) {
        writeText(st, {});
    } else if (hasSelection(st) && !isArrow(key) && key != vbKeyTab && key != vbKeyReturn) {
        vKey = 0;
    } else if (st.text.size() == 2) {
        writeText(st, st.text + u':');
        caretToEnd(st);
    }
    return passes(vKey);
}

bool timeLeave(EditState &st)
{
    if (st.text.size() == 3)
        writeText(st, st.text + u"00"_s);
    const double hhmm = fmt::Fmt_DateTime(fmt::efd_Time_StrToNum, st.text).toDouble();
    writeText(st, hhmm > 0 ? vb::Format(st.text, u"hh:mm"_s) : u"00:00"_s);
    return st.text != u"00:00";
}

bool dateKeyDown(EditState &st, std::optional<int> &vKey, bool bLong)
{
    const int key = vKey.value_or(0);
    if (key >= 'A' && key <= 'Z') {
        vKey = 0;
    } else if (isCompleteDate(st.text, bLong) && key != vbKeyTab && key != vbKeyReturn
        && key != vbKeyShift && key != 145) {
        // Typing over a complete date starts a new one.
        writeText(st, {});
    } else if (isDigitKey(key) && hasSelection(st)) {
        writeText(st, {});
    } else if (hasSelection(st) && !isArrow(key) && key != vbKeyTab && key != vbKeyReturn) {
        vKey = 0;
    } else if (slashDue(st.text, bLong)) {
        writeText(st, st.text + u'/');
    }
    return passes(vKey);
}

bool dateLeave(EditState &st)
{
    const QVariant stored = fmt::Fmt_DateTime(fmt::efd_Date_StrToNum, st.text);
    if (stored.toDouble() < 1) {
        writeText(st, {});
        return false;
    }
    writeText(st, fmt::Fmt_DateTime(fmt::efd_Date_NumToStr, stored).toString());
    return !st.text.isEmpty();
}

} // namespace

bool Tb_TimeKeys(EditState &st, std::optional<int> &vKey, int nPhase)
{
    const int key = vKey.value_or(0);
    switch (nPhase) {
    case tbp_KeyUp:
        if (key == vbKeyBack)
            break;
        if (st.text.size() == 2) {
            if (digitsValue(st.text) > 24)
                writeText(st, u"24"_s);
            writeText(st, st.text + u':');
        }
        if (st.text.size() == 5 && digitsValue(st.text.right(2)) > 59)
            writeText(st, st.text.left(3) + u"59"_s);
        if (!hasSelection(st))
            caretToEnd(st);
        break;
    case tbp_KeyPress:
        if (key != vbKeyBack && (st.text.size() >= 5 || !isDigitKey(key)))
            vKey = 0;
        break;
    case tbp_KeyDown:
        return timeKeyDown(st, vKey);
    case tbp_Leave:
        return timeLeave(st);
    default:
        break;
    }
    return passes(vKey);
}

bool Tb_DateKeys(EditState &st, std::optional<int> &vKey, int nPhase, bool bLong)
{
    if (untouchedByDates(vKey))
        return nPhase != tbp_Leave && passes(vKey);
    const int key = vKey.value_or(0);
    switch (nPhase) {
    case tbp_KeyUp:
        if (slashDue(st.text, bLong))
            writeText(st, st.text + u'/');
        if (st.text.endsWith(u'/') && !hasSelection(st))
            caretToEnd(st);
        break;
    case tbp_KeyPress:
        if (st.text.size() > (bLong ? 9 : 6) || !isDigitKey(key))
            vKey = 0;
        break;
    case tbp_KeyDown:
        return dateKeyDown(st, vKey, bLong);
    case tbp_Leave:
        return dateLeave(st);
    default:
        break;
    }
    return passes(vKey);
}

} // namespace OvControls::Ov_M_Form
