#include "objects/ovshared/Ov_M_Format.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormat.h"

namespace OvObjects::Ov_M_Format {

namespace {

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool monthFirst()
{
    return librarySettings().lang == QLatin1String("en");
}

// VB's Mid$ with a position counted from 1.
QString mid(const QString &s, int start, int length = -1)
{
    if (start - 1 >= s.size())
        return {};
    return s.mid(start - 1, length);
}

// The year field of a display date: shorter than 4 characters its last two are a two-digit year.
QString widenedYear(const QString &year)
{
    if (year.size() >= 4)
        return year;
    return QString::number(vb::WidenYear(int(vb::Val(year.right(2)))));
}

// A real calendar date written day and month first (in the language's order), then the year.
bool validDisplayDate(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype firstField = 0;
    while (firstField < t.size() && t.at(firstField).isDigit())
        ++firstField;
    return firstField <= 2 && vb::IsDateInOrder(t, monthFirst());
}

} // namespace

QVariant Fmt_Nu(const QVariant &vNumber, float nDecimals, bool bStringForSql, bool bTruncate)
{
    try {
        QVariant value = vNumber;
        if (vb::IsNull(value) || vb::IsEmpty(value)
            || (isText(value) && value.toString().isEmpty()))
            value = 0;

        // On a comma workstation a "." is a decimal point too. The text is checked both ways:
        // without a "." grouping "3.5" would not read as a number at all.
        Currency amount;
        double number = 0;
        bool numeric = false;
        if (isText(value)) {
            // Parsed once in the form it is read in; a text that is a number only as written
            // ("1.234,5") fails as a conversion does.
            const QString text = value.toString();
            const QString read = platform::UserLocale::decimalSeparator() == QLatin1Char(',')
                ? QString(text).replace(QLatin1Char('.'), QLatin1Char(','))
                : text;
            numeric = vb::ParseNumber(read, &number);
            if (!numeric && read != text && vb::ParseNumber(text))
                return QVariant(qint16(0));
        } else if (vb::IsNumeric(value)) {
            number = vb::CDbl(value);
            numeric = true;
        }
        if (numeric) {
            // The cap applies to the value as read, so it holds under either separator.
            if (number > double(Currency::MaxWhole))
                number = double(Currency::MaxWhole);
            amount = Currency::fromDouble(number);
        }

        QVariant result = QVariant::fromValue(amount);
        if (nDecimals > 0) {
            const int n = int(vb::RoundHalfEven(nDecimals));
            if (bTruncate && n < 4) {
                // Cut on the exact ten-thousandths: a double product would turn 1.15 into 1.14.
                std::int64_t step = 1;
                for (int i = n; i < 4; ++i)
                    step *= 10;
                amount = Currency::fromRaw(amount.raw() / step * step);
            }
            result = vb::Format(
                QVariant::fromValue(amount), QStringLiteral("0.") + QString(n, QLatin1Char('0')));
        }
        if (bStringForSql) {
            const QString text = isText(result)
                ? result.toString()
                : result.value<Currency>().toString(QLatin1Char('.'));
            result = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
        }
        return result;
    } catch (const OvError &) {
        return QVariant(qint16(0));
    }
}

QVariant Fmt_DateTime(eFmtDate fmt, const QVariant &vDT)
{
    QVariant result;
    try {
        switch (fmt) {
        case efd_Time_NumToStr: {
            const QString text = vb::CStr(vDT); // Null raises here
            if (vb::Val(text) == 0) {
                result = QString();
                break;
            }
            const QString t = vb::Format(vDT, QStringLiteral("0000"));
            result = QString(t.left(2) + QLatin1Char(':') + t.right(2));
            break;
        }
        case efd_Time_StrToNum: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            if (text.size() == 5)
                result = vb::Val(text.left(2) + mid(text, 4, 2));
            else if (text.size() == 3 && text.endsWith(QLatin1Char(':')))
                result = vb::Val(text.left(2) + QStringLiteral("00"));
            else
                result = 0.0;
            break;
        }
        case efd_Date_NumToStr: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            if (text.size() == 8) {
                const QString day = mid(text, 7, 2);
                const QString month = mid(text, 5, 2);
                const QString year = text.left(4);
                const QString &a = monthFirst() ? month : day;
                const QString &b = monthFirst() ? day : month;
                result = QString(a + QLatin1Char('/') + b + QLatin1Char('/') + year);
            } else if (text.size() == 6) {
                result = QString(mid(text, 5, 2) + QLatin1Char('/') + text.left(4));
            } else {
                result = QString();
                break;
            }
            if (vb::CDbl(QVariant(mid(text, 5, 2))) > 12 || !validDisplayDate(result.toString()))
                result = QString();
            break;
        }
        case efd_Date_StrToNum: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            const qsizetype len = text.size();
            if ((len == 10 || len == 8) && validDisplayDate(text)) {
                const QString first = text.left(2);
                const QString second = mid(text, 4, 2);
                const QString month = monthFirst() ? first : second;
                const QString day = monthFirst() ? second : first;
                result = vb::CDbl(QVariant(widenedYear(mid(text, 7)) + month + day));
            } else if ((len == 7 || len == 5) && validDisplayDate(text)) {
                result = vb::CDbl(QVariant(widenedYear(mid(text, 4)) + text.left(2)));
            } else {
                result = 0.0;
            }
            break;
        }
        case efd_Date_Str10ToStr8: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            result = validDisplayDate(text) ? QString(text.left(2) + QLatin1Char('/')
                         + mid(text, 4, 2) + QLatin1Char('/') + text.right(2))
                                                  .trimmed()
                                            : QString();
            break;
        }
        case efd_Date_Num_GetDay:
        case efd_Date_Num_GetMonth:
        case efd_Date_Num_GetYear: {
            if (vb::CDbl(vDT) > 19000000) {
                const QString text = vb::CStr(vDT);
                result = fmt == efd_Date_Num_GetDay ? text.right(2)
                    : fmt == efd_Date_Num_GetMonth  ? mid(text, 5, 2)
                                                    : text.left(4);
            } else {
                result = 0;
            }
            break;
        }
        case efd_Date_Str8ToStr10: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            result = validDisplayDate(text) ? QString(text.left(2) + QLatin1Char('/')
                         + mid(text, 4, 2) + QLatin1Char('/') + widenedYear(mid(text, 7)))
                                                  .trimmed()
                                            : QString();
            break;
        }
        case efd_Date_StrInverted: {
            const QString text = vb::IsNull(vDT) ? QString() : vb::CStr(vDT);
            if (validDisplayDate(text)) {
                const QString first = text.left(2);
                const QString second = mid(text, 4, 2);
                result = QString(widenedYear(mid(text, 7)) + QLatin1Char('-')
                    + (monthFirst() ? first : second) + QLatin1Char('-')
                    + (monthFirst() ? second : first));
            } else {
                result = 0;
            }
            break;
        }
        }
    } catch (const OvError &e) {
        platform::ui::MsgBox(QString::number(e.number) + QStringLiteral(" - ") + e.description,
            platform::ui::vbCritical | platform::ui::vbOKOnly,
            QStringLiteral("Panelkit::Fmt_DateTime"));
    }
    return result;
}

QString Fmt_Tel(const QString &sTelephone)
{
    QString digits;
    digits.reserve(sTelephone.size());
    for (QChar c : sTelephone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

} // namespace OvObjects::Ov_M_Format
