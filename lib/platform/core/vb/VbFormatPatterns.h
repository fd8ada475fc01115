#pragma once

// Internal to Format (VbFormat.cpp): its number patterns (VbFormatNumber.cpp) and its date
// patterns (VbFormatDate.cpp).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::vb::patterns {

// A number under a number pattern.
QString formatNumber(const QVariant &value, const QString &pattern);
// A moment under a date pattern.
QString formatDate(const QDateTime &dt, const QString &pattern);
// The moment a value stands for: a date or time as it is, a date text as read, else the
// number as a date serial.
QDateTime dateTimeOf(const QVariant &value);
// A QDate, QDateTime or QTime.
bool isDateType(const QVariant &value);

} // namespace platform::vb::patterns
