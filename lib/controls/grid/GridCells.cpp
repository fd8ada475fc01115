#include "controls/grid/GridCells.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace OvControls::GridCells {

namespace {

// The value's text as the page display reads it: Null and Empty give "".
QString valueText(const QVariant &value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    return vb::CStr(value);
}

QString textOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : vb::CStr(v);
}

// Fmt_Nu with that many decimals, as text.
QString number(const QString &v, int decimals)
{
    return textOf(OvObjects::Ov_M_Format::Fmt_Nu(v, float(decimals)));
}

// The check column: a number or truth value decides; anything else is shown as it is. A
// text number may carry "." as its decimal point on a comma workstation, as Fmt_Nu reads it.
Rendered check(const QVariant &value, const QString &v, const RenderContext &ctx)
{
    Rendered r;
    r.write = true;
    const auto yesNo = [&](bool yes) {
        r.text = yes ? ctx.sYes : ctx.sNo;
        return r;
    };
    if (v.isEmpty())
        return yesNo(false);
    if (value.typeId() == QMetaType::Bool || vb::isInteger(value)
        || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        || value.metaType() == QMetaType::fromType<Currency>())
        return yesNo(vb::CBool(value));
    if (const std::optional<bool> b = vb::BooleanOf(v))
        return yesNo(*b);
    const QChar sep = platform::UserLocale::decimalSeparator();
    if (sep == QLatin1Char(',')) {
        if (const std::optional<bool> b = vb::BooleanOf(QString(v).replace(u'.', sep)))
            return yesNo(*b);
    }
    r.text = v;
    return r;
}

} // namespace

int typeCode(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case u't':
        return 0;
    case u'c':
        return 1;
    case u'k':
        return 2;
    case u's':
        return 3;
    case u'd':
        return 4;
    case u'l':
        return 5;
    case u'h':
        return 6;
    case u'n':
        return 7;
    case u'm':
        return 8;
    case u'p':
        return 9;
    case u'q':
        return 10;
    case u'u':
        return 11;
    case u'e':
        return 12;
    default:
        return -1;
    }
}

QList<qint32> typeCodes(const QString &letters, const QList<qint32> &previous)
{
    if (letters.isEmpty())
        return previous;
    // ReDim Preserve to 0..i + 1 for each letter: the first one cuts the array to 0..2, the
    // later ones add elements of 0.
    QList<qint32> codes = previous.mid(0, 3);
    codes.resize(letters.size() + 2);
    for (qsizetype i = 1; i <= letters.size(); ++i) {
        const int code = typeCode(letters.at(i - 1));
        if (code >= 0)
            codes[i] = code;
    }
    return codes;
}

Rendered renderCell(int code, const QVariant &value, const RenderContext &ctx)
{
    const QString v = valueText(value);
    Rendered r;
    switch (code) {
    case 2:
        return check(value, v, ctx);
    case 4: // YYYYMM as MM/YYYY
        if (v.size() == 6) {
            r.write = true;
            r.text = v.right(2) + u'/' + v.left(4);
        }
        return r;
    case 5: // YYYYMMDD as DD/MM/YYYY, or MM/DD/YYYY
        if (v.size() == 8) {
            const QString day = v.mid(6, 2);
            const QString month = v.mid(4, 2);
            r.write = true;
            r.text = (ctx.monthFirst ? month + u'/' + day : day + u'/' + month) + u'/' + v.left(4);
        }
        return r;
    case 6:
        r.write = true;
        r.text = vb::Format(v, u"00:00"_s);
        return r;
    case 7: {
        r.write = true;
        const QVariant n = OvObjects::Ov_M_Format::Fmt_Nu(v, 0);
        r.text = ctx.numericDigits > 1 ? vb::Format(n, QString(ctx.numericDigits, QLatin1Char('0')))
                                       : textOf(n);
        return r;
    }
    case 8:
    case 9:
        r.write = true;
        r.text = number(v, 2);
        return r;
    case 10:
    case 12:
        r.write = true;
        r.text = number(v, 3);
        return r;
    default: // t, c, s, u and any other code
        r.write = true;
        r.text = QString(v).replace(u"\r\n"_s, u" "_s);
        r.alignLeft = true;
        return r;
    }
}

QString percentListText(const QString &hostList, QChar decimalSeparator)
{
    QString list = hostList;
    list.replace(QLatin1Char(','), QLatin1Char(';'));
    if (decimalSeparator == QLatin1Char(','))
        list.replace(QLatin1Char('.'), QLatin1Char(','));
    return list;
}

QStringList percentsFromTwips(const QStringList &widths, int gridWidth, bool ofOwnSum)
{
    QList<double> entries;
    for (qsizetype i = 1; i < widths.size(); ++i)
        entries.append(vb::Val(widths.at(i)));

    double reference = 0;
    if (ofOwnSum) {
        for (double w : entries) {
            if (w > 0)
                reference += w;
        }
    } else {
        reference = double(gridWidth) - 200 - 220;
    }
    if (reference <= 0)
        return {};

    const QChar sep = platform::UserLocale::decimalSeparator();
    QStringList percents;
    for (double w : entries) {
        if (w > 0) {
            QString text = vb::Format(w * 100 / reference, u"0.0000"_s);
            percents.append(text.replace(sep, QLatin1Char('.')));
        } else {
            percents.append(u"0"_s);
        }
    }
    return percents;
}

double percentValue(const QString &entry)
{
    const QString text = vb::Trim(entry).replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

int twipsFromPercent(double percent, int usable)
{
    if (percent == 0)
        return 0;
    return int(vb::RoundHalfEven(double(usable) * percent / 100));
}

QString hiddenList(const QList<int> &colWidths)
{
    QStringList hidden;
    for (qsizetype i = 0; i < colWidths.size(); ++i) {
        if (colWidths.at(i) == 0)
            hidden.append(u"%1"_s.arg(i, 2, 10, QLatin1Char('0')));
    }
    return hidden.join(QLatin1Char(','));
}

bool cellEmpty(const QString &text, const QString &sNo, EmptyRule rule)
{
    if (text.isEmpty() || text.compare(sNo, Qt::CaseInsensitive) == 0)
        return true;
    if (rule == EmptyRule::Required)
        return false;
    if (text == u"0"_s)
        return true;
    // Zero with two decimals, in either separator.
    return rule == EmptyRule::OpenCell && (text == u"0,00"_s || text == u"0.00"_s);
}

} // namespace OvControls::GridCells
