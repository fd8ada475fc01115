#include "schema/SchemaUpdate.h"

#include "connection/L_Ado.h"
#include "schema/Baseline.h"
#include "schema/L_Structure.h"
#include "schema/L_Structure_BeforeV4.h"

namespace Admin::SchemaUpdate {

int run()
{
    // Every step file is read before anything changes: a malformed one stops the update
    // while the database is still as it was.
    L_Structure_BeforeV4::stepTable();
    L_Structure::stepTable();

    L_Ado::beginUpdateLog();
    try {
        Baseline::createIfNew();
        L_Structure_BeforeV4::UpdateBeforeV4();
        L_Structure::Update();
    } catch (...) {
        L_Ado::endUpdateLog();
        throw;
    }
    return L_Ado::endUpdateLog();
}

} // namespace Admin::SchemaUpdate
