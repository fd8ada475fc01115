#include "objects/database/AdoSupport.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/files/Paths.h"
#include "platform/core/vb/OvError.h"

namespace OvObjects::dbsupport {

using namespace Qt::StringLiterals;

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

QString databasePassword(const QString &iniPath)
{
    if (qEnvironmentVariableIsSet("KIVORA_DB_PASSWORD"))
        return qEnvironmentVariable("KIVORA_DB_PASSWORD");
    return Ov_M_File::File_IniRead(iniPath, u"Database"_s, u"DbPassword"_s, u"quarzo"_s);
}

QString driverName(const QString &iniPath)
{
    return Ov_M_File::File_IniRead(iniPath, u"Database"_s, u"Driver"_s, u"MariaDB Unicode"_s);
}

} // namespace OvObjects::dbsupport
