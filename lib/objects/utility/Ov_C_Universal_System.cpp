// Ov_C_Universal's members for the system around the program: processes, the internet,
// printers and paper forms, the registry.

#include "objects/utility/Ov_C_Universal.h"

#include "objects/ovshared/Ov_M_Internet.h"
#include "objects/utility/Ov_M_PrintForm.h"
#include "objects/utility/Ov_M_Printer.h"
#include "platform/core/os/Process.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace OvObjects {

void Ov_C_Universal::Ipc_AppActivate(const QString &sWndTitleOrHandle)
{
    Ov_M_Ipc::Ipc_AppActivate(sWndTitleOrHandle);
}

bool Ov_C_Universal::Ipc_ProcessIsRunning(const QString &sExeName, bool bSearchInString)
{
    Q_UNUSED(bSearchInString)
    return Ov_M_Ipc::Ipc_ProcessIsRunning(sExeName);
}

bool Ov_C_Universal::Ipc_AppIsRunning(const QString &sExeName, bool bSearchInString)
{
    Q_UNUSED(bSearchInString)
    return Ov_M_Ipc::Ipc_AppIsRunning(sExeName);
}

void Ov_C_Universal::Ipc_AppKill(const QString &sExeName)
{
    const auto processes = platform::process::snapshot();
    if (!processes || sExeName.trimmed().isEmpty())
        return;
    const qint64 self = QCoreApplication::applicationPid();
    const uint user = ::geteuid();
    for (const platform::ProcessEntry &entry : *processes) {
        if (entry.pid == self)
            continue;
        platform::ProcessEntry trimmed = entry;
        trimmed.exeName = entry.exeName.trimmed();
        trimmed.startName = entry.startName.trimmed();
        if (!platform::process::hasName(trimmed, sExeName))
            continue;
        // Another user's program is not ours to end, even when we could.
        if (QFileInfo(QStringLiteral("/proc/%1").arg(entry.pid)).ownerId() != user)
            continue;
        ::kill(static_cast<pid_t>(entry.pid), SIGTERM);
    }
}

qint32 Ov_C_Universal::Ipc_AppShell(const QString &sExePath, qint32 WStyle)
{
    return Ov_M_Ipc::Ipc_AppShell(sExePath, WStyle);
}

bool Ov_C_Universal::Inet_Ping(const QString &sUrl)
{
    return Ov_M_Internet::Inet_Ping(sUrl);
}

bool Ov_C_Universal::Inet_IsWebConnected()
{
    return Ov_M_Internet::Inet_IsWebConnected();
}

bool Ov_C_Universal::Inet_IsWebConnected(QString &ConnType)
{
    return Ov_M_Internet::Inet_IsWebConnected(ConnType);
}

bool Ov_C_Universal::Prt_SetPrinterDefault(const QString &sPrinterName)
{
    return Ov_M_PrintForm::Prt_SetPrinterDefault(sPrinterName);
}

qint32 Ov_C_Universal::Prt_FormGetNumber(const QString &PrinterName, const QString &FormName)
{
    return Ov_M_PrintForm::Prt_FormGetNumber(PrinterName, FormName);
}

qint32 Ov_C_Universal::Prt_FormDelete(const QString &sPrinterName, const QString &sFormName)
{
    return Ov_M_PrintForm::Prt_FormDelete(sPrinterName, sFormName);
}

QString Ov_C_Universal::Prt_FormAdd(const QString &sPrinterName, const QString &sFormName,
    qint32 nWidth, qint32 nHeight, qint32 nHwnd)
{
    return Ov_M_PrintForm::Prt_FormAdd(sPrinterName, sFormName, nWidth, nHeight, nHwnd);
}

qint32 Ov_C_Universal::Prt_FormModify(const QString &sPrinterName, const QString &sFormName,
    qint32 nWidth, qint32 nHeight, qint32 nHwnd)
{
    return Ov_M_PrintForm::Prt_FormModify(sPrinterName, sFormName, nWidth, nHeight, nHwnd);
}

void Ov_C_Universal::Prn_AddNewPrinter(const QString &PrinterName, const QString &Driver,
    const QString &Port, const QString &Server, const QString &Comment,
    const QString &PhysicalLocation, const QString &ShareName)
{
    Ov_M_Printer::Prn_AddNewPrinter(
        PrinterName, Driver, Port, Server, Comment, PhysicalLocation, ShareName);
}

bool Ov_C_Universal::Prn_PrinterExist(const QString &PrinterName)
{
    return Ov_M_Printer::Prn_PrinterExist(PrinterName);
}

QVariant Ov_C_Universal::Reg_CreateKey(
    Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath)
{
    Ov_M_Registry::Reg_CreateKey(nRootKey, sRegKeyPath);
    return {};
}

QVariant Ov_C_Universal::Reg_CreateKeyValue(Ov_M_Registry::eRegistry nRootKey,
    const QString &sRegKeyPath, const QString &sRegSubKey, const QVariant &vRegData)
{
    Ov_M_Registry::Reg_CreateKeyValue(nRootKey, sRegKeyPath, sRegSubKey, vRegData);
    return {};
}

bool Ov_C_Universal::Reg_DoesKeyExist(Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath)
{
    return Ov_M_Registry::Reg_DoesKeyExist(nRootKey, sRegKeyPath);
}

bool Ov_C_Universal::Reg_DeleteKey(
    Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegKeyName)
{
    return Ov_M_Registry::Reg_DeleteKey(nRootKey, sRegKeyPath, sRegKeyName);
}

QVariant Ov_C_Universal::Reg_DeleteSubKey(
    qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey)
{
    Ov_M_Registry::Reg_DeleteSubKey(nRootKey, sRegKeyPath, sRegSubKey);
    return {};
}

QVariant Ov_C_Universal::Reg_QueryKey(
    qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey)
{
    return Ov_M_Registry::Reg_QueryKey(nRootKey, sRegKeyPath, sRegSubKey);
}

} // namespace OvObjects
