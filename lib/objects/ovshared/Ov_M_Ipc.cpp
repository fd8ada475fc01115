#include "objects/ovshared/Ov_M_Ipc.h"

#include "platform/core/os/Process.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QList>

namespace OvObjects::Ov_M_Ipc {

namespace {

QList<platform::ProcessEntry> Ipc_ProcessSnapshot()
{
    return platform::process::snapshot().value_or(QList<platform::ProcessEntry>());
}

QList<platform::windows::WindowEntry> Ipc_WindowList()
{
    return platform::windows::list();
}

} // namespace

bool Ipc_ProcessIsRunning(const QString &sExeName)
{
    for (const platform::ProcessEntry &entry : Ipc_ProcessSnapshot()) {
        platform::ProcessEntry trimmed = entry;
        trimmed.exeName = entry.exeName.trimmed();
        trimmed.startName = entry.startName.trimmed();
        if (platform::process::hasName(trimmed, sExeName))
            return true;
    }
    return false;
}

bool Ipc_AppIsRunning(const QString &sExeName)
{
    const QString wanted = sExeName.toUpper();
    bool found = false;
    for (const auto &window : Ipc_WindowList()) {
        if (window.title.toUpper().contains(wanted))
            found = true;
    }
    return found;
}

qint32 Ipc_AppShell(const QString &sExePath, int WStyle)
{
    Q_UNUSED(WStyle)
    QString why;
    const auto pid = platform::process::startDetached(sExePath, &why);
    if (!pid)
        throw OvError(platform::errFileNotFound, QStringLiteral("File not found"),
            QStringLiteral("OvObjects"));
    for (const auto &window : Ipc_WindowList()) {
        if (!window.title.isEmpty() && window.pid == *pid)
            return window.handle;
    }
    return 0;
}

void Ipc_AppActivate(QString sWndTitleOrHandle)
{
    qint32 handle = 0;
    if (vb::IsNumeric(sWndTitleOrHandle)) {
        handle = vb::CLng(QVariant(sWndTitleOrHandle));
    } else {
        for (const auto &window : Ipc_WindowList()) {
            if (window.title.compare(sWndTitleOrHandle, Qt::CaseInsensitive) == 0) {
                handle = window.handle;
                break;
            }
        }
    }
    if (handle == 0)
        return;
    platform::windows::activate(handle);
}

} // namespace OvObjects::Ov_M_Ipc
