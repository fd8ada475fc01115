#pragma once

#include <QString>
#include <QVariant>

namespace platform::vb {

// VB's Format for the patterns the system uses.
// Numbers: "0", "00", "0000", "0.00", "#,##0.00", "0%" ... (0 a digit always shown, # a digit
// shown when needed, "." the locale's decimal separator, "," grouping with the locale's
// thousand separator, up to three sections "positive;negative;zero", quoted and \-escaped
// literals); rounding halves away from zero, on the value's decimal digits (a double's 15
// significant digits, a Currency's exact 4 decimals). A value that rounds to zero shows no
// minus sign.
// Dates and times (a QDate/QDateTime/QTime value, a date text, or a number as a date serial
// under a date pattern): d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss w ww q, AM/PM and
// A/P, any case; "/" and ":" and other characters literal; "m" after an hour or before a
// second means minutes. Named formats: "General Number", "Fixed", "Standard", "Percent",
// "Short Date", "Short Time", "Long Time", "General Date".
// A text that is neither numeric nor a date comes back unchanged; an empty pattern gives CStr.
QString Format(const QVariant &value, const QString &pattern = {});

} // namespace platform::vb

// VB code calls these as it always has: vb::Val, vb::CStr ...
namespace vb = platform::vb;
