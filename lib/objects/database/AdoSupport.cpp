#include "objects/database/AdoSupport.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/Paths.h"
#include "platform/core/vb/OvError.h"

namespace OvObjects::dbsupport {

void allOrNone(Ov_C_Ado &db, const std::function<void()> &work)
{
    db.Transaction(db_BeginTrans);
    try {
        work();
    } catch (const OvError &) {
        try {
            db.Transaction(db_RollbackTrans);
        } catch (const OvError &) { }
        throw;
    }
    db.Transaction(db_CommitTrans);
}

} // namespace OvObjects::dbsupport
