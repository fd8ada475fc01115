// Statements and recordsets on the database object's connection, and its transactions.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

namespace {

// Waits, with events running, until the flag turns true; at most 30 seconds.
bool waitFor(const bool &flag)
{
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < 30000)
        QTest::qWait(10);
    return flag;
}

} // namespace

class TstOvCAdoStatements final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readingRewritesOnlyTheStatement();
    void rowsAndRecordsets();
    void asynchronousRuns();
    void nestedTransactions_data();
    void nestedTransactions();
    void failuresInsideATransaction();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
};

void TstOvCAdoStatements::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstOvCAdoStatements::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Mascota (nId INT PRIMARY KEY, sName VARCHAR(40)) ENGINE=InnoDB"_s);
    m_inst = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name));
    dbtest::setup(*m_inst);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
}

void TstOvCAdoStatements::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

// Brackets become quotes and reading statements are lower-cased, but never inside a value.
void TstOvCAdoStatements::readingRewritesOnlyTheStatement()
{
    QString sql = u"INSERT INTO Mascota VALUES (1, 'Toby [Rex]'), (2, 'LUNA'), (3, 'it''s [x]')"_s;
    QVERIFY(m_ado->Execute(sql));
    QCOMPARE(m_ado->recordsAffected(), 3);
    QCOMPARE(m_db->value(u"SELECT GROUP_CONCAT(sName ORDER BY nId SEPARATOR '|') FROM Mascota"_s)
                 .toString(),
        u"Toby [Rex]|LUNA|it's [x]"_s);

    ado::Recordset rs;
    QVERIFY(m_ado->GetRs(
        u"SELECT sName AS [Nombre] FROM MASCOTA WHERE BINARY sName='Toby [Rex]'"_s, rs));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields(0).Name(), u"nombre"_s);
    QCOMPARE(rs.Fields(0).Value().toString(), u"Toby [Rex]"_s);

    QString rows = u"SELECT nId FROM Mascota WHERE BINARY sName = \"LUNA\" OR sName='IT''S [X]'"_s;
    const ado::RowsArray found = m_ado->GetRows(rows);
    QCOMPARE(rows, u"select nid from mascota where binary sname = \"LUNA\" or sname='IT''S [X]'"_s);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).size(), 2);
}

void TstOvCAdoStatements::rowsAndRecordsets()
{
    QVERIFY(m_ado->Execute(u"INSERT INTO Mascota VALUES (1, 'Toby'), (2, 'Luna'), (3, 'Kira')"_s));

    // A bare table name selects the whole table.
    ado::Recordset all;
    QVERIFY(m_ado->GetRs(u"Mascota"_s, all));
    QCOMPARE(all.RecordCount(), 3);
    QCOMPARE(all.Source(), u"select * from mascota"_s);

    // Opening it again fails through the trail.
    try {
        m_ado->GetRs(u"Mascota"_s, all);
        QFAIL("the recordset is open");
    } catch (const OvError &e) {
        QCOMPARE(e.description, u"\r\nOv_C_Ado::GetRs SQL=select * from mascota"_s);
    }

    ado::Recordset none;
    QVERIFY(!m_ado->GetRs(u"SELECT * FROM Mascota WHERE nId > 10"_s, none));
    QVERIFY(none.State() & ado::adStateOpen);
    QVERIFY(none.Eof());

    const ado::RowsArray rows = m_ado->GetRows(u"SELECT nId, sName FROM Mascota ORDER BY nId"_s);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (QVariantList { 1, 2, 3 }));
    QCOMPARE(rows.at(1).at(2).toString(), u"Kira"_s);
    QVERIFY(m_ado->GetRows(u"SELECT * FROM Mascota WHERE nId = 0"_s).isEmpty());

    QString total = u"SELECT COUNT(*) AS [Total] FROM Mascota"_s;
    ado::Recordset *shared = m_ado->GetRsAsync(total);
    QCOMPARE(total, u"select count(*) as 'total' from mascota"_s);
    QCOMPARE(shared->Fields(u"total"_s).Value().toInt(), 3);
    QCOMPARE(m_ado->GetRsAsync(u"Mascota"_s), shared); // the same recordset, reopened
    QCOMPARE(shared->RecordCount(), 3);

    QVERIFY(m_ado->Execute(u"UPDATE Mascota SET sName = 'X' WHERE nId < 3"_s));
    QCOMPARE(m_ado->recordsAffected(), 2);
}

void TstOvCAdoStatements::asynchronousRuns()
{
    // An asynchronous Execute answers with the outcome known before it.
    m_ado->bLastQuerySucceded = false;
    QVERIFY(!m_ado->Execute(u"INSERT INTO Mascota VALUES (7, 'Async')"_s, true));
    QVERIFY(waitFor(m_ado->bLastQuerySucceded));
    QCOMPARE(m_db->value(u"SELECT sName FROM Mascota WHERE nId = 7"_s).toString(), u"Async"_s);

    // The grid's wait: the flag turns true when the rows are in.
    m_ado->bLastQuerySucceded = false;
    ado::Recordset *rs = m_ado->GetRsAsync(u"SELECT * FROM Mascota"_s, true, true);
    QVERIFY(waitFor(m_ado->bLastQuerySucceded));
    QVERIFY(rs->waitForCompletion(30000));
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Fields(u"sname"_s).Value().toString(), u"Async"_s);
}

void TstOvCAdoStatements::nestedTransactions_data()
{
    // Steps: B begin, C commit, R rollback, a digit inserts that id. Then what another
    // session sees, and whether a transaction is still open.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<bool>("open");

    QTest::newRow("only the outermost commit commits") << u"B1B2C"_s << QString() << true;
    QTest::newRow("outer commit commits both") << u"B1B2CC"_s << u"1,2"_s << false;
    QTest::newRow("inner rollback undoes the inner work") << u"B1B2RC"_s << u"1"_s << false;
    QTest::newRow("outer rollback undoes all") << u"B1B2CR"_s << QString() << false;
    QTest::newRow("three levels") << u"B1B2B3RCC4"_s << u"1,2,4"_s << false;
    QTest::newRow("commit without a transaction does nothing") << u"C1RC"_s << u"1"_s << false;
}

void TstOvCAdoStatements::nestedTransactions()
{
    QFETCH(QString, steps);
    QFETCH(QString, committed);
    QFETCH(bool, open);

    for (const QChar step : steps) {
        if (step == QLatin1Char('B'))
            m_ado->Transaction(db_BeginTrans);
        else if (step == QLatin1Char('C'))
            m_ado->Transaction(db_CommitTrans);
        else if (step == QLatin1Char('R'))
            m_ado->Transaction(db_RollbackTrans);
        else
            QVERIFY(m_ado->Execute(u"INSERT INTO Mascota VALUES ("_s + step + u", 'n')"_s));
    }
    QCOMPARE(m_ado->TransactionOn(), open);
    QCOMPARE(
        m_db->value(u"SELECT IFNULL(GROUP_CONCAT(nId ORDER BY nId), '') FROM Mascota"_s).toString(),
        committed);
}

void TstOvCAdoStatements::failuresInsideATransaction()
{
    m_ado->Transaction(db_BeginTrans);
    QVERIFY(m_ado->Execute(u"INSERT INTO Mascota VALUES (1, 'a')"_s));
    try {
        m_ado->Execute(u"INSERT INTO Mascota VALUES (1, 'duplicate')"_s);
        QFAIL("a duplicate key must fail");
    } catch (const OvError &e) {
        QCOMPARE(e.number, ado::err::DB_E_INTEGRITYVIOLATION);
    }
    QVERIFY(!m_ado->bLastQuerySucceded);
    QVERIFY(m_ado->TransactionOn());
    m_ado->Transaction(db_RollbackTrans);
    QVERIFY(!m_ado->TransactionOn());
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM Mascota"_s).toInt(), 0);

    // A begin that fails leaves no transaction open.
    QVERIFY(m_ado->Connection(cn_Close));
    try {
        m_ado->Transaction(db_BeginTrans);
        QFAIL("no connection to begin on");
    } catch (const OvError &e) {
        QVERIFY(e.description.startsWith(u"\r\nOv_C_Ado::Transaction SQL="_s));
    }
    QVERIFY(!m_ado->TransactionOn());
}

QTEST_GUILESS_MAIN(TstOvCAdoStatements)
#include "tst_ov_c_ado_statements.moc"
