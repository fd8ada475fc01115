// Two installations' servers side by side: each keeps its temporary tables in a folder of its
// own, so whatever happens to one folder never reaches the other server's work.
#include "free_port.h"
#include "own_server.h"
#include "test_helpers.h"
#include "tool_fixture.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

struct Side
{
    const std::unique_ptr<testsupport::Installation> inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard { dataDir() };
    const int port = testsupport::freePort();
    const QString password = u"servers-test-pw"_s;

    QString dataDir() const { return inst->path(u"Data/Database/datadir"_s); }
    QString tmpDir() const { return inst->path(u"Data/Database/tmp"_s); }
    OvObjects::MariaDbServer server() const
    {
        OvObjects::MariaDbServer::Options o;
        o.binDir = inst->path(u"DataEngine/mysql/bin"_s);
        o.dataDir = dataDir();
        o.port = port;
        o.bindAddress = u"127.0.0.1"_s;
        return OvObjects::MariaDbServer(o);
    }
    void startUpdate(QProcess &p) const
    {
        p.setProcessEnvironment(admintest::silentRunEnvironment(port, password));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s });
    }
};

// Removes everything in folder, as a cleaner of a shared temporary folder would; the number
// of entries it removed.
int empty(const QString &folder)
{
    int removed = 0;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries) {
        if (e.isDir() ? QDir(e.filePath()).removeRecursively() : QFile::remove(e.filePath()))
            ++removed;
    }
    return removed;
}

// Runs side's full update while the other side's temporary folder is emptied again and
// again; the update's exit status and output.
std::pair<int, QString> updateWhileEmptying(const Side &side, const Side &other)
{
    QProcess p;
    side.startUpdate(p);
    if (!p.waitForStarted(10000))
        return { -1, p.errorString() };
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 240000) {
        empty(other.tmpDir());
        p.waitForFinished(20);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        return { -1, u"the update did not end in time"_s };
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, out };
}

} // namespace

class TstDbAdminServers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ownTemporaryFolders();
    void secretsStayPrivate();
};

void TstDbAdminServers::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
}

void TstDbAdminServers::ownTemporaryFolders()
{
    const Side a;
    const Side b;
    QVERIFY(a.port > 0 && b.port > 0 && a.port != b.port);

    // Both servers start at once, each initialising its data directory.
    OvObjects::MariaDbServer serverA = a.server();
    OvObjects::MariaDbServer serverB = b.server();
    bool startedA = false;
    bool startedB = false;
    {
        std::thread ta([&] { startedA = serverA.start({ u"root"_s, QString() }); });
        std::thread tb([&] { startedB = serverB.start({ u"root"_s, QString() }); });
        ta.join();
        tb.join();
    }
    QVERIFY2(startedA, qPrintable(serverA.lastError()));
    QVERIFY2(startedB, qPrintable(serverB.lastError()));

    // Each runs with its installation's own folder, never the system's shared one.
    for (const Side *side : { &a, &b }) {
        const QList<qint64> pids = testsupport::serversOn(side->dataDir());
        QCOMPARE(pids.size(), 1);
        const QStringList args = testsupport::commandLineOf(pids.first());
        QVERIFY2(args.contains(u"--tmpdir="_s + side->tmpDir()), qPrintable(args.join(u' ')));
        QVERIFY(QFileInfo(side->tmpDir()).isDir());
    }

    // A temporary table of each server's lives in its own folder and outlives the emptying of
    // the other's: with one shared folder, dropping it would fail on the removed files.
    for (const auto &[side, other] : { std::pair(&a, &b), std::pair(&b, &a) }) {
        platform::ado::ConnectionParams p = testsupport::testServer(u"mysql"_s);
        p.port = side->port;
        platform::ado::Connection cn;
        cn.Open(p.toConnectionString());
        cn.executeNoRecords(u"CREATE TEMPORARY TABLE kept (s TEXT) ENGINE=Aria"_s);
        cn.executeNoRecords(u"INSERT INTO kept VALUES ('one'), ('two')"_s);
        QVERIFY(!QDir(side->tmpDir()).entryList({ u"#sql*"_s }, QDir::Files).isEmpty());
        empty(other->tmpDir());
        QCOMPARE(cn.Execute(u"SELECT COUNT(*) FROM kept"_s)->Fields(0).Value().toInt(), 2);
        cn.executeNoRecords(u"DROP TEMPORARY TABLE kept"_s);
    }

    // A full update on each, while the other's temporary folder is emptied throughout.
    const auto [statusA, outA] = updateWhileEmptying(a, b);
    QVERIFY2(statusA == 0, qPrintable(QString::number(statusA) + u"\n"_s + outA));
    QVERIFY2(outA.contains(u"UPDATE FINISHED"_s), qPrintable(outA));
    const auto [statusB, outB] = updateWhileEmptying(b, a);
    QVERIFY2(statusB == 0, qPrintable(QString::number(statusB) + u"\n"_s + outB));
    QVERIFY2(outB.contains(u"UPDATE FINISHED"_s), qPrintable(outB));
}

// The account's option file lives in a private folder of the installation, what a killed
// program left there goes, and the server never sees the system's secrets.
void TstDbAdminServers::secretsStayPrivate()
{
    const Side side;
    const QString clientDir = side.inst->path(u"Data/Temp/db-client"_s);

    // A stand-in client that tells where its option file is and who may read it.
    QTemporaryDir fakeBin;
    const QString script = fakeBin.filePath(u"mariadb-admin"_s);
    testsupport::writeBytes(script,
        "#!/bin/sh\nfor a; do case \"$a\" in --defaults-extra-file=*) f=${a#*=}; "
        "echo \"$f\"; stat -c %a \"$(dirname \"$f\")\" \"$f\";; esac; done\n");
    QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A file left by a client that was killed: its process is gone.
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForFinished(10000));
    QVERIFY(QDir().mkpath(clientDir));
    const QString stale
        = clientDir + u"/client-"_s + QString::number(ended.processId()) + u"-AbCdEf.cnf"_s;
    testsupport::writeBytes(stale, "[client]\nuser=root\npassword=x\n");
    const QString stalePid = QString::number(ended.processId());

    OvObjects::MariaDbServer::Options o = side.server().options();
    o.binDir = fakeBin.path();
    QByteArray out;
    QCOMPARE(OvObjects::MariaDbServer(o).runClient(
                 u"mariadb-admin"_s, { u"root"_s, u"pw"_s }, {}, 10000, &out),
        0);
    const QStringList lines = QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(QFileInfo(lines.at(0)).absolutePath(), clientDir);
    QCOMPARE(lines.at(1), u"700"_s);
    QCOMPARE(lines.at(2), u"600"_s);
    QVERIFY(!QFileInfo::exists(lines.at(0)));
    QVERIFY2(!QFileInfo::exists(stale), qPrintable(stalePid));

    // The real server, started by a program that holds the secrets.
    qputenv("KIVORA_DB_PASSWORD", "db-secret-in-env");
    qputenv("KIVORA_SUPPORT_PASSWORD", "support-secret-in-env");
    OvObjects::MariaDbServer server = side.server();
    const bool started = server.start({ u"root"_s, QString() });
    qunsetenv("KIVORA_DB_PASSWORD");
    qunsetenv("KIVORA_SUPPORT_PASSWORD");
    QVERIFY2(started, qPrintable(server.lastError()));
    const QList<qint64> pids = testsupport::serversOn(side.dataDir());
    QCOMPARE(pids.size(), 1);
    const QByteArray env = testsupport::readBytes(u"/proc/%1/environ"_s.arg(pids.first()));
    QVERIFY(env.contains("PATH="));
    QVERIFY(!env.contains("KIVORA_DB_PASSWORD"));
    QVERIFY(!env.contains("KIVORA_SUPPORT_PASSWORD"));
    QVERIFY(server.stop({ u"root"_s, QString() }));
}

QTEST_GUILESS_MAIN(TstDbAdminServers)
#include "tst_db_admin_servers.moc"
