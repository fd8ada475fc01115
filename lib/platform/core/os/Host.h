#pragma once

#include <QString>

class QObject;

// What the libraries need of their host program: its name and version, and its screen
// (active window, focused control, mouse pointer).
namespace platform {

class HostApp
{
public:
    virtual ~HostApp();
    // The executable's file name without extension, and its version numbers.
    virtual QString exeName() const;
    virtual int major() const;
    virtual int minor() const;
    virtual int revision() const;
};

class HostScreen
{
public:
    virtual ~HostScreen();
    // The active window of the host, or none.
    virtual QObject *activeForm() const;
    // The name of the control that has the focus in the active window; empty when none.
    virtual QString activeControlName() const;
    // Native handle of the active window (0 when none).
    virtual quintptr activeWindowHandle() const;
    virtual void setDefaultMousePointer();
};

// The host objects of the running program (widgets-based when platform_widgets is used).
// setDefaultHostScreen does not take ownership; nullptr restores the one without windows.
HostApp &defaultHostApp();
HostScreen &defaultHostScreen();
void setDefaultHostScreen(HostScreen *screen);

// A file of the host's own in the user's settings folder:
// <settings>/<organization name, or "platform" when unset>/<fileName>.
QString hostSettingsFile(const QString &fileName);

} // namespace platform
