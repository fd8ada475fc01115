// Amounts in words in Portuguese.

#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_FormatWordsAmount.h"
#include "platform/core/vb/Currency.h"

#include <cstdint>

namespace OvObjects::Ov_M_Format {

using amounts::Amount;
using amounts::normalisedAmount;

namespace {

// A final blank belongs to the word; it goes when nothing follows the word.
const char16_t *const ptUnits[]
    = { u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove" };
const char16_t *const ptTeens[] = { u"dez", u"onze", u"doze", u"treze", u"quatorze", u"quinze",
    u"dezesseis", u"dezessete", u"dezoito", u"dezenove" };
const char16_t *const ptTens[] = { u"", u"", u"vinte ", u"trinta ", u"quarenta ", u"cinqüenta ",
    u"sessenta ", u"setenta ", u"oitenta ", u"noventa " };
const char16_t *const ptHundreds[]
    = { u"", u"cento ", u"duzentos ", u"trezentos ", u"quatrocentos ", u"quinhentos ",
          u"seiscentos ", u"setecentos ", u"oitocentos ", u"novecentos " };

QString ptTensUnits(int v)
{
    const int d1 = v / 10;
    const int d0 = v % 10;
    if (d1 == 0)
        return QString::fromUtf16(ptUnits[d0]);
    if (d1 == 1)
        return QString::fromUtf16(ptTeens[d0]);
    const QString tens = QString::fromUtf16(ptTens[d1]);
    if (d0 == 0)
        return tens.chopped(1);
    return tens + QStringLiteral("e ") + QString::fromUtf16(ptUnits[d0]);
}

QString ptGroup(int v)
{
    if (v < 100)
        return ptTensUnits(v);
    const int h = v / 100;
    const int rest = v % 100;
    if (rest == 0)
        return h == 1 ? QStringLiteral("cem") : QString::fromUtf16(ptHundreds[h]).chopped(1);
    return QString::fromUtf16(ptHundreds[h]) + QStringLiteral("e ") + ptTensUnits(rest);
}

bool ptSmallOrHundreds(int v)
{
    return v < 100 || v % 100 == 0;
}

// Two cents digits of the decimals: a third digit above 5 raises them by one, as do last
// two digits above 50.
int ptCents(int fraction)
{
    const int first = fraction / 100;
    const int rest = fraction % 100;
    if (rest == 0)
        return first;
    if (rest % 10 == 0)
        return first + (rest / 10 > 5 ? 1 : 0);
    return first + (rest > 50 ? 1 : 0);
}

QString spellPt(const Amount &a, const QString &cur)
{
    std::int64_t whole = a.raw / Currency::Scale;
    int cents = ptCents(static_cast<int>(a.raw % Currency::Scale));
    if (cents == 100) { // .996 is a whole unit more
        ++whole;
        cents = 0;
    }
    if (whole == 0 && cents == 0)
        return {};

    int g[6] = { 0, 0, 0, 0, 0, 0 }; // g[1] units ... g[5] trillions
    for (int k = 1; k <= 5; ++k) {
        g[k] = static_cast<int>(whole % 1000);
        whole /= 1000;
    }
    // The group that takes "e " before the rest of the amount.
    const auto below = [&] { return g[3] > 0 ? 3 : g[4] > 0 ? 4 : 5; };
    int target = 0;
    if (g[1] == 0 && g[2] == 0) {
        if (g[3] > 0)
            target = g[4] > 0 ? 4 : 5;
        else if (g[4] > 0)
            target = 5;
    } else if (g[2] > 0 && g[1] == 0 && ptSmallOrHundreds(g[2])) {
        target = below();
    } else if (g[1] > 0 && g[2] == 0 && ptSmallOrHundreds(g[1])) {
        target = below();
    }
    static const char16_t *const singular[]
        = { u"", u"", u"", u" milhão, ", u" bilhão, ", u" trilhão, " };
    static const char16_t *const plural[]
        = { u"", u"", u"", u" milhões, ", u" bilhões, ", u" trilhões, " };

    QString s;
    for (int k = 5; k >= 1; --k) {
        if (g[k] == 0)
            continue;
        s += ptGroup(g[k]);
        if (k == 2) {
            if (g[1] > 0 && ptSmallOrHundreds(g[1]) && cents == 0)
                s += QStringLiteral(" mil e ");
            else
                s += g[1] == 0 ? QStringLiteral(" mil,") : QStringLiteral(" mil, ");
        } else if (k >= 3) {
            s += QString::fromUtf16(g[k] == 1 ? singular[k] : plural[k]);
            bool restZero = true;
            for (int j = 1; j < k; ++j)
                restZero = restZero && g[j] == 0;
            if (restZero)
                s += QStringLiteral("de");
            else if (cents == 0 && k == target)
                s += QStringLiteral("e ");
        }
    }

    const bool single = g[1] == 1 && g[2] == 0 && g[3] == 0 && g[4] == 0 && g[5] == 0;
    const bool none = g[1] == 0 && g[2] == 0 && g[3] == 0 && g[4] == 0 && g[5] == 0;
    const QString centsText = cents == 0 ? QString()
                                         : ptTensUnits(cents)
            + (cents > 1 ? QStringLiteral(" centavos") : QStringLiteral(" centavo"));
    if (none)
        s += centsText;
    else {
        s += QLatin1Char(' ') + cur;
        if (!single)
            s += QLatin1Char('s');
        if (cents > 0)
            s += QStringLiteral(" e ") + centsText;
    }
    if (a.negative)
        s.prepend(QStringLiteral("menos "));
    return s;
}

} // namespace

QString Fmt_AmountToTextPt(const QVariant &nAmount, const QString &sCurrency)
{
    return spellPt(normalisedAmount(nAmount), sCurrency);
}

} // namespace OvObjects::Ov_M_Format
