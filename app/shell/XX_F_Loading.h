#pragma once

#include <QWidget>

namespace Kivora {

// A window tells the main window that it starts loading (true) or has shown (false): the
// notice in the main window's status bar and the wait pointer. Until the main window's own
// loadingModule is here, the notice is not shown.
inline void windowLoading(QWidget *form, bool bStart)
{
    Q_UNUSED(form)
    Q_UNUSED(bStart)
}

} // namespace Kivora
