// Format's number patterns.

#include "platform/core/vb/VbFormatPatterns.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <cmath>

namespace platform::vb::patterns {

namespace {

// A non-negative decimal number: digits (no leading zeros; "" is zero) with the decimal
// point after pointPos digits (pointPos may be negative or beyond the digits).
struct Decimal
{
    bool negative = false;
    QString digits;
    int pointPos = 0;
};

Decimal decimalOf(const QVariant &value)
{
    Decimal d;
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const std::int64_t raw = value.value<Currency>().raw();
        d.negative = raw < 0;
        const std::uint64_t magnitude
            = d.negative ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
        d.digits = magnitude == 0 ? QString() : QString::number(magnitude);
        d.pointPos = int(d.digits.size()) - 4;
        return d;
    }
    const IntegerKind kind = integerKind(value);
    if (kind == IntegerKind::Signed) {
        const qlonglong v = value.toLongLong();
        d.negative = v < 0;
        const quint64 magnitude = d.negative ? ~quint64(v) + 1 : quint64(v);
        d.digits = magnitude == 0 ? QString() : QString::number(magnitude);
        d.pointPos = int(d.digits.size());
        return d;
    }
    if (kind == IntegerKind::Unsigned) {
        const quint64 v = value.toULongLong();
        d.digits = v == 0 ? QString() : QString::number(v);
        d.pointPos = int(d.digits.size());
        return d;
    }
    const bool isFloat = value.metaType().id() == QMetaType::Float;
    const double v = isFloat ? double(value.toFloat()) : CDbl(value);
    if (v == 0.0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    // The 15 significant digits VB works with, so 2.675 is 2.675 and not 2.67499...
    const int precision = isFloat ? 6 : 14;
    const QString e = QString::number(std::fabs(v), 'e', precision);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    d.digits = mantissa;
    d.pointPos = exponent + 1;
    return d;
}

// value x 10^decimals rounded half away from zero, as a digit string without leading zeros.
QString roundedScaled(const Decimal &d, int decimals)
{
    if (d.digits.isEmpty())
        return QString();
    const int keep = d.pointPos + decimals;
    if (keep <= 0)
        return keep == 0 && d.digits.at(0) >= QLatin1Char('5') ? QStringLiteral("1") : QString();
    if (keep >= d.digits.size())
        return d.digits + QString(keep - d.digits.size(), QLatin1Char('0'));
    QString n = d.digits.left(keep);
    if (d.digits.at(keep) >= QLatin1Char('5')) {
        int i = int(n.size()) - 1;
        while (i >= 0 && n.at(i) == QLatin1Char('9')) {
            n[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            n.prepend(QLatin1Char('1'));
        else
            n[i] = QChar(n.at(i).unicode() + 1);
    }
    while (n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct Token
{
    enum Kind { Literal, IntDigit, Point, FracDigit } kind;
    QString text; // the literal, or the placeholder character
};

QList<Token> numberTokens(const QString &section, bool &grouping, bool &percent)
{
    QList<Token> tokens;
    grouping = false;
    percent = false;
    bool afterPoint = false;
    bool seenIntDigit = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.append(Token { Token::Literal, section.mid(i + 1, stop - i - 1) });
            i = stop;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            tokens.append(Token { Token::Literal, QString(section.at(++i)) });
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.append(Token { afterPoint ? Token::FracDigit : Token::IntDigit, QString(c) });
            if (!afterPoint)
                seenIntDigit = true;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            tokens.append(Token { Token::Point, {} });
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint && seenIntDigit) {
            grouping = true;
        } else {
            if (c == QLatin1Char('%'))
                percent = true;
            tokens.append(Token { Token::Literal, QString(c) });
        }
    }
    return tokens;
}

QString groupDigits(const QString &digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

bool isZero(const Decimal &d)
{
    return d.digits.isEmpty();
}

} // namespace

QString formatNumber(const QVariant &value, const QString &pattern)
{
    Decimal dec = decimalOf(value);
    const QStringList sections = splitSections(pattern);
    QString section = sections.value(0);
    bool showMinus = dec.negative;
    if (dec.negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        showMinus = false;
    } else if (isZero(dec) && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    bool grouping = false;
    bool percent = false;
    const QList<Token> tokens = numberTokens(section, grouping, percent);
    if (percent && !dec.digits.isEmpty())
        dec.pointPos += 2;

    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool seenZero = false;
    for (const Token &t : tokens) {
        if (t.kind == Token::IntDigit) {
            ++intPlaces;
            if (t.text == QLatin1String("0"))
                seenZero = true;
            if (seenZero)
                ++minInt;
        } else if (t.kind == Token::FracDigit) {
            ++fracPlaces;
            if (t.text == QLatin1String("0"))
                minFrac = fracPlaces;
        }
    }

    const QString scaled = roundedScaled(dec, fracPlaces);
    QString intDigits
        = scaled.size() > fracPlaces ? scaled.left(scaled.size() - fracPlaces) : QString();
    QString fracDigits = scaled.right(qMin<qsizetype>(scaled.size(), fracPlaces))
                             .rightJustified(fracPlaces, QLatin1Char('0'));
    if (scaled.isEmpty())
        showMinus = false; // rounds to zero
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, QLatin1Char('0'));

    const QChar decimalSep = platform::UserLocale::decimalSeparator();
    QString out;
    if (showMinus)
        out += QLatin1Char('-');

    if (grouping)
        intDigits = groupDigits(intDigits, platform::UserLocale::thousandSeparator());
    // Without grouping the placeholders take the digits from the right; the leftmost one
    // takes every digit left over.
    qsizetype intPlace = 0;
    qsizetype fracPlace = 0;
    const qsizetype surplus = grouping ? 0 : intDigits.size() - intPlaces;
    qsizetype nextDigit = 0;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::IntDigit:
            if (grouping) {
                if (intPlace == 0)
                    out += intDigits;
            } else {
                const qsizetype placesLeft = intPlaces - intPlace; // this one included
                if (intPlace == 0 && surplus > 0) {
                    out += intDigits.left(surplus + 1);
                    nextDigit = surplus + 1;
                } else if (intDigits.size() - nextDigit >= placesLeft) {
                    out += intDigits.at(nextDigit++);
                }
            }
            ++intPlace;
            break;
        case Token::Point:
            if (intPlaces == 0)
                out += intDigits;
            out += decimalSep;
            break;
        case Token::FracDigit:
            if (fracPlace < fracDigits.size())
                out += fracDigits.at(fracPlace);
            ++fracPlace;
            break;
        }
    }
    if (intPlaces == 0 && fracPlaces == 0 && tokens.isEmpty())
        out += intDigits;
    return out;
}

} // namespace platform::vb::patterns
