#include "objects/ovshared/Ov_M_Time.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormat.h"

#include <cmath>

namespace OvObjects::Ov_M_Time {

namespace {

bool english()
{
    return librarySettings().lang == QLatin1String("en");
}

QString displayDate(const QDate &d)
{
    return vb::Format(
        QVariant(d), english() ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy"));
}

double roundedTo5(double seconds)
{
    return std::round(seconds * 100000.0) / 100000.0;
}

struct Stopwatch
{
    bool running = false;
    double start = 0;
    double stop = 0;
};

thread_local Stopwatch t_stopwatch;

} // namespace

QString Time_Today(bool bNumber)
{
    const QDate today = platform::Clock::today();
    if (bNumber) {
        return vb::Format(today.year(), QStringLiteral("0000"))
            + vb::Format(today.month(), QStringLiteral("00"))
            + vb::Format(today.day(), QStringLiteral("00"));
    }
    return displayDate(today);
}

QVariant Time_Now(bool bNumber)
{
    const QTime now = platform::Clock::now().time();
    const QString hours = vb::Format(now.hour(), QStringLiteral("00"));
    const QString minutes = vb::Format(now.minute(), QStringLiteral("00"));
    return bNumber ? QString(hours + minutes) : QString(hours + QLatin1Char(':') + minutes);
}

QString Time_DateAdd(const QString &sIntervalo, qint16 nCantidad, const QString &sFecha)
{
    if (sFecha.isEmpty())
        return {};
    const QDateTime date = vb::CDateTime(sFecha);
    return displayDate(vb::DateAdd(sIntervalo, nCantidad, date).date());
}

QString Time_Elapsed(
    const QString &sDate1, const QString &sDate2, eTimeEllapsed nDaysMonthsYearsAll)
{
    try {
        const bool today = sDate2 == QLatin1String("Today");
        if (!vb::IsDate(sDate1) || (!today && !vb::IsDate(sDate2)))
            return {};
        const QDate d1 = vb::CDate(sDate1);
        const QDate d2 = today ? platform::Clock::today() : vb::CDate(sDate2);

        long long months = vb::DateDiff(
            QStringLiteral("m"), QDateTime(d1, QTime(0, 0)), QDateTime(d2, QTime(0, 0)));
        long long days = d1.addMonths(int(months)).daysTo(d2);
        if (days < 0) {
            --months;
            days = d1.addMonths(int(months)).daysTo(d2);
        }
        const long long years = months / 12;
        months %= 12;

        switch (nDaysMonthsYearsAll) {
        case ete_days:
            return QString::number(days);
        case ete_months:
            return QString::number(months);
        case ete_years:
            return QString::number(years);
        case ete_all:
            return QString::number(years)
                + (english() ? QStringLiteral("y ") : QStringLiteral("a "))
                + QString::number(months) + QStringLiteral("m ") + QString::number(days)
                + QStringLiteral("d ");
        }
        return {};
    } catch (const OvError &) {
        return {};
    }
}

QString Time_WeekDay(const QVariant &vTextoFecha8)
{
    QDate date;
    switch (vTextoFecha8.metaType().id()) {
    case QMetaType::QDate:
        date = vTextoFecha8.toDate();
        break;
    case QMetaType::QDateTime:
        date = vTextoFecha8.toDateTime().date();
        break;
    case QMetaType::QString:
        date = vb::CDate(vTextoFecha8.toString());
        break;
    default:
        if (!vb::IsNumeric(vTextoFecha8) || vb::IsEmpty(vTextoFecha8))
            vb::Raise(platform::errTypeMismatch);
        date = vb::FromSerial(vb::CDbl(vTextoFecha8)).date();
        break;
    }
    static const char16_t *const names[]
        = { u"Domingo", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado" };
    return QString::fromUtf16(names[date.dayOfWeek() % 7]);
}

float Time_Process()
{
    Stopwatch &sw = t_stopwatch;
    const double seconds = roundedTo5(platform::Clock::monotonicMs() / 1000.0);
    if (!sw.running) {
        sw.start = seconds;
        sw.running = true;
        return 0.0f;
    }
    sw.stop = seconds;
    sw.running = false;
    const float elapsed = static_cast<float>(sw.stop - sw.start);
    sw.start = 0;
    return elapsed;
}

} // namespace OvObjects::Ov_M_Time
