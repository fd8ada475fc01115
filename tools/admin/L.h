#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

// The ground of the administration tool, which every module may include: the installation's
// paths, the language, the command line's text, the status line, the caption, the error box
// text, the exit statuses and the end of the program.
namespace Admin::L {

struct Paths
{
    QString base; // the installation folder (named Kivora)
    QString data; // base/Data
    QString program; // base/Exe
    QString settings; // base/Data/Kivora.ini
    QString serverFolder; // base/DataEngine/mysql
};

// The nearest folder named Kivora (any case) among programFolder and the folders above it.
std::optional<QString> findBasePath(const QString &programFolder);
Paths pathsFor(const QString &base);

const Paths &paths();
void setPaths(const Paths &paths);
// True when path lies strictly inside the installation folder (a link counts where it
// stands, not where it points). False while no installation is known.
bool insideInstallation(const QString &path);

// The two lower-case letters of the user locale's language ("es", "en", "pt" ...).
QString language();
void setLanguage(const QString &lang);
QString localeLanguage();

// The command line of this run, untrimmed (the arguments joined by blanks).
QString commandLine();
void setCommandLine(const QString &commandLine);

// The status line: the main window's message label, only when the command line is empty.
void ShowStatus(const QString &text);
void setStatusLabel(QLabel *label);
// The window that gets the caption when the tool connects; none in silent runs.
void setMainWindow(QWidget *window);
QWidget *mainWindow();
QString caption(); // "Admin " and the program's version

// The last-resort error box text in the language of the run.
QString errorBoxText(const QString &lang);

enum ExitStatus : int {
    exitOk = 0,
    exitRefused = 1, // a command line the tool does not know
    exitNotServerPc = 2, // a silent run on a PC that does not hold the server
    exitNoConnection = 3,
    exitFailed = 4, // the operation raised or did not finish
    exitNoInstallation = 5,
};

// The one way the program ends from inside its event loop; tests replace it.
using EndHandler = std::function<void(int status)>;
void setEndHandler(EndHandler handler);
bool hasEndHandler();
void EndProgram(int status);
bool ending();

} // namespace Admin::L
