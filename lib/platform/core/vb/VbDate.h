#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::vb {

// Date serials: days since 30 December 1899, the fraction is the time of day. Before the
// base day the integer counts back and the fraction still adds the time (-1.25 is
// 29 December 1899, 06:00), as VB keeps them. Arithmetic is on the wall-clock date and time.
double ToSerial(const QDateTime &dt);
double ToSerial(const QDate &d);
QDateTime FromSerial(double serial);
// Month and day beyond their range carry over (month 13 is January of the next year,
// day 0 the last day of the month before).
double DateSerial(int year, int month, int day);

// Two-digit year rule of the system: yy > 50 gives 19yy, else 20yy.
int WidenYear(int yy);

// IsDate / CDate by the locale's short-date order (Locale.h): day, month and year separated
// by "/", "-" or ".", a year of 1 to 4 digits (one or two digits are widened by WidenYear),
// a year-first yyyy-mm-dd, or month and year alone (the first of the month); a time
// h:mm[:ss] [AM|PM] may follow, or stand alone. The date must exist in the calendar.
bool IsDate(const QString &text);
QDate CDate(const QString &text); // raises 13 when not a date
QDateTime CDateTime(const QString &text); // the same, with the time of day
// The same reading with the day order given (month first or day first), for texts in the
// system's display order whatever the locale holds.
bool IsDateInOrder(const QString &text, bool monthFirst);
QDate CDateInOrder(const QString &text, bool monthFirst); // raises 13 when not a date

// DateAdd with the intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case);
// number is rounded to a whole number, adding months to a day the target month lacks gives
// its last day. Unknown interval, or a result before the year 100 or after 9999: error 5.
QDateTime DateAdd(const QString &interval, double number, const QDateTime &date);
// DateDiff: the boundaries of the interval passed from a to b ("m" calendar months, "yyyy"
// years, "q" quarters, "d"/"y" days, "w" whole weeks, "ww" Sundays, "h"/"n"/"s").
// Unknown interval: error 5.
long long DateDiff(const QString &interval, const QDateTime &a, const QDateTime &b);

} // namespace platform::vb

// VB code calls these as it always has: vb::Val, vb::CStr ...
namespace vb = platform::vb;
