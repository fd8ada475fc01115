// The database object's connection: the values it takes from the ini and the environment,
// opens that fail or succeed, closing, and the error trail of its members.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "platform/core/os/Locale.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;

namespace {

const QString kOptions = u";Direct=true;Protocol=TCP;Compress=false;Pooling=true;Min Pool Size=0"
                         u";Max Pool Size=100;Connection Lifetime=0;OPTION=16426;TCPIP=1"
                         u";CONN_TIMEOUT=10;READ_TIMEOUT=60;WRITE_TIMEOUT=60"_s;

QString expectedString(
    const QString &server, const QString &db, const QString &port, const QString &uid)
{
    return u"driver={MariaDB Unicode};server="_s + server + u";database="_s + db + u";port="_s
        + port + u";uid="_s + uid + u";pwd=****"_s + kOptions;
}

// Sets or clears an environment variable for one test.
class EnvGuard final
{
public:
    EnvGuard(const char *name, const QString &value, bool set = true)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name))
        , m_old(qEnvironmentVariable(name))
    {
        if (set)
            qputenv(name, value.toUtf8());
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_was)
            qputenv(m_name, m_old.toUtf8());
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_was;
    QString m_old;
};

} // namespace

class TstOvCAdoConnection final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void connectionValues_data();
    void connectionValues();
    void password_data();
    void password();
    void errorTrail();
    void closeAndDestroy();
    void language();
};

void TstOvCAdoConnection::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
}

void TstOvCAdoConnection::init()
{
    platform::ui::TestHook::clear();
}

void TstOvCAdoConnection::connectionValues_data()
{
    QTest::addColumn<QString>("database"); // the [Database] lines of the ini
    QTest::addColumn<bool>("portFromEnv"); // KIVORA_DB_PORT set to the test server's port
    QTest::addColumn<bool>("engine"); // the server programs are installed
    QTest::addColumn<QString>("expected"); // connection string, "%P" for the test port
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("boxes"); // "MySql not installed" shown

    const QString others = u"Database=otra\r\nPort=1\r\nUid=otro\r\n"_s;
    // The server PC reaches its own server through 127.0.0.1, whatever the settings call it.
    QTest::newRow("no server: local, ini values not read")
        << others << true << true
        << expectedString(u"127.0.0.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Server)
        << 0;
    QTest::newRow("127.0.0.1: local, ini values not read")
        << u"Server=127.0.0.1\r\n"_s + others << true << true
        << expectedString(u"127.0.0.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Server)
        << 0;
    QTest::newRow("LOCALHOST: local, ini values read")
        << u"Server=LOCALHOST\r\nDatabase=otra\r\nPort=%P\r\nUid=otro\r\n"_s << false << true
        << expectedString(u"127.0.0.1"_s, u"otra"_s, u"%P"_s, u"otro"_s) << int(ct_Mysql_Server)
        << 0;
    QTest::newRow("local without the server program")
        << u"Server=LOCALHOST\r\nPort=%P\r\n"_s << false << false
        << expectedString(u"127.0.0.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Server)
        << 2;
    QTest::newRow("remote without a port")
        << u"Server=127.1\r\nDatabase=otra\r\nUid=otro\r\n"_s << false << true
        << expectedString(u"127.1"_s, u"otra"_s, u"3311"_s, u"otro"_s) << int(ct_Mysql_Client) << 0;
    // The port by the settings rule: the variable, else the ini's key, for every server.
    QTest::newRow("local: the ini's port without the variable")
        << u"Port=%P\r\n"_s << false << true
        << expectedString(u"127.0.0.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Server)
        << 0;
    QTest::newRow("remote: the variable before the ini's port")
        << u"Server=127.1\r\nPort=1\r\n"_s << true << true
        << expectedString(u"127.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Client)
        << 0;
    QTest::newRow("remote without a port, port from the environment")
        << u"Server=127.1\r\n"_s << true << true
        << expectedString(u"127.1"_s, u"kivora"_s, u"%P"_s, u"global"_s) << int(ct_Mysql_Client)
        << 0;
}

// None of these accounts exists on the test server: every open fails, quietly.
void TstOvCAdoConnection::connectionValues()
{
    QFETCH(QString, database);
    QFETCH(bool, portFromEnv);
    QFETCH(bool, engine);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QFETCH(int, boxes);

    const QString port = testsupport::testPort();
    EnvGuard envPort("KIVORA_DB_PORT", port, portFromEnv);
    testsupport::Installation inst(
        u"[Console]\r\nLang=es\r\n[Database]\r\n"_s + QString(database).replace(u"%P"_s, port),
        engine ? testsupport::Installation::WithEngine : testsupport::Installation::NoEngine);
    dbtest::setup(inst);

    Ov_C_Ado ado;
    ado.nConnSpeed = -1;
    QVERIFY(!ado.Setup());
    QCOMPARE(ado.sConnectionString, QString(expected).replace(u"%P"_s, port));
    QCOMPARE(ado.nConnSpeed, -1.0f);
    QCOMPARE(Ov_M::sErrTrail(), QString());
    QVERIFY(!ado.GetConnection()->isOpen());
    QCOMPARE(int(ado.ConnectionType()), type);

    const auto shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), boxes);
    for (const auto &box : shown) {
        QCOMPARE(box.prompt, u"MySql not installed"_s);
        QCOMPARE(box.title, u"Ov_C_Ado:ConnectionType"_s);
        QCOMPARE(box.style, int(platform::ui::vbCritical));
    }
    // A second Setup finds the connection string of the first and does not open again.
    QVERIFY(!ado.Setup());
}

void TstOvCAdoConnection::password_data()
{
    QTest::addColumn<bool>("envSet");
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("ini"); // "-" for no DbPassword key
    QTest::addColumn<QString>("account"); // the account's own password
    QTest::addColumn<bool>("opens");

    const QString pw = u"p;w}x{ 'q'"_s;
    QTest::newRow("from the ini") << false << QString() << pw << pw << true;
    QTest::newRow("the environment first") << true << pw << u"wrong"_s << pw << true;
    QTest::newRow("a wrong one in the environment") << true << u"wrong"_s << pw << pw << false;
    QTest::newRow("built-in default") << false << QString() << u"-"_s << pw << false;
    // The settings rule (objects/server/ServerSettings.h), as the tool reads it too.
    QTest::newRow("the built-in default is quarzo")
        << false << QString() << u"-"_s << u"quarzo"_s << true;
    QTest::newRow("an empty variable holds") << true << QString() << pw << QString() << true;
    QTest::newRow("an empty key holds") << false << QString() << QString() << QString() << true;
}

void TstOvCAdoConnection::password()
{
    QFETCH(bool, envSet);
    QFETCH(QString, env);
    QFETCH(QString, ini);
    QFETCH(QString, account);
    QFETCH(bool, opens);

    testsupport::ScratchDatabase db;
    const QString user = testsupport::uniqueName(u"kvu"_s);
    db.exec(u"CREATE USER '"_s + user + u"'@'%' IDENTIFIED BY "_s + platform::sql::quote(account));
    db.exec(u"GRANT ALL ON "_s + db.name + u".* TO '"_s + user + u"'@'%'"_s);
    struct DropUser
    {
        testsupport::ScratchDatabase &db;
        QString user;
        ~DropUser() { db.exec(u"DROP USER IF EXISTS '"_s + user + u"'@'%'"_s); }
    } dropUser { db, user };

    EnvGuard envPassword("KIVORA_DB_PASSWORD", env, envSet);
    QString text = u"[Database]\r\nServer=127.1\r\nPort="_s + testsupport::testPort()
        + u"\r\nUid="_s + user + u"\r\nDatabase="_s + db.name + u"\r\n"_s;
    if (ini != u"-"_s)
        text += u"DbPassword="_s + ini + u"\r\n"_s;
    testsupport::Installation inst(text);
    dbtest::setup(inst);

    Ov_C_Ado ado;
    QCOMPARE(ado.Setup(), opens);
    QCOMPARE(ado.GetConnection()->isOpen(), opens);
    QVERIFY(!ado.sConnectionString.contains(u"p;w"_s));
    QVERIFY(ado.sConnectionString.contains(u";pwd=****;"_s));
    if (opens) {
        QVERIFY(ado.nConnSpeed >= 0);
        QCOMPARE(ado.GetRows(u"SELECT DATABASE()"_s).value(0).value(0).toString(), db.name);
    }
}

void TstOvCAdoConnection::errorTrail()
{
    testsupport::ScratchDatabase db;
    EnvGuard envPassword("KIVORA_DB_PASSWORD", QString());
    testsupport::Installation inst(testsupport::testIni(db.name));
    dbtest::setup(inst);
    Ov_C_Ado ado;
    QVERIFY(ado.Setup());

    const struct
    {
        QString sql;
        long number;
    } failures[] = {
        { u"SELEC [1]"_s, platform::ado::err::DB_E_ERRORSINCOMMAND },
        { u"SELECT * FROM missing_table"_s, platform::ado::err::DB_E_NOTABLE },
    };
    for (const auto &f : failures) {
        try {
            ado.Execute(f.sql);
            QFAIL("the statement should fail");
        } catch (const OvError &e) {
            // The server's line and this failure's own only: the earlier one was handled
            // already.
            const QString line = u"\r\nOv_C_Ado::Execute SQL="_s + ado.SQL_Mutate(f.sql);
            QCOMPARE(dbtest::afterServerLine(e.description), line);
            QVERIFY2(e.description.count(u"\r\n"_s) == 2, qPrintable(e.description));
            QCOMPARE(e.number, f.number);
            QCOMPARE(Ov_M::sErrTrail(), e.description);
        }
        QVERIFY(!ado.bLastQuerySucceded);
    }
}

void TstOvCAdoConnection::closeAndDestroy()
{
    testsupport::ScratchDatabase db;
    EnvGuard envPassword("KIVORA_DB_PASSWORD", QString());
    testsupport::Installation inst(testsupport::testIni(db.name));
    dbtest::setup(inst);
    Ov_C_Ado ado;
    QVERIFY(ado.Setup());

    QVERIFY(ado.Connection(cn_Close));
    QVERIFY(!ado.GetConnection()->isOpen());
    QVERIFY(ado.Connection(cn_Close));
    ado.nConnSpeed = -1;
    QVERIFY(ado.Connection(3));
    QVERIFY(ado.nConnSpeed >= 0);
    QVERIFY(ado.Connection(cn_Open));
    QVERIFY(ado.Execute(u"SELECT 1"_s));

    QVERIFY(ado.Connection(cn_CloseAndDestroy));
    QCOMPARE(ado.GetConnection(), nullptr);
    QVERIFY(!ado.Connection(cn_Open));
    try {
        ado.Execute(u"SELECT 1"_s);
        QFAIL("no connection any more");
    } catch (const OvError &e) {
        QCOMPARE(e.number, 91L);
        QCOMPARE(e.description, u"\r\nOv_C_Ado::Execute SQL=SELECT 1"_s);
    }
}

void TstOvCAdoConnection::language()
{
    testsupport::Installation inst(u"[Console]\r\nLang=en\r\n"_s);
    dbtest::setup(inst);
    Ov_C_Ado ado;
    ado.Translate_Setup();
    QCOMPARE(ado.Lang(), u"en"_s);
    ado.setLang(u"ca"_s);
    QCOMPARE(ado.Lang(), u"ca"_s);
    QCOMPARE(ado.Translate(u"Nombre"_s), u"Name"_s); // the table is not reloaded
    platform::UserLocale::set(platform::LOCALE_SABBREVLANGNAME, u"PTB"_s);
    ado.setLang(QString());
    QCOMPARE(ado.Lang(), u"pt"_s);
    ado.Translate_Setup();
    QCOMPARE(ado.Translate(u"Nombre"_s), u"Nome"_s);
}

QTEST_GUILESS_MAIN(TstOvCAdoConnection)
#include "tst_ov_c_ado_connection.moc"
