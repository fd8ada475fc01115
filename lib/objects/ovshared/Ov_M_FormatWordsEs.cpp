// Amounts in words in Spanish.

#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_FormatWordsAmount.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QRegularExpression>

#include <cstdint>

namespace OvObjects::Ov_M_Format {

using amounts::Amount;
using amounts::isText;
using amounts::normalisedAmount;

namespace {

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

} // namespace

QString Fmt_AmountToTextEs(const QVariant &nAmount, QString &sCurrency)
{
    sCurrency = sCurrency.toLower();
    // Text that is no number is an error here; Null and Empty are zero.
    if (isText(nAmount) && !vb::IsNumeric(nAmount))
        vb::Raise(platform::errTypeMismatch, QStringLiteral("Fmt_AmountToTextEs"));
    return spellEs(normalisedAmount(nAmount), sCurrency);
}

} // namespace OvObjects::Ov_M_Format
