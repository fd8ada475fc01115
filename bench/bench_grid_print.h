#pragma once

#include <QString>

namespace bench {

// The grid's list of 10,000 rows printed to a PDF against the database object's list report
// of the same statement into a PDF. Returns 0 when every run did its work.
int benchGridPrint(const QString &port);

} // namespace bench
