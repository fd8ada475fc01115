#pragma once

#include "controls/OvControlsExport.h"

#include <QList>
#include <QString>

// The ORDER BY and WHERE texts the grid's options dialog builds from its order and filter rows.
// Every bound is written as a literal of the one escaping function or as a number, so a typed
// bound never changes what the statement does.
namespace OvControls::GridFilters {

// One order row: the column's database field (with its table name), empty when the row is
// unused, and whether it sorts down.
struct OrderRow
{
    QString field;
    bool desc = false;
};

// "t.sApellido,t.dAlta DESC": the used rows in order, every "DISTINCT" in capitals removed.
OVCONTROLS_EXPORT QString orderBy(const QList<OrderRow> &rows);

// One filter row: the column's database field, empty when its combo names no column (the row
// is then skipped), and the two typed bounds.
struct FilterRow
{
    QString field;
    QString from;
    QString to;
};

// A bound as the field's first letter (after any "table.") asks: S and M and any other letter a
// quoted text, N a number with a decimal point (0 when not numeric), D the stored date number
// (0 when no date), B 1 for "SI" or "SÍ" in any case, else 0.
OVCONTROLS_EXPORT QString bound(const QString &field, const QString &text);

// The used rows AND-ed: (field BETWEEN a AND b), (field >= a) with only a lower bound, or
// (field <= b) with only an upper one.
OVCONTROLS_EXPORT QString where(const QList<FilterRow> &rows);

// The condition an apply runs: the host's own, when it has one, AND-ed with the filters.
OVCONTROLS_EXPORT QString combined(const QString &hostWhere, const QString &filters);

// The dialog's tools to hide as an opening leaves them: on an editable grid, or when a TOP count
// of the statement is reached, "5" becomes "1,2,5" and none becomes "1,2" (order and filters
// go); any other list stays.
OVCONTROLS_EXPORT QString toolsToHide(
    const QString &options, bool editable, const QString &sql, qint32 records);

// Whether tool i of the dialog's band is hidden: its number written in the list, or the
// filters (2) of a grouped statement.
OVCONTROLS_EXPORT bool toolHidden(int i, const QString &options, const QString &sql);

} // namespace OvControls::GridFilters
