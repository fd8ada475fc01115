#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Form;
}

// The module launcher: every module of the program opens by its key, under the right the
// logged user's group holds on that key.
namespace Kivora::XX_M_Module {

// Makes a new, not yet loaded window of a module.
using WindowFactory = std::function<platform::Form *()>;

// The window a key opens. The main program fills the table at start-up (the shell links none
// of the windows' libraries); an empty factory takes the key out. A key without a window is
// refused.
void registerWindow(const QString &key, WindowFactory factory);
// Empties the table (tests).
void clearWindows();
// Whether this version opens something for the key: a registered window or one of the two
// outside programs.
bool hasWindow(const QString &sModuleKey);
// The keys with a registered window, sorted.
QStringList registeredKeys();
// What a key without a window says, translated.
QString unavailableText();
// The same text in Spanish, for a window that the form manager translates when it loads.
QString unavailableKey();

// Opens the module of sModuleKey with its parameter, when the user's group may.
void ShellMod(const QString &sModuleKey, const QString &sParam);
// The group's right on the key: 0 denied, 1 consult only, 2 full. A key the rights system
// does not know is allowed in full; a known key without a row for the group is denied.
qint16 shellMod_UserPermission(const QString &sAcceso);
// Opens the key's window as a child of the main window (read-only for a right of 1), or
// starts one of the two outside programs.
void shellMod_Launch(const QString &sModuleKey, qint16 nPermiso);
// Starts sExe (an absolute path) without arguments and without waiting; with sPrefix, the
// prefix is the program and sExe its one argument. False, after message 188, when it is not
// there or cannot be started.
bool runProgram(const QString &sExe, const QString &sPrefix = {});

} // namespace Kivora::XX_M_Module
