// The installation's own server: first start on a new installation, a start that finds it
// running, the checked dump, the stop, and a start that cannot succeed.
#include "ado_fixture.h"
#include "free_port.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "objects/server/MariaDbServer.h"
#include "own_server.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace OvObjects;

namespace {

qint64 pidFromFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

int serversOn(const QString &dataDir)
{
    return int(testsupport::serversOn(dataDir).size());
}

} // namespace

class TstOvCAdoServer final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverLifecycle();
    void serverPcDecision_data();
    void serverPcDecision();
    void dumpGoesPastAnOpenTransaction();
};

void TstOvCAdoServer::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
}

void TstOvCAdoServer::serverLifecycle()
{
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    qputenv("KIVORA_DB_PORT", QByteArray::number(port));
    const QString password = u"Se'cr\\et\"; x"_s;
    qputenv("KIVORA_DB_PASSWORD", password.toUtf8());

    testsupport::Installation inst(u"[Console]\r\nLang=es\r\nDebug=2\r\n[Database]\r\n"
                                   u"Server=127.0.0.1\r\nBindAddress=127.0.0.1\r\n"_s,
        testsupport::Installation::WithEngine);
    dbtest::setup(inst);
    const QString dataDir = inst.path(u"Data/Database/datadir"_s);
    // Whatever happens below, no server of this test outlives it.
    testsupport::OwnServerGuard guard(dataDir);

    // First start: the data directory is made, the server runs, the open fails (the network
    // account does not exist yet on a new server).
    Ov_C_Ado ado;
    QVERIFY(!ado.Setup());
    QVERIFY(QFileInfo(dataDir + u"/mysql"_s).isDir());
    const qint64 pid = pidFromFile(dataDir + u"/Kivora.pid"_s);
    QVERIFY(testsupport::processAlive(pid));
    QCOMPARE(serversOn(dataDir), 1);

    QStringList log;
    QVERIFY(platform::text::readLines(inst.path(u"Data/ErrorReport.log"_s), log));
    const QString started = log.filter(u"Trace: Ov_C_Ado|MySql|Shell -> sCmd = "_s).value(0);
    QVERIFY2(started.contains(u" --port=%1 "_s.arg(port)), qPrintable(started));
    QVERIFY(started.contains(u" --bind-address=127.0.0.1 "_s));
    QVERIFY(!started.contains(u"Se'cr"_s));

    // What the administration tool does on a new server: the database and the account.
    {
        platform::ado::ConnectionParams p;
        p.server = u"127.0.0.1"_s;
        p.port = port;
        p.user = u"root"_s;
        platform::ado::Connection root;
        root.Open(p.toConnectionString());
        root.executeNoRecords(u"CREATE DATABASE kivora"_s);
        root.executeNoRecords(u"CREATE USER 'global'@'%' IDENTIFIED BY 'Se''cr\\\\et\"; x'"_s);
        root.executeNoRecords(u"GRANT ALL ON *.* TO 'global'@'%' WITH GRANT OPTION"_s);
        root.executeNoRecords(
            u"CREATE TABLE kivora.Mascota (nId INT PRIMARY KEY, sName VARCHAR(20))"_s);
        root.executeNoRecords(u"INSERT INTO kivora.Mascota VALUES (1, 'Toby'), (2, 'Luna')"_s);
    }

    // Second start: the running server is found, no other one starts, the account step runs.
    QVERIFY(ado.Connection(cn_Open));
    QCOMPARE(serversOn(dataDir), 1);
    QCOMPARE(pidFromFile(dataDir + u"/Kivora.pid"_s), pid);
    QCOMPARE(Ov_M::sErrTrail(), QString());
    const auto settings = ado.GetRows(
        u"SELECT @@lower_case_table_names, @@character_set_server, @@collation_server,"
        u" @@sql_mode, @@max_allowed_packet, @@bind_address, CURRENT_USER(), @@tmpdir"_s);
    QCOMPARE(settings.size(), 8);
    // The server's temporary tables live in the installation's own folder, never in the
    // system's shared one, where another server's start would delete them.
    const QStringList expected { u"1"_s, u"utf8mb4"_s, u"utf8mb4_general_ci"_s,
        u"NO_ENGINE_SUBSTITUTION"_s, u"1073741824"_s, u"127.0.0.1"_s, u"global@%"_s,
        inst.path(u"Data/Database/tmp"_s) };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(settings.at(i).at(0).toString(), expected.at(i));

    // Dumps: a complete file under the minute's name; a second one in that minute gets a
    // name of its own and leaves the first alone.
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(15, 30)));
    QString first;
    QString why;
    QVERIFY2(ado.Dump(&first, &why), qPrintable(why));
    QCOMPARE(first, inst.path(u"Data/Database/kivora_202603141530.sql"_s));
    QFile dump(first);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    dump.close();
    QVERIFY(text.contains("CREATE TABLE `mascota`"));
    QVERIFY(text.contains("(1,'Toby')") && text.contains("(2,'Luna')"));
    QString second;
    QVERIFY2(ado.Dump(&second, &why), qPrintable(why));
    QCOMPARE(second, inst.path(u"Data/Database/kivora_202603141530_2.sql"_s));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCOMPARE(dump.readAll(), text);
    dump.close();
    platform::Clock::reset();

    // The routine refuses to write over a dump, and a failed dump leaves no file behind.
    MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = dataDir;
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    MariaDbServer server(o);
    const MariaDbAccount global { u"global"_s, password };
    QVERIFY(!server.dump(global, u"kivora"_s, first));
    QVERIFY(server.lastError().contains(u"exists"_s));
    const QString missing = inst.path(u"Data/Database/missing.sql"_s);
    QVERIFY(!server.dump(global, u"no_such_database"_s, missing));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!QFileInfo::exists(missing + u".tmp"_s));
    QVERIFY2(server.lastError().contains(u"no_such_database"_s), qPrintable(server.lastError()));

    // A client PC's settings stop nothing: another PC's server. (The port has one reader, so
    // a port of the settings is always the installation's own.)
    const QString head
        = u"[Console]\r\nLang=es\r\nDebug=2\r\n[Database]\r\nBindAddress=127.0.0.1\r\n"_s;
    const QString testPort = testsupport::testPort();
    const QStringList clients { u"Server=203.0.113.9\r\nPort=%1"_s.arg(port) };
    for (const QString &client : clients) {
        inst.writeIni(head + client + u"\r\n"_s);
        Ov_C_Ado clientPc;
        clientPc.Shutdown();
        QVERIFY2(server.ping(global), qPrintable(client));
        QVERIFY(testsupport::processAlive(pid));
    }
    if (!testPort.isEmpty()) {
        MariaDbServer::Options test = o;
        test.port = testPort.toInt();
        QVERIFY(MariaDbServer(test).ping({ u"root"_s, QString() }));
    }
    inst.writeIni(head + u"Server=127.0.0.1\r\n"_s);

    // Stop: the server ends.
    ado.Connection(cn_CloseAndDestroy);
    ado.Shutdown();
    QVERIFY(!server.ping(global));
    QElapsedTimer t;
    t.start();
    while (testsupport::processAlive(pid) && t.elapsed() < 30000)
        QTest::qWait(100);
    QVERIFY(!testsupport::processAlive(pid));

    // Over a stopped server the database object's dump says why it failed, to the caller
    // and in the error trail.
    QString none;
    QVERIFY(!ado.Dump(&none, &why));
    QCOMPARE(none, QString());
    QVERIFY2(why.contains(u"Can't connect"_s), qPrintable(why));
    QVERIFY(!why.contains(u"Se'cr"_s));
    QVERIFY2(Ov_M::sErrTrail().contains(u"Ov_C_Ado::Dump "_s + why), qPrintable(Ov_M::sErrTrail()));

    // A start on a port that is taken ends soon, with the server's reason.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, quint16(port)));
    t.restart();
    QVERIFY(!server.start(global, 60000));
    QVERIFY2(t.elapsed() < 30000, "the failed start waited for its whole time");
    QVERIFY2(server.lastError().startsWith(u"the server ended"_s), qPrintable(server.lastError()));
    QCOMPARE(serversOn(dataDir), 0);
}

void TstOvCAdoServer::serverPcDecision_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("serverPc");

    QTest::newRow("localhost") << u"localhost"_s << u"3311"_s << true;
    QTest::newRow("localhost in capitals, blanks around") << u" LOCALHOST "_s << u"3311"_s << true;
    QTest::newRow("no port: the own one") << u"localhost"_s << QString() << true;
    QTest::newRow("127.0.0.1") << u"127.0.0.1"_s << u"3311"_s << true;
    QTest::newRow("another 127 address") << u"127.8.9.10"_s << u"3311"_s << true;
    QTest::newRow("127 shorthand") << u"127.1"_s << u"3311"_s << true;
    QTest::newRow("IPv6 loopback") << u"[::1]"_s << u"3311"_s << true;
    QTest::newRow("this host's name") << QHostInfo::localHostName() << u"3311"_s << true;
    QTest::newRow("this host's name in capitals")
        << QHostInfo::localHostName().toUpper() << u"3311"_s << true;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            QTest::newRow("this host's address") << a.toString() << u"3311"_s << true;
            break;
        }
    }
    QTest::newRow("another PC's address") << u"203.0.113.9"_s << u"3311"_s << false;
    QTest::newRow("another PC's name") << u"recepcion-pc"_s << u"3311"_s << false;
    QTest::newRow("a name that only begins like localhost")
        << u"localhost.example.com"_s << u"3311"_s << false;
    QTest::newRow("localhost, another port") << u"localhost"_s << u"3306"_s << false;
    QTest::newRow("127 address, another port") << u"127.0.0.2"_s << u"3312"_s << false;
    QTest::newRow("a port that is no number") << u"localhost"_s << u"33x"_s << false;
    QTest::newRow("no server") << QString() << u"3311"_s << false;
}

void TstOvCAdoServer::serverPcDecision()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(bool, serverPc);
    QCOMPARE(MariaDbServer::isServerPc(server, port, 3311), serverPc);
}

// A session in the middle of a transaction: with table locks the dump would wait for it to
// end; from a snapshot it finishes at once, without the rows not yet committed.
void TstOvCAdoServer::dumpGoesPastAnOpenTransaction()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    testsupport::ScratchDatabase db;
    db.exec(u"CREATE TABLE "_s + db.name
        + u".Cita (nId INT PRIMARY KEY, sNombre VARCHAR(20)) ENGINE=InnoDB"_s);
    db.exec(u"INSERT INTO "_s + db.name + u".Cita VALUES (1, 'committed')"_s);
    auto busy = testsupport::rootSession(db.name);
    busy->BeginTrans();
    busy->executeNoRecords(u"INSERT INTO Cita VALUES (2, 'pending')"_s);

    testsupport::Installation inst(QString(), testsupport::Installation::WithEngine);
    MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = testsupport::testPort().toInt();
    MariaDbServer server(o);
    const QString file = inst.path(u"Data/Database/cita.sql"_s);
    QElapsedTimer t;
    t.start();
    const bool dumped = server.dump({ u"root"_s, QString() }, db.name, file, 20000);
    busy->RollbackTrans();
    QVERIFY2(dumped, qPrintable(server.lastError()));
    QVERIFY(t.elapsed() < 15000);
    QFile dump(file);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    QVERIFY(text.contains("(1,'committed')"));
    QVERIFY(!text.contains("pending"));
}

QTEST_GUILESS_MAIN(TstOvCAdoServer)
#include "tst_ov_c_ado_server.moc"
