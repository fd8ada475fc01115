#include "own_server.h"

#include "platform/core/os/Process.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace testsupport {

namespace {

QByteArray cmdline(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits at most timeoutMs for every process of the list to end.
bool allEnded(const QList<qint64> &pids, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool any = false;
        for (const qint64 pid : pids)
            any = any || processAlive(pid);
        if (!any)
            return true;
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

} // namespace

QList<qint64> serversOn(const QString &dataDir)
{
    // The same folder however the command line spells it (links, "..", a trailing "/").
    const auto same = [](const QString &a, const QString &b) {
        const QString ca = QFileInfo(a).canonicalFilePath();
        return ca.isEmpty() ? QDir::cleanPath(a) == QDir::cleanPath(b)
                            : ca == QFileInfo(b).canonicalFilePath();
    };
    const QString option = QStringLiteral("--datadir=");
    QList<qint64> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        const qint64 pid = entry.toLongLong();
        if (pid <= 0)
            continue;
        const QStringList args = commandLineOf(pid);
        for (const QString &arg : args) {
            if (arg.startsWith(option) && same(arg.mid(option.size()), dataDir)
                && processAlive(pid)) {
                out.append(pid);
                break;
            }
        }
    }
    return out;
}

bool processAlive(qint64 pid)
{
    return platform::process::running(pid);
}

QStringList commandLineOf(qint64 pid)
{
    QStringList out;
    const QList<QByteArray> parts = cmdline(pid).split('\0');
    for (const QByteArray &p : parts) {
        if (!p.isEmpty())
            out.append(QFile::decodeName(p));
    }
    return out;
}

OwnServerGuard::OwnServerGuard(QString dataDir)
    : m_dataDir(std::move(dataDir))
{ }

OwnServerGuard::~OwnServerGuard()
{
    stopAll();
}

bool OwnServerGuard::stopAll(int timeoutMs)
{
    const QList<qint64> pids = serversOn(m_dataDir);
    if (pids.isEmpty())
        return true;
    for (const qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (allEnded(pids, timeoutMs))
        return true;
    for (const qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    allEnded(pids, 5000);
    return false;
}

} // namespace testsupport
