#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/Frm.h"

#include <QString>

#include <functional>

class QWidget;

// Short text messages between windows of the programs of one user. A message is a copy-data
// transfer numbered 3 whose text (Windows-1252, at most 254 bytes, then a zero byte) is the
// target window's caption, "|" and the message proper. A listening window stores what it is
// sent in the mailbox, one for the whole process, and the form manager whose host caption
// matches takes it out on its next tick.
namespace OvControls::Ov_M_Form {

// The copy-data number of these messages; a transfer with another number is not one.
inline constexpr quint32 kIpcDataId = 3;
// The most bytes a message's text may hold, without its closing zero byte.
inline constexpr int kIpcMaxText = 254;

// Sends sText to the top-level window whose caption is sWindowTitle (any case), in this
// program or another, and waits until that window has handled it. The sending window is not
// passed on. False when no window has that caption or the text is longer than the limit (it
// is then not sent).
OVCONTROLS_EXPORT bool Ipc_Send(
    QWidget *hWndFrom, const QString &sWindowTitle, const QString &sText);
// bOn: the window stores the messages it is sent in the mailbox; otherwise it stops. Each
// window listens on its own. An MDI child is no top-level window, so nothing can reach it.
// Always False.
OVCONTROLS_EXPORT bool Ipc_Hook(QWidget *hWnd, bool bOn);
// The last message stored and not yet taken; bClear empties the mailbox first.
OVCONTROLS_EXPORT QString Ipc_GetMsg(bool bClear);

// Frm::IpcMsg. ipc_Send: sends Send_sWindowTitle "|" Send_sMessage from the host. ipc_Listen:
// while the host has not been activated, outside the development environment and on an
// ordinary host only, hooks the host and sets bIpcListening. Returns False but for the hook's
// result.
OVCONTROLS_EXPORT bool IpcMsg(Frm &frm, eIpcMsg Action, const QString &Send_sWindowTitle,
    const QString &Send_sMessage, bool &bIpcListening);
// Frm::IpcCheckMsg for an ordinary host of caption sCaption: when the mailbox holds
// "caption|message" for it (caption in any case), raises the event with the message (the text
// up to a second "|") and empties the mailbox, whatever the handler did. Any other content
// stays for another window. Always False.
OVCONTROLS_EXPORT bool IpcCheckMsg(
    const QString &sCaption, const std::function<void(QString &sMsg)> &evtIpcMsgReceived);

} // namespace OvControls::Ov_M_Form
