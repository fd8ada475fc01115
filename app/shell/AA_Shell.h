#pragma once

#include "platform/widgets/ui/Form.h"

class QString;
class QWidget;

namespace platform {
class Bar;
class SmtpMail;
} // namespace platform

namespace OvControls {
class Frm;
}

namespace Kivora {

// What the windows and the shell's helpers reach of the main window: the window to centre,
// lock or own a dialog over, its form manager (status panels, child windows) and its bar,
// the loading announcement, the open-window question and the mail control. The main window
// implements it; only what makes or runs the main window knows the window itself.
class Shell
{
public:
    virtual platform::Form *mainWidget() = 0;
    virtual OvControls::Frm *frm() const = 0;
    virtual platform::Bar *ab() const = 0;
    // Every window calls it at the start of its load (bLoading) and at the end of each
    // activation: the hourglass and the loading text, then both taken away.
    virtual void loadingModule(QWidget *form, bool bLoading) = 0;
    // A loaded window, the main one included, has exactly that name (letter case counts).
    virtual bool isOpenedChild(const QString &name) const = 0;
    // The program's mail control: the reminders and the documents sent by e-mail.
    virtual platform::SmtpMail &mailControl() = 0;

protected:
    ~Shell() = default;
};

} // namespace Kivora
