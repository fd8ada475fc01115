#pragma once

// The whole schema update, as the command line "U:" and the window's button run it.
namespace Admin::SchemaUpdate {

// True when this build holds any schema step.
bool stepsAvailable();
// The older steps, then the later ones with their closing work. Returns the number of
// failed statements (written to Data/AdminUpdate.log). Errors that abort a step go on to
// the caller; that step stays unregistered.
int run();

} // namespace Admin::SchemaUpdate
