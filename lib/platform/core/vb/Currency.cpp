#include "platform/core/vb/Currency.h"

#include "platform/core/vb/OvError.h"

#include <cmath>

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
