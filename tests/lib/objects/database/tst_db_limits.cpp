// Limits and reconnection of the database object against servers of the test's own: a port
// that greets and then stays silent, a stopped server, and a server killed and started again.
#include "ado_fixture.h"
#include "free_port.h"
#include "objects/database/DbError.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/server/MariaDbServer.h"
#include "own_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace OvObjects;

namespace {

constexpr qint64 kBoundMs = 6000; // for limits of 2 s: generous, never a benchmark

// A listener on 127.0.0.1 that answers each connection with a server's greeting and then
// says nothing more, until it is destroyed.
class SilentGreeter final
{
public:
    SilentGreeter()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(m_fd, 4) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~SilentGreeter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int c : m_clients)
            ::close(c);
        ::close(m_fd);
    }
    int port() const { return m_port; }
    int greeted() const { return m_greeted; }

private:
    static QByteArray greeting()
    {
        QByteArray body;
        body += char(10); // protocol version
        body += QByteArray("5.5.5-10.11.6-MariaDB") + '\0';
        body += QByteArray("\x07\x00\x00\x00", 4); // connection id
        body += QByteArray("abcdefgh") + '\0'; // first scramble part, filler
        body += QByteArray("\xfe\xf7", 2); // capabilities, lower half
        body += char(45); // utf8mb4
        body += QByteArray("\x02\x00", 2); // autocommit
        body += QByteArray("\xff\x81", 2); // capabilities, upper half (plugin auth)
        body += char(21); // scramble length
        body += QByteArray(6, '\0');
        body += QByteArray(4, '\0'); // MariaDB's own capabilities
        body += QByteArray("ijklmnopqrst") + '\0'; // second scramble part
        body += QByteArray("mysql_native_password") + '\0';
        QByteArray packet;
        packet += char(body.size() & 0xff);
        packet += char((body.size() >> 8) & 0xff);
        packet += char(0);
        packet += char(0); // sequence
        return packet + body;
    }

    void serve()
    {
        const QByteArray hello = greeting();
        while (!m_stop) {
            pollfd p { m_fd, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            if (::write(c, hello.constData(), size_t(hello.size())) == hello.size())
                ++m_greeted;
            m_clients.push_back(c); // open and silent: whatever the client sends is not read
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_greeted { 0 };
    std::vector<int> m_clients;
};

// The state letter of a task ('T' when stopped).
char stateOf(const QString &statPath)
{
    QFile f(statPath);
    if (!f.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray stat = f.readAll();
    const qsizetype at = stat.lastIndexOf(')'); // the name in brackets may hold anything
    return at >= 0 && at + 2 < stat.size() ? stat.at(at + 2) : '?';
}

// Every thread of the process is stopped (stopped true), or none is.
bool allThreads(qint64 pid, bool stopped)
{
    const QString tasks = u"/proc/%1/task"_s.arg(pid);
    const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return false;
    for (const QString &id : ids) {
        if ((stateOf(tasks + u'/' + id + u"/stat"_s) == 'T') != stopped)
            return false;
    }
    return true;
}

// Whatever the test's end, a stopped server goes on, so that its guard can stop it. A signal
// takes effect when the process is next scheduled: each change is waited for, with a bound.
class Continued final
{
public:
    explicit Continued(qint64 pid)
        : m_pid(pid)
    { }
    ~Continued() { ::kill(pid_t(m_pid), SIGCONT); }
    bool stop() const { return signal(SIGSTOP, true); }
    bool go() const { return signal(SIGCONT, false); }

private:
    bool signal(int sig, bool stopped) const
    {
        ::kill(pid_t(m_pid), sig);
        QElapsedTimer t;
        t.start();
        while (!allThreads(m_pid, stopped) && t.elapsed() < 10000)
            QThread::msleep(5);
        return allThreads(m_pid, stopped);
    }

    qint64 m_pid;
};

qint64 pidFromFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

const QString kLimits2 = u"ConnectTimeout=2\r\nReadTimeout=2\r\nWriteTimeout=2\r\n"_s;

// The failure the statement raises, with how long it took to come.
struct Failure
{
    bool raised = false;
    long number = 0;
    QString text;
    qint64 ms = 0;
};

template <typename F> Failure failureOf(F &&statement)
{
    Failure f;
    QElapsedTimer t;
    t.start();
    try {
        statement();
    } catch (const OvError &e) {
        f.raised = true;
        f.number = e.number;
        f.text = e.description;
    }
    f.ms = t.elapsed();
    return f;
}

qint64 statusCount(Ov_C_Ado &ado, const QString &name)
{
    return ado.GetRows(u"SHOW GLOBAL STATUS LIKE '"_s + name + u"'"_s).at(1).at(0).toLongLong();
}

qint32 rowsOf(Ov_C_Ado &ado)
{
    return ado.GetCount(u"mascota"_s);
}

} // namespace

class TstDbLimits final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void greetingThenSilence();
    void stoppedAndRestartedServer();
};

void TstDbLimits::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
}

void TstDbLimits::greetingThenSilence()
{
    SilentGreeter greeter;
    QVERIFY(greeter.port() > 0);
    qputenv("KIVORA_DB_PORT", QByteArray::number(greeter.port()));
    testsupport::Installation inst(
        u"[Console]\r\nLang=es\r\n[Database]\r\nServer=127.0.0.1\r\n"_s + kLimits2,
        testsupport::Installation::WithEngine);
    dbtest::setup(inst);
    Ov_C_Ado ado;
    QElapsedTimer t;
    t.start();
    QVERIFY(!ado.Connection(cn_Open, false, true));
    QVERIFY2(t.elapsed() < kBoundMs, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(greeter.greeted(), 1); // it got as far as the greeting
    QVERIFY(ado.sConnectionString.contains(u";CONN_TIMEOUT=2;READ_TIMEOUT=2;WRITE_TIMEOUT=2"_s));
    QVERIFY(!ado.sConnectionString.contains(u"AUTO_RECONNECT"_s, Qt::CaseInsensitive));
}

void TstDbLimits::stoppedAndRestartedServer()
{
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    qputenv("KIVORA_DB_PORT", QByteArray::number(port));
    const QString password = u"limits-pw"_s;
    qputenv("KIVORA_DB_PASSWORD", password.toUtf8());
    testsupport::Installation inst(u"[Console]\r\nLang=es\r\n[Database]\r\nServer=127.0.0.1\r\n"
                                   u"BindAddress=127.0.0.1\r\n"_s
            + kLimits2,
        testsupport::Installation::WithEngine);
    dbtest::setup(inst);
    const QString dataDir = inst.path(u"Data/Database/datadir"_s);
    testsupport::OwnServerGuard guard(dataDir);

    Ov_C_Ado ado;
    QVERIFY(!ado.Setup()); // a new server: the account is made below
    qint64 pid = pidFromFile(dataDir + u"/Kivora.pid"_s);
    QVERIFY(testsupport::processAlive(pid));
    {
        platform::ado::ConnectionParams p;
        p.server = u"127.0.0.1"_s;
        p.port = port;
        p.user = u"root"_s;
        platform::ado::Connection root;
        root.Open(p.toConnectionString());
        root.executeNoRecords(u"CREATE DATABASE kivora"_s);
        root.executeNoRecords(u"CREATE USER 'global'@'%' IDENTIFIED BY 'limits-pw'"_s);
        root.executeNoRecords(u"GRANT ALL ON *.* TO 'global'@'%'"_s);
        root.executeNoRecords(u"CREATE TABLE kivora.mascota (nId INT PRIMARY KEY)"_s);
    }
    QVERIFY(ado.Connection(cn_Open));
    QVERIFY(ado.sConnectionString.contains(u"CONN_TIMEOUT=2;READ_TIMEOUT=2;WRITE_TIMEOUT=2"_s));

    {
        Continued server(pid);
        const qint64 created = statusCount(ado, u"Com_create_user"_s);
        const qint64 granted = statusCount(ado, u"Com_grant"_s);

        // A statement outside any unit: the limit passes, the connection is dropped and told
        // as a connection failure; once the server goes on, the next statement reconnects,
        // and only the connection.
        QVERIFY(server.stop());
        platform::ado::Recordset rs;
        const Failure read = failureOf([&] { ado.GetRs(u"SELECT nId FROM mascota"_s, rs); });
        QVERIFY(read.raised);
        QCOMPARE(read.number, kErrConnection);
        QVERIFY2(read.ms < kBoundMs, qPrintable(QString::number(read.ms)));
        QVERIFY(!ado.GetConnection()->isOpen());
        QVERIFY(server.go());
        QCOMPARE(rowsOf(ado), 0);
        QCOMPARE(statusCount(ado, u"Com_create_user"_s), created);
        QCOMPARE(statusCount(ado, u"Com_grant"_s), granted);
        QCOMPARE(testsupport::serversOn(dataDir).size(), 1);

        // Inside a unit: the unit fails, the depth is 0, and nothing of the unit runs on a
        // new session until the unit ends with its rollback.
        ado.Transaction(db_BeginTrans);
        ado.Transaction(db_BeginTrans);
        QVERIFY(ado.Execute(u"INSERT INTO mascota VALUES (1)"_s));
        QVERIFY(server.stop());
        const Failure write = failureOf([&] { ado.Execute(u"INSERT INTO mascota VALUES (2)"_s); });
        QVERIFY(write.raised);
        QCOMPARE(write.number, kErrConnection);
        QVERIFY2(write.ms < kBoundMs, qPrintable(QString::number(write.ms)));
        QVERIFY(!ado.TransactionOn());
        QVERIFY(server.go());
        const Failure rest = failureOf([&] { ado.Execute(u"INSERT INTO mascota VALUES (3)"_s); });
        QVERIFY(rest.raised);
        QCOMPARE(rest.number, kErrConnection);
        QVERIFY(!ado.GetConnection()->isOpen());
        const Failure commit = failureOf([&] { ado.Transaction(db_CommitTrans); });
        QVERIFY(commit.raised); // the unit did not end well: its commit says so
        QCOMPARE(commit.number, kErrConnection);
        QCOMPARE(rowsOf(ado), 0);

        // A held server lock: lost with its session, so nothing runs until its release.
        QVERIFY(ado.GetLock(u"kivora_test_lock"_s));
        QVERIFY(server.stop());
        QVERIFY(failureOf([&] { rowsOf(ado); }).raised);
        QVERIFY(server.go());
        QCOMPARE(failureOf([&] { rowsOf(ado); }).number, kErrConnection);
        ado.ReleaseLock(u"kivora_test_lock"_s);
        QCOMPARE(rowsOf(ado), 0);
        QVERIFY(ado.GetLock(u"kivora_test_lock"_s)); // the lost session's lock is gone
        ado.ReleaseLock(u"kivora_test_lock"_s);
    }

    // The server killed under two working clients and started again on its port and data
    // directory: each client's next unit succeeds.
    Ov_C_Ado other;
    QVERIFY(other.Connection(cn_Open, false, true));
    QCOMPARE(rowsOf(other), 0);
    ::kill(pid_t(pid), SIGKILL);
    QElapsedTimer t;
    t.start();
    while (testsupport::processAlive(pid) && t.elapsed() < 30000)
        QTest::qWait(20);
    QVERIFY(!testsupport::processAlive(pid));
    // Down: a statement fails as a connection failure and starts no server.
    const Failure down = failureOf([&] { rowsOf(ado); });
    QVERIFY2(down.number == kErrConnection, qPrintable(down.text));
    QCOMPARE(testsupport::serversOn(dataDir).size(), 0);

    MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = dataDir;
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    MariaDbServer server(o);
    QVERIFY2(server.start({ u"root"_s, QString() }), qPrintable(server.lastError()));
    for (Ov_C_Ado *client : { &ado, &other }) {
        client->Transaction(db_BeginTrans);
        client->Execute(
            u"INSERT INTO mascota VALUES (?)"_s, QVariantList { client == &ado ? 10 : 20 });
        client->Transaction(db_CommitTrans);
        QVERIFY(!client->TransactionOn());
    }
    QCOMPARE(rowsOf(ado), 2);
    QCOMPARE(rowsOf(other), 2);
    ado.Connection(cn_CloseAndDestroy);
    other.Connection(cn_CloseAndDestroy);
    QVERIFY(server.stop({ u"root"_s, QString() }));
}

QTEST_GUILESS_MAIN(TstDbLimits)
#include "tst_db_limits.moc"
