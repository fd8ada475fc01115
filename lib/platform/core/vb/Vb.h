#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Currency;
}

// The VB run-time conversions the system's procedures are defined by.
// Locale-dependent ones follow the user-locale store (Locale.h), not the desktop.
namespace platform::vb {

// Variant states: Empty is an invalid QVariant; Null is a valid QVariant holding no value
// (QVariant::fromValue(nullptr), or a typed null such as a database NULL).
inline QVariant Null()
{
    return QVariant::fromValue(nullptr);
}
inline bool IsNull(const QVariant &value)
{
    return value.isValid() && value.isNull();
}
inline bool IsEmpty(const QVariant &value)
{
    return !value.isValid();
}

// The text VB gives for its common error numbers ("Overflow", "Type mismatch" ...).
QString ErrorDescription(long number);
// Throws OvError with the number and its VB text.
[[noreturn]] void Raise(long number, const QString &source = {});

// Val: the leading number of a text. Blanks, tabs and line feeds are skipped anywhere;
// "." is the only decimal point; an exponent (E/D) and a sign are read; &H and &O prefixes
// read hexadecimal and octal. Reading stops at the first other character; no number gives 0.
// A value beyond the range of a double raises error 6.
double Val(const QString &text);

// Round to the nearest integer, halves to even (banker's rounding).
double RoundHalfEven(double value);
// Fix: the integer, cut toward zero.
double Fix(double value);

// CInt/CLng/CByte: round half to even and check the range; out of range raises error 6.
qint16 CInt(double value);
qint32 CLng(double value);
quint8 CByte(double value);
// The same from any value: numbers as they are, texts by the locale's number reading
// (a text that is not numeric raises error 13, Null error 94, Empty gives 0).
qint16 CInt(const QVariant &value);
qint32 CLng(const QVariant &value);

// The locale's number reading of a text: optional blanks around, a sign, digits with the
// locale's grouping separator between them, one decimal separator, an exponent, or an
// &H/&O number. False when the text is not such a number (or beyond a double's range).
bool ParseNumber(const QString &text, double *out = nullptr);

// IsNumeric: a number, a Boolean, Empty, or a text the locale's number reading accepts.
// The empty text, Null and dates are not numeric.
bool IsNumeric(const QVariant &value);

// CDbl: a number as it is (True is -1); a text by the locale's number reading; a date its
// serial; Empty 0. Raises 13 when the text is not numeric, 94 for Null, 6 beyond the range.
double CDbl(const QVariant &value);
// CCur: CDbl, then rounded to 4 decimals (halves to even); a Currency stays as it is.
Currency CCur(const QVariant &value);

// CBool: a number (a date by its serial) is True unless it is 0; a text is True or False in
// any case, or a number by the locale's reading, with blanks around; Empty is False. Any
// other text raises 13, Null 94, a text number beyond a double's range 6.
bool CBool(const QVariant &value);
// The same without raising: nothing where CBool raises, for callers that keep a default.
std::optional<bool> BooleanOf(const QVariant &value);

// CStr: text form of a value. Doubles use the locale's decimal separator and at most
// 15 significant digits, as VB prints them ("1E+15", "1E-05"); Booleans give "True"/"False";
// Currency up to 4 decimals; dates by the locale's short-date and time formats; Empty the
// empty text; Null raises 94.
QString CStr(const QVariant &value);

// Text comparison "without regard to case" (Option Compare Text): -1, 0, 1.
int StrCompText(const QString &a, const QString &b);
// InStr / InStrRev, positions counted from 1, 0 when not found. InStr past the end gives 0;
// an empty find gives start. A start below 1 raises error 5.
int InStr(int start, const QString &text, const QString &find, bool textCompare = false);
int InStrRev(const QString &text, const QString &find, int start = -1, bool textCompare = false);
// Trim: the text without the spaces at either end; tabs and other blanks stay.
QString Trim(const QString &text);

// vbCrLf: the line end of every text the system writes for people and for Windows programs.
inline const QString vbCrLf = QStringLiteral("\r\n");

// The whole-number kind a variant holds: the C++ integer types (VB's Byte, Integer and Long
// among them; char too), signed or not. Booleans, Currency and texts are none.
enum class IntegerKind { None, Signed, Unsigned };
IntegerKind integerKind(const QVariant &value);
inline bool isInteger(const QVariant &value)
{
    return integerKind(value) != IntegerKind::None;
}

} // namespace platform::vb

// VB code calls these as it always has: vb::Val, vb::CStr ...
namespace vb = platform::vb;
