#pragma once

#include "connection/L_Ado.h"

#include <QList>
#include <QStringList>

// The schema steps from version 400 on and the driver that runs them.
namespace Admin::L_Structure {

// The step files of versions 400 to 706, in the order they run.
QStringList stepFiles();
// The steps of those files in the order they run (files this build lacks are left out).
// Raises OvError when a file is malformed.
QList<L_Ado::SchemaStep> stepTable();
void Steps();
// The steps, the access-rights rebuild, the after-update fixes, and the closing status.
void Update();

} // namespace Admin::L_Structure
