#pragma once

#include "controls/OvControlsExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The editing rules of a grid cell as plain functions: the text an edit commits for each column
// type, and whether the current cell may be changed. The grid object hands them its lists and
// the current row's texts.
namespace OvControls::GridEdit {

// The text committed for an edit of text in a column of the type code (the letters' codes of
// GridCells::typeCode). removeZeros empties a zero amount or percentage; digSubCta is the
// account-code length, 0 meaning 8, and comes back as used.
OVCONTROLS_EXPORT QString finish(int code, const QString &text, bool removeZeros, int &digSubCta);

// The texts of the current row, by grid column.
using RowText = std::function<QString(int col)>;

// A row is open unless every lock column holds something other than "", "0" or sNo; a column
// excluded from the lock is always open. No lock columns (one empty entry): open.
OVCONTROLS_EXPORT bool rowOpen(const QStringList &locks, const QStringList &excluded, int col,
    const RowText &text, const QString &sNo);

// Whether col is among the disabled columns, given as numbers (an entry that names no column,
// a title left unresolved, matches none).
OVCONTROLS_EXPORT bool columnDisabled(const QStringList &disabled, int col);

// The open-cell rules: for each rule, the column it guards and up to six columns that must be
// filled first. The last rule for col decides; an empty, "0", zero with two decimals or sNo
// text in one of its columns keeps the cell closed.
struct OpenRules
{
    std::array<qint16, 21> guarded {};
    std::array<std::array<QString, 6>, 21> required {};
};
OVCONTROLS_EXPORT bool closedByRule(
    const OpenRules &rules, int col, const RowText &text, const QString &sNo);

// The first column in view and the last column an editor may go to, from the fixed columns
// on; hidden columns (percentage 0) never count. 0 for none.
struct FirstLast
{
    int first = 0;
    int last = 0;
};
OVCONTROLS_EXPORT FirstLast visibleFirstLast(const QStringList &percents, int fixedCols, int cols,
    const std::function<bool(int col)> &inView);

// The disabled list once col (a column's number, or a title that named none) is taken out
// (enable) or added, as the list's text: each non-empty entry followed by ",".
OVCONTROLS_EXPORT QString disabledListWith(
    const QStringList &disabled, const QString &col, bool enable);

} // namespace OvControls::GridEdit
