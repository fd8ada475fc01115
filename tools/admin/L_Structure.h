#pragma once

#include "L_Ado.h"

#include <QList>

// The schema steps from version 400 on and the driver that runs them.
namespace Admin::L_Structure {

// The steps in the order they run.
QList<L_Ado::SchemaStep> stepTable();
void Steps();
// The steps, the access-rights rebuild, the after-update fixes, and the closing status.
void Update();

} // namespace Admin::L_Structure
