#pragma once

// What the pop-up windows' tests share: the workstation's decimal comma, and a pop-up shown
// modally as its openers show it, driven from inside its own loop.

#include "controls/forms/Frm.h"
#include "platform/core/os/Locale.h"
#include "platform/widgets/ui/Form.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace popuptest {

// A workstation with the decimal comma, kept in memory only.
inline void useDecimalComma()
{
    using platform::UserLocale;
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SDECIMAL, QStringLiteral(","));
    UserLocale::set(platform::LOCALE_STHOUSAND, QStringLiteral("."));
}

// Shows the loaded window modally and runs body once it is active. A window that body left
// open is hidden after it, so that a failed check cannot leave the test waiting.
inline void showModal(platform::Form *window, const std::function<void()> &body)
{
    QTimer::singleShot(0, window, [window, body] {
        // The window system's activation first, then the window's own Activate event.
        const auto activated = [window] {
            const OvControls::Frm *frm = OvControls::Frm::of(window);
            return frm && frm->FormCurrentState() == OvControls::fcs_Activated;
        };
        if (QTest::qWaitForWindowActive(window) && QTest::qWaitFor(activated))
            body();
        else
            QTest::qFail("the pop-up never became active", __FILE__, __LINE__);
        if (window->isVisible())
            window->hide();
    });
    window->Show(true);
}

} // namespace popuptest
