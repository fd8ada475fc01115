#pragma once

#include "controls/OvControlsExport.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace platform {
class HostApp;
class HostScreen;
} // namespace platform

namespace OvControls {

class IDatabase;

// Set-up of the control library, called once by the program at start-up.
class OVCONTROLS_EXPORT Ov_C final
{
public:
    Ov_C() = delete;

    // Keeps the host objects, the paths and the database object (nothing is called on it, so
    // it may not have connected yet), puts the main window in slot 0 of the form stack and
    // reads [Console] Debug and Lang. Raises error 6 for a Debug outside 0..255; what was
    // stored before that stays. Nothing is translated and the user locale is not written.
    static QVariant Setup(platform::HostApp *oApp, platform::HostScreen *oScreen,
        const QString &sPathApp, const QString &sPathIni, IDatabase *oDbInstance,
        QWidget *oMdiForm);

    // Who may start the administration tool with Ctrl+F1; none (the default) lets no one.
    static void setAdminPermission(std::function<bool()> check);
};

} // namespace OvControls
