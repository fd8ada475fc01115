#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <limits>

namespace OvObjects::Ov_M_Format {

namespace {

// ---- Reading the amount -----------------------------------------------------------------

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool isWholeNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// The normaliser's currency result; its failure result (a plain 0) and anything else is 0.
std::int64_t normalise(const QVariant &v)
{
    const QVariant r = Fmt_Nu(v);
    return isCurrency(r) ? r.value<Currency>().raw() : 0;
}

struct Amount
{
    bool negative = false;
    std::int64_t raw = 0; // magnitude in ten-thousandths
};

// The amount as the normaliser reads it, with its sign held on its own: the magnitude is
// normalised, so a large negative amount meets the same cap as a positive one. Text goes to
// the normaliser as text, which reads a decimal point on a comma workstation too.
Amount normalisedAmount(const QVariant &v)
{
    Amount a;
    if (isText(v)) {
        if (!vb::IsNumeric(v))
            return a;
        QString t = v.toString().trimmed();
        if (t.startsWith(QLatin1Char('-'))) {
            a.negative = true;
            t.remove(0, 1);
        }
        a.raw = normalise(t);
    } else if (isCurrency(v)) {
        const std::int64_t raw = v.value<Currency>().raw();
        a.negative = raw < 0;
        a.raw = raw == std::numeric_limits<std::int64_t>::min()
            ? normalise(-v.value<Currency>().toDouble())
            : normalise(QVariant::fromValue(Currency::fromRaw(raw < 0 ? -raw : raw)));
    } else if (isFloating(v)) {
        const double d = v.toDouble();
        a.negative = d < 0;
        a.raw = normalise(std::fabs(d));
    } else if (isWholeNumber(v) && v.metaType().id() != QMetaType::ULongLong) {
        const qlonglong n = v.toLongLong();
        a.negative = n < 0;
        a.raw = n == std::numeric_limits<qlonglong>::min() ? normalise(-static_cast<double>(n))
                                                           : normalise(n < 0 ? -n : n);
    } else {
        a.raw = normalise(v);
    }
    if (a.raw < 0) {
        a.negative = !a.negative;
        a.raw = -a.raw;
    }
    if (a.raw == 0)
        a.negative = false;
    return a;
}

// ---- Spanish ----------------------------------------------------------------------------

const char16_t *const esUnits[]
    = { u"", u"un", u"dos", u"tres", u"cuatro", u"cinco", u"seis", u"siete", u"ocho", u"nueve" };
const char16_t *const esTeens[] = { u"diez", u"once", u"doce", u"trece", u"catorce", u"quince" };
const char16_t *const esTens[] = { u"", u"", u"veinte", u"treinta", u"cuarenta", u"cincuenta",
    u"sesenta", u"setenta", u"ochenta", u"noventa" };
const char16_t *const esHundreds[]
    = { u"", u"ciento", u"doscientos", u"trescientos", u"cuatrocientos", u"quinientos",
          u"seiscientos", u"setecientos", u"ochocientos", u"novecientos" };

// One is "un" before a noun, "uno" when it stands alone (the cents).
QString esUnit(int u, bool standalone)
{
    if (u == 1 && standalone)
        return QStringLiteral("uno");
    return QString::fromUtf16(esUnits[u]);
}

// Words of 1..999.
QString esGroup(int v, bool standalone)
{
    const int h = v / 100;
    const int r = v % 100;
    const int t = r / 10;
    const int u = r % 10;
    QString s;
    if (h == 1)
        s = r == 0 ? QStringLiteral("cien") : QStringLiteral("ciento");
    else if (h > 1)
        s = QString::fromUtf16(esHundreds[h]);
    s += QLatin1Char(' ');
    if (r == 0)
        return s;
    if (r < 10)
        s += esUnit(u, standalone);
    else if (r < 16)
        s += QString::fromUtf16(esTeens[r - 10]);
    else if (r < 20)
        s += QStringLiteral("dieci") + esUnit(u, standalone);
    else if (r == 20)
        s += QStringLiteral("veinte");
    else if (r < 30)
        s += QStringLiteral("veinti") + esUnit(u, standalone);
    else {
        s += QString::fromUtf16(esTens[t]);
        if (u > 0)
            s += QStringLiteral(" y ") + esUnit(u, standalone);
    }
    return s;
}

QString esInteger(std::int64_t n)
{
    if (n == 0)
        return QStringLiteral("cero");
    const int v4 = static_cast<int>(n / 1000000000);
    const int v3 = static_cast<int>(n / 1000000 % 1000);
    const int v2 = static_cast<int>(n / 1000 % 1000);
    const int v1 = static_cast<int>(n % 1000);
    QString s;
    if (v4 > 0)
        s += (v4 == 1 ? QString() : esGroup(v4, false)) + QStringLiteral(" mil");
    s += QLatin1Char(' ');
    if (v3 > 0)
        s += esGroup(v3, false);
    if (n >= 1000000) {
        s += v4 == 0 && v3 == 1 ? QStringLiteral(" millón") : QStringLiteral(" millones");
        // "un millón de euros": the noun takes "de" when nothing follows it.
        if (v2 == 0 && v1 == 0)
            s += QStringLiteral(" de");
    }
    s += QLatin1Char(' ');
    if (v2 > 0)
        s += (v2 == 1 ? QString() : esGroup(v2, false)) + QStringLiteral(" mil");
    s += QLatin1Char(' ');
    if (v1 > 0)
        s += esGroup(v1, false);
    return s;
}

QString spellEs(const Amount &a, const QString &cur)
{
    const std::int64_t n = a.raw / Currency::Scale;
    const int cents = static_cast<int>(a.raw % Currency::Scale / 100); // cut, never rounded
    if (n > 999999999999LL) {
        const QString digits
            = Currency::fromRaw(a.raw).toString(platform::UserLocale::decimalSeparator());
        return a.negative ? QLatin1Char('-') + digits : digits;
    }
    QString s = esInteger(n);
    // The currency is named even when only decimals beyond the cents are left (12.004).
    s += QLatin1Char(' ') + cur + QLatin1Char('s');
    if (cents > 0)
        s += QStringLiteral(" con ") + esGroup(cents, true);
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    s.replace(blanks, QStringLiteral(" "));
    s = s.trimmed();

    const QString one = QStringLiteral("un ") + cur;
    const QString ones = one + QLatin1Char('s');
    if (s == ones)
        s = one;
    if (s == QStringLiteral("un céntimos"))
        s = QStringLiteral("un céntimo");
    if (s.startsWith(ones))
        s.replace(0, ones.size(), one);
    if (s.endsWith(QStringLiteral("uno céntimos")))
        s.replace(s.size() - 12, 12, QStringLiteral("un céntimos"));
    if (s.endsWith(QStringLiteral("con un céntimos")))
        s.replace(s.size() - 15, 15, QStringLiteral("con un céntimo"));
    if (a.negative)
        s.prepend(QStringLiteral("menos "));
    return s.toLower();
}

// ---- Portuguese -------------------------------------------------------------------------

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

// ---- English ----------------------------------------------------------------------------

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

QString Fmt_AmountToText(const QVariant &nAmount, QString &sCurrency)
{
    const QString &lang = librarySettings().lang;
    if (lang == QLatin1String("es"))
        return Fmt_AmountToTextEs(nAmount, sCurrency);
    if (lang == QLatin1String("pt"))
        return Fmt_AmountToTextPt(nAmount, sCurrency);
    if (lang == QLatin1String("en"))
        return Fmt_AmountToTextEn(nAmount, sCurrency);
    return {};
}

QString Fmt_AmountToTextEs(const QVariant &nAmount, QString &sCurrency)
{
    sCurrency = sCurrency.toLower();
    // Text that is no number is an error here; Null and Empty are zero.
    if (isText(nAmount) && !vb::IsNumeric(nAmount))
        vb::Raise(platform::errTypeMismatch, QStringLiteral("Fmt_AmountToTextEs"));
    return spellEs(normalisedAmount(nAmount), sCurrency);
}

QString Fmt_AmountToTextPt(const QVariant &nAmount, const QString &sCurrency)
{
    return spellPt(normalisedAmount(nAmount), sCurrency);
}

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
    if (isWholeNumber(nAmount)) {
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
