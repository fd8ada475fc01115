#include "platform/core/vb/VbFormat.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"

#include <QLocale>

#include <cmath>

namespace platform::vb {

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
    const int id = value.metaType().id();
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short
        || id == QMetaType::Long || id == QMetaType::SChar || id == QMetaType::Char) {
        const qlonglong v = value.toLongLong();
        d.negative = v < 0;
        const quint64 magnitude = d.negative ? ~quint64(v) + 1 : quint64(v);
        d.digits = magnitude == 0 ? QString() : QString::number(magnitude);
        d.pointPos = int(d.digits.size());
        return d;
    }
    if (id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::UShort
        || id == QMetaType::ULong || id == QMetaType::UChar) {
        const quint64 v = value.toULongLong();
        d.digits = v == 0 ? QString() : QString::number(v);
        d.pointPos = int(d.digits.size());
        return d;
    }
    const double v = id == QMetaType::Float ? double(value.toFloat()) : CDbl(value);
    if (v == 0.0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    // The 15 significant digits VB works with, so 2.675 is 2.675 and not 2.67499...
    const int precision = id == QMetaType::Float ? 6 : 14;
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

// Patterns with a digit placeholder are number patterns; letters of a date field make a
// date pattern.
void classify(const QString &pattern, bool &numberPattern, bool &datePattern)
{
    numberPattern = false;
    datePattern = false;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            numberPattern = true;
        switch (c.toLower().unicode()) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u'n':
        case u's':
        case u'w':
        case u'q':
        case u'c':
            datePattern = true;
            break;
        default:
            break;
        }
    }
}

QLocale namesLocale()
{
    const QString lang
        = platform::UserLocale::get(platform::LOCALE_SABBREVLANGNAME).left(2).toLower();
    return lang.isEmpty() ? QLocale::c() : QLocale(lang);
}

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString formatDate(const QDateTime &dt, const QString &pattern)
{
    struct DateToken
    {
        QChar letter; // lower case; 0 for a literal
        int count = 0;
        QString text; // literal text, or the AM/PM form
    };
    QList<DateToken> tokens;
    bool twelveHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.append(DateToken { QChar(), 0, pattern.mid(i + 1, stop - i - 1) });
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            tokens.append(DateToken { QChar(), 0, QString(pattern.at(i + 1)) });
            i += 2;
            continue;
        }
        if (l == QLatin1Char('a')) {
            for (const QLatin1String form :
                { QLatin1String("am/pm"), QLatin1String("a/p"), QLatin1String("ampm") }) {
                if (pattern.mid(i, form.size()).compare(form, Qt::CaseInsensitive) == 0) {
                    tokens.append(DateToken { QLatin1Char('a'), 0, pattern.mid(i, form.size()) });
                    twelveHour = true;
                    i += form.size();
                    goto next;
                }
            }
        }
        if (QStringLiteral("dwmyqhnsc").contains(l)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j).toLower() == l)
                ++j;
            tokens.append(DateToken { l, int(j - i), {} });
            i = j;
            continue;
        }
        tokens.append(DateToken { QChar(), 0, QString(c) });
        ++i;
    next:;
    }

    const QDate date = dt.date();
    const QTime time = dt.time();
    const QLocale names = namesLocale();
    QString out;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const DateToken &t = tokens.at(k);
        if (t.letter.isNull()) {
            out += t.text;
            continue;
        }
        switch (t.letter.unicode()) {
        case u'd':
            if (t.count == 1)
                out += QString::number(date.day());
            else if (t.count == 2)
                out += two(date.day());
            else if (t.count == 3)
                out += names.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (t.count == 4)
                out += names.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (t.count == 5)
                out += date.toString(platform::UserLocale::shortDateFormat());
            else
                out += names.toString(date, QLocale::LongFormat);
            break;
        case u'w':
            if (t.count == 1)
                out += QString::number(date.dayOfWeek() % 7 + 1);
            else
                out += QString::number(
                    (date.dayOfYear() + QDate(date.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
            break;
        case u'm': {
            bool minutes = false;
            if (t.count <= 2) {
                for (qsizetype b = k - 1; b >= 0; --b) {
                    if (tokens.at(b).letter.isNull())
                        continue;
                    minutes = tokens.at(b).letter == QLatin1Char('h');
                    break;
                }
                for (qsizetype f = k + 1; !minutes && f < tokens.size(); ++f) {
                    if (tokens.at(f).letter.isNull())
                        continue;
                    minutes = tokens.at(f).letter == QLatin1Char('s');
                    break;
                }
            }
            if (minutes)
                out += t.count == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (t.count == 1)
                out += QString::number(date.month());
            else if (t.count == 2)
                out += two(date.month());
            else if (t.count == 3)
                out += names.monthName(date.month(), QLocale::ShortFormat);
            else
                out += names.monthName(date.month(), QLocale::LongFormat);
            break;
        }
        case u'y':
            if (t.count == 1)
                out += QString::number(date.dayOfYear());
            else if (t.count == 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case u'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'h': {
            int h = time.hour();
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.count == 1 ? QString::number(h) : two(h);
            break;
        }
        case u'n':
            out += t.count == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case u's':
            out += t.count == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case u'c':
            out += CStr(QVariant(dt));
            break;
        case u'a': {
            const bool pm = time.hour() >= 12;
            const QString &form = t.text;
            if (form.compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            } else {
                // "AM/PM" keeps the case written for each half; "A/P" likewise.
                const qsizetype slash = form.indexOf(QLatin1Char('/'));
                out += pm ? form.mid(slash + 1) : form.left(slash);
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

QDateTime dateTimeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    if (value.metaType().id() == QMetaType::QString && IsDate(value.toString()))
        return CDateTime(value.toString());
    return FromSerial(CDbl(value));
}

bool isDateType(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

} // namespace

QString Format(const QVariant &value, const QString &pattern)
{
    if (IsNull(value))
        return {};
    if (pattern.isEmpty())
        return CStr(value);

    const QString named = pattern.toLower();
    if (named == QLatin1String("general number"))
        return CStr(QVariant(CDbl(value)));
    if (named == QLatin1String("fixed"))
        return Format(value, QStringLiteral("0.00"));
    if (named == QLatin1String("standard"))
        return Format(value, QStringLiteral("#,##0.00"));
    if (named == QLatin1String("percent"))
        return Format(value, QStringLiteral("0.00%"));
    if (named == QLatin1String("short date"))
        return Format(value,
            platform::UserLocale::shortDateFormat().replace(QLatin1Char('M'), QLatin1Char('m')));
    if (named == QLatin1String("short time"))
        return Format(value, QStringLiteral("hh:nn"));
    if (named == QLatin1String("long time") || named == QLatin1String("general date")) {
        const QVariant dt = isDateType(value) ? value : QVariant(dateTimeOf(value));
        if (named == QLatin1String("long time"))
            return CStr(QVariant(dt.toDateTime().time()));
        return CStr(dt);
    }

    bool numberPattern = false;
    bool datePattern = false;
    classify(pattern, numberPattern, datePattern);
    const bool isText = value.metaType().id() == QMetaType::QString;

    if (isDateType(value)) {
        if (numberPattern && !datePattern)
            return formatNumber(QVariant(CDbl(value)), pattern);
        return formatDate(dateTimeOf(value), pattern);
    }
    if (IsNumeric(value)) {
        if (numberPattern || !datePattern) {
            // A numeric text is formatted as the number it reads as.
            return formatNumber(isText ? QVariant(CDbl(value)) : value, pattern);
        }
        const double serial = CDbl(value);
        if (serial < -657434.0 || serial > 2958465.99999)
            return CStr(value);
        return formatDate(FromSerial(serial), pattern);
    }
    if (isText && datePattern && IsDate(value.toString()))
        return formatDate(CDateTime(value.toString()), pattern);
    return CStr(value);
}

} // namespace platform::vb
