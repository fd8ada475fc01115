// The connection string the database object builds from the installation's settings, with
// no server behind it: an open to a port where nothing listens fails at once.
#include "ado_fixture.h"
#include "free_port.h"
#include "objects/database/Ov_C_Ado.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;

class TstConnectionString final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void limits_data();
    void limits();
};

void TstConnectionString::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qunsetenv("KIVORA_DB_PASSWORD");
}

void TstConnectionString::limits_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults") << QString()
                              << u";OPTION=16426;TCPIP=1;CONN_TIMEOUT=10;READ_TIMEOUT=60"
                                 u";WRITE_TIMEOUT=60"_s;
    QTest::newRow("settings") << u"ConnectTimeout=3\r\nReadTimeout=30\r\nWriteTimeout=45\r\n"_s
                              << u";CONN_TIMEOUT=3;READ_TIMEOUT=30;WRITE_TIMEOUT=45"_s;
}

void TstConnectionString::limits()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    testsupport::Installation inst(u"[Console]\r\nLang=es\r\n[Database]\r\nServer=127.0.0.1\r\n"
                                   u"Port=%1\r\n"_s.arg(port)
        + keys);
    dbtest::setup(inst);
    qunsetenv("KIVORA_DB_PORT");
    Ov_C_Ado ado;
    QVERIFY(!ado.Connection(cn_Open, false, true));
    QVERIFY2(ado.sConnectionString.endsWith(expected), qPrintable(ado.sConnectionString));
    QVERIFY(ado.sConnectionString.contains(u";pwd=****;"_s));
    QVERIFY(!ado.sConnectionString.contains(u"AUTO_RECONNECT"_s, Qt::CaseInsensitive));
}

QTEST_GUILESS_MAIN(TstConnectionString)
#include "tst_connection_string.moc"
