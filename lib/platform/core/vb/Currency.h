#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>

class QVariant;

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

    // Whole units: Currency::whole(21) is 21.0000.
    static Currency whole(std::int64_t units);
    // Reads a plain decimal text exactly: an optional sign, digits, the given separator and
    // more digits (beyond the fourth decimal rounded half to even), spaces around it allowed.
    // No grouping, no exponent. Anything else, or a value outside the range, sets *ok to
    // false and gives 0.
    static Currency fromText(const QString &text, QChar decimalSeparator, bool *ok = nullptr);
    // An amount as the database gives it: Null, Empty and the empty text are 0; a Currency
    // as it is; a whole number exactly; a double through fromDouble; a text as a decimal with
    // "." (fromText), or as a double's text (an exponent) through fromDouble. Another text or
    // type raises 13, a value outside the range 6.
    static Currency fromStored(const QVariant &value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;
    // Shortest decimal form, up to 4 decimals, no grouping, with the given separator.
    QString toString(QChar decimalSeparator = QLatin1Char('.')) const;
    constexpr bool isZero() const { return m_raw == 0; }

    // Adding and subtracting are exact; a result outside the range raises error 6.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }
    Currency abs() const;

    // Multiplying and dividing keep the exact product or quotient in 128 bits and round it
    // half to even to 4 decimals. Error 6 outside the range, 11 for a division by zero.
    Currency operator*(Currency other) const;
    Currency operator*(std::int64_t factor) const;
    Currency operator/(Currency divisor) const;
    Currency operator/(std::int64_t divisor) const;
    // this × factor / divisor from the exact product, rounded once, half to even (two
    // operators would round twice). Error 6 outside the range, 11 for a division by zero.
    Currency mulDiv(Currency factor, Currency divisor) const;

    // Half to even to the given number of decimals (0 to 4; more changes nothing, fewer than
    // 0 raises error 5).
    Currency round(int decimals) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)

// VB code names the type as it always has.
using platform::Currency;
