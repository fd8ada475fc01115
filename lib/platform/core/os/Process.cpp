#include "platform/core/os/Process.h"

#include "platform/core/files/Paths.h"
#include "platform/core/os/WindowServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Processes

namespace process {

namespace {

QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

ProcessEntry readEntry(qint64 pid)
{
    ProcessEntry entry;
    entry.pid = pid;
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);

    QString exe = QFile::symLinkTarget(dir + QLatin1String("exe"));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    const QByteArray cmdline = readProcFile(dir + QLatin1String("cmdline"));
    const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
    const QString comm
        = QString::fromLocal8Bit(readProcFile(dir + QLatin1String("comm"))).trimmed();

    const QString startName = argv0.isEmpty() ? QString() : QFileInfo(argv0).fileName();
    entry.exeName = !exe.isEmpty() ? QFileInfo(exe).fileName()
        : !startName.isEmpty()     ? startName
                                   : comm;
    entry.startName = startName.isEmpty() ? entry.exeName : startName;

    // stat: "pid (comm) state ppid ..."; comm may hold blanks and parentheses.
    const QByteArray stat = readProcFile(dir + QLatin1String("stat"));
    const qsizetype close = stat.lastIndexOf(')');
    if (close > 0) {
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1)
            entry.parentPid = fields.at(1).toLongLong();
    }
    return entry;
}

} // namespace

bool running(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) state ...": comm may hold blanks and parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size()
        || (line.at(close + 2) != 'Z' && line.at(close + 2) != 'X');
}

std::optional<QList<ProcessEntry>> snapshot()
{
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return std::nullopt;
    QList<qint64> pids;
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids << pid;
    }
    if (pids.isEmpty())
        return std::nullopt;
    std::sort(pids.begin(), pids.end());
    QList<ProcessEntry> entries;
    entries.reserve(pids.size());
    for (const qint64 pid : std::as_const(pids)) {
        // A process that ended while the list was read leaves nothing to name.
        ProcessEntry entry = readEntry(pid);
        if (!entry.exeName.isEmpty())
            entries << entry;
    }
    return entries;
}

bool hasName(const ProcessEntry &entry, const QString &name)
{
    return entry.exeName == name || entry.startName == name;
}

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList parts;
    QString current;
    bool inQuotes = false;
    bool inWord = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            inWord = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                parts << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        parts << current;
    if (!parts.isEmpty())
        parts[0] = path::fromWindows(parts[0]);
    return parts;
}

std::optional<qint64> startDetached(const QString &commandLine, QString *error)
{
    const QStringList parts = splitCommandLine(commandLine);
    if (parts.isEmpty() || parts.first().isEmpty()) {
        if (error)
            *error = QStringLiteral("No program to start");
        return std::nullopt;
    }
    QProcess starter;
    starter.setProgram(parts.first());
    starter.setArguments(parts.mid(1));
    qint64 pid = 0;
    if (!starter.startDetached(&pid) || pid <= 0) {
        if (error)
            *error = QStringLiteral("Cannot start %1").arg(parts.first());
        return std::nullopt;
    }
    return pid;
}

} // namespace process

// ---------------------------------------------------------------------------------------------
// Windows

namespace windows {

using server::alive;
using server::ask;
using server::pidOfHandle;
using server::socketPath;

namespace {

// handle = pid << kSlotBits | slot; Linux ids stay below 2^22, so handles are positive.
constexpr int kSlotBits = 9;
constexpr qint32 kSlotMask = (1 << kSlotBits) - 1;
const char kHandleProperty[] = "platformWindowHandle";

QHash<qint32, QPointer<QWindow>> &windowSlots()
{
    static QHash<qint32, QPointer<QWindow>> s;
    return s;
}

QString g_serverDirectory;
QPointer<QLocalServer> g_server;

qint64 ownPid()
{
    return QCoreApplication::applicationPid();
}

State stateOf(const QWindow *w)
{
    if (!w->isVisible())
        return Hidden;
    const Qt::WindowStates s = w->windowStates();
    if (s & Qt::WindowMinimized)
        return Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return Maximized;
    return Normal;
}

QList<QWindow *> localWindows()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    // The application lists its newest window first.
    QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    std::reverse(windows.begin(), windows.end());
    return windows;
}

QList<WindowEntry> localList()
{
    QList<WindowEntry> entries;
    for (QWindow *w : localWindows()) {
        const qint32 handle = handleOf(w);
        if (handle)
            entries << WindowEntry { w->title(), handle, ownPid(), stateOf(w) };
    }
    return entries;
}

bool activateLocal(QWindow *w)
{
    if (!w)
        return false;
    const Qt::WindowStates s = w->windowStates();
    if (s & Qt::WindowMinimized)
        w->setWindowStates(s & ~Qt::WindowMinimized); // restored to its size before
    w->setVisible(true);
    // Windows without a screen (tests, servers) have no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->requestActivate();
    return true;
}

QByteArray answerTo(const QByteArray &request)
{
    if (request == "LIST") {
        QByteArray out;
        for (const WindowEntry &e : localList()) {
            out += QByteArray::number(e.handle) + '\t' + QByteArray::number(int(e.state)) + '\t'
                + QUrl::toPercentEncoding(e.title) + '\n';
        }
        return out;
    }
    if (request.startsWith("COPYDATA "))
        return server::answerCopyData(request.mid(9));
    if (request.startsWith("ACTIVATE ")) {
        bool ok = false;
        const qint32 handle = request.mid(9).toInt(&ok);
        return ok && activateLocal(windowOf(handle)) ? "1\n" : "0\n";
    }
    return {};
}

void serve(QLocalSocket *socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto handle = [socket] {
        if (!socket->canReadLine())
            return;
        const QByteArray request = socket->readLine().trimmed();
        socket->write(answerTo(request));
        socket->flush();
        socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
    handle(); // the request may have arrived with the connection
}

} // namespace

namespace server {

qint64 pidOfHandle(qint32 handle)
{
    return handle > 0 ? qint64(handle >> kSlotBits) : 0;
}

bool alive(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString socketPath(qint64 pid)
{
    return serverDirectory() + QLatin1Char('/') + QString::number(pid);
}

std::optional<QByteArray> ask(const QString &path, const QByteArray &request, int waitMs)
{
    QDeadlineTimer deadline(std::max(waitMs, 1));
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return std::nullopt;
    socket.write(request);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
        return std::nullopt;
    QByteArray answer;
    // The server closes the connection after its answer.
    while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (socket.state() == QLocalSocket::ConnectedState)
        return std::nullopt;
    return answer;
}

} // namespace server

qint32 handleOf(QWindow *window)
{
    if (!window)
        return 0;
    auto &table = windowSlots();
    const qint32 own = qint32(ownPid() << kSlotBits);
    bool ok = false;
    const qint32 known = window->property(kHandleProperty).toInt(&ok);
    if (ok && (known & ~kSlotMask) == own && table.value(known & kSlotMask) == window)
        return known;
    for (qint32 slot = 1; slot <= kSlotMask; ++slot) {
        if (!table.value(slot)) {
            table.insert(slot, window);
            window->setProperty(kHandleProperty, own | slot);
            return own | slot;
        }
    }
    return 0;
}

QWindow *windowOf(qint32 handle)
{
    if (handle == 0)
        return nullptr;
    if (pidOfHandle(handle) == ownPid()) {
        QWindow *w = windowSlots().value(handle & kSlotMask);
        if (w && w->property(kHandleProperty).toInt() == handle)
            return w;
    }
    // A native id, as a window's owner may have taken it from the window itself.
    for (QWindow *w : localWindows()) {
        if (w->handle() && qint64(w->winId()) == qint64(handle))
            return w;
    }
    return nullptr;
}

QList<WindowEntry> list(int waitMs)
{
    QList<WindowEntry> entries = localList();
    const QDir dir(serverDirectory());
    QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    for (const QString &name : std::as_const(names)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || pid == ownPid())
            continue;
        if (!alive(pid)) {
            QFile::remove(dir.filePath(name)); // left by a program that ended abruptly
            continue;
        }
        const auto answer = ask(dir.filePath(name), "LIST\n", waitMs);
        if (!answer)
            continue;
        for (const QByteArray &line : answer->split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 3)
                continue;
            const qint32 handle = fields.at(0).toInt();
            if (pidOfHandle(handle) != pid)
                continue;
            const State state = static_cast<State>(std::clamp(fields.at(1).toInt(), 0, 3));
            entries << WindowEntry { QUrl::fromPercentEncoding(fields.at(2)), handle, pid, state };
        }
    }
    return entries;
}

bool activate(qint32 handle, int waitMs)
{
    if (QWindow *w = windowOf(handle))
        return activateLocal(w);
    const qint64 pid = pidOfHandle(handle);
    if (pid <= 0 || pid == ownPid() || !alive(pid))
        return false;
    const auto answer
        = ask(socketPath(pid), "ACTIVATE " + QByteArray::number(handle) + '\n', waitMs);
    return answer && answer->trimmed() == "1";
}

void setServerDirectory(const QString &folder)
{
    g_serverDirectory = folder;
}

QString serverDirectory()
{
    if (!g_serverDirectory.isEmpty())
        return g_serverDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QLatin1String("/platform-windows");
}

bool startServer()
{
    if (g_server && g_server->isListening())
        return true;
    const QString folder = serverDirectory();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = socketPath(ownPid());
    QLocalServer::removeServer(path);
    auto *server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            serve(socket);
    });
    g_server = server;
    return true;
}

void stopServer()
{
    if (g_server) {
        g_server->close();
        delete g_server;
    }
    QLocalServer::removeServer(socketPath(ownPid()));
}

} // namespace windows

} // namespace platform
