#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QWindow;

// WM_COPYDATA over the window server: a number and some bytes handed to a top-level window
// named by its caption, in this program or in another one of the same user that publishes its
// windows. The sender waits until the receiving window has handled them; the window's hook
// runs on the receiving program's own thread, between its events.
namespace platform::windows {

using CopyDataHook = std::function<void(quint32 dwData, const QByteArray &data)>;

// The handle of the first window of list() whose caption equals title, case ignored; 0 when
// there is none.
qint32 findWindow(const QString &title, int waitMs = 300);
// Sends dwData and data to the window of findWindow(title) and returns once it has handled
// them. A window without a hook takes them and does nothing. False when no window has that
// caption, or its program did not answer within waitMs.
bool sendCopyData(const QString &title, quint32 dwData, const QByteArray &data, int waitMs = 1000);

// Gives the window a hook for what is sent to it, replacing the one it had; each window keeps
// its own until it is removed or the window is destroyed.
void setCopyDataHook(QWindow *window, CopyDataHook hook);
void removeCopyDataHook(QWindow *window);

} // namespace platform::windows
