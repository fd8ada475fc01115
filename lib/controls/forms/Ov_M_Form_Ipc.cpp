#include "controls/forms/Ov_M_Form_Ipc.h"

#include "controls/forms/Ov_M.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/CopyData.h"
#include "platform/widgets/ui/Form.h"

#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace OvControls::Ov_M_Form {

namespace {

QString &mailbox()
{
    static QString s;
    return s;
}

// What every listening window does with what it is sent.
void COMM_WindowProc(quint32 dwData, const QByteArray &data)
{
    if (dwData != kIpcDataId)
        return;
    const qsizetype end = data.indexOf('\0');
    const QByteArray text = end < 0 ? data : data.left(end);
    // More than the sender may send does not fit the receiving buffer.
    if (text.size() > kIpcMaxText)
        return;
    mailbox() = platform::text::decode1252(text);
}

} // namespace

bool Ipc_Send(QWidget *hWndFrom, const QString &sWindowTitle, const QString &sText)
{
    Q_UNUSED(hWndFrom) // the receiver has no use for it
    const QByteArray text = platform::text::encode(sText);
    if (text.size() > kIpcMaxText)
        return false;
    return platform::windows::sendCopyData(sWindowTitle, kIpcDataId, text + '\0');
}

bool Ipc_Hook(QWidget *hWnd, bool bOn)
{
    if (!hWnd)
        return false;
    if (!bOn) {
        if (QWindow *window = hWnd->windowHandle())
            platform::windows::removeCopyDataHook(window);
        return false;
    }
    auto *form = qobject_cast<platform::Form *>(hWnd);
    if ((form && form->MDIChild()) || !hWnd->isWindow())
        return false;
    // A window exists from its load on, so a message can reach it before it is shown.
    hWnd->winId();
    platform::windows::setCopyDataHook(hWnd->windowHandle(), COMM_WindowProc);
    return false;
}

QString Ipc_GetMsg(bool bClear)
{
    if (bClear)
        mailbox().clear();
    return mailbox();
}

bool IpcMsg(Frm &frm, eIpcMsg Action, const QString &Send_sWindowTitle,
    const QString &Send_sMessage, bool &bIpcListening)
{
    if (Action == ipc_Send) {
        Ipc_Send(frm.host(), Send_sWindowTitle, Send_sWindowTitle + u'|' + Send_sMessage);
        return false;
    }
    if (Action != ipc_Listen || frm.FormCurrentState() == fcs_Activated || !frm.FormCurrent
        || OvObjects::Ov_M_System::OS_InIDE(Ov_M::state().oApp))
        return false;
    const bool result = Ipc_Hook(frm.FormCurrent, true);
    bIpcListening = true;
    return result;
}

bool IpcCheckMsg(
    const QString &sCaption, const std::function<void(QString &sMsg)> &evtIpcMsgReceived)
{
    // Every window asks on every tick: most often there is nothing.
    if (!mailbox().contains(u'|'))
        return false;
    const QStringList parts = mailbox().split(u'|');
    if (parts.at(0).toUpper() != sCaption.toUpper())
        return false;
    QString sMsg = parts.at(1);
    try {
        if (evtIpcMsgReceived)
            evtIpcMsgReceived(sMsg);
    } catch (...) {
        // A handler's failure does not leave the message to come again on every tick.
    }
    mailbox().clear();
    return false;
}

} // namespace OvControls::Ov_M_Form
