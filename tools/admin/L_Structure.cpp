#include "L_Structure.h"

#include "L.h"
#include "Operations.h"

namespace Admin::L_Structure {

using namespace Qt::StringLiterals;

QList<L_Ado::SchemaStep> stepTable()
{
    return {};
}

void Steps()
{
    L_Ado::RunSteps(stepTable());
}

void Update()
{
    Steps();
    const Operations::Table &ops = Operations::table();
    if (ops.reconstruirAcceso)
        ops.reconstruirAcceso(false);
    if (ops.postConnFixes)
        ops.postConnFixes(false);
    L::ShowStatus(u"UPDATE FINISHED !!"_s);
}

} // namespace Admin::L_Structure
