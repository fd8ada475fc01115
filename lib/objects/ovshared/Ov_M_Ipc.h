#pragma once

#include <QString>

// Other programs: whether a process or a window runs, starting a program, bringing a window
// to the front.
namespace OvObjects::Ov_M_Ipc {

// Window styles of Ipc_AppShell.
enum eWindowStyle : int {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};

// True when a process's executable file name (or the name it was started under), without
// surrounding blanks, equals sExeName exactly: "mariadbd", not "MARIADBD" or "mariadb".
bool Ipc_ProcessIsRunning(const QString &sExeName);
// True when some top-level window's title holds sExeName, without regard to case.
bool Ipc_AppIsRunning(const QString &sExeName);
// Starts the program of the command line (no shell) and returns the handle of its first
// titled window, found at once; 0 when it has none yet. A program that cannot be started
// raises error 53. WStyle is accepted; a program started here chooses its own window state.
qint32 Ipc_AppShell(const QString &sExePath, int WStyle = vbNormalFocus);
// Brings the window of that handle (a number) or of that exact title (any case) to the front,
// restoring it when minimized. Nothing happens when there is no such window.
void Ipc_AppActivate(QString sWndTitleOrHandle);

} // namespace OvObjects::Ov_M_Ipc
