// The window kit's save unit on the restored demo database, logged in as cnavarro: what
// commits, what rolls back, how a failure is told (also when the rollback fails too), the
// window's undo, and a unit the server gave up over a lock run again.
#include "shell_fixture.h"
#include "test_helpers.h"
#include "test_server.h"

#include "AA_M.h"
#include "kit/SaveUnit.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace SaveUnit = Kivora::SaveUnit;
namespace ui = platform::ui;

namespace {

const QString kProcedure = u"TST_F::fileSave"_s;

// What the work does after it wrote its row.
enum class Then {
    Done, // returns, the unit commits
    SaysNo, // returns false
    Refused, // a statement the server refuses (a trigger's SIGNAL)
    OwnErrorOnDeadSession, // its session killed, then an error of its own: the rollback fails
    LockWait, // waits for a row another session holds, until the wait runs out
};

} // namespace

Q_DECLARE_METATYPE(Then)

class TstKitSaveUnit final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void save_data();
    void save();
    void rollbackUnitKeepsOuterLevels();

private:
    QByteArray log() const
    {
        return testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    }
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstKitSaveUnit::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    m_demo->db.exec(
        u"CREATE TABLE t_unit (nId INT PRIMARY KEY, sTexto VARCHAR(20)) ENGINE=InnoDB"_s);
    m_demo->db.exec(u"CREATE TRIGGER t_unit_refuse BEFORE INSERT ON t_unit FOR EACH ROW"
                    u" BEGIN IF NEW.sTexto = 'Rechazado' THEN SIGNAL SQLSTATE '45000'"
                    u" SET MESSAGE_TEXT = 'refused'; END IF; END"_s);
}

void TstKitSaveUnit::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstKitSaveUnit::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(shelltest::logIn(*m_inst, 3, u"cnavarro"_s));
    m_demo->db.exec(u"DELETE FROM t_unit"_s);
    ui::TestHook::clear();
}

void TstKitSaveUnit::cleanup()
{
    shelltest::closeChildWindows();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstKitSaveUnit::save_data()
{
    QTest::addColumn<Then>("then");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("runs"); // how often the work ran
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("rows"); // t_unit's rows afterwards
    QTest::addColumn<QStringList>("logged"); // texts ErrorReport.log holds
    QTest::addColumn<QString>("boxes");

    const QString cancelled = u"Operación Cancelada | "_s;
    const QString report = u"Proced: "_s + kProcedure + u"\r\n"_s;
    QTest::newRow("commits") << Then::Done << false << false << true << 1 << 0 << u"1"_s
                             << QStringList() << QString();
    QTest::newRow("work says no: rolled back, nothing told")
        << Then::SaysNo << true << false << false << 1 << 0 << QString() << QStringList()
        << QString();
    QTest::newRow("refused, told in the log")
        << Then::Refused << false << false << false << 1 << 1 << QString()
        << QStringList { report, u"Error: 3146 \r\n1644 [45000] refused\r\n"_s } << QString();
    QTest::newRow("refused, told in a box too")
        << Then::Refused << true << false << false << 1 << 1 << QString()
        << QStringList { report, u"Error: 3146 \r\n1644 [45000] refused\r\n"_s }
        << cancelled + u"refused"_s;
    QTest::newRow("the rollback fails too: the work's error goes on")
        << Then::OwnErrorOnDeadSession << true << false << false << 1 << 1 << QString()
        << QStringList { report, u"Error: 5 own failure"_s,
               kProcedure + u": the rollback failed too: "_s }
        << cancelled + u"own failure"_s;
    QTest::newRow("a lock wait that ran out is run again")
        << Then::LockWait << false << true << true << 2 << 1 << u"1,2"_s << QStringList()
        << QString();
    QTest::newRow("without retry the lock wait fails the unit")
        << Then::LockWait << false << false << false << 1 << 1 << QString()
        << QStringList { report, u"Error: 3146 \r\n1205 [HY000] Lock wait timeout"_s } << QString();
}

void TstKitSaveUnit::save()
{
    QFETCH(Then, then);
    QFETCH(bool, box);
    QFETCH(bool, retry);
    QFETCH(bool, saved);
    QFETCH(int, runs);
    QFETCH(int, undos);
    QFETCH(QString, rows);
    QFETCH(QStringList, logged);
    QFETCH(QString, boxes);

    OvObjects::Ov_C_Ado &ado = Kivora::AA_M::oAdo();
    const QByteArray logBefore = log();
    // Another workstation holds row 2 until this one has given up once.
    std::unique_ptr<platform::ado::Connection> other;
    if (then == Then::LockWait) {
        QVERIFY(ado.Execute(u"SET SESSION innodb_lock_wait_timeout = 1"_s));
        other = testsupport::rootSession(m_demo->db.name);
        other->BeginTrans();
        other->executeNoRecords(u"INSERT INTO t_unit (nId, sTexto) VALUES (2, 'Otro')"_s);
    }
    int ran = 0;
    int undone = 0;
    const bool result = SaveUnit::save(
        kProcedure,
        [&] {
            ++ran;
            ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (1, 'Uno')"_s);
            switch (then) {
            case Then::Done:
                return true;
            case Then::SaysNo:
                return false;
            case Then::Refused:
                ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (3, 'Rechazado')"_s);
                return true;
            case Then::OwnErrorOnDeadSession: {
                platform::ado::Recordset rs;
                ado.GetRs(u"SELECT CONNECTION_ID()"_s, {}, rs);
                const QString id = rs.Fields(0).Value().toString();
                rs.Close();
                testsupport::rootSession()->executeNoRecords(u"KILL CONNECTION "_s + id);
                throw OvError(5, u"own failure"_s, u"TST_F"_s);
            }
            case Then::LockWait:
                ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (2, 'Dos')"_s);
                return true;
            }
            return true;
        },
        [&] {
            ++undone;
            if (other)
                other->RollbackTrans();
        },
        { .box = box, .retry = retry });

    QCOMPARE(result, saved);
    QCOMPARE(ran, runs);
    QCOMPARE(undone, undos);
    QVERIFY(!ado.TransactionOn());
    QCOMPARE(
        m_demo->db.value(u"SELECT GROUP_CONCAT(nId ORDER BY nId) FROM t_unit"_s).toString(), rows);
    const QString added = QString::fromUtf8(log().mid(logBefore.size()));
    for (const QString &text : std::as_const(logged))
        QVERIFY2(added.contains(text), qPrintable(added));
    if (logged.isEmpty())
        QVERIFY2(added.isEmpty(), qPrintable(added));
    QCOMPARE(shelltest::shownBoxes(), boxes);
    // The next unit works on the connection opened again.
    QVERIFY(SaveUnit::save(kProcedure,
        [&] { ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (9, 'Nueve')"_s); }));
    QCOMPARE(m_demo->db.value(u"SELECT COUNT(*) FROM t_unit WHERE nId = 9"_s).toInt(), 1);
}

// A failed unit inside another ends its own level only: the outer one still commits.
void TstKitSaveUnit::rollbackUnitKeepsOuterLevels()
{
    OvObjects::Ov_C_Ado &ado = Kivora::AA_M::oAdo();
    ado.allOrNone([&] {
        ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (1, 'Fuera')"_s);
        QVERIFY_THROWS_EXCEPTION(OvError, ado.allOrNone([&] {
            ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (2, 'Dentro')"_s);
            ado.Execute(u"INSERT INTO t_unit (nId, sTexto) VALUES (3, 'Rechazado')"_s);
        }));
        QCOMPARE(ado.transactionDepth(), 1);
    });
    QVERIFY(!ado.TransactionOn());
    QCOMPARE(m_demo->db.value(u"SELECT GROUP_CONCAT(nId ORDER BY nId) FROM t_unit"_s).toString(),
        u"1"_s);
}

QTEST_MAIN(TstKitSaveUnit)
#include "tst_kit_saveunit.moc"
