#pragma once

#include <QString>

namespace bench {

// The grid's sort by a title against GetRs of the statement it rebuilds, and its find of the
// last record against a bare loop over the field's values, over 100,000 rows. Returns 0 when
// every run did its work.
int benchGridFind(const QString &port);

} // namespace bench
