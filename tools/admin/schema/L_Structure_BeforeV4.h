#pragma once

#include "connection/L_Ado.h"

#include <QList>
#include <QStringList>

// The schema steps of versions 100 to 367, from the time of the desktop database.
namespace Admin::L_Structure_BeforeV4 {

// The step file of versions 100 to 367.
QStringList stepFiles();
// The steps in the order they run. Raises OvError when the file is malformed.
QList<L_Ado::SchemaStep> stepTable();
void StepsBeforeV4();
// The steps, then the after-update fixes.
void UpdateBeforeV4();

} // namespace Admin::L_Structure_BeforeV4
