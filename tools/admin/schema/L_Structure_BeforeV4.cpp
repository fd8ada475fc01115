#include "schema/L_Structure_BeforeV4.h"

#include "repairs/PostConnFixes.h"
#include "schema/StepFile.h"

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
    L_FixOps::PostConn_Fixes(false);
}

} // namespace Admin::L_Structure_BeforeV4
