#pragma once

#include <QString>
#include <QVariant>

namespace vb {

// VB's Format for the patterns the system uses.
// Numbers: "0", "00", "0000", "0.00", "#,##0.00" ... (0 a digit always shown, # a digit shown
// when needed, "." the locale's decimal separator, "," grouping); rounding halves away from
// zero. Dates and times (a QDate/QDateTime/QTime value): d dd m mm yyyy yy h hh n nn s ss,
// "/" and ":" and other characters literal; "m" after "h" or "hh" means minutes.
QString Format(const QVariant &value, const QString &pattern);

} // namespace vb
