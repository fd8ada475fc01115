#include "platform/core/vb/VbDate.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::vb {

namespace {

const QDate &baseDate()
{
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr qint64 MsPerDay = 86400000;

// Wall-clock milliseconds since the base day.
qint64 naiveMs(const QDateTime &dt)
{
    return baseDate().daysTo(dt.date()) * MsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromNaiveMs(qint64 ms)
{
    qint64 days = ms / MsPerDay;
    qint64 rest = ms % MsPerDay;
    if (rest < 0) {
        rest += MsPerDay;
        --days;
    }
    return QDateTime(baseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

bool inRange(const QDate &d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

// Reads the text; an invalid QDateTime when it is not a date.
QDateTime parse(const QString &text, bool monthFirst)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:(\\d{1,4})([/.-])(\\d{1,4})(?:[/.-](\\d{1,4}))?)?"
                       "(?:(?:^|\\s+)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?)?"
                       "\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const bool hasDate = m.capturedLength(1) > 0;
    const bool hasTime = m.capturedLength(5) > 0;
    if (!hasDate && !hasTime)
        return {};

    QDate date = baseDate();
    if (hasDate) {
        const QString f1 = m.captured(1);
        const QString f2 = m.captured(3);
        const QString f3 = m.captured(4);
        auto year = [](const QString &f) {
            const int y = f.toInt();
            return f.size() <= 2 ? WidenYear(y) : (f.size() == 3 && y < 100 ? -1 : y);
        };
        int y = 0, mo = 0, d = 0;
        if (f3.isEmpty()) {
            // Month and year alone (or year and month): the first of the month. Only with
            // "/", so that a decimal number such as 3.5 never reads as a date.
            if (m.captured(2) != QLatin1String("/"))
                return {};
            if (f1.size() >= 3) {
                if (f2.size() > 2)
                    return {};
                y = year(f1);
                mo = f2.toInt();
            } else {
                mo = f1.toInt();
                y = year(f2);
            }
            d = 1;
        } else if (f2.size() > 2) {
            return {};
        } else if (f1.size() >= 3) {
            if (f3.size() > 2)
                return {};
            y = year(f1);
            mo = f2.toInt();
            d = f3.toInt();
        } else {
            y = year(f3);
            mo = monthFirst ? f1.toInt() : f2.toInt();
            d = monthFirst ? f2.toInt() : f1.toInt();
        }
        if (y < 100 || !QDate::isValid(y, mo, d))
            return {};
        date = QDate(y, mo, d);
    }

    QTime time(0, 0);
    if (hasTime) {
        int h = m.captured(5).toInt();
        const int mi = m.captured(6).toInt();
        const int s = m.captured(7).toInt();
        const QString ampm = m.captured(8).toUpper();
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return {};
            if (ampm.startsWith(QLatin1Char('P')) && h != 12)
                h += 12;
            else if (ampm.startsWith(QLatin1Char('A')) && h == 12)
                h = 0;
        }
        if (!QTime::isValid(h, mi, s))
            return {};
        time = QTime(h, mi, s);
    }
    return QDateTime(date, time);
}

QString normalised(const QString &interval)
{
    return interval.toLower();
}

} // namespace

double ToSerial(const QDateTime &dt)
{
    const qint64 days = baseDate().daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / double(MsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double ToSerial(const QDate &d)
{
    return double(baseDate().daysTo(d));
}

QDateTime FromSerial(double serial)
{
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    qint64 ms = std::llround(fraction * MsPerDay);
    qint64 days = qint64(whole);
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        ++days; // the fraction always adds time, also before the base day
    }
    return QDateTime(baseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DateSerial(int year, int month, int day)
{
    const QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return ToSerial(d);
}

int WidenYear(int yy)
{
    return yy > 50 ? 1900 + yy : 2000 + yy;
}

bool IsDate(const QString &text)
{
    return parse(text, platform::UserLocale::monthFirst()).isValid();
}

QDate CDate(const QString &text)
{
    return CDateTime(text).date();
}

QDateTime CDateTime(const QString &text)
{
    const QDateTime dt = parse(text, platform::UserLocale::monthFirst());
    if (!dt.isValid())
        Raise(13);
    return dt;
}

bool IsDateInOrder(const QString &text, bool monthFirst)
{
    return parse(text, monthFirst).isValid();
}

QDate CDateInOrder(const QString &text, bool monthFirst)
{
    const QDateTime dt = parse(text, monthFirst);
    if (!dt.isValid())
        Raise(13);
    return dt.date();
}

QDateTime DateAdd(const QString &interval, double number, const QDateTime &date)
{
    const QString iv = normalised(interval);
    const double n = RoundHalfEven(number);
    if (!std::isfinite(n) || std::fabs(n) > 4.0e6 * 86400.0)
        Raise(5);
    const qint64 count = qint64(n);
    QDateTime result;
    if (iv == QLatin1String("yyyy") || iv == QLatin1String("q") || iv == QLatin1String("m")) {
        const qint64 months = iv == QLatin1String("yyyy") ? count * 12
            : iv == QLatin1String("q")                    ? count * 3
                                                          : count;
        if (std::llabs(months) > 12 * 10000)
            Raise(5);
        result = QDateTime(date.date().addMonths(int(months)), date.time());
    } else if (iv == QLatin1String("d") || iv == QLatin1String("y") || iv == QLatin1String("w")) {
        result = QDateTime(date.date().addDays(count), date.time());
    } else if (iv == QLatin1String("ww")) {
        result = QDateTime(date.date().addDays(count * 7), date.time());
    } else if (iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s")) {
        const qint64 unit = iv == QLatin1String("h") ? 3600000
            : iv == QLatin1String("n")               ? 60000
                                                     : 1000;
        result = fromNaiveMs(naiveMs(date) + count * unit);
    } else {
        Raise(5);
    }
    if (!inRange(result.date()))
        Raise(5);
    return result;
}

long long DateDiff(const QString &interval, const QDateTime &a, const QDateTime &b)
{
    const QString iv = normalised(interval);
    const QDate da = a.date();
    const QDate db = b.date();
    if (iv == QLatin1String("yyyy"))
        return db.year() - da.year();
    if (iv == QLatin1String("q"))
        return (db.year() * 4LL + (db.month() - 1) / 3) - (da.year() * 4LL + (da.month() - 1) / 3);
    if (iv == QLatin1String("m"))
        return (db.year() * 12LL + db.month()) - (da.year() * 12LL + da.month());
    if (iv == QLatin1String("d") || iv == QLatin1String("y"))
        return da.daysTo(db);
    if (iv == QLatin1String("w"))
        return da.daysTo(db) / 7;
    if (iv == QLatin1String("ww")) {
        // Sundays passed: the week of each date starts on its Sunday.
        const QDate sa = da.addDays(-(da.dayOfWeek() % 7));
        const QDate sb = db.addDays(-(db.dayOfWeek() % 7));
        return sa.daysTo(sb) / 7;
    }
    auto floorDiv = [](qint64 x, qint64 y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
    qint64 unit = 0;
    if (iv == QLatin1String("h"))
        unit = 3600000;
    else if (iv == QLatin1String("n"))
        unit = 60000;
    else if (iv == QLatin1String("s"))
        unit = 1000;
    else
        Raise(5);
    return floorDiv(naiveMs(b), unit) - floorDiv(naiveMs(a), unit);
}

} // namespace platform::vb
