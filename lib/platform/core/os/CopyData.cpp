#include "platform/core/os/CopyData.h"

#include "platform/core/os/Process.h"
#include "platform/core/os/WindowServer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace platform::windows {

namespace {

struct HookEntry
{
    QPointer<QWindow> window;
    CopyDataHook hook;
};

std::vector<HookEntry> &hooks()
{
    static std::vector<HookEntry> s;
    return s;
}

// A destroyed window's entry goes; its address may come back for another window.
void dropDestroyed()
{
    std::erase_if(hooks(), [](const HookEntry &e) { return e.window.isNull(); });
}

bool deliver(qint32 handle, quint32 dwData, const QByteArray &data)
{
    QWindow *window = windowOf(handle);
    if (!window)
        return false;
    CopyDataHook hook;
    for (const HookEntry &e : hooks()) {
        if (e.window == window)
            hook = e.hook; // a copy: the hook may remove itself
    }
    if (hook)
        hook(dwData, data);
    return true;
}

} // namespace

namespace server {

QByteArray answerCopyData(const QByteArray &arguments)
{
    // Empty data leaves no third field.
    const QList<QByteArray> fields = arguments.split(' ');
    bool handleOk = false;
    bool dataIdOk = false;
    const qint32 handle = fields.value(0).toInt(&handleOk);
    const quint32 dwData = fields.value(1).toUInt(&dataIdOk);
    if (fields.size() > 3 || !handleOk || !dataIdOk
        || pidOfHandle(handle) != QCoreApplication::applicationPid())
        return "0\n";
    return deliver(handle, dwData, QByteArray::fromBase64(fields.value(2))) ? "1\n" : "0\n";
}

} // namespace server

qint32 findWindow(const QString &title, int waitMs)
{
    for (const WindowEntry &e : list(waitMs)) {
        if (e.title.compare(title, Qt::CaseInsensitive) == 0)
            return e.handle;
    }
    return 0;
}

bool sendCopyData(const QString &title, quint32 dwData, const QByteArray &data, int waitMs)
{
    const qint32 handle = findWindow(title);
    if (handle == 0)
        return false;
    const qint64 pid = server::pidOfHandle(handle);
    if (pid == QCoreApplication::applicationPid())
        return deliver(handle, dwData, data);
    const QByteArray request = "COPYDATA " + QByteArray::number(handle) + ' '
        + QByteArray::number(dwData) + ' ' + data.toBase64() + '\n';
    const auto answer = server::ask(server::socketPath(pid), request, waitMs);
    return answer && answer->trimmed() == "1";
}

void setCopyDataHook(QWindow *window, CopyDataHook hook)
{
    if (!window)
        return;
    dropDestroyed();
    for (HookEntry &e : hooks()) {
        if (e.window == window) {
            e.hook = std::move(hook);
            return;
        }
    }
    hooks().push_back(HookEntry { window, std::move(hook) });
}

void removeCopyDataHook(QWindow *window)
{
    dropDestroyed();
    std::erase_if(hooks(), [window](const HookEntry &e) { return e.window == window; });
}

} // namespace platform::windows
