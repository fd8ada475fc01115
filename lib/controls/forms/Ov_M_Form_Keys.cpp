// The number filters of the typed fields: lengths, whole numbers, amounts and percentages.

#include "controls/forms/Ov_M_Form_Keys.h"

#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_KeysInternal.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbFormat.h"
#include "platform/widgets/ui/Keys.h"

#include <optional>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;
using namespace keysdetail;
namespace vb = platform::vb;

namespace keysdetail {

bool monthFirst()
{
    return Ov_M::state().sLang == u"en";
}

QString charOf(int keyAscii)
{
    if (keyAscii <= 0)
        return {};
    const char32_t c = platform::keys::fromAnsi(keyAscii);
    return QString::fromUcs4(&c, 1);
}

void writeText(EditState &st, const QString &text)
{
    // The text box leaves an equal text, and its caret, alone.
    if (text == st.text)
        return;
    st.text = text;
    caretToEnd(st);
}

void caretToEnd(EditState &st)
{
    st.selStart = int(st.text.size());
    st.selLength = 0;
}

void selectAll(EditState &st)
{
    st.selStart = 0;
    st.selLength = int(st.text.size());
}

} // namespace keysdetail

namespace {

constexpr double kWholeCeiling = 2147483647.0;

bool refuse(int &vKey)
{
    vKey = 0;
    return false;
}

int separatorKey()
{
    return platform::UserLocale::decimalSeparator().unicode();
}

// Typed with a separator of its own, a number takes no other "," or "." (no grouping).
bool isForeignPoint(int key, int sepKey)
{
    return (key == ',' || key == '.') && key != sepKey;
}

// The key-press steps the amount and percentage rules begin with: a digit over a selection
// and Backspace pass, keys other than ",", "-", ".", "/" and the digits do not, and "." is
// the separator on a comma workstation. The result when they settle the key.
std::optional<bool> openingSteps(const EditState &st, int &vKey)
{
    if ((isDigitKey(vKey) && hasSelection(st)) || vKey == kBackspace)
        return true;
    if (vKey < 44 || vKey > 57)
        return refuse(vKey);
    if (separatorKey() == ',' && vKey == '.')
        vKey = ',';
    return std::nullopt;
}

struct Bounds
{
    QString leaveFormat;
    int decimals;
    double separatorLimit; // the separator is refused above this
    double wholeLimit; // a whole part above this is refused
};

bool boundedKeys(EditState &st, bool bKeyPhase, int &vKey, const Bounds &b)
{
    if (!bKeyPhase) {
        const bool numeric = vb::IsNumeric(st.text);
        writeText(st, vb::Format(st.text, b.leaveFormat));
        return numeric;
    }
    if (const std::optional<bool> settled = openingSteps(st, vKey))
        return *settled;
    const int sepKey = separatorKey();
    const QString sep = charOf(sepKey);
    if ((vKey == ',' && st.text.contains(u',')) || (vKey == '.' && st.text.contains(u'.'))
        || isForeignPoint(vKey, sepKey))
        return refuse(vKey);
    if (vKey == sepKey
        && (vb::Val(st.text + sep) > b.separatorLimit || vb::Trim(st.text).isEmpty()))
        return refuse(vKey);
    if (vKey == '/')
        return refuse(vKey);
    if (vKey == '-') {
        writeText(st, {});
        return true;
    }
    QString positive = st.text;
    positive.remove(u'-');
    const qsizetype at = st.text.indexOf(sep);
    if (at >= 0) {
        // Counted from the separator's place in the signed text, as the field always has.
        const QString decimals = positive.mid(at + 1);
        if (decimals.size() + 1 > b.decimals)
            return refuse(vKey);
        return true;
    }
    if (vb::Val(positive + charOf(vKey)) > b.wholeLimit)
        return refuse(vKey);
    return true;
}

} // namespace

bool Tb_MaxLengthKeys(EditState &st, int &vKey, int nMaxLength)
{
    if (vKey != kBackspace && st.text.size() >= nMaxLength)
        return refuse(vKey);
    return vKey != 0;
}

bool Tb_IntegerKeys(EditState &st, int &vKey, bool bMinusStartsNew)
{
    if (vb::Val(st.text + charOf(vKey)) >= kWholeCeiling)
        return refuse(vKey);
    if (vKey == '-' && bMinusStartsNew) {
        writeText(st, {});
        return true;
    }
    if (!isDigitKey(vKey) && vKey != kBackspace)
        return refuse(vKey);
    return true;
}

bool Tb_DecimalKeys(EditState &st, bool bKeyPhase, int &vKey)
{
    if (!bKeyPhase) {
        if (st.text == u"-")
            writeText(st, {});
        writeText(st, OvObjects::Ov_M_Format::Fmt_Nu(st.text, 2, false, false).toString());
        return true;
    }
    if (const std::optional<bool> settled = openingSteps(st, vKey))
        return *settled;
    const int sepKey = separatorKey();
    if (isForeignPoint(vKey, sepKey))
        return refuse(vKey);
    if (vKey == sepKey && (st.text.contains(charOf(sepKey)) || vb::Trim(st.text).isEmpty()))
        return refuse(vKey);
    if (vKey == '/')
        return refuse(vKey);
    if (vKey == '-') {
        const bool wholeSelected
            = !st.text.isEmpty() && st.selStart == 0 && st.selLength >= st.text.size();
        if (st.text.contains(u'-') || (!st.text.isEmpty() && st.text != u"0" && !wholeSelected))
            return refuse(vKey);
    }
    return true;
}

bool Tb_Percent2Keys(EditState &st, bool bKeyPhase, int &vKey)
{
    static const Bounds bounds { u"#0.00"_s, 2, 99, 100 };
    return boundedKeys(st, bKeyPhase, vKey, bounds);
}

bool Tb_Percent3Keys(EditState &st, bool bKeyPhase, int &vKey)
{
    static const Bounds bounds { u"#0.000"_s, 3, 99, 100 };
    return boundedKeys(st, bKeyPhase, vKey, bounds);
}

bool Tb_Decimal3Keys(EditState &st, bool bKeyPhase, int &vKey)
{
    static const Bounds bounds { u"#0.000"_s, 3, 999999, 1000000 };
    return boundedKeys(st, bKeyPhase, vKey, bounds);
}

} // namespace OvControls::Ov_M_Form
