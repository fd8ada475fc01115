#include "platform/core/vb/VbFormat.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormatPatterns.h"

namespace platform::vb {

using patterns::dateTimeOf;
using patterns::formatDate;
using patterns::formatNumber;
using patterns::isDateType;

namespace {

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
