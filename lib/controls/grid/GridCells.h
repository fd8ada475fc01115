#pragma once

#include "controls/OvControlsExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a grid column is and how its cells read: the type letters, the text a stored value
// shows, and the arithmetic between width percentages and twips. No widget, no state.
namespace OvControls::GridCells {

// Type codes of the column letters: t 0, c 1, k 2, s 3, d 4, l 5, h 6, n 7, m 8, p 9, q 10,
// u 11, e 12 (either case); -1 for any other character.
OVCONTROLS_EXPORT int typeCode(QChar letter);

// The codes per grid column for a type list, as the list's let keeps them: element i (from 1)
// takes the code of letter i. The result runs from 0 to letters + 1; as the let's ReDim
// Preserve to 0..i + 1 per letter makes it, only previous's elements 0 to 2 are kept (the
// first letter cuts the array to 0..2), every later element starts at 0. A letter outside
// the table leaves its element as it so stands, so element letters + 1 is 0 from two letters
// on. An empty type list leaves previous as it is.
OVCONTROLS_EXPORT QList<qint32> typeCodes(const QString &letters, const QList<qint32> &previous);

struct RenderContext
{
    QString sYes; // the translated "Sí"
    QString sNo; // the translated "No"
    bool monthFirst = false; // the library language is "en": dates show month/day/year
    int numericDigits = 0; // the ColsNumeric entry of the column; above 1 pads with zeros
};

struct Rendered
{
    bool write = false; // false: the cell keeps what it had
    QString text;
    bool alignLeft = false; // the column is set left-aligned (text kinds)
};

// The text a stored value shows in a column of the type code (the page display's rule). value is
// the field's value as the recordset gives it (Null for NULL); V, its text, is "" for Null and
// vb::CStr otherwise. k: sYes for a non-zero number or True, sNo for "", zero or False, and a
// value that is neither shows its own text. d and l: the
// lengths 6 and 8 only, other lengths write nothing. h: Format(V, "00:00"). n, m, p: Fmt_Nu with
// 0 and 2 decimals, q and e with 3 (the locale's decimal separator); numericDigits above 1 pads
// an n value with Format(number, that many "0"). Every other code: V with each CR LF one blank,
// alignLeft set.
OVCONTROLS_EXPORT Rendered renderCell(int code, const QVariant &value, const RenderContext &ctx);

// The percentage list as the grid stores it: entries between ";" and, where the user's
// decimal separator is ",", every "." written ",".
OVCONTROLS_EXPORT QString percentListText(const QString &hostList, QChar decimalSeparator);

// Twips to percentages. widths: one entry per grid column from column 0 (never used), as
// ColsWidth gives them. ofOwnSum: the reference is the sum of the positive entries from 1;
// otherwise gridWidth - 200 - 220. A reference that is not above 0 gives an empty list. Each
// positive entry becomes entry * 100 / reference in the pattern "0.0000" ("34.9650") with "."
// as decimal point, every other "0". One entry per column from 1.
OVCONTROLS_EXPORT QStringList percentsFromTwips(
    const QStringList &widths, int gridWidth, bool ofOwnSum);

// A stored percentage (a ";" list entry, either decimal separator, "34.965" or "34.9650")
// read as a number; an empty or unreadable entry is 0.
OVCONTROLS_EXPORT double percentValue(const QString &entry);

// The width a percentage gives a column: usable * percent / 100 rounded to whole twips,
// halves to even; 0 for 0.
OVCONTROLS_EXPORT int twipsFromPercent(double percent, int usable);

// The hidden columns (width 0) as two-digit numbers joined by "," ("00,03").
OVCONTROLS_EXPORT QString hiddenList(const QList<int> &colWidths);

// Whether a cell counts as empty for the required-column test ("" or sNo, any case), for the
// lock test (also "0") and for the open-cell test (also "0,00" or "0.00").
enum class EmptyRule { Required, Lock, OpenCell };
OVCONTROLS_EXPORT bool cellEmpty(const QString &text, const QString &sNo, EmptyRule rule);

} // namespace OvControls::GridCells
