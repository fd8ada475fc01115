#pragma once

#include <QString>

namespace platform {
class Form;
}

// What the control library's pop-up windows share.
namespace OvControls::popups {

// The workstation ini file of the pop-ups: the library's, or when it has none a file of the
// program's own name in the user's settings folder (made when missing, so a write lands).
QString iniPath();

// A small dialog window with a close box only, kept out of the task bar by belonging to the
// main window, and fixed at the size its form manager gives it once it shows.
void makeDialog(platform::Form *form);

} // namespace OvControls::popups
