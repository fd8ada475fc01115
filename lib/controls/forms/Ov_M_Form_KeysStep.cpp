// Up and Down stepping a typed field's value, and the account codes completed on leaving.

#include "controls/forms/Ov_M_Form_Keys.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_KeysInternal.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormat.h"
#include "platform/widgets/ui/Keys.h"

#include <algorithm>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;
using namespace keysdetail;
using namespace platform::keys;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace {

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString displayPattern(bool monthFirst)
{
    return monthFirst ? u"mm/dd/yyyy"_s : u"dd/mm/yyyy"_s;
}

// Today's date is written in the database object's language.
bool databaseMonthFirst()
{
    if (IDatabase *db = Ov_M::state().oDb)
        return db->Lang() == u"en";
    return monthFirst();
}

// Whole numbers and numbers, on exact ten-thousandths: 0.1 steps never drift.
void stepNumber(EditState &st, bool up, std::int64_t stepRaw, bool twoDecimals)
{
    const Currency value = vb::CCur(fmt::Fmt_Nu(st.text, 0, false, false));
    const Currency next = Currency::fromRaw(value.raw() + (up ? -stepRaw : stepRaw));
    QString text = vb::CStr(QVariant::fromValue(next));
    if (twoDecimals)
        text = fmt::Fmt_Nu(text, 2, false, false).toString();
    if (next.raw() < 0)
        text = u"0"_s;
    writeText(st, text);
}

void stepDate(EditState &st, bool up, bool byMonth)
{
    const bool mf = monthFirst();
    if (!vb::IsDateInOrder(st.text, mf)) {
        writeText(st, vb::Format(platform::Clock::today(), displayPattern(databaseMonthFirst())));
        return;
    }
    const QDateTime from(vb::CDateInOrder(st.text, mf), QTime(0, 0));
    const QDate moved = vb::DateAdd(byMonth ? u"m"_s : u"d"_s, up ? -1 : 1, from).date();
    const QString shortDate = vb::Format(moved, displayPattern(mf));
    writeText(st, fmt::Fmt_DateTime(fmt::efd_Date_Str8ToStr10, shortDate).toString());
}

QString normalisedTime(const QString &text)
{
    const QString t = vb::Format(text, u"hh:mm"_s);
    return t.isEmpty() ? u"00:00"_s : t;
}

void stepHour(EditState &st, bool up)
{
    const QString t = normalisedTime(st.text);
    int hour = int(vb::Val(t.left(2))) + (up ? -1 : 1);
    if (hour < 0)
        hour = 23;
    else if (hour > 23)
        hour = 0;
    writeText(st, twoDigits(hour) + u':' + twoDigits(int(vb::Val(t.right(2)))));
}

void stepMinute(EditState &st, bool up)
{
    if (st.text.isEmpty()) {
        writeText(st, vb::Format(platform::Clock::now(), u"hh:mm"_s));
        return;
    }
    const QString t = normalisedTime(st.text);
    int hour = int(vb::Val(t.left(2)));
    const int minute = int(vb::Val(t.right(2))) + (up ? -1 : 1);
    if (minute < 0) {
        hour = hour - 1 < 0 ? 23 : hour - 1;
        writeText(st, twoDigits(hour) + u":59"_s);
    } else if (minute > 59) {
        hour = hour + 1 > 23 ? 0 : hour + 1;
        writeText(st, twoDigits(hour) + u":00"_s);
    } else {
        writeText(st, twoDigits(hour) + u':' + twoDigits(minute));
    }
}

} // namespace

bool Tb_ArrowStep(EditState &st, const QString &sName, int nKind, int &KeyCode, int Shift)
{
    if (KeyCode != vbKeyUp && KeyCode != vbKeyDown)
        return false;
    const bool up = KeyCode == vbKeyUp;
    const bool ctrl = Shift == vbCtrlMask;
    bool stepped = true;
    switch (nKind) {
    case tsk_Integer:
        stepNumber(st, up, ctrl ? 10 * Currency::Scale : Currency::Scale, false);
        break;
    case tsk_Number:
        stepNumber(st, up, ctrl ? Currency::Scale / 10 : Currency::Scale,
            sName.endsWith(u"MN"_s, Qt::CaseInsensitive));
        break;
    case tsk_Date:
        stepped = Shift == 0 || ctrl;
        if (stepped)
            stepDate(st, up, ctrl);
        break;
    case tsk_Time:
        stepped = Shift == 0 || ctrl;
        if (ctrl)
            stepHour(st, up);
        else if (stepped)
            stepMinute(st, up);
        break;
    default:
        stepped = false;
        break;
    }
    KeyCode = Shift != 0 ? 0 : -1;
    selectAll(st);
    return stepped;
}

bool Tb_AccountCodeFill(EditState &st, int &nDigits)
{
    writeText(st, vb::Trim(st.text));
    if (st.text.compare(u"AUTO"_s, Qt::CaseInsensitive) == 0)
        return true;
    // Codes of the groups 8 and 9 are never typed in.
    if (vb::Val(st.text.left(1)) > 7) {
        writeText(st, {});
        return false;
    }
    if (nDigits == 0)
        nDigits = 8;
    if (st.text.contains(u'.')) {
        const int zeros = std::max(0, nDigits - int(st.text.size()) + 1);
        writeText(st, QString(st.text).replace(u'.', QString(zeros, u'0')));
    } else if (st.text != u"0" && st.text.size() != nDigits) {
        writeText(st, {});
    }
    return !st.text.isEmpty();
}

} // namespace OvControls::Ov_M_Form
