#include "controls/forms/Ov_M.h"

#include "controls/IDatabase.h"
#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"

namespace OvControls::Ov_M {

namespace {

thread_local int t_depth = 0;

const QString &source()
{
    static const QString name = QStringLiteral("Ov_Controls");
    return name;
}

} // namespace

State &state()
{
    static State s;
    return s;
}

QString Translate(const QString &text)
{
    IDatabase *db = state().oDb;
    return db ? db->Translate(text) : text;
}

void Err_Raise(const QString &sProcName, const QString &sDetail)
{
    const OvError pending = platform::Err::current();
    QString &trail = state().sErrTrail;
    // The description of the failure as it first came, without the lines an inner report of
    // the same propagation added to it.
    static thread_local QString base;
    if (trail.isEmpty() || !pending.description.endsWith(trail))
        base = pending.description;
    trail += QStringLiteral("\r\n") + sProcName + QLatin1Char(' ') + sDetail;
    try {
        App_ErrorReport(source(), trail, {});
    } catch (...) { }
    throw OvError(pending.number, base + QStringLiteral("\r\n") + trail,
        pending.source.isEmpty() ? source() : pending.source);
}

void Err_Raise(const OvError &e, const QString &sProcName, const QString &sDetail)
{
    platform::Err::set(e);
    Err_Raise(sProcName, sDetail);
}

CallScope::CallScope()
{
    if (t_depth++ == 0)
        state().sErrTrail.clear();
}

CallScope::~CallScope()
{
    --t_depth;
}

void App_Trace(const QString &sModule, const QString &sProcedure, const QString &sMessage)
{
    OvObjects::Ov_M_Application::App_Trace(sModule, sProcedure, sMessage);
}

quint8 App_ErrorReport(const QString &sProcedureName, const QString &sErrorAditionalDesc,
    const QString &sClientCompanyName)
{
    return OvObjects::Ov_M_Application::App_ErrorReport(
        sProcedureName, sErrorAditionalDesc, sClientCompanyName);
}

bool App_OpenFile(const QString &sPathFile)
{
    return OvObjects::Ov_M_Application::App_OpenFile(sPathFile);
}

qint32 OS_SystemResourcesW98(bool bShowMessage)
{
    return OvObjects::Ov_M_System::OS_SystemResourcesW98(bShowMessage);
}

} // namespace OvControls::Ov_M
