#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>

namespace platform {

// The COM CURRENCY type: a signed 64-bit count of ten-thousandths.
class Currency final
{
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr std::int64_t MaxWhole = 922337203685477LL;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Rounds to 4 decimals, halves to even; outside the range (or not a number) raises error 6.
    static Currency fromDouble(double value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;
    // Shortest decimal form, up to 4 decimals, no grouping, with the given separator.
    QString toString(QChar decimalSeparator = QLatin1Char('.')) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)

// VB code names the type as it always has.
using platform::Currency;
