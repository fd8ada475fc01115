#pragma once

#include <QString>

class QApplication;

// The roof of the administration tool: it reads the command line and runs the window, the
// schema update ("U:") or the demo data ("S:"). Nothing but main.cpp includes it.
namespace Admin::AdminMain {

enum class Mode {
    Window, // empty or blanks only
    Update, // "U:"
    DemoData, // "S:" and a language code
    ClientSetup, // "C:" and a folder
    Refused, // anything else
};
struct Command
{
    Mode mode = Mode::Refused;
    QString lang; // DemoData: characters 3 and 4
    QString folder; // ClientSetup: the rest of the line
};
Command parseCommandLine(const QString &commandLine);

// The whole run: arguments, paths, refusals, connection and the operation.
int Main(int argc, char **argv);

// What the tool prints for --help, and for a window run without a display.
QString usage();
// The window run on the installation in use: connects, or says in a box why it cannot.
int runWindow(QApplication &app);
// On a PC whose settings name another PC's server or data: says so (a line of a silent run,
// a box of the window) and is true; nothing is started or made.
bool refusedAsClientPc(bool silent);

} // namespace Admin::AdminMain
