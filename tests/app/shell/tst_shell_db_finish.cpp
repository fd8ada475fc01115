// The end of the program on a server PC with a server of the test's own: the server stops
// only when nothing else needs it.
#include "free_port.h"
#include "installation.h"
#include "own_server.h"
#include "shell_fixture.h"

#include "AA_M.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/os/InstanceLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TstShellDbFinish final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void finish_data();
    void finish();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<testsupport::OwnServerGuard> m_guard;
    std::unique_ptr<OvObjects::MariaDbServer> m_server;
    int m_port = 0;
};

void TstShellDbFinish::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_port = testsupport::freePort();
    QVERIFY(m_port > 0);
    m_inst = std::make_unique<testsupport::Installation>(
        QString(), testsupport::Installation::WithEngine);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    const QString dataDir = m_inst->path(u"Data/Database/datadir"_s);
    m_guard = std::make_unique<testsupport::OwnServerGuard>(dataDir);
    OvObjects::MariaDbServer::Options o;
    o.binDir = m_inst->path(u"DataEngine/mysql/bin"_s);
    o.dataDir = dataDir;
    o.port = m_port;
    o.bindAddress = u"127.0.0.1"_s;
    m_server = std::make_unique<OvObjects::MariaDbServer>(o);
    QVERIFY2(m_server->start({ u"root"_s, QString() }), qPrintable(m_server->lastError()));
    // The installation's database, as the administration tool leaves it.
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = m_port;
    p.user = u"root"_s;
    {
        platform::ado::Connection root;
        root.Open(p.toConnectionString());
        root.executeNoRecords(u"CREATE DATABASE kivora"_s);
        root.executeNoRecords(u"CREATE USER 'global'@'%' IDENTIFIED BY ''"_s);
        root.executeNoRecords(u"GRANT ALL ON *.* TO 'global'@'%'"_s);
    }
    QVERIFY(shelltest::restoreDemo(QString::number(m_port), u"kivora"_s));
}

void TstShellDbFinish::cleanupTestCase()
{
    shelltest::resetProgram();
    if (m_guard)
        QVERIFY(m_guard->stopAll());
    m_server.reset();
    m_guard.reset();
    m_inst.reset();
}

void TstShellDbFinish::finish_data()
{
    QTest::addColumn<bool>("keep"); // [Database] KeepDatabaseOnExit
    QTest::addColumn<bool>("earlier"); // a copy held the workstation before this one
    QTest::addColumn<bool>("other"); // another session on the server
    QTest::addColumn<bool>("client"); // the settings make this PC a client of the server
    // The one case that stops the server comes last.
    for (int i = 15; i >= 0; --i) {
        const bool keep = i & 8;
        const bool earlier = i & 4;
        const bool other = i & 2;
        const bool client = i & 1;
        const QString tag
            = u"keep %1, earlier %2, other %3, client %4"_s.arg(keep).arg(earlier).arg(other).arg(
                client);
        QTest::newRow(qPrintable(tag)) << keep << earlier << other << client;
    }
}

void TstShellDbFinish::finish()
{
    QFETCH(bool, keep);
    QFETCH(bool, earlier);
    QFETCH(bool, other);
    QFETCH(bool, client);
    shelltest::resetProgram();
    const QString port = QString::number(m_port);
    m_inst->writeIni(u"[Console]\r\nLang=es\r\nMultipleInstances=%1\r\n[Database]\r\n"
                     u"Server=%2\r\nPort=%3\r\nBindAddress=127.0.0.1\r\nDatabase=kivora\r\n"
                     u"KeepDatabaseOnExit=%4\r\n"_s.arg(int(earlier))
                         .arg(client ? u"127.1"_s : u"127.0.0.1"_s, port)
                         .arg(int(keep)));
    platform::InstanceLock first(m_inst->path(u"Data/kivora.lock"_s));
    if (earlier)
        QVERIFY(first.tryLock());
    std::unique_ptr<platform::ado::Connection> session;
    if (other) {
        platform::ado::ConnectionParams p;
        p.server = u"127.0.0.1"_s;
        p.port = m_port;
        p.user = u"root"_s;
        session = std::make_unique<platform::ado::Connection>();
        session->Open(p.toConnectionString());
    }
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY2(Kivora::AA_M::Init(), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(Kivora::AA_M::g().bServerPc, !client);
    QCOMPARE(Kivora::AA_M::g().bEarlierCopy, earlier);
    Kivora::AA_M::Finish(false);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
    const bool stops = !keep && !earlier && !other && !client;
    QCOMPARE(m_server->ping({ u"root"_s, QString() }), !stops);
    if (stops) {
        // It no longer answers; its process ends once it has written its files.
        const QString dataDir = m_inst->path(u"Data/Database/datadir"_s);
        QElapsedTimer t;
        t.start();
        while (!testsupport::serversOn(dataDir).isEmpty() && t.elapsed() < 30000)
            QTest::qWait(100);
        QVERIFY(testsupport::serversOn(dataDir).isEmpty());
    }
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstShellDbFinish)
#include "tst_shell_db_finish.moc"
