#pragma once

#include <QString>

// Saves (RecInsert with its new id) and single-value look-ups (GetValue) of the database
// object, each beside the same statements sent through a bare ODBC statement loop.
// Returns 0 when every run did its work.
int benchRecords(const QString &port);
