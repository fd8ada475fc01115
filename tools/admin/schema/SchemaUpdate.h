#pragma once

#include <QStringList>

// The whole schema update, as the command line "U:" and the window's button run it.
namespace Admin::SchemaUpdate {

// On a new database the baseline first; then the older steps with the after-update
// fixes, the later ones, the access-rights rebuild and the fixes again. Returns the number of
// failed statements (written to Data/AdminUpdate.log). Errors that abort a step go on to
// the caller; that step stays unregistered.
int run();

// The tables of the final schema (FinalTables.h).
QStringList finalTables();
// What keeps the connected database from the end of the update: the last step's version not
// registered, tables of the final schema missing. Empty when it is there.
QStringList unfinished();

} // namespace Admin::SchemaUpdate
