// The network account on an installation the tool has made and updated: exactly its list of
// rights on every host, nothing a session could turn into more, and the update that brings
// an older installation's account back to the list only as root.
#include "free_port.h"
#include "own_server.h"
#include "tool_fixture.h"

#include "objects/server/MariaDbServer.h"
#include "objects/server/NetworkAccount.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Account = OvObjects::NetworkAccount;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run runUpdate(const testsupport::Installation &inst, int port)
{
    QProcess p;
    QProcessEnvironment env = admintest::silentRunEnvironment(port);
    env.remove(u"KIVORA_DB_PASSWORD"_s);
    p.setProcessEnvironment(env);
    p.start(inst.path(u"Exe/kivora-admin"_s), { u"U:"_s });
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

OvObjects::MariaDbServer serverOf(const testsupport::Installation &inst, int port)
{
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    return OvObjects::MariaDbServer(o);
}

std::unique_ptr<platform::ado::Connection> session(
    int port, const QString &user, const QString &password, const QString &database = {})
{
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = port;
    p.user = user;
    p.password = password;
    p.database = database;
    auto cn = std::make_unique<platform::ado::Connection>();
    cn->Open(p.toConnectionString());
    return cn;
}

QStringList rows(platform::ado::Connection &cn, const QString &sql)
{
    QStringList out;
    auto rs = cn.Execute(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    return out;
}

QString grantsText(const QList<Account::Grant> &grants)
{
    QStringList out;
    for (const Account::Grant &g : grants)
        out << g.privilege + u" ON "_s + g.level;
    out.sort();
    return out.join(u"; "_s);
}

const QString kPassword = u"quarzo"_s;

} // namespace

class TstDbNetworkAccount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grantsParsed();
    void updatedInstallation();

private:
    void checkGrants(platform::ado::Connection &root);
    void checkRefused(int port);
};

void TstDbNetworkAccount::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
}

void TstDbNetworkAccount::grantsParsed()
{
    const QList<Account::Grant> g = Account::parseShowGrants({
        u"GRANT ALL PRIVILEGES ON *.* TO `global`@`%` IDENTIFIED BY PASSWORD '*AB' WITH GRANT "
        u"OPTION"_s,
        u"GRANT SELECT (`a`, `b`), INSERT ON `kivora`.`t` TO `global`@`%`"_s,
        u"GRANT USAGE ON *.* TO `global`@`%` REQUIRE SSL"_s,
    });
    QCOMPARE(grantsText(g),
        u"ALL PRIVILEGES ON *.*; GRANT OPTION ON *.*; INSERT ON `kivora`.`t`; SELECT (`a`, `b`) "
        u"ON `kivora`.`t`"_s);
    const QStringList revoke
        = Account::revokeStatements(u"'global'@'%'"_s, g, { { u"insert"_s, u"`KIVORA`.`t`"_s } });
    QCOMPARE(revoke,
        QStringList({ u"REVOKE ALL PRIVILEGES ON *.* FROM 'global'@'%'"_s,
            u"REVOKE GRANT OPTION ON *.* FROM 'global'@'%'"_s,
            u"REVOKE SELECT (`a`, `b`) ON `kivora`.`t` FROM 'global'@'%'"_s }));
}

void TstDbNetworkAccount::checkGrants(platform::ado::Connection &root)
{
    for (const QString &host : Account::hosts()) {
        const QString account = Account::accountName(u"global"_s, host);
        const QList<Account::Grant> held
            = Account::parseShowGrants(rows(root, u"SHOW GRANTS FOR "_s + account));
        const QList<Account::Grant> wanted = Account::grantsFor(host, u"kivora"_s);
        QVERIFY2(Account::sameSet(held, wanted),
            qPrintable(
                account + u": "_s + grantsText(held) + u" | wanted "_s + grantsText(wanted)));
    }
    // Another PC comes over TLS only; the server PC's own programs need not.
    QCOMPARE(rows(root,
                 u"SELECT CONCAT(Host, ':', IFNULL(JSON_VALUE(Priv, '$.ssl_type'), 0)) FROM "
                 u"mysql.global_priv "
                 u"WHERE User = 'global' ORDER BY Host"_s),
        QStringList({ u"%:1"_s, u"127.0.0.1:0"_s, u"::1:0"_s, u"localhost:0"_s }));
}

// What an attacker on the practice network tried with the account: each statement refused.
void TstDbNetworkAccount::checkRefused(int port)
{
    auto global = session(port, u"global"_s, kPassword, u"kivora"_s);
    QCOMPARE(rows(*global, u"SELECT CURRENT_USER()"_s).value(0), u"global@localhost"_s);
    const QStringList refused {
        u"SET GLOBAL general_log_file = '/tmp/kivora-attack.log'"_s,
        u"SET GLOBAL general_log = ON"_s,
        u"UPDATE mysql.global_priv SET Priv = '{}' WHERE User = 'global'"_s,
        u"INSERT INTO mysql.proc (db, name) VALUES ('kivora', 'x')"_s,
        u"CREATE DEFINER=root@localhost PROCEDURE kivora.p() SQL SECURITY DEFINER "
        u"GRANT ALL ON *.* TO 'global'@'%'"_s,
        u"CREATE USER 'intruder'@'%' IDENTIFIED BY 'x'"_s,
        u"GRANT SELECT ON kivora.* TO 'global'@'%'"_s,
        u"GRANT ALL ON *.* TO 'global'@'localhost'"_s,
        u"SELECT 1 INTO OUTFILE '/tmp/kivora-attack.txt'"_s,
        u"FLUSH PRIVILEGES"_s,
        u"CREATE DATABASE other_one"_s,
    };
    for (const QString &sql : refused) {
        bool ran = true;
        try {
            global->executeNoRecords(sql);
        } catch (const OvError &) {
            ran = false;
        }
        QVERIFY2(!ran, qPrintable(sql));
    }
    // What the programs do as the account still works: a table of their own, a row, the
    // session list before a stop.
    global->executeNoRecords(u"CREATE TABLE net_probe (n INT PRIMARY KEY)"_s);
    global->executeNoRecords(u"INSERT INTO net_probe VALUES (1)"_s);
    global->executeNoRecords(u"DROP TABLE net_probe"_s);
    QVERIFY(!rows(*global, u"SELECT COUNT(*) FROM information_schema.PROCESSLIST"_s).isEmpty());
}

void TstDbNetworkAccount::updatedInstallation()
{
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    const int port = testsupport::freePort();

    // A fresh installation, then an update of one updated once: root has its password now.
    Run r = runUpdate(*inst, port);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    r = runUpdate(*inst, port);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(u"Failed statements: 0"_s), qPrintable(r.out));
    QVERIFY2(!r.err.contains(u"network account (global)"_s), qPrintable(r.err));

    OvObjects::MariaDbServer server = serverOf(*inst, port);
    const OvObjects::MariaDbAccount root { u"root"_s, kPassword };
    QVERIFY2(server.start(root), qPrintable(server.lastError()));
    {
        auto cn = session(port, u"root"_s, kPassword);
        checkGrants(*cn);
        if (QTest::currentTestFailed())
            return;
        checkRefused(port);
        if (QTest::currentTestFailed())
            return;
        // The nightly backup's dump runs as the account.
        const QString dump = inst->path(u"Data/net-dump.sql"_s);
        QVERIFY2(server.dump({ u"global"_s, kPassword }, u"kivora"_s, dump),
            qPrintable(server.lastError()));

        // An older installation: the account held everything but FILE, with GRANT OPTION, and
        // the loopback accounts did not exist.
        for (const QString &host : Account::loopbackHosts())
            cn->executeNoRecords(u"DROP USER "_s + Account::accountName(u"global"_s, host));
        cn->executeNoRecords(u"ALTER USER 'global'@'%' REQUIRE NONE"_s);
        cn->executeNoRecords(u"GRANT ALL ON *.* TO 'global'@'%' WITH GRANT OPTION"_s);
        cn->executeNoRecords(u"REVOKE FILE ON *.* FROM 'global'@'%'"_s);
        cn->executeNoRecords(u"GRANT EXECUTE ON kivora.* TO 'global'@'%'"_s);
    }
    QVERIFY(server.stop(root));
    r = runUpdate(*inst, port);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(server.start(root));
    {
        auto cn = session(port, u"root"_s, kPassword);
        checkGrants(*cn);
        if (QTest::currentTestFailed())
            return;
        // root's password is not the configured one: the tool connects as the network
        // account, changes no account and says so.
        cn->executeNoRecords(u"GRANT EXECUTE ON kivora.* TO 'global'@'%'"_s);
        cn->executeNoRecords(u"SET PASSWORD FOR 'root'@'localhost' = PASSWORD('other')"_s);
        cn->executeNoRecords(u"SET PASSWORD FOR 'root'@'127.0.0.1' = PASSWORD('other')"_s);
        cn->executeNoRecords(u"SET PASSWORD FOR 'root'@'::1' = PASSWORD('other')"_s);
    }
    QVERIFY(server.stop({ u"root"_s, u"other"_s }));
    r = runUpdate(*inst, port);
    QVERIFY2(r.err.contains(u"network account (global)"_s), qPrintable(r.err));
    const OvObjects::MariaDbAccount other { u"root"_s, u"other"_s };
    QVERIFY(server.start(other));
    auto cn = session(port, u"root"_s, u"other"_s);
    QVERIFY(rows(*cn, u"SHOW GRANTS FOR 'global'@'%'"_s).join(u'\n').contains(u"EXECUTE"_s));
    cn.reset();
    QVERIFY(server.stop(other));
}

QTEST_GUILESS_MAIN(TstDbNetworkAccount)
#include "tst_db_network_account.moc"
