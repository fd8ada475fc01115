#include "objects/database/Ov_M.h"

#include "objects/database/DbError.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/vb/OvError.h"

namespace OvObjects::Ov_M {

namespace {
thread_local int t_depth = 0;
}

QString sErrTrail()
{
    return errorTrail();
}

void Err_Raise(const QString &sProcName, const QString &sDetail)
{
    QString &trail = errorTrail();
    trail += QStringLiteral("\r\n") + sProcName + QLatin1Char(' ') + sDetail;
    const OvError pending = platform::Err::current();
    throw OvError(pending.number, trail, pending.source);
}

void Err_Raise(const OvError &e, const QString &sProcName, const QString &sDetail)
{
    const OvError told = dbError(e);
    // The server's own words open the trail of its failure.
    if (isDriverError(e))
        errorTrail() += QStringLiteral("\r\n") + told.description;
    platform::Err::set(told);
    Err_Raise(sProcName, sDetail);
}

CallScope::CallScope()
{
    if (t_depth++ == 0)
        errorTrail().clear();
}

CallScope::~CallScope()
{
    --t_depth;
}

} // namespace OvObjects::Ov_M
