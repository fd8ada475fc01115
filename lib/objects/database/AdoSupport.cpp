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

QString below(const QString &folder, const QString &sub)
{
    QString base = platform::path::fromWindows(folder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + sub;
}

} // namespace OvObjects::dbsupport
