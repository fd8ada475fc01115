// One rule for the password, the driver and the port: a set variable holds, even empty;
// else a present key holds, even empty; else the default.
#include "objects/server/ServerSettings.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace settings = OvObjects::ServerSettings;

namespace {

const QString kUnset = u"<unset>"_s; // no variable, no key

// Sets or clears an environment variable for one case.
class EnvGuard final
{
public:
    EnvGuard(const char *name, const QString &value)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name))
        , m_old(qEnvironmentVariable(name))
    {
        if (value == kUnset)
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvGuard()
    {
        if (m_was)
            qputenv(m_name, m_old.toUtf8());
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    const char *m_name;
    bool m_was;
    QString m_old;
};

// A Kivora.ini whose [Database] section has the key with the value, or not the key.
QString writeIni(const QTemporaryDir &dir, const QString &key, const QString &value)
{
    const QString path = dir.filePath(u"Kivora.ini"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QString text = u"[Console]\r\nLang=es\r\n[Database]\r\nServer=localhost\r\n"_s;
    if (value != kUnset)
        text += key + u"="_s + value + u"\r\n"_s;
    f.write(text.toLatin1());
    return path;
}

} // namespace

class TstServerSettings final : public QObject
{
    Q_OBJECT

private slots:
    void password_data();
    void password();
    void port_data();
    void port();
    void driver_data();
    void driver();
    void windowsPathOfTheIni();
    void limits_data();
    void limits();
};

void TstServerSettings::password_data()
{
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing: the default") << kUnset << kUnset << u"quarzo"_s;
    QTest::newRow("an empty key holds") << kUnset << QString() << QString();
    QTest::newRow("the key") << kUnset << u"p;w'"_s << u"p;w'"_s;
    QTest::newRow("an empty variable holds, no key") << QString() << kUnset << QString();
    QTest::newRow("an empty variable holds over an empty key")
        << QString() << QString() << QString();
    QTest::newRow("an empty variable holds over the key") << QString() << u"ini"_s << QString();
    QTest::newRow("the variable, no key") << u"env"_s << kUnset << u"env"_s;
    QTest::newRow("the variable over an empty key") << u"env"_s << QString() << u"env"_s;
    QTest::newRow("the variable over the key") << u"env"_s << u"ini"_s << u"env"_s;
}

void TstServerSettings::password()
{
    QFETCH(QString, env);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString ini = writeIni(dir, u"DbPassword"_s, key);
    QVERIFY(!ini.isEmpty());
    EnvGuard guard("KIVORA_DB_PASSWORD", env);
    QCOMPARE(settings::databasePassword(ini), expected);
}

void TstServerSettings::port_data()
{
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected"); // 0: refused, naming the setting
    QTest::addColumn<QString>("named");

    const QString var = u"KIVORA_DB_PORT"_s;
    const QString key = u"[Database] Port"_s;
    QTest::newRow("nothing: the default") << kUnset << kUnset << 3311 << QString();
    QTest::newRow("the key") << kUnset << u"3312"_s << 3312 << QString();
    QTest::newRow("the variable, no key") << u" 20001 "_s << kUnset << 20001 << QString();
    QTest::newRow("the variable over an empty key")
        << u"20001"_s << QString() << 20001 << QString();
    QTest::newRow("the variable over the key") << u"20001"_s << u"3312"_s << 20001 << QString();
    QTest::newRow("port 1 and 65535") << u"65535"_s << u"1"_s << 65535 << QString();
    QTest::newRow("an empty key") << kUnset << QString() << 0 << key;
    QTest::newRow("a key that is no port") << kUnset << u"33x"_s << 0 << key;
    QTest::newRow("an empty variable, no key") << QString() << kUnset << 0 << var;
    QTest::newRow("an empty variable over the key") << QString() << u"3312"_s << 0 << var;
    QTest::newRow("variable abc") << u"abc"_s << u"3312"_s << 0 << var;
    QTest::newRow("variable 0") << u"0"_s << kUnset << 0 << var;
    QTest::newRow("a variable beyond the ports") << u"70000"_s << u"3312"_s << 0 << var;
    QTest::newRow("a key beyond the ports") << kUnset << u"65536"_s << 0 << key;
}

void TstServerSettings::port()
{
    QFETCH(QString, env);
    QFETCH(QString, key);
    QFETCH(int, expected);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString ini = writeIni(dir, u"Port"_s, key);
    QVERIFY(!ini.isEmpty());
    EnvGuard guard("KIVORA_DB_PORT", env);
    QString problem;
    const std::optional<int> checked = settings::checkedPort(ini, &problem);
    if (expected == 0) {
        QVERIFY(!checked);
        QVERIFY2(problem.contains(named), qPrintable(problem));
        QVERIFY_THROWS_EXCEPTION(OvError, settings::port(ini));
    } else {
        QCOMPARE(checked, std::optional<int>(expected));
        QCOMPARE(settings::port(ini), expected);
    }
}

void TstServerSettings::driver_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no key: the default") << kUnset << u"MariaDB Unicode"_s;
    QTest::newRow("an empty key holds") << QString() << QString();
    QTest::newRow("the key") << u"MariaDB ANSI"_s << u"MariaDB ANSI"_s;
}

void TstServerSettings::driver()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString ini = writeIni(dir, u"Driver"_s, key);
    QVERIFY(!ini.isEmpty());
    QCOMPARE(settings::odbcDriver(ini), expected);
}

// The library's settings may name the file the Windows way.
void TstServerSettings::windowsPathOfTheIni()
{
    QTemporaryDir dir;
    const QString ini = writeIni(dir, u"Driver"_s, u"MariaDB ANSI"_s);
    QCOMPARE(settings::odbcDriver(QString(ini).replace(u'/', u'\\')), u"MariaDB ANSI"_s);
}

void TstServerSettings::limits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    const QString defaults = u"CONN_TIMEOUT=10;READ_TIMEOUT=60;WRITE_TIMEOUT=60"_s;
    QTest::newRow("no keys: the defaults") << u"ConnectTimeout"_s << kUnset << defaults;
    QTest::newRow("connect") << u"ConnectTimeout"_s << u"2"_s
                             << u"CONN_TIMEOUT=2;READ_TIMEOUT=60;WRITE_TIMEOUT=60"_s;
    QTest::newRow("read, with blanks")
        << u"ReadTimeout"_s << u" 5 "_s << u"CONN_TIMEOUT=10;READ_TIMEOUT=5;WRITE_TIMEOUT=60"_s;
    QTest::newRow("write") << u"WriteTimeout"_s << u"120"_s
                           << u"CONN_TIMEOUT=10;READ_TIMEOUT=60;WRITE_TIMEOUT=120"_s;
    // No limit at all is never a choice: a missing answer would freeze every window again.
    QTest::newRow("zero") << u"ReadTimeout"_s << u"0"_s << defaults;
    QTest::newRow("negative") << u"WriteTimeout"_s << u"-3"_s << defaults;
    QTest::newRow("empty") << u"ConnectTimeout"_s << QString() << defaults;
    QTest::newRow("no number") << u"ReadTimeout"_s << u"ten"_s << defaults;
}

void TstServerSettings::limits()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString ini = writeIni(dir, key, value);
    QVERIFY(!ini.isEmpty());
    QCOMPARE(settings::odbcLimits(settings::connectionLimits(ini)), expected);
}

QTEST_APPLESS_MAIN(TstServerSettings)
#include "tst_serversettings.moc"
