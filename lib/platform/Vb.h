#pragma once

#include <QString>
#include <QVariant>

// The VB run-time conversions the system's procedures are defined by.
// Locale-dependent ones follow the user-locale store (Locale.h), not the desktop.
namespace vb {

// Val: the leading number of a text. Blanks, tabs and line feeds are skipped anywhere;
// "." is the only decimal point; an exponent (E/D) and a sign are read; &H and &O prefixes
// read hexadecimal and octal. Reading stops at the first other character; no number gives 0.
double Val(const QString &text);

// Round to the nearest integer, halves to even (banker's rounding).
double RoundHalfEven(double value);

// CInt/CLng/CByte: round half to even and check the range; out of range raises error 6.
qint16 CInt(double value);
qint32 CLng(double value);
quint8 CByte(double value);
// The same from any value: numbers as they are, texts by the locale's number reading
// (a text that is not numeric raises error 13).
qint16 CInt(const QVariant &value);
qint32 CLng(const QVariant &value);

// IsNumeric: a number, a Boolean, or a text the locale's number reading accepts
// (optional blanks around, a sign, digits with the locale's grouping and decimal separators,
// an exponent). The empty text and Null are not numeric.
bool IsNumeric(const QVariant &value);

// CDbl: a number as it is; a text by the locale's number reading. Raises 13 on failure.
double CDbl(const QVariant &value);

// CStr: text form of a value. Doubles use the locale's decimal separator and at most
// 15 significant digits, as VB prints them; Booleans give "True"/"False"; Null raises 94.
QString CStr(const QVariant &value);

// Text comparison "without regard to case" (Option Compare Text): -1, 0, 1.
int StrCompText(const QString &a, const QString &b);
// InStr / InStrRev, positions counted from 1, 0 when not found.
int InStr(int start, const QString &text, const QString &find, bool textCompare = false);
int InStrRev(const QString &text, const QString &find, int start = -1, bool textCompare = false);

} // namespace vb
