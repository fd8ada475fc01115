// The tool reaches the server with the settings rule every program shares
// (objects/server/ServerSettings.h): the cases where it used to read its own way.
#include "connection/L_Ado.h"
#include "tool_fixture.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kUnset = u"<unset>"_s;

void setEnv(const char *name, const QString &value)
{
    if (value == kUnset)
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace

class TstAdminSettings final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void followsTheRule_data();
    void followsTheRule();
};

void TstAdminSettings::cleanup()
{
    qunsetenv("KIVORA_DB_PASSWORD");
    qunsetenv("KIVORA_DB_PORT");
    Admin::L::setPaths({});
}

void TstAdminSettings::followsTheRule_data()
{
    QTest::addColumn<QString>("envPassword");
    QTest::addColumn<QString>("envPort");
    QTest::addColumn<QString>("keys"); // the [Database] lines beside Server
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port"); // 0: refused

    QTest::newRow("nothing: the defaults") << kUnset << kUnset << QString() << u"quarzo"_s << 3311;
    QTest::newRow("the keys") << kUnset << kUnset << u"DbPassword=ini\r\nPort=3312\r\n"_s
                              << u"ini"_s << 3312;
    QTest::newRow("an empty key holds: no port")
        << kUnset << kUnset << u"DbPassword=\r\nPort=\r\n"_s << QString() << 0;
    QTest::newRow("an empty variable holds over the key: no port")
        << QString() << QString() << u"DbPassword=ini\r\nPort=3312\r\n"_s << QString() << 0;
    QTest::newRow("the variables over the keys")
        << u"env"_s << u"20001"_s << u"DbPassword=ini\r\nPort=3312\r\n"_s << u"env"_s << 20001;
}

void TstAdminSettings::followsTheRule()
{
    QFETCH(QString, envPassword);
    QFETCH(QString, envPort);
    QFETCH(QString, keys);
    QFETCH(QString, password);
    QFETCH(int, port);

    setEnv("KIVORA_DB_PASSWORD", envPassword);
    setEnv("KIVORA_DB_PORT", envPort);
    const auto inst = admintest::installation(false, admintest::kToolIni + keys);
    admintest::useInstallation(*inst);

    // root with the password first, then root without one, then the network account.
    QCOMPARE(Admin::L_Ado::accountForTry(1).user, u"root"_s);
    QCOMPARE(Admin::L_Ado::accountForTry(1).password, password);
    QCOMPARE(Admin::L_Ado::accountForTry(2).user, u"root"_s);
    QCOMPARE(Admin::L_Ado::accountForTry(2).password, QString());
    QCOMPARE(Admin::L_Ado::accountForTry(3).user, u"global"_s);
    QCOMPARE(Admin::L_Ado::accountForTry(3).password, password);
    QCOMPARE(Admin::L_Ado::accountForTry(4).user, u"root"_s);
    // A port that is set and is none is refused, never taken for the default.
    if (port == 0)
        QVERIFY_THROWS_EXCEPTION(OvError, Admin::L_Ado::localServer());
    else
        QCOMPARE(Admin::L_Ado::localServer().options().port, port);
}

QTEST_APPLESS_MAIN(TstAdminSettings)
#include "tst_admin_settings.moc"
