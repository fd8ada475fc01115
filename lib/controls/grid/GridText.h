#pragma once

#include "controls/OvControlsExport.h"

#include <QString>
#include <QStringList>

#include <functional>

// The grid's reading of its statement text: the database field behind each column, the column
// titles, the statement rebuilt with another condition or order, and month titles. Plain text
// work; the statement's parts come from the database object's SQL_GetPart, handed in.
namespace OvControls::GridText {

// The part of a statement as the database object cuts it (0 SELECT list, 1 FROM, 2 WHERE,
// 3 ORDER BY, 4 GROUP BY).
using GetPart = std::function<QString(const QString &sql, int part)>;
using Translator = std::function<QString(const QString &text)>;

// The grid's cutting step: from the first sFrom (any case) up to the next sTo after it, the
// text becomes sInsert, the rest of sTo after its first character staying; no sTo drops the
// rest of the text. Repeated unless bOnce. sSource is trimmed first and holds the result.
// When sInsert holds sFrom the next search starts after the insert, so the cutting ends.
OVCONTROLS_EXPORT QString SQL_CutBetween(
    QString &sSource, const QString &sFrom, const QString &sTo, const QString &sInsert, bool bOnce);

struct DbFields
{
    QStringList fields; // one per SELECT item, upper-cased, blanks removed
    bool transform = false; // a crosstab: nothing analysed
    bool incompleteReplace = false; // an empty replacement entry met an expression
};

// The database field behind each item of the SELECT list of sql. The list runs from after
// SELECT (after the TOP count when there is one) to before FROM, DISTINCT(ROW) removed, and is
// cut into items at the commas outside parentheses, quotes and brackets. An item holding one
// of IF( CSTR( FORMAT( RIGHT( LEFT( VAL( SUM( takes, up to its " AS ", the next entry of
// replaceList (a comma list); the alias after " AS " goes; an IF( item left without an entry
// becomes "null"; other expressions stay as written.
// In detail: every search ignores case and the inside of quotes and comments; SELECT, FROM,
// DISTINCT and DISTINCTROW count as whole words, and SELECT, FROM, TOP and the alias's " AS "
// only outside parentheses and brackets (a sub-select, CAST(x AS ...)). The entry replaces the
// item's text from its earliest function name to its " AS " (to its end when it has none); the
// text before the function name stays. An empty (or blank) entry makes the field empty and sets
// incompleteReplace. Each field is upper-cased with every blank and line break removed; "null"
// stays in lower case. A statement without SELECT gives no fields.
OVCONTROLS_EXPORT DbFields dbFields(const QString &sql, const QString &replaceList);

// The column titles of a SELECT list (the text between SELECT and FROM): cut at " AS " (any
// case), each piece holding "[" gives the trimmed text of its brackets, translated and with
// every "&" removed, stored one after the other from 0 over the pieces themselves; the list
// has one element less than there are pieces. A piece with "[" whose trimmed text has no "]"
// (or begins with it) gives an empty title (VB's Mid raised error 5).
OVCONTROLS_EXPORT QStringList aliases(const QString &selectPart, const Translator &translate);

// The statement with each bracketed text d (in order of appearance) replaced everywhere by
// "[" + titles[d] + "]". ok is false when it holds fewer bracketed texts than titles or a "["
// without "]" after it; the statement then comes back unchanged.
OVCONTROLS_EXPORT QString withTitles(const QString &sql, const QStringList &titles, bool *ok);

// The statement rebuilt from its parts with another TOP count, condition or order (see the
// grid's SQL_Builder). An order holding "(" is dropped, and emptied in the caller's variable.
OVCONTROLS_EXPORT QString build(const QString &sql, const QString &selectTop, const QString &where,
    QString &orderBy, const GetPart &getPart);

// "Ene" ... "Dic" for a title whose leading number is exactly 1 to 12; the title otherwise.
OVCONTROLS_EXPORT QString monthTitle(const QString &title);

// The "?" markers of statement text, those inside quotes, names and comments left out.
OVCONTROLS_EXPORT qsizetype markerCount(const QString &sql);

// Whether the statement is a crosstab ("TRANSFORM" in any case).
OVCONTROLS_EXPORT bool isCrosstab(const QString &sql);

} // namespace OvControls::GridText
