// Amounts in words in English.

#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_FormatWordsAmount.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <cmath>
#include <cstdint>

namespace OvObjects::Ov_M_Format {

using amounts::isCurrency;

namespace {

const char16_t *const enOnes[]
    = { u"Zero", u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight", u"Nine" };
const char16_t *const enTeens[] = { u"Ten", u"Eleven", u"Twelve", u"Thirteen", u"Fourteen",
    u"Fifteen", u"Sixteen", u"Seventeen", u"Eighteen", u"Nineteen" };
const char16_t *const enTens[] = { u"", u"", u"Twenty", u"Thirty", u"Forty", u"Fifty", u"Sixty",
    u"Seventy", u"Eighty", u"Ninety" };
const char16_t *const enPowers[]
    = { u"", u"Thousand", u"Million", u"Billion", u"Trillion", u"Quadrillion" };

// Words of 1..999, without "and" or hyphens: One hundred Twenty Three.
QString enGroup(int x)
{
    QStringList words;
    const int h = x / 100;
    const int r = x % 100;
    if (h > 0)
        words << QString::fromUtf16(enOnes[h]) + QStringLiteral(" hundred");
    if (r >= 10 && r <= 19) {
        words << QString::fromUtf16(enTeens[r - 10]);
    } else {
        if (r / 10 >= 2)
            words << QString::fromUtf16(enTens[r / 10]);
        if (r % 10 > 0)
            words << QString::fromUtf16(enOnes[r % 10]);
    }
    return words.join(QLatin1Char(' '));
}

// Whole amounts from 10^18 have a thousands-of-quadrillions group that no word names.
constexpr double enLimit = 1e18;

[[noreturn]] void enTooLarge(double whole)
{
    // A top group beyond a long integer overflows before it finds no word.
    const double top = std::floor(whole / 1e15);
    vb::Raise(top > 2147483647.0 ? platform::errOverflow : platform::errSubscriptOutOfRange,
        QStringLiteral("Fmt_AmountToTextEn"));
}

// Cents rounded to a whole number, halves to even, after the amount's floating-point noise is
// dropped at 15 significant digits.
int enCents(double hundredths)
{
    const double clean = QString::number(hundredths, 'g', 15).toDouble();
    return static_cast<int>(vb::RoundHalfEven(clean));
}

QString spellEn(bool negative, std::int64_t whole, int cents, const QString &cur)
{
    if (cents >= 100) { // 99.5 cents and more are a whole unit more
        ++whole;
        cents -= 100;
    }
    if (whole >= 1000000000000000000LL)
        enTooLarge(static_cast<double>(whole));
    QString s;
    if (whole == 0) {
        s = QStringLiteral("Zero ") + cur + QLatin1Char('s');
    } else {
        std::int64_t n = whole;
        std::int64_t power = 1000000000000000LL;
        for (int i = 5; i >= 0; --i, power /= 1000) {
            const std::int64_t g = n / power;
            if (g == 0)
                continue;
            s += enGroup(static_cast<int>(g));
            if (i > 0)
                s += QLatin1Char(' ') + QString::fromUtf16(enPowers[i]) + QLatin1Char(' ');
            n -= g * power;
        }
        s = s.trimmed() + QLatin1Char(' ') + cur;
        if (whole != 1)
            s += QLatin1Char('s');
    }
    if (cents == 0)
        s += QStringLiteral(" and Zero Cents");
    else
        s += QStringLiteral(" and ") + enGroup(cents)
            + (cents == 1 ? QStringLiteral(" Cent") : QStringLiteral(" Cents"));
    if (negative && (whole != 0 || cents != 0))
        s.prepend(QStringLiteral("Minus "));
    return s.toLower();
}

} // namespace

QString Fmt_AmountToTextEn(const QVariant &nAmount, const QString &sCurrency)
{
    if (vb::IsEmpty(nAmount))
        return spellEn(false, 0, 0, sCurrency);
    if (!vb::IsNumeric(nAmount))
        return {};
    if (isCurrency(nAmount)) {
        const std::int64_t raw = nAmount.value<Currency>().raw();
        // As unsigned, so that the lowest value has a magnitude too.
        const std::uint64_t magnitude
            = raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
        return spellEn(raw < 0, static_cast<std::int64_t>(magnitude / Currency::Scale),
            enCents(static_cast<double>(magnitude % Currency::Scale) / 100.0), sCurrency);
    }
    if (vb::isInteger(nAmount)) {
        // Whole numbers are spelled exactly, also beyond a double's 53 bits.
        const bool negative
            = nAmount.metaType().id() != QMetaType::ULongLong && nAmount.toLongLong() < 0;
        const qulonglong n = nAmount.metaType().id() == QMetaType::ULongLong ? nAmount.toULongLong()
            : negative ? ~static_cast<qulonglong>(nAmount.toLongLong()) + 1
                       : static_cast<qulonglong>(nAmount.toLongLong());
        if (n >= 1000000000000000000ULL)
            enTooLarge(static_cast<double>(n));
        return spellEn(negative, static_cast<std::int64_t>(n), 0, sCurrency);
    }
    const double amount = vb::CDbl(nAmount);
    const double x = std::fabs(amount);
    if (!std::isfinite(x))
        vb::Raise(platform::errOverflow, QStringLiteral("Fmt_AmountToTextEn"));
    const double whole = std::floor(x);
    if (whole >= enLimit)
        enTooLarge(whole);
    return spellEn(
        amount < 0, static_cast<std::int64_t>(whole), enCents(x * 100 - whole * 100), sCurrency);
}

} // namespace OvObjects::Ov_M_Format
