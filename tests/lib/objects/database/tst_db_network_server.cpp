// The server PC's own server on the practice network: it listens on 127.0.0.1 beside its
// BindAddress and the programs of the PC reach it there; a start that cannot connect leaves
// no server; another PC must come over TLS, pinned to the server's certificate.
#include "ado_fixture.h"
#include "free_port.h"
#include "own_server.h"
#include "port_server.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/NetworkAccount.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;

namespace {

const QString kPassword = u"Se'cr\\et"_s;

QString ini(const QString &extra = {})
{
    return u"[Console]\r\nLang=es\r\n[Database]\r\nServer=localhost\r\nBindAddress=127.0.0.2\r\n"_s
        + extra;
}

MariaDbServer serverOf(const testsupport::Installation &inst, int port)
{
    MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = port;
    o.bindAddress = u"127.0.0.2"_s;
    return MariaDbServer(o);
}

QString value(Ov_C_Ado &ado, const QString &sql)
{
    const auto rows = ado.GetRows(sql);
    return rows.isEmpty() || rows.at(0).isEmpty() ? QString() : rows.at(0).at(0).toString();
}

// A session as global over the network: through the relay, as the server sees another PC.
bool globalOpens(int port, bool tls, const QString &fingerprint, QString *cipher = nullptr)
{
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = port;
    p.user = u"global"_s;
    p.password = kPassword;
    p.database = u"kivora"_s;
    p.forceTls = tls;
    p.tlsFingerprint = fingerprint;
    p.connectTimeout = 10;
    platform::ado::Connection cn;
    try {
        cn.Open(p.toConnectionString());
        if (cipher) {
            auto rs = cn.Execute(u"SHOW SESSION STATUS LIKE 'Ssl_cipher'"_s);
            *cipher = rs && !rs->Eof() ? rs->Fields(1).Value().toString() : QString();
        }
        return true;
    } catch (const OvError &) {
        return false;
    }
}

} // namespace

class TstDbNetworkServer final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverPc();
};

void TstDbNetworkServer::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
}

void TstDbNetworkServer::serverPc()
{
    const int port = testsupport::freePort();
    qputenv("KIVORA_DB_PORT", QByteArray::number(port));
    qputenv("KIVORA_DB_PASSWORD", kPassword.toUtf8());
    qunsetenv("KIVORA_DB_FORCE_TLS");
    testsupport::Installation inst(ini(), testsupport::Installation::WithEngine);
    dbtest::setup(inst);
    const QString dataDir = inst.path(u"Data/Database/datadir"_s);
    testsupport::OwnServerGuard guard(dataDir);

    // A start that cannot connect (no account yet on a new server) stops what it started.
    {
        Ov_C_Ado ado;
        QVERIFY(!ado.Setup());
        QCOMPARE(testsupport::serversOn(dataDir).size(), 1);
        ado.stopServerStartedHere();
        QCOMPARE(testsupport::serversOn(dataDir).size(), 0);
    }

    // What the administration tool gives the server PC: a certificate and the accounts.
    MariaDbServer server = serverOf(inst, port);
    QVERIFY2(server.makeCertificate(), qPrintable(server.lastError()));
    const QString fingerprint = MariaDbServer::fingerprint(server.certificatePath());
    QCOMPARE(fingerprint.size(), 40);
    const MariaDbAccount root { u"root"_s, QString() };
    QVERIFY2(server.start(root), qPrintable(server.lastError()));
    {
        platform::ado::ConnectionParams p;
        p.server = u"127.0.0.1"_s;
        p.port = port;
        p.user = u"root"_s;
        platform::ado::Connection cn;
        cn.Open(p.toConnectionString());
        cn.executeNoRecords(u"CREATE DATABASE kivora"_s);
        for (const QString &sql :
            NetworkAccount::createStatements(u"global"_s, kPassword, u"kivora"_s))
            cn.executeNoRecords(sql);
    }
    QVERIFY(server.stop(root));

    // The server PC with its own address as BindAddress: started, reached through
    // 127.0.0.1 as the loopback account, stopped at the end.
    {
        Ov_C_Ado ado;
        QVERIFY(ado.Setup());
        QCOMPARE(value(ado, u"SELECT @@bind_address"_s), u"127.0.0.1,127.0.0.2"_s);
        QCOMPARE(value(ado, u"SELECT CURRENT_USER()"_s), u"global@localhost"_s);
        QCOMPARE(value(ado,
                     u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                     u"WHERE VARIABLE_NAME = 'Ssl_cipher'"_s),
            QString());
        QVERIFY(!ado.sConnectionString.contains(u"FORCETLS"_s));

        ado.Connection(cn_CloseAndDestroy);
        ado.Shutdown();
        // A stopped server stops answering first and ends after it has written its files.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::serversOn(dataDir).size(), 0, 60000);
    }

    QVERIFY(server.start(root));
    // Another PC: over TLS only, and only to the pinned certificate.
    QProcess relay;
    const int relayPort = testsupport::startPortServer(relay,
        { QStringLiteral(KIVORA_TEST_DATA_DIR "/network/relay_server.py"), QString::number(port) });
    QVERIFY(relayPort > 0);
    QVERIFY(!globalOpens(relayPort, false, {}));
    QString cipher;
    QVERIFY(globalOpens(relayPort, true, {}, &cipher));
    QVERIFY(!cipher.isEmpty());
    QVERIFY(globalOpens(relayPort, true, fingerprint));
    QString other = fingerprint;
    other[0] = other[0] == u'0' ? u'1' : u'0';
    QVERIFY(!globalOpens(relayPort, true, other));
    testsupport::stopPortServer(relay);

    // TLS forced over loopback, as the tests prove it; a wrong pin is refused.
    qputenv("KIVORA_DB_FORCE_TLS", "1");
    {
        Ov_C_Ado ado;
        QVERIFY(ado.Setup());
        QVERIFY(!value(ado,
            u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
            u"WHERE VARIABLE_NAME = 'Ssl_cipher'"_s)
                     .isEmpty());
        ado.Connection(cn_CloseAndDestroy);
    }
    inst.writeIni(ini(u"TlsFingerprint=0000000000000000000000000000000000000000\r\n"_s));
    {
        Ov_C_Ado ado;
        QVERIFY(!ado.Setup());
        // The server was running already: not this start's to stop.
        ado.stopServerStartedHere();
        QCOMPARE(testsupport::serversOn(dataDir).size(), 1);
    }
    qunsetenv("KIVORA_DB_FORCE_TLS");
    QVERIFY(server.stop({ u"global"_s, kPassword }));
}

QTEST_GUILESS_MAIN(TstDbNetworkServer)
#include "tst_db_network_server.moc"
