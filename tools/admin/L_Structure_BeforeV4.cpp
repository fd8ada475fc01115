#include "L_Structure_BeforeV4.h"

#include "Operations.h"
#include "StepFile.h"

namespace Admin::L_Structure_BeforeV4 {

using namespace Qt::StringLiterals;

QStringList stepFiles()
{
    return { u"steps_100_367.kvs"_s };
}

QList<L_Ado::SchemaStep> stepTable()
{
    return StepFile::loadAvailable(stepFiles());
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
