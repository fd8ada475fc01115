#include "platform/core/vb/Currency.h"

#include "platform/core/vb/OvError.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// QVariant::toDouble() and toString() of a Currency value work like those of a number.
const bool g_registered = [] {
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    QMetaType::registerConverter<Currency, QString>(
        [](const Currency &c) { return c.toString(QLatin1Char('.')); });
    return true;
}();

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        platform::Err::raise(platform::errOverflow, QStringLiteral("Overflow"));
    // Integer and fraction apart: the integer scaled in 64-bit arithmetic stays exact where
    // value * 10000 as a double would not (922337203685477 * 10000 has no double).
    const double whole = std::trunc(value);
    const double scaledFraction = (value - whole) * static_cast<double>(Scale);
    double units = std::floor(scaledFraction);
    const double diff = scaledFraction - units;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(units, 2.0) != 0.0))
        units += 1.0;
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(whole), Scale, &raw)
        || __builtin_add_overflow(raw, static_cast<std::int64_t>(units), &raw))
        platform::Err::raise(platform::errOverflow, QStringLiteral("Overflow"));
    return fromRaw(raw);
}

double Currency::toDouble() const
{
    return static_cast<double>(m_raw) / static_cast<double>(Scale);
}

QString Currency::toString(QChar decimalSeparator) const
{
    (void)g_registered;
    const bool negative = m_raw < 0;
    // Work on the magnitude as unsigned so that the lowest value has one too.
    const std::uint64_t magnitude
        = negative ? ~static_cast<std::uint64_t>(m_raw) + 1 : static_cast<std::uint64_t>(m_raw);
    const std::uint64_t whole = magnitude / Scale;
    std::uint64_t fraction = magnitude % Scale;
    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += QString::number(whole);
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += decimalSeparator + digits;
    }
    return text;
}

} // namespace platform

namespace platform {

namespace {

// 128 bits: the exact product or scaled quotient of two amounts.
__extension__ typedef __int128 Wide;

[[noreturn]] void overflow()
{
    platform::Err::raise(platform::errOverflow, QStringLiteral("Overflow"));
}

Currency fromWide(Wide value)
{
    if (value > static_cast<Wide>(std::numeric_limits<std::int64_t>::max())
        || value < static_cast<Wide>(std::numeric_limits<std::int64_t>::min()))
        overflow();
    return Currency::fromRaw(static_cast<std::int64_t>(value));
}

// numerator / denominator, the quotient rounded half to even.
Wide divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder != 0) {
        const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
        const int direction = remainder < 0 ? -1 : 1;
        if (twice > denominator || (twice == denominator && quotient % 2 != 0))
            quotient += direction;
    }
    return quotient;
}

} // namespace

Currency Currency::whole(std::int64_t units)
{
    return fromWide(static_cast<Wide>(units) * Scale);
}

Currency Currency::fromText(const QString &text, QChar decimalSeparator, bool *ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    Wide units = 0; // in ten-thousandths
    int digits = 0;
    int decimals = -1; // -1 while no separator was read
    int firstDropped = -1; // the fifth decimal
    bool droppedRest = false; // any non-zero decimal after the fifth
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == decimalSeparator && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        const int d = c.unicode() - '0';
        ++digits;
        if (decimals < 0) {
            units = units * 10 + d;
        } else if (decimals < 4) {
            units = units * 10 + d;
            ++decimals;
        } else if (firstDropped < 0) {
            firstDropped = d;
            ++decimals;
        } else {
            droppedRest = droppedRest || d != 0;
        }
        // Past the range already: no need to read on (and no 128-bit overflow either).
        if (units > static_cast<Wide>(std::numeric_limits<std::int64_t>::max()) * 10)
            return {};
    }
    if (digits == 0)
        return {};
    for (int d = decimals < 0 ? 0 : std::min(decimals, 4); d < 4; ++d)
        units *= 10;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedRest || units % 2 != 0)))
        ++units;
    if (negative)
        units = -units;
    if (units > static_cast<Wide>(std::numeric_limits<std::int64_t>::max())
        || units < static_cast<Wide>(std::numeric_limits<std::int64_t>::min()))
        return {};
    if (ok)
        *ok = true;
    return fromRaw(static_cast<std::int64_t>(units));
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(m_raw, other.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-() const
{
    return Currency() - *this;
}

Currency Currency::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

Currency Currency::operator*(Currency other) const
{
    return fromWide(divideHalfEven(static_cast<Wide>(m_raw) * other.m_raw, Scale));
}

Currency Currency::operator*(std::int64_t factor) const
{
    return fromWide(static_cast<Wide>(m_raw) * factor);
}

Currency Currency::operator/(Currency divisor) const
{
    if (divisor.m_raw == 0)
        platform::Err::raise(platform::errDivisionByZero, QStringLiteral("Division by zero"));
    return fromWide(divideHalfEven(static_cast<Wide>(m_raw) * Scale, divisor.m_raw));
}

Currency Currency::operator/(std::int64_t divisor) const
{
    if (divisor == 0)
        platform::Err::raise(platform::errDivisionByZero, QStringLiteral("Division by zero"));
    return fromWide(divideHalfEven(static_cast<Wide>(m_raw), divisor));
}

Currency Currency::mulDiv(Currency factor, Currency divisor) const
{
    if (divisor.m_raw == 0)
        platform::Err::raise(platform::errDivisionByZero, QStringLiteral("Division by zero"));
    return fromWide(divideHalfEven(static_cast<Wide>(m_raw) * factor.m_raw, divisor.m_raw));
}

Currency Currency::round(int decimals) const
{
    if (decimals < 0)
        platform::Err::raise(platform::errInvalidProcedureCall,
            QStringLiteral("Invalid procedure call or argument"));
    if (decimals >= 4)
        return *this;
    Wide step = 1;
    for (int d = decimals; d < 4; ++d)
        step *= 10;
    return fromWide(divideHalfEven(m_raw, step) * step);
}

} // namespace platform
