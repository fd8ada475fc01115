#include "controls/grid/GridEdit.h"

#include "controls/forms/Ov_M_Form_Keys.h"
#include "controls/grid/GridCells.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/Vb.h"

#include <optional>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace OvControls::GridEdit {

namespace {

enum Code : int { kD = 4, kL = 5, kH = 6, kM = 8, kP = 9, kQ = 10, kU = 11, kE = 12 };

bool readsZero(const QString &text)
{
    const QVariant v = OvObjects::Ov_M_Format::Fmt_Nu(text);
    return vb::CDbl(v) == 0;
}

bool emptyForRule(const QString &text, const QString &sNo)
{
    return GridCells::cellEmpty(text, sNo, GridCells::EmptyRule::OpenCell);
}

} // namespace

QString finish(int code, const QString &text, bool removeZeros, int &digSubCta)
{
    Ov_M_Form::EditState st { text, 0, 0 };
    int unused = 0;
    std::optional<int> noKey;
    switch (code) {
    case kD:
    case kL:
        Ov_M_Form::Tb_DateKeys(st, noKey, Ov_M_Form::tbp_Leave, code == kL);
        return st.text;
    case kH:
        Ov_M_Form::Tb_TimeKeys(st, noKey, Ov_M_Form::tbp_Leave);
        return st.text;
    case kM:
    case kP:
    case kQ:
    case kE:
        if (st.text.isEmpty())
            st.text = u"0"_s;
        if (code == kM)
            Ov_M_Form::Tb_DecimalKeys(st, false, unused);
        else if (code == kP)
            Ov_M_Form::Tb_Percent2Keys(st, false, unused);
        else if (code == kQ)
            Ov_M_Form::Tb_Percent3Keys(st, false, unused);
        else
            Ov_M_Form::Tb_Decimal3Keys(st, false, unused);
        if (removeZeros && readsZero(st.text))
            st.text.clear();
        return st.text;
    case kU:
        if (st.text.isEmpty())
            st.text = u"0"_s;
        Ov_M_Form::Tb_AccountCodeFill(st, digSubCta);
        return st.text;
    default:
        return text;
    }
}

bool rowOpen(const QStringList &locks, const QStringList &excluded, int col, const RowText &text,
    const QString &sNo)
{
    if (locks.size() == 1 && locks.constFirst().isEmpty())
        return true;
    for (const QString &entry : excluded) {
        if (int(vb::Val(entry)) == col)
            return true;
    }
    for (const QString &entry : locks) {
        if (GridCells::cellEmpty(text(int(vb::Val(entry))), sNo, GridCells::EmptyRule::Lock))
            return true;
    }
    return false;
}

bool columnDisabled(const QStringList &disabled, int col)
{
    if (disabled.size() == 1 && disabled.constFirst().isEmpty())
        return false;
    for (const QString &entry : disabled) {
        double n = 0;
        if (vb::ParseNumber(vb::Trim(entry), &n) && int(n) == col)
            return true;
    }
    return false;
}

bool closedByRule(const OpenRules &rules, int col, const RowText &text, const QString &sNo)
{
    int rule = -1;
    for (int i = 0; i < int(rules.guarded.size()); ++i) {
        if (rules.guarded.at(i) == col)
            rule = i;
    }
    if (rule < 0)
        return false;
    for (const QString &place : rules.required.at(rule)) {
        const int c = int(vb::Val(place));
        if (c > 0 && emptyForRule(text(c), sNo))
            return true;
    }
    return false;
}

FirstLast visibleFirstLast(const QStringList &percents, int fixedCols, int cols,
    const std::function<bool(int col)> &inView)
{
    FirstLast out;
    for (int c = fixedCols; c < cols; ++c) {
        if (c < 1 || c - 1 >= percents.size() || GridCells::percentValue(percents.at(c - 1)) <= 0)
            continue;
        out.last = c;
        if (out.first == 0 && inView(c))
            out.first = c;
    }
    return out;
}

QString disabledListWith(const QStringList &disabled, const QString &col, bool enable)
{
    QStringList entries = disabled;
    if (enable) {
        for (QString &entry : entries) {
            if (vb::Trim(entry).toUpper() == col.toUpper())
                entry.clear();
        }
    } else {
        entries.append(col);
    }
    QString list;
    for (const QString &entry : entries) {
        if (!entry.isEmpty())
            list += entry + u',';
    }
    return list;
}

} // namespace OvControls::GridEdit
