#pragma once

#include <QString>
#include <QVariant>

// Today, now, date arithmetic, ages and the stopwatch.
namespace OvObjects::Ov_M_Time {

enum eTimeEllapsed : int {
    ete_days = 0,
    ete_months = 1,
    ete_years = 2,
    ete_all = 3,
};

// Today as yyyymmdd (bNumber), else dd/mm/yyyy, or mm/dd/yyyy when the library language is "en".
QString Time_Today(bool bNumber = false);
// The current hour and minute: HHMM (bNumber), else HH:MM.
QVariant Time_Now(bool bNumber = false);
// sFecha (read by the locale) plus nCantidad units of sIntervalo ("d", "m", ...), written in
// the display order of the library language; the empty text for an empty sFecha. A date that
// cannot be read or an unknown interval raises the error.
QString Time_DateAdd(const QString &sIntervalo, qint16 nCantidad, const QString &sFecha);
// The time from sDate1 to sDate2 ("Today" means today) in days, months (0-11), years, or all
// three as "3a 2m 14d " ("y " in place of "a " for "en"). The empty text on any failure.
QString Time_Elapsed(const QString &sDate1, const QString &sDate2 = QStringLiteral("Today"),
    eTimeEllapsed nDaysMonthsYearsAll = ete_all);
// The Spanish name of the weekday of a date ("Domingo" ... "Sábado"). A value that is not a
// date raises error 13.
QString Time_WeekDay(const QVariant &vTextoFecha8);
// Stopwatch: the first call starts it and returns 0, the next returns the seconds since then
// (rounded to 5 decimals) and stops it. Measured on the monotonic clock, so it never runs
// backwards across midnight or a clock change. One stopwatch per thread.
float Time_Process();

} // namespace OvObjects::Ov_M_Time
