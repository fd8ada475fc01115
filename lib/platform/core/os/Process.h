#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWindow;

// Other programs: the process list (from /proc), starting a program without a shell, and the
// top-level windows of this program and of the other programs that publish theirs.
namespace platform {

struct ProcessEntry
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    // The executable's file name, without folder.
    QString exeName;
    // The file name the program was started under (argv[0]); differs from exeName for a
    // program started through a link (mysqld -> mariadbd).
    QString startName;
};

namespace process {

// Every process of the system in the order of their ids; none when /proc cannot be read.
std::optional<QList<ProcessEntry>> snapshot();
// True when the entry answers to the name: its executable's file name or the name it was
// started under, exactly (case counts).
bool hasName(const ProcessEntry &entry, const QString &name);
// True while the process exists and has not ended (a zombie counts as ended).
bool running(qint64 pid);

// Splits a command line into program and arguments: blanks separate, double quotes group
// ("C:\Program Files\a.exe" -x). "\" in the program's path is taken as "/".
QStringList splitCommandLine(const QString &commandLine);
// Starts the program of the command line with an argument list (no shell), without waiting
// for it. Returns its process id, or none when it cannot be started (*error says why).
std::optional<qint64> startDetached(const QString &commandLine, QString *error = nullptr);

} // namespace process

// Top-level windows. A handle is a positive 32-bit number that names the owning process and
// a window of it, so a handle from another program leads to that program. A program publishes
// its windows to the others of the same user by starting the window server.
namespace windows {

enum State : int {
    Hidden = 0,
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
};

struct WindowEntry
{
    QString title;
    qint32 handle = 0;
    qint64 pid = 0;
    State state = Hidden;
};

// This program's top-level windows first, oldest first, then those of the publishing
// programs. Each other program gets at most waitMs to answer.
QList<WindowEntry> list(int waitMs = 300);
// The handle of one of this program's windows (given one on first use).
qint32 handleOf(QWindow *window);
// This program's window of that handle (also taking its native id), or none.
QWindow *windowOf(qint32 handle);
// Restores a minimized window, shows a normal or maximized one, and brings it to the front;
// a window of another program is asked of that program. False when there is no such window.
bool activate(qint32 handle, int waitMs = 1000);

// The folder where publishing programs keep their sockets (default: the user's runtime
// folder). Tests point it at a temporary folder.
void setServerDirectory(const QString &folder);
QString serverDirectory();
// Publishes this program's windows (needs a running event loop to answer). False when the
// socket cannot be made.
bool startServer();
void stopServer();

} // namespace windows

} // namespace platform
