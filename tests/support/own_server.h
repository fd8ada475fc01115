#pragma once

// Servers a test starts of its own, found by their data directory: however the test ends,
// failure included, OwnServerGuard stops every server that runs on the data directory.

#include <QList>
#include <QString>

namespace testsupport {

// The processes whose command line names dataDir as --datadir.
QList<qint64> serversOn(const QString &dataDir);

// True while the process exists and has not ended (a zombie counts as ended).
bool processAlive(qint64 pid);

// The options a running process was started with, one entry an argument.
QStringList commandLineOf(qint64 pid);

class OwnServerGuard final
{
public:
    explicit OwnServerGuard(QString dataDir);
    ~OwnServerGuard();
    OwnServerGuard(const OwnServerGuard &) = delete;
    OwnServerGuard &operator=(const OwnServerGuard &) = delete;

    // Ends them now: a polite stop, then after timeoutMs a kill. True when none is left.
    bool stopAll(int timeoutMs = 30000);

private:
    QString m_dataDir;
};

} // namespace testsupport
