#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWindow;

// What the window server's requests share inside the platform: the way to another program's
// server, and the answers this program gives to the requests that live outside Process.cpp.
namespace platform::windows::server {

qint64 pidOfHandle(qint32 handle);
// True while the process exists, whoever owns it.
bool alive(qint64 pid);
QString socketPath(qint64 pid);
// One request to another program's server; none when it does not answer in time.
std::optional<QByteArray> ask(const QString &path, const QByteArray &request, int waitMs);

// "COPYDATA handle dwData base64": runs the hook of this program's window; "1" when there is
// such a window (with or without a hook), "0" otherwise.
QByteArray answerCopyData(const QByteArray &arguments);

} // namespace platform::windows::server
