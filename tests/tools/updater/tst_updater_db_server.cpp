// The updater on the server PC: it starts the installation's server only when it does not
// run, and stops only a server it started.
#include "UpdaterRun.h"
#include "free_port.h"
#include "own_server.h"
#include "updater_fixture.h"

#include "objects/server/MariaDbServer.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstUpdaterDbServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverRule_data();
    void serverRule();
};

void TstUpdaterDbServer::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
    qunsetenv("KIVORA_DB_PASSWORD");
    qunsetenv("KIVORA_DB_PORT");
    QVERIFY(updatertest::packages().ok);
}

void TstUpdaterDbServer::serverRule_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::newRow("stopped: started and stopped again") << false;
    QTest::newRow("running: left running") << true;
}

void TstUpdaterDbServer::serverRule()
{
    QFETCH(bool, runningBefore);
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    auto inst = updatertest::oldInstallation(u"kivora"_s);
    inst->writeIni(u"[Console]\r\nLang=es\r\n[Database]\r\nServer=localhost\r\nPort=%1\r\n"
                   u"BindAddress=127.0.0.1\r\nDbPassword=pw\r\n"_s.arg(port));
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst->path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst->path(u"Data/Database/datadir"_s);
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer server(o);
    const OvObjects::MariaDbAccount root { u"root"_s, QString() };
    QVERIFY2(server.start(root), qPrintable(server.lastError()));
    QByteArray out;
    QCOMPARE(server.runClient(u"mariadb"_s, root,
                 { u"-e"_s,
                     u"CREATE USER 'global'@'%' IDENTIFIED BY 'pw';"
                     u"CREATE USER 'global'@'localhost' IDENTIFIED BY 'pw';"
                     u"GRANT ALL ON *.* TO 'global'@'%'; GRANT ALL ON *.* TO 'global'@'localhost';"
                     u"CREATE DATABASE kivora; CREATE TABLE kivora._actualizacion "
                     u"(nIdActualizacion INT AUTO_INCREMENT PRIMARY KEY, nVersion INT);"
                     u"INSERT INTO kivora._actualizacion (nVersion) VALUES (705), (706);"_s },
                 60000, &out),
        0);
    if (!runningBefore)
        QVERIFY(server.stop(root));

    Updater::UpdaterRun run(inst->root);
    QCOMPARE(run.exec(), int(Updater::exitUpdated));
    QCOMPARE(run.message(), u"Kivora ya está actualizado. (7.0.6)"_s);
    QCOMPARE(server.ping(root), runningBefore);
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.6 0"_s }, 15000);
    if (runningBefore)
        QVERIFY(server.stop(root));
}

QTEST_MAIN(TstUpdaterDbServer)
#include "tst_updater_db_server.moc"
