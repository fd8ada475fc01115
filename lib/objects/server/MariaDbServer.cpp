#include "objects/server/MariaDbServer.h"

#include "platform/core/os/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace OvObjects {

namespace {

// A Unix socket path must fit in sun_path (108 bytes with its NUL).
constexpr qsizetype maxSocketPath = 100;

void keepEventsRunning()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits for the program to end, at most timeoutMs, with the event loop running.
bool finishWithin(QProcess &p, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning) {
        if (t.elapsed() > timeoutMs) {
            p.kill();
            p.waitForFinished(2000);
            return false;
        }
        if (!p.waitForFinished(25))
            keepEventsRunning();
    }
    return true;
}

// A value of an option file, quoted, with the characters the reader unescapes escaped.
QString optionValue(const QString &value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString lastLines(const QString &path, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    QStringList out;
    for (qsizetype i = qMax<qsizetype>(0, lines.size() - count); i < lines.size(); ++i)
        out << QString::fromLocal8Bit(lines.at(i)).trimmed();
    return out.join(QLatin1Char('\n'));
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Option files of programs whose process has ended: one killed while its client ran.
void removeStaleOptionFiles(const QString &dir)
{
    const QStringList files
        = QDir(dir).entryList({ QStringLiteral("client-*-*.cnf") }, QDir::Files | QDir::Hidden);
    for (const QString &name : files) {
        bool ok = false;
        const qint64 pid = name.section(QLatin1Char('-'), 1, 1).toLongLong(&ok);
        if (ok && pid != QCoreApplication::applicationPid() && !platform::process::running(pid))
            QFile::remove(QDir(dir).filePath(name));
    }
}

} // namespace

MariaDbServer::MariaDbServer(Options options)
    : m(std::move(options))
{ }

QStringList MariaDbServer::defaultServerOptions()
{
    return { QStringLiteral("--lower-case-table-names=1"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_general_ci"),
        QStringLiteral("--sql-mode=NO_ENGINE_SUBSTITUTION"),
        QStringLiteral("--max-allowed-packet=1G") };
}

bool MariaDbServer::isThisMachine(const QString &host)
{
    QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h.isEmpty())
        return false;
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    if (address.setAddress(h))
        return address.isLoopback() || QNetworkInterface::allAddresses().contains(address);
    const QString name = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    return (!name.isEmpty() && h.compare(name, Qt::CaseInsensitive) == 0)
        || (!name.isEmpty() && !domain.isEmpty()
            && h.compare(name + QLatin1Char('.') + domain, Qt::CaseInsensitive) == 0);
}

bool MariaDbServer::isServerPc(const QString &server, const QString &port, int ownPort)
{
    if (!isThisMachine(server))
        return false;
    const QString p = port.trimmed();
    bool ok = false;
    return p.isEmpty() || (p.toInt(&ok) == ownPort && ok);
}

QString MariaDbServer::programPath(const QString &name) const
{
    return QDir(m.binDir).filePath(name);
}

QString MariaDbServer::errorLogPath() const
{
    return m.errorLog.isEmpty() ? QDir(m.dataDir).filePath(QStringLiteral("error.log"))
                                : m.errorLog;
}

QString MariaDbServer::pidFilePath() const
{
    return m.pidFile.isEmpty() ? QDir(m.dataDir).filePath(QStringLiteral("Kivora.pid")) : m.pidFile;
}

QString MariaDbServer::socketPath() const
{
    if (!m.socket.isEmpty())
        return m.socket;
    const QString beside
        = QDir::cleanPath(QFileInfo(m.dataDir).absolutePath() + QStringLiteral("/kivora.sock"));
    if (QFile::encodeName(beside).size() <= maxSocketPath)
        return beside;
    return QDir::tempPath() + QStringLiteral("/kivora-%1.sock").arg(m.port);
}

QString MariaDbServer::tmpDirPath() const
{
    if (!m.tmpDir.isEmpty())
        return m.tmpDir;
    return QDir::cleanPath(QFileInfo(m.dataDir).absolutePath() + QStringLiteral("/tmp"));
}

QString MariaDbServer::filesDirPath() const
{
    if (!m.filesDir.isEmpty())
        return m.filesDir;
    return QDir::cleanPath(QFileInfo(m.dataDir).absolutePath() + QStringLiteral("/files"));
}

QString MariaDbServer::clientDirPath() const
{
    if (!m.clientDir.isEmpty())
        return m.clientDir;
    const QDir database = QFileInfo(m.dataDir).absoluteDir();
    if (database.dirName().compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
        return QDir::cleanPath(database.absolutePath() + QStringLiteral("/../Temp/db-client"));
    return QDir::cleanPath(database.absolutePath() + QStringLiteral("/db-client"));
}

QProcessEnvironment MariaDbServer::programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys())
        if (key.startsWith(QLatin1String("KIVORA_")) && key.contains(QLatin1String("PASSWORD")))
            env.remove(key);
    return env;
}

QString MariaDbServer::lastError() const
{
    if (m_lastPassword.isEmpty())
        return m_error;
    QString masked = m_error;
    return masked.replace(m_lastPassword, QStringLiteral("****"));
}

QString MariaDbServer::clientHost() const
{
    return QStringLiteral("127.0.0.1");
}

QString MariaDbServer::tlsDirPath() const
{
    if (!m.tlsDir.isEmpty())
        return m.tlsDir;
    return QDir::cleanPath(QFileInfo(m.dataDir).absolutePath() + QStringLiteral("/tls"));
}

QString MariaDbServer::certificatePath() const
{
    return QDir(tlsDirPath()).filePath(QStringLiteral("server-cert.pem"));
}

QString MariaDbServer::keyPath() const
{
    return QDir(tlsDirPath()).filePath(QStringLiteral("server-key.pem"));
}

bool MariaDbServer::isInitialised() const
{
    return QFileInfo(QDir(m.dataDir).filePath(QStringLiteral("mysql"))).isDir();
}

bool MariaDbServer::initialise(int timeoutMs)
{
    if (!QDir().mkpath(m.dataDir)) {
        m_error = QStringLiteral("cannot create the data directory ") + m.dataDir;
        return false;
    }
    // The bootstrap server's temporary tables go to a folder of its own: two initialisations
    // sharing the system's temporary folder can trip over each other's files.
    const QString tmpDir = QFileInfo(m.dataDir).absolutePath() + QStringLiteral("/install-tmp");
    QDir(tmpDir).removeRecursively();
    if (!QDir().mkpath(tmpDir)) {
        m_error = QStringLiteral("cannot create ") + tmpDir;
        return false;
    }
    struct RemoveTmp
    {
        QString dir;
        ~RemoveTmp() { QDir(dir).removeRecursively(); }
    } removeTmp { tmpDir };
    QStringList args { QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m.dataDir };
    if (runningAsRoot())
        args << QStringLiteral("--user=root");
    args << QStringLiteral("--auth-root-authentication-method=normal")
         << QStringLiteral("--skip-test-db") << QStringLiteral("--tmpdir=") + tmpDir
         << m.serverOptions;
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programPath(QStringLiteral("mariadb-install-db")), args);
    if (!p.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot run mariadb-install-db: ") + p.errorString();
        return false;
    }
    const bool finished = finishWithin(p, timeoutMs);
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || !isInitialised()) {
        m_error = QStringLiteral("mariadb-install-db failed: ")
            + QString::fromLocal8Bit(p.readAll()).trimmed().right(2000);
        return false;
    }
    return true;
}

QStringList MariaDbServer::startArguments() const
{
    // --no-defaults first: the system's option files belong to the system's own server.
    QStringList args { QStringLiteral("--no-defaults") };
    if (runningAsRoot())
        args << QStringLiteral("--user=root");
    args << QStringLiteral("--port=%1").arg(m.port);
    // The programs of this PC always come through 127.0.0.1 (clientHost).
    const QString bind = m.bindAddress.trimmed();
    if (!bind.isEmpty() && bind != QLatin1String("*") && bind != QLatin1String("0.0.0.0")
        && bind != QLatin1String("::"))
        args << QStringLiteral("--bind-address=")
                + (bind == QLatin1String("127.0.0.1") ? bind : QStringLiteral("127.0.0.1,") + bind);
    if (QFileInfo::exists(certificatePath()) && QFileInfo::exists(keyPath()))
        args << QStringLiteral("--ssl-cert=") + certificatePath()
             << QStringLiteral("--ssl-key=") + keyPath();
    args << QStringLiteral("--log-error=") + errorLogPath()
         << QStringLiteral("--pid-file=") + pidFilePath()
         << QStringLiteral("--socket=") + socketPath() << QStringLiteral("--datadir=") + m.dataDir
         << QStringLiteral("--tmpdir=") + tmpDirPath()
         << QStringLiteral("--secure-file-priv=") + filesDirPath()
         << QStringLiteral("--local-infile=0") << m.serverOptions;
    return args;
}

std::unique_ptr<QTemporaryFile> MariaDbServer::writeOptionFile(
    const QString &dir, const MariaDbAccount &account, QString *why)
{
    if (!QDir().mkpath(dir)
        || !QFile::setPermissions(
            dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *why = QStringLiteral("cannot make the folder ") + dir;
        return {};
    }
    // The name removeStaleOptionFiles knows: the pid tells whether its program still runs.
    auto cnf = std::make_unique<QTemporaryFile>(
        dir + QStringLiteral("/client-%1-XXXXXX.cnf").arg(QCoreApplication::applicationPid()));
    if (!cnf->open() || !cnf->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *why = QStringLiteral("cannot write a temporary option file in ") + dir;
        return {};
    }
    const QByteArray text = (QStringLiteral("[client]\nuser=") + optionValue(account.user)
        + QStringLiteral("\npassword=") + optionValue(account.password) + QLatin1Char('\n'))
                                .toUtf8();
    if (cnf->write(text) != text.size() || !cnf->flush()) {
        *why = QStringLiteral("cannot write a temporary option file in ") + dir;
        return {};
    }
    return cnf;
}

int MariaDbServer::runClient(const QString &program, const MariaDbAccount &account,
    const QStringList &args, int timeoutMs, QByteArray *output) const
{
    m_lastPassword = account.password;
    const QString dir = clientDirPath();
    removeStaleOptionFiles(dir);
    const std::unique_ptr<QTemporaryFile> cnf = writeOptionFile(dir, account, &m_error);
    if (!cnf)
        return -1;

    QStringList all { QStringLiteral("--defaults-extra-file=") + cnf->fileName(),
        QStringLiteral("--protocol=tcp"), QStringLiteral("--host=") + clientHost(),
        QStringLiteral("--port=%1").arg(m.port) };
    all << args;
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programPath(program), all);
    if (!p.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot run ") + program + QStringLiteral(": ") + p.errorString();
        return -1;
    }
    if (!finishWithin(p, timeoutMs)) {
        m_error = program + QStringLiteral(" did not finish in time");
        return -1;
    }
    if (output)
        *output = p.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        m_error = program + QStringLiteral(" crashed");
        return -1;
    }
    if (p.exitCode() != 0)
        m_error = program + QStringLiteral(" failed: ") + err;
    return p.exitCode();
}

bool MariaDbServer::ping(const MariaDbAccount &account) const
{
    return runClient(QStringLiteral("mariadb-admin"), account,
               { QStringLiteral("--connect-timeout=2"), QStringLiteral("ping") }, 10000)
        == 0;
}

bool MariaDbServer::waitUntil(
    int timeoutMs, qint64 pid, bool answering, const MariaDbAccount &account)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (ping(account) == answering)
            return true;
        if (answering && pid > 0 && !platform::process::running(pid))
            return false;
        if (t.elapsed() > timeoutMs)
            return false;
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 200) {
            keepEventsRunning();
            QThread::msleep(10);
        }
    }
}

bool MariaDbServer::start(const MariaDbAccount &account, int timeoutMs)
{
    m_started = false;
    if (ping(account)) {
        m_error.clear();
        return true;
    }
    if (!isInitialised() && !initialise())
        return false;
    // Nothing answers, so no server uses the installation's folder: what it holds is left
    // over from a server that ended without cleaning up. A folder the caller named may hold
    // files of others and is only created.
    const QString tmpDir = tmpDirPath();
    if (m.tmpDir.isEmpty())
        QDir(tmpDir).removeRecursively();
    if (!QDir().mkpath(tmpDir)) {
        m_error = QStringLiteral("cannot create ") + tmpDir;
        return false;
    }
    // The server refuses to start without its files folder.
    const QString filesDir = filesDirPath();
    if (!QDir().mkpath(filesDir)) {
        m_error = QStringLiteral("cannot create ") + filesDir;
        return false;
    }
    QFile::setPermissions(
        filesDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.setProgram(programPath(QStringLiteral("mariadbd")));
    p.setArguments(startArguments());
    p.setWorkingDirectory(m.dataDir);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        m_error = QStringLiteral("cannot start mariadbd: ") + p.errorString();
        return false;
    }
    m_started = true;
    if (waitUntil(timeoutMs, pid, true, account)) {
        m_error.clear();
        return true;
    }
    const bool running = platform::process::running(pid);
    m_error = (running ? QStringLiteral("the server did not answer in time")
                       : QStringLiteral("the server ended"))
        + QStringLiteral(": ") + lastLines(errorLogPath(), 5);
    // A start that failed leaves no server behind.
    if (running)
        terminate(10000);
    return false;
}

bool MariaDbServer::terminate(int timeoutMs) const
{
    QFile pidFile(pidFilePath());
    if (!pidFile.open(QIODevice::ReadOnly))
        return true;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    if (pid <= 0 || !platform::process::running(pid))
        return true;
    // Only the process that runs on this data directory.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly)
        || !cmdline.readAll().split('\0').contains(
            QFile::encodeName(QStringLiteral("--datadir=") + m.dataDir)))
        return false;
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer t;
    t.start();
    while (platform::process::running(pid)) {
        if (t.elapsed() > timeoutMs) {
            ::kill(pid_t(pid), SIGKILL);
            QThread::msleep(200);
            return !platform::process::running(pid);
        }
        keepEventsRunning();
        QThread::msleep(20);
    }
    return true;
}

bool MariaDbServer::stop(const MariaDbAccount &account, int timeoutMs)
{
    if (runClient(
            QStringLiteral("mariadb-admin"), account, { QStringLiteral("shutdown") }, timeoutMs)
        != 0)
        return false;
    if (!waitUntil(timeoutMs, 0, false, account)) {
        m_error = QStringLiteral("the server still answers");
        return false;
    }
    m_error.clear();
    return true;
}

bool MariaDbServer::dump(
    const MariaDbAccount &account, const QString &database, const QString &file, int timeoutMs)
{
    if (QFileInfo::exists(file)) {
        m_error = QStringLiteral("the dump file exists already: ") + file;
        return false;
    }
    const QString pending = file + QStringLiteral(".tmp");
    QFile::remove(pending);
    // Every table is InnoDB: one consistent snapshot instead of table locks, so the practice
    // goes on writing while the dump runs and no open transaction holds the dump up.
    const int rc = runClient(QStringLiteral("mariadb-dump"), account,
        { QStringLiteral("-q"), QStringLiteral("--single-transaction"),
            QStringLiteral("--result-file=") + pending, QStringLiteral("--"), database },
        timeoutMs);
    // A complete dump ends with mariadb-dump's closing comment.
    bool complete = false;
    QFile f(pending);
    if (rc == 0 && f.open(QIODevice::ReadOnly) && f.size() > 0) {
        f.seek(qMax<qint64>(0, f.size() - 200));
        complete = f.readAll().contains("-- Dump completed");
        f.close();
    }
    if (!complete) {
        if (rc == 0)
            m_error = QStringLiteral("mariadb-dump wrote no complete dump");
        QFile::remove(pending);
        return false;
    }
    if (!QFile::rename(pending, file)) {
        m_error = QStringLiteral("cannot name the dump ") + file;
        QFile::remove(pending);
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace OvObjects
