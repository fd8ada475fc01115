#include "L_Structure_BeforeV4.h"

#include "Operations.h"

namespace Admin::L_Structure_BeforeV4 {

QList<L_Ado::SchemaStep> stepTable()
{
    return {};
}

void StepsBeforeV4()
{
    L_Ado::RunSteps(stepTable());
}

void UpdateBeforeV4()
{
    StepsBeforeV4();
    if (const auto &fixes = Operations::table().postConnFixes)
        fixes(false);
}

} // namespace Admin::L_Structure_BeforeV4
