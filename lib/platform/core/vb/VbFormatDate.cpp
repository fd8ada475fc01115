// Format's date patterns.

#include "platform/core/vb/VbFormatPatterns.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"

#include <QLocale>

namespace platform::vb::patterns {

namespace {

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

} // namespace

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

} // namespace platform::vb::patterns
