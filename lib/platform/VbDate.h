#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vb {

// Date serials: days since 30 December 1899, the fraction is the time of day.
double ToSerial(const QDateTime &dt);
double ToSerial(const QDate &d);
QDateTime FromSerial(double serial);
double DateSerial(int year, int month, int day);

// IsDate / CDate by the locale's short-date order (Locale.h): day, month and year separated
// by "/", "-" or ".", a year of 2 or 4 digits (two-digit years: above 50 is 19yy... see
// widenYear), optionally an ISO yyyy-mm-dd. The date must exist in the calendar.
bool IsDate(const QString &text);
QDate CDate(const QString &text); // raises 13 when not a date

// Two-digit year rule of the system: yy > 50 gives 19yy, else 20yy.
int WidenYear(int yy);

// DateAdd with the intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s";
// adding months to a day the target month lacks gives its last day. Unknown interval: error 5.
QDateTime DateAdd(const QString &interval, double number, const QDateTime &date);
// DateDiff("m", a, b): calendar-month boundaries between a and b; "d" days; "yyyy" years.
long long DateDiff(const QString &interval, const QDateTime &a, const QDateTime &b);

} // namespace vb
