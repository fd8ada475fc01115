#include "platform/core/vb/Vb.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/VbDate.h"

#include <cmath>
#include <limits>

namespace platform::vb {

IntegerKind integerKind(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return IntegerKind::Signed;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return IntegerKind::Unsigned;
    default:
        return IntegerKind::None;
    }
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigit(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    const char16_t l = c.toLower().unicode();
    if (l >= u'a' && l <= u'f')
        return l - u'a' + 10;
    return -1;
}

// &H and &O numbers: up to 4 digits' worth is a 16-bit Integer, up to 32 bits a Long, both
// signed as VB reads them (&HFFFF is -1). Beyond 32 bits: overflow.
bool radixValue(const QString &digits, int radix, double &out, bool &overflow)
{
    overflow = false;
    if (digits.isEmpty())
        return false;
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0 || d >= radix)
            return false;
        value = value * radix + d;
        if (value > 0xFFFFFFFFULL) {
            overflow = true;
            return false;
        }
    }
    if (value <= 0xFFFF && (radix == 16 ? digits.size() <= 4 : value <= 0xFFFF))
        out = static_cast<qint16>(static_cast<quint16>(value));
    else
        out = static_cast<qint32>(static_cast<quint32>(value));
    return true;
}

// Number types a QVariant may hold, read as a double.
bool numberOf(const QVariant &value, double &out)
{
    switch (integerKind(value)) {
    case IntegerKind::Signed:
        out = static_cast<double>(value.toLongLong());
        return true;
    case IntegerKind::Unsigned:
        out = static_cast<double>(value.toULongLong());
        return true;
    case IntegerKind::None:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        out = value.toBool() ? -1.0 : 0.0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out = value.toDouble();
        return true;
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        out = value.value<Currency>().toDouble();
        return true;
    }
    return false;
}

bool isDateValue(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

double dateSerialOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return ToSerial(value.toDate());
    case QMetaType::QTime:
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    default:
        return ToSerial(value.toDateTime());
    }
}

// Windows time format letters as Qt writes them ("tt" is the AM/PM designator).
QString qtTimeFormat(QString fmt)
{
    fmt.replace(QLatin1String("tt"), QLatin1String("AP"));
    return fmt;
}

QString dateText(const QVariant &value)
{
    const QString dateFmt = platform::UserLocale::shortDateFormat();
    const QString timeFmt = qtTimeFormat(platform::UserLocale::get(platform::LOCALE_STIMEFORMAT));
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFmt);
    case QMetaType::QTime:
        return value.toTime().toString(timeFmt);
    default:
        break;
    }
    const QDateTime dt = value.toDateTime();
    const bool noTime = dt.time().msecsSinceStartOfDay() == 0;
    const bool noDate = dt.date() == QDate(1899, 12, 30);
    if (noTime)
        return dt.date().toString(dateFmt);
    if (noDate)
        return dt.time().toString(timeFmt);
    return dt.date().toString(dateFmt) + QLatin1Char(' ') + dt.time().toString(timeFmt);
}

// Text form of a double as VB prints it: 15 significant digits, exponent when needed.
QString doubleText(double value, int digits)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::asprintf("%.*G", digits, value);
    const QChar sep = platform::UserLocale::decimalSeparator();
    if (sep != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), sep);
    return text;
}

} // namespace

QString ErrorDescription(long number)
{
    switch (number) {
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 70:
        return QStringLiteral("Permission denied");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 94:
        return QStringLiteral("Invalid use of Null");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void Raise(long number, const QString &source)
{
    throw OvError(number, ErrorDescription(number), source);
}

double Val(const QString &text)
{
    // Val ignores blanks, tabs and line feeds wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar kind = s.at(1).toUpper();
        if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) {
            const int radix = kind == QLatin1Char('H') ? 16 : 8;
            qsizetype end = 2;
            while (end < s.size() && hexDigit(s.at(end)) >= 0 && hexDigit(s.at(end)) < radix)
                ++end;
            double out = 0;
            bool overflow = false;
            if (radixValue(s.mid(2, end - 2), radix, out, overflow))
                return out;
            if (overflow)
                Raise(6);
            return 0;
        }
    }
    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        number += s.at(i++);
    bool digits = false;
    while (i < s.size() && isDigit(s.at(i))) {
        number += s.at(i++);
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        number += s.at(i++);
        while (i < s.size() && isDigit(s.at(i))) {
            number += s.at(i++);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size()) {
        const QChar e = s.at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            QString exponent = QStringLiteral("E");
            if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
                exponent += s.at(j++);
            bool expDigits = false;
            while (j < s.size() && isDigit(s.at(j))) {
                exponent += s.at(j++);
                expDigits = true;
            }
            if (expDigits)
                number += exponent;
        }
    }
    const double value = number.toDouble();
    if (!std::isfinite(value))
        Raise(6);
    return value;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double whole = std::floor(value);
    const double diff = value - whole;
    if (diff > 0.5)
        return whole + 1.0;
    if (diff < 0.5)
        return whole;
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

double Fix(double value)
{
    return std::trunc(value);
}

qint16 CInt(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        Raise(6);
    return static_cast<qint16>(r);
}

qint32 CLng(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Raise(6);
    return static_cast<qint32>(r);
}

quint8 CByte(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= 0.0 && r <= 255.0))
        Raise(6);
    return static_cast<quint8>(r);
}

qint16 CInt(const QVariant &value)
{
    return CInt(CDbl(value));
}

qint32 CLng(const QVariant &value)
{
    return CLng(CDbl(value));
}

namespace {

enum class Parsed { NotNumber, Number, Overflow };

// The text without the blanks at either end.
QStringView withoutBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return QStringView(text).mid(begin, end - begin);
}

Parsed parseNumber(const QString &text, double &result)
{
    const QStringView s = withoutBlanks(text);
    if (s.isEmpty())
        return Parsed::NotNumber;

    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar kind = s.at(1).toUpper();
        if (kind != QLatin1Char('H') && kind != QLatin1Char('O'))
            return Parsed::NotNumber;
        double value = 0;
        bool overflow = false;
        if (!radixValue(s.mid(2).toString(), kind == QLatin1Char('H') ? 16 : 8, value, overflow))
            return overflow ? Parsed::Overflow : Parsed::NotNumber;
        result = value;
        return Parsed::Number;
    }

    const QChar decimal = platform::UserLocale::decimalSeparator();
    const QChar group = platform::UserLocale::thousandSeparator();
    QString number;
    number.reserve(s.size());
    qsizetype i = 0;
    if (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')) {
        number += s.at(i++);
        while (i < s.size() && isBlank(s.at(i)))
            ++i;
    }
    bool digits = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (isDigit(c)) {
            number += c;
            digits = true;
        } else if (c == group && c != decimal && digits && i + 1 < s.size()
            && isDigit(s.at(i + 1))) {
            // grouping between digits is skipped
        } else {
            break;
        }
        ++i;
    }
    if (i < s.size() && s.at(i) == decimal) {
        number += QLatin1Char('.');
        ++i;
        while (i < s.size() && isDigit(s.at(i))) {
            number += s.at(i++);
            digits = true;
        }
    }
    if (!digits)
        return Parsed::NotNumber;
    if (i < s.size()
        && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        number += QLatin1Char('E');
        ++i;
        if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            number += s.at(i++);
        bool expDigits = false;
        while (i < s.size() && isDigit(s.at(i))) {
            number += s.at(i++);
            expDigits = true;
        }
        if (!expDigits)
            return Parsed::NotNumber;
    }
    if (i != s.size())
        return Parsed::NotNumber;
    // The text is well formed here: a failed conversion is a range error (an underflow
    // reads as 0).
    const double value = number.toDouble();
    if (!std::isfinite(value))
        return Parsed::Overflow;
    result = value;
    return Parsed::Number;
}

} // namespace

bool ParseNumber(const QString &text, double *out)
{
    double value = 0;
    if (parseNumber(text, value) != Parsed::Number)
        return false;
    if (out)
        *out = value;
    return true;
}

bool IsNumeric(const QVariant &value)
{
    if (IsEmpty(value))
        return true;
    if (IsNull(value) || isDateValue(value))
        return false;
    double d = 0;
    if (numberOf(value, d))
        return true;
    if (value.metaType().id() == QMetaType::QString)
        return ParseNumber(value.toString());
    return false;
}

double CDbl(const QVariant &value)
{
    if (IsEmpty(value))
        return 0.0;
    if (IsNull(value))
        Raise(94);
    double d = 0;
    if (numberOf(value, d))
        return d;
    if (isDateValue(value))
        return dateSerialOf(value);
    if (value.metaType().id() == QMetaType::QString
        || value.metaType().id() == QMetaType::QByteArray) {
        switch (parseNumber(value.toString(), d)) {
        case Parsed::Number:
            return d;
        case Parsed::Overflow:
            Raise(6); // a number too large for a double
        case Parsed::NotNumber:
            break;
        }
    }
    Raise(13);
}

namespace {

// CBool's reading: 0 with the value in out, or the error CBool raises.
long booleanOf(const QVariant &value, bool &out)
{
    if (IsEmpty(value)) {
        out = false;
        return 0;
    }
    if (IsNull(value))
        return 94;
    double d = 0;
    if (numberOf(value, d)) {
        out = d != 0;
        return 0;
    }
    if (isDateValue(value)) {
        out = dateSerialOf(value) != 0;
        return 0;
    }
    if (value.metaType().id() != QMetaType::QString
        && value.metaType().id() != QMetaType::QByteArray)
        return 13;
    const QString text = value.toString();
    switch (parseNumber(text, d)) {
    case Parsed::Number:
        out = d != 0;
        return 0;
    case Parsed::Overflow:
        return 6;
    case Parsed::NotNumber:
        break;
    }
    const QStringView word = withoutBlanks(text);
    if (word.compare(u"True", Qt::CaseInsensitive) == 0) {
        out = true;
        return 0;
    }
    if (word.compare(u"False", Qt::CaseInsensitive) == 0) {
        out = false;
        return 0;
    }
    return 13;
}

} // namespace

bool CBool(const QVariant &value)
{
    bool out = false;
    if (const long error = booleanOf(value, out))
        Raise(error);
    return out;
}

std::optional<bool> BooleanOf(const QVariant &value)
{
    bool out = false;
    if (booleanOf(value, out) != 0)
        return std::nullopt;
    return out;
}

Currency CCur(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    return Currency::fromDouble(CDbl(value));
}

QString CStr(const QVariant &value)
{
    if (IsEmpty(value))
        return {};
    if (IsNull(value))
        Raise(94);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return doubleText(value.toDouble(), 15);
    case QMetaType::Float:
        return doubleText(static_cast<double>(value.toFloat()), 7);
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString(platform::UserLocale::decimalSeparator());
    if (isDateValue(value))
        return dateText(value);
    return value.toString();
}

} // namespace platform::vb
