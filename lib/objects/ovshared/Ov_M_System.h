#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class HostApp;
}

// Questions about the machine the program runs on, the user-locale items, the folders of the
// system, the volume number, the process count, a picture of the active window, and the
// desktop settings the library was once asked to change. Desktop settings that have no
// counterpart here (taskbar, window dragging, fonts, folder shares, telephony) are never
// changed: those procedures answer as when the service is not available.
namespace OvObjects::Ov_M_System {

enum eStartMenu : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
};

// The user-locale item lcType (platform::LocaleItem); empty when the item has no text.
QVariant OS_LocaleInfoGet(long LCType);
// Sets the item; a refusal is not reported.
void OS_LocaleInfoSet(long LCType, const QString &sValue);

// The machine's host name; "" when it has none.
QString OS_ComputerName();
// bReturnNumber false: the system's name ("Debian GNU/Linux 12 (bookworm)"). True: the number
// of the version table, "10" for every system the table does not know (all of these).
QString OS_WindowsVersion(bool bReturnNumber = false);
// Free system resources in percent; only Windows 95/98 had that measure, so -1.
long OS_SystemResourcesW98(bool bShowMessage = true);

// Full-window dragging is no setting here: nothing changes.
void OS_DragQuick(bool bTurnOn);
// Before library set-up: the set-up message. Otherwise dialling is not available: the
// telephony error message (no telephony program). Always an empty value.
QVariant OS_Dial(const QString &sNumber, const QString &sCalledParty = {});
// The system's library folder, with "/" appended: "/usr/lib/".
QString OS_DirSystem();
// The environment variable "programfiles" (name in any case), without a trailing separator;
// "" when unset.
QString OS_DirProgramFiles();
// The folder for the user's settings files (the user's config folder), with "/" appended.
QString OS_DirWindows();
// The temporary folder (TMPDIR, else /tmp), ending in "/".
QString OS_DirTemp();
// True when the host runs inside the development environment: one of the processes that
// started it is Qt Creator ("qtcreator"). Raises 91 for no object.
bool OS_InIDE(platform::HostApp *oApp);
// True for a 32-bit program on a 64-bit system.
bool OS_Is64bit();
// Folders are not shared from here: writes back the share name (the last part of the path
// when empty) and returns 50 (not supported); nothing is shared.
long OS_DirShare(const QString &sSharePath, QString &sShareName, const QString &sShareRemark = {},
    const QString &sSharePw = {});
long OS_DirShare(const QString &sSharePath);
// The volume's serial number (from the file system's id) as a positive number: "C:\" is the
// root volume "/", another drive letter has no volume (0), any other text is a folder on the
// volume to read. 0 when it cannot be read; a number without positive counterpart raises 6.
long OS_UniquePcNumber(const QString &sUnidad = QStringLiteral("C:\\"));
// Saves a picture of this program's active window as a bitmap (.bmp) file; the clipboard is
// left alone. Raises 481 when there is no window to take and 75 when the file cannot be
// written.
void OS_SaveScreen(const QString &sPath);
// The taskbar is not ours to hide: nothing changes. Always an empty value.
QVariant OS_StartMenu(eStartMenu ShowHide);
// Fonts are not installed from here: false.
bool OS_InstallFont(const QString &sFontName, const QString &sFileName);
// The number of processes whose executable file name (or the name they were started under)
// is sAppName exactly. Raises 429 when the process list cannot be read.
qint16 OS_ProcessRunning(const QString &sAppName);

} // namespace OvObjects::Ov_M_System
