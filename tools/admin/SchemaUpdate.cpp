#include "SchemaUpdate.h"

#include "L_Ado.h"
#include "L_Structure.h"
#include "L_Structure_BeforeV4.h"

namespace Admin::SchemaUpdate {

bool stepsAvailable()
{
    return !L_Structure_BeforeV4::stepTable().isEmpty() || !L_Structure::stepTable().isEmpty();
}

int run()
{
    L_Ado::beginUpdateLog();
    try {
        L_Structure_BeforeV4::UpdateBeforeV4();
        L_Structure::Update();
    } catch (...) {
        L_Ado::endUpdateLog();
        throw;
    }
    return L_Ado::endUpdateLog();
}

} // namespace Admin::SchemaUpdate
