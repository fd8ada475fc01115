#pragma once

#include <QString>
#include <QVariant>

// Numbers, dates and times between their stored, displayed and SQL forms.
namespace OvObjects::Ov_M_Format {

enum eFmtDate : int {
    efd_Time_NumToStr = 0,
    efd_Time_StrToNum = 1,
    efd_Date_NumToStr = 2,
    efd_Date_StrToNum = 3,
    efd_Date_Str10ToStr8 = 4,
    efd_Date_Num_GetDay = 5,
    efd_Date_Num_GetMonth = 6,
    efd_Date_Num_GetYear = 7,
    efd_Date_Str8ToStr10 = 8,
    efd_Date_StrInverted = 9,
};

// A number for display or for SQL. Null and the empty text are 0; a text is read by the
// locale's rules, a "." in it standing for the decimal point on a comma workstation; values
// above the currency range are capped at 922337203685477. The result is a Currency (no
// decimals asked and no SQL form), else a text: with nDecimals > 0 exactly that many decimals
// (halves away from zero, or cut toward zero with bTruncate), with bStringForSql "." as the
// decimal separator and no grouping. Any failure gives QVariant(qint16(0)).
QVariant Fmt_Nu(const QVariant &vNumber, float nDecimals = 0, bool bStringForSql = false,
    bool bTruncate = false);

// The ten conversions between stored (yyyymmdd, yyyymm, hhmm) and displayed (dd/mm/yyyy, or
// mm/dd/yyyy when the library language is "en"; HH:MM) dates and times. An error inside shows
// "<number> - <description>" in a message box and returns what was built so far.
QVariant Fmt_DateTime(eFmtDate fmt, const QVariant &vDT);
inline QVariant Fmt_DateTime(int fmt, const QVariant &vDT)
{
    return Fmt_DateTime(static_cast<eFmtDate>(fmt), vDT);
}

// The digits 0-9 of a telephone number, in order.
QString Fmt_Tel(const QString &sTelephone);

} // namespace OvObjects::Ov_M_Format

// The amounts in words of the same module.
#if __has_include("objects/ovshared/Ov_M_FormatWords.h")
#include "objects/ovshared/Ov_M_FormatWords.h"
#endif
