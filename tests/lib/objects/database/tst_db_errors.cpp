// What the database object raises when the server refuses a statement or the connection
// fails: the server's own number, SQLSTATE and text, and the connection number only for a
// connection that failed. The object reaches the test server through a relay that can drop
// its connections.
#include "ado_fixture.h"
#include "port_server.h"
#include "test_helpers.h"

#include "objects/database/DbError.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

namespace {

// The relay's connections are cut; it answers "CUT" once they are.
void cutConnections(QProcess &relay)
{
    relay.write("CUT\n");
    while (!relay.canReadLine() && relay.waitForReadyRead(15000)) { }
    relay.readLine();
}

} // namespace

class TstDbErrors final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusalsAreToldAsTheServerSaysThem_data();
    void refusalsAreToldAsTheServerSaysThem();
    void theServersLineOpensTheTrail();

private:
    QProcess m_relay;
    int m_relayPort = 0;
};

void TstDbErrors::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    m_relay.setStandardErrorFile(QProcess::nullDevice());
    m_relayPort = testsupport::startPortServer(
        m_relay, { testsupport::dataPath(u"database/relay_server.py"_s), testsupport::testPort() });
    QVERIFY(m_relayPort > 0);
}

void TstDbErrors::cleanupTestCase()
{
    testsupport::stopPortServer(m_relay);
}

void TstDbErrors::refusalsAreToldAsTheServerSaysThem_data()
{
    QTest::addColumn<QString>("cause"); // "kill", "cut" or a statement the server refuses
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("text"); // the server's text begins so
    QTest::addColumn<QString>("sqlState");

    const long integrity = ado::err::DB_E_INTEGRITYVIOLATION;
    QTest::newRow("duplicate key") << u"INSERT INTO Dueno VALUES (1, 'Otra')"_s << integrity
                                   << u"Duplicate entry '1' for key 'PRIMARY'"_s << u"23000"_s;
    QTest::newRow("foreign key") << u"INSERT INTO Mascota VALUES (7, 99)"_s << integrity
                                 << u"Cannot add or update a child row"_s << u"23000"_s;
    QTest::newRow("trigger's SIGNAL with accents")
        << u"UPDATE Dueno SET sNombre = 'Bloqueado' WHERE nId = 1"_s << kErrRefused
        << u"El cliente está bloqueado: añada un teléfono (Peña)"_s << u"45000"_s;
    QTest::newRow("syntax error") << u"UPDATE Dueno SET WHERE"_s << ado::err::DB_E_ERRORSINCOMMAND
                                  << u"You have an error in your SQL syntax"_s << u"42000"_s;
    QTest::newRow("killed connection") << u"kill"_s << kErrConnection << QString() << QString();
    QTest::newRow("lost connection") << u"cut"_s << kErrConnection << QString() << QString();
}

void TstDbErrors::refusalsAreToldAsTheServerSaysThem()
{
    QFETCH(QString, cause);
    QFETCH(long, number);
    QFETCH(QString, text);
    QFETCH(QString, sqlState);

    testsupport::ScratchDatabase db;
    db.exec(u"CREATE TABLE Dueno (nId INT PRIMARY KEY, sNombre VARCHAR(40)) ENGINE=InnoDB"_s);
    db.exec(u"CREATE TABLE Mascota (nId INT PRIMARY KEY, nIdDueno INT,"
            u" FOREIGN KEY (nIdDueno) REFERENCES Dueno (nId)) ENGINE=InnoDB"_s);
    db.exec(u"INSERT INTO Dueno VALUES (1, 'Ana')"_s);
    db.exec(u"CREATE TRIGGER dueno_bloqueado BEFORE UPDATE ON Dueno FOR EACH ROW"
            u" BEGIN IF NEW.sNombre = 'Bloqueado' THEN SIGNAL SQLSTATE '45000'"
            u" SET MESSAGE_TEXT = 'El cliente está bloqueado: añada un teléfono (Peña)';"
            u" END IF; END"_s);
    QString ini = testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s);
    ini.replace(u"Port="_s + testsupport::testPort(), u"Port="_s + QString::number(m_relayPort));
    testsupport::Installation inst(ini);
    dbtest::setup(inst);
    Ov_C_Ado ado;
    QVERIFY(ado.Setup());

    QString statement = cause;
    if (cause == u"kill"_s || cause == u"cut"_s) {
        statement = u"UPDATE Dueno SET sNombre = 'Eva' WHERE nId = 1"_s;
        if (cause == u"kill"_s) {
            ado::Recordset rs;
            QVERIFY(ado.GetRs(u"SELECT CONNECTION_ID()"_s, QVariantList {}, rs));
            const QString id = rs.Fields(0).Value().toString();
            rs.Close();
            db.exec(u"KILL "_s + id);
        } else {
            cutConnections(m_relay);
        }
    }
    try {
        ado.Execute(statement);
        QFAIL("the statement must fail");
    } catch (const OvError &e) {
        QCOMPARE(e.number, number);
        QCOMPARE(isConnectionFailure(e), number == kErrConnection);
        const QString told = serverText(e);
        QVERIFY2(!told.isEmpty(), qPrintable(e.description));
        QVERIFY2(!told.contains(u'?') && !told.startsWith(u'['), qPrintable(told));
        if (!text.isEmpty())
            QVERIFY2(told.startsWith(text), qPrintable(told));
        // The text ends where the server's does: the trail's own line follows it.
        QVERIFY(!e.description.contains(QChar(0)));
        QVERIFY2(e.description.contains(told + u"\r\nOv_C_Ado::Execute SQL="_s + statement),
            qPrintable(e.description));
        if (!sqlState.isEmpty())
            QVERIFY2(e.description.contains(u" ["_s + sqlState + u"] "_s + told),
                qPrintable(e.description));
    }
    // Nothing was written.
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(sNombre) FROM Dueno"_s).toString(), u"Ana"_s);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM Mascota"_s).toInt(), 0);
}

void TstDbErrors::theServersLineOpensTheTrail()
{
    dbtest::AdoOnScratch s;
    QVERIFY(s.opened);
    s.db.exec(u"CREATE TABLE Dueno (nId INT PRIMARY KEY) ENGINE=InnoDB"_s);
    try {
        // GetValue runs its statement through GetRs: both add their line after the server's.
        s.ado->GetValue(u"Dueno"_s, u"nId = ?"_s, QVariantList { 1 }, u"sNoExiste"_s);
        QFAIL("an unknown column must fail");
    } catch (const OvError &e) {
        const QStringList lines = e.description.split(u"\r\n"_s);
        QVERIFY2(lines.size() >= 3, qPrintable(e.description));
        QVERIFY(lines.at(0).isEmpty());
        QVERIFY2(lines.at(1).startsWith(u"1054 [42S22] Unknown column 'sNoExiste'"_s),
            qPrintable(e.description));
        QVERIFY2(lines.at(2).startsWith(u"Ov_C_Ado::"_s), qPrintable(e.description));
        QCOMPARE(serverText(e), lines.at(1).mid(QStringLiteral("1054 [42S22] ").size()));
        // Already told: a second pass changes nothing.
        QCOMPARE(dbError(e).description, e.description);
    }
}

QTEST_GUILESS_MAIN(TstDbErrors)
#include "tst_db_errors.moc"
