#pragma once

#include <QString>

namespace bench {

// The data grid over the fetch figures' 100,000 rows: the bare GetRs beside a grid load of the
// same statement until its page is shown, and the memory each holds per row, each measured in
// a child process of its own. Returns 0 when every run did its work.
int benchGrid(const QString &port);

// The grid's fixed cost: a 12-row list shown and loaded again and again, beside its bare GetRs.
int benchGridSmall(const QString &port);

// Paging the grid over the same 100,000 rows: PgDn, PgUp and scroll-bar jumps beside a bare
// loop writing the same pages from a recordset into a flex grid, with the highest row count
// and the host's object count before and after. Returns 0 when every run did its work.
int benchGridPaging(const QString &port);

// The child of the memory figures: loads rows of the database's bench table into a bare
// recordset (mode "rs") or a grid (mode "grid") and prints the resident bytes it added.
int gridMemoryChild(const QString &port, const QString &database, const QString &mode, int rows);

} // namespace bench
