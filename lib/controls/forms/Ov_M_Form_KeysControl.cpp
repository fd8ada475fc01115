// The key filters on a control: the control's text and selection in, the rule, what changed
// written back.

#include "controls/forms/Ov_M_Form_Keys.h"

#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/core/vb/Vb.h"

namespace OvControls::Ov_M_Form {

using platform::Control;
using platform::ControlKind;
namespace vb = platform::vb;

namespace {

bool hasCaret(const Control &ctl)
{
    switch (ctl.kind()) {
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
        return true;
    case ControlKind::ComboBox:
        return ctl.style() == 0;
    default:
        return false;
    }
}

// A label's value is its caption; it has no caret.
EditState readState(const Control &ctl)
{
    EditState st;
    if (ctl.kind() == ControlKind::Label) {
        st.text = ctl.caption();
        return st;
    }
    st.text = ctl.text();
    if (hasCaret(ctl)) {
        st.selStart = ctl.selStart();
        st.selLength = ctl.selLength();
    }
    return st;
}

void writeState(const Control &ctl, const EditState &before, const EditState &after)
{
    if (after.text != before.text) {
        if (ctl.kind() == ControlKind::Label)
            ctl.setCaption(after.text);
        else
            ctl.setText(after.text);
    }
    if (hasCaret(ctl) && (ctl.selStart() != after.selStart || ctl.selLength() != after.selLength)) {
        ctl.setSelStart(after.selStart);
        ctl.setSelLength(after.selLength);
    }
}

template <typename Rule> bool onControl(const Control &ctl, Rule rule)
{
    detail::widgetOf(ctl); // error 91 without a control
    EditState st = readState(ctl);
    const EditState before = st;
    const bool result = rule(st);
    writeState(ctl, before, st);
    return result;
}

// The key of the time and date rules is a Variant: Empty on leaving.
template <typename Rule> bool withVariantKey(QVariant &vKey, Rule rule)
{
    std::optional<int> key;
    if (!vb::IsEmpty(vKey))
        key = vKey.toInt();
    const std::optional<int> before = key;
    const bool result = rule(key);
    if (key != before)
        vKey = key ? QVariant(*key) : QVariant();
    return result;
}

} // namespace

bool Tb_MaxLengthKeys(const Control &Ctl, int &vKey, int nMaxLength)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_MaxLengthKeys(st, vKey, nMaxLength); });
}

bool Tb_IntegerKeys(const Control &Ctl, int &vKey, bool bMinusStartsNew)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_IntegerKeys(st, vKey, bMinusStartsNew); });
}

bool Tb_DecimalKeys(const Control &Ctl, bool bKeyPhase, int &vKey)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_DecimalKeys(st, bKeyPhase, vKey); });
}

bool Tb_Percent2Keys(const Control &Ctl, bool bKeyPhase, int &vKey)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_Percent2Keys(st, bKeyPhase, vKey); });
}

bool Tb_Percent3Keys(const Control &Ctl, bool bKeyPhase, int &vKey)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_Percent3Keys(st, bKeyPhase, vKey); });
}

bool Tb_Decimal3Keys(const Control &Ctl, bool bKeyPhase, int &vKey)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_Decimal3Keys(st, bKeyPhase, vKey); });
}

bool Tb_TimeKeys(const Control &Ctl, QVariant &vKey, int nPhase)
{
    return withVariantKey(vKey, [&](std::optional<int> &key) {
        return onControl(Ctl, [&](EditState &st) { return Tb_TimeKeys(st, key, nPhase); });
    });
}

bool Tb_DateKeys(const Control &Ctl, QVariant &vKey, int nPhase, bool bLong)
{
    return withVariantKey(vKey, [&](std::optional<int> &key) {
        return onControl(Ctl, [&](EditState &st) { return Tb_DateKeys(st, key, nPhase, bLong); });
    });
}

bool Tb_ArrowStep(const Control &Ctl, int nKind, int &KeyCode, int Shift)
{
    return onControl(
        Ctl, [&](EditState &st) { return Tb_ArrowStep(st, Ctl.name(), nKind, KeyCode, Shift); });
}

bool Tb_AccountCodeFill(const Control &Ctl, int &nDigits)
{
    return onControl(Ctl, [&](EditState &st) { return Tb_AccountCodeFill(st, nDigits); });
}

} // namespace OvControls::Ov_M_Form
