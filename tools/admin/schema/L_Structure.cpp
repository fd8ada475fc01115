#include "schema/L_Structure.h"

#include "L.h"
#include "repairs/AccessRights.h"
#include "repairs/PostConnFixes.h"
#include "schema/StepFile.h"

namespace Admin::L_Structure {

using namespace Qt::StringLiterals;

QStringList stepFiles()
{
    return { u"steps_400_526.kvs"_s, u"steps_530_558.kvs"_s, u"steps_559_706.kvs"_s };
}

QList<L_Ado::SchemaStep> stepTable()
{
    return StepFile::loadAvailable(stepFiles());
}

void Steps()
{
    L_Ado::RunSteps(stepTable());
}

void Update()
{
    Steps();
    L_FixOps::PostConn_ReconstruirAcceso(false);
    L_FixOps::PostConn_Fixes(false);
    L::ShowStatus(u"UPDATE FINISHED !!"_s);
}

} // namespace Admin::L_Structure
