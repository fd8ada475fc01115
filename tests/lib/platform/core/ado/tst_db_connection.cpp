// Connection over ODBC against the private test server: opening, statements and their
// errors, bound parameters, transactions, asynchronous runs and the catalog.

#include "platform/core/ado/OdbcConnection.h"

#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace platform::ado;
using namespace Qt::StringLiterals;
using testsupport::errorOf;

namespace {

ConnectionParams params(const QString &database = {})
{
    ConnectionParams p = testsupport::testServer(database);
    p.option = 2; // matched rows count as affected
    return p;
}

} // namespace

class TstDbConnection final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void maskPassword_data();
    void maskPassword();
    void openWithQuotedPassword();
    void openFailureLeavesClosed();
    void recordsAffected_data();
    void recordsAffected();
    void statementErrors_data();
    void statementErrors();
    void parameterRoundTrip_data();
    void parameterRoundTrip();
    void parametersNeverBecomeSql();
    void transactions();
    void closeRollsBackOpenTransaction();
    void lastInsertIdIsThisSessions();
    void asyncExecuteCompletesLater();
    void asyncErrorAndCancel();
    void commandTimeout();
    void catalog();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_scratch;
    std::unique_ptr<Connection> m_cn;
};

void TstDbConnection::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set");
    m_scratch = std::make_unique<testsupport::ScratchDatabase>(u"kvt_conn_"_s);
    m_cn = std::make_unique<Connection>();
    m_cn->Open(params(m_scratch->name).toConnectionString());
    m_cn->executeNoRecords(u"CREATE TABLE t (nId INT AUTO_INCREMENT PRIMARY KEY, "
                           "sNombre VARCHAR(40) NOT NULL DEFAULT 'x', nValor INT, "
                           "bActivo TINYINT(1) DEFAULT 0)"_s);
    m_cn->executeNoRecords(u"CREATE VIEW v AS SELECT nId FROM t"_s);
}

void TstDbConnection::cleanupTestCase()
{
    m_cn.reset();
    m_scratch.reset();
}

void TstDbConnection::init()
{
    m_cn->executeNoRecords(u"DELETE FROM t"_s);
}

void TstDbConnection::maskPassword_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("masked");
    QTest::newRow("plain") << u"DRIVER={MariaDB Unicode};SERVER=h;UID=global;PWD=quarzo;PORT=3311"_s
                           << u"DRIVER={MariaDB Unicode};SERVER=h;UID=global;PWD=****;PORT=3311"_s;
    QTest::newRow("braced with ; and }")
        << u"uid=a;pwd={se;cr}}et};option=2"_s << u"uid=a;pwd=****;option=2"_s;
    QTest::newRow("last key, any case")
        << u"Server=h;Password=abc"_s << u"Server=h;Password=****"_s;
    QTest::newRow("empty password") << u"UID=root;PWD=;X=1"_s << u"UID=root;PWD=****;X=1"_s;
    QTest::newRow("no password") << u"SERVER=h;UID=root"_s << u"SERVER=h;UID=root"_s;
    QTest::newRow("key only looks alike") << u"PWDX=1;UID=pwd=2"_s << u"PWDX=1;UID=pwd=2"_s;
}

void TstDbConnection::maskPassword()
{
    QFETCH(QString, input);
    QFETCH(QString, masked);
    QCOMPARE(Connection::maskPassword(input), masked);
}

void TstDbConnection::openWithQuotedPassword()
{
    // A password with the connection string's own delimiters still reaches the server whole.
    const QString user
        = u"kvu"_s + QString::number(QRandomGenerator::global()->generate() % 1000000);
    const QString password = u"p;a}s{s= ü"_s;
    // (The server takes no marker here; the password holds no quote or backslash.)
    m_cn->executeNoRecords(
        u"CREATE USER '"_s + user + u"'@'%' IDENTIFIED BY '"_s + password + u"'"_s);
    auto dropUser
        = qScopeGuard([&] { m_cn->executeNoRecords(u"DROP USER '"_s + user + u"'@'%'"_s); });
    ConnectionParams p = params();
    p.user = user;
    p.password = password;
    Connection cn;
    cn.Open(p.toConnectionString());
    QCOMPARE(cn.State(), int(adStateOpen));
    QVERIFY(!cn.maskedConnectionString().contains(u"p;a"_s));
    QVERIFY(cn.maskedConnectionString().contains(u"CHARSET=utf8mb4"_s));
    auto rs = cn.Execute(u"SELECT CURRENT_USER()"_s);
    QVERIFY(rs->Fields(0).Value().toString().startsWith(user + u'@'));
    QCOMPARE(errorOf([&] { cn.Open(); }), err::adErrObjectOpen);
}

void TstDbConnection::openFailureLeavesClosed()
{
    ConnectionParams p = params();
    p.user = u"nobody_here"_s;
    p.password = u"secret"_s;
    Connection cn;
    QCOMPARE(errorOf([&] { cn.Open(p.toConnectionString()); }), err::E_FAIL_);
    QCOMPARE(cn.State(), int(adStateClosed));
    QVERIFY(!cn.Errors().isEmpty());
    QCOMPARE(cn.Errors().first().nativeError, 1045L);
    QCOMPARE(cn.Errors().first().sqlState, u"28000"_s);
    QVERIFY(!cn.Errors().first().description.contains(u"secret"_s));
    QCOMPARE(errorOf([&] { cn.Execute(u"SELECT 1"_s); }), err::adErrObjectClosed);
    cn.Close(); // closing a closed connection is harmless
}

void TstDbConnection::recordsAffected_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("affected");
    QTest::newRow("insert three")
        << u"INSERT INTO t (sNombre, nValor) VALUES ('a',1),('b',1),('c',2)"_s << qint64(3);
    QTest::newRow("update matched, unchanged too")
        << u"UPDATE t SET nValor = 1 WHERE nValor = 1"_s << qint64(2);
    QTest::newRow("update none") << u"UPDATE t SET nValor = 5 WHERE nValor = 99"_s << qint64(0);
    QTest::newRow("delete one") << u"DELETE FROM t WHERE sNombre = 'c'"_s << qint64(1);
    QTest::newRow("select") << u"SELECT * FROM t"_s << qint64(-1);
}

void TstDbConnection::recordsAffected()
{
    QFETCH(QString, sql);
    QFETCH(qint64, affected);
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre, nValor) VALUES ('a',1),('b',1),('c',2)"_s);
    QSignalSpy spy(m_cn.get(), &Connection::ExecuteComplete);
    qint64 n = -99;
    auto rs = m_cn->Execute(sql, &n);
    QCOMPARE(n, affected);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toLongLong(), affected);
    QCOMPARE(spy.first().at(2).toInt(), int(adStatusOK));
    QCOMPARE(rs->State(), affected < 0 ? int(adStateOpen) : int(adStateClosed));
}

void TstDbConnection::statementErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<long>("number");
    QTest::addColumn<long>("native");
    QTest::addColumn<QString>("state");
    QTest::newRow("syntax") << u"SELEC 1"_s << err::DB_E_ERRORSINCOMMAND << 1064L << u"42000"_s;
    QTest::newRow("no table") << u"SELECT * FROM missing"_s << err::DB_E_NOTABLE << 1146L
                              << u"42S02"_s;
    QTest::newRow("no column") << u"SELECT nada FROM t"_s << err::DB_E_ERRORSINCOMMAND << 1054L
                               << u"42S22"_s;
    QTest::newRow("duplicate key") << u"INSERT INTO t (nId) VALUES (1),(1)"_s
                                   << err::DB_E_INTEGRITYVIOLATION << 1062L << u"23000"_s;
}

void TstDbConnection::statementErrors()
{
    QFETCH(QString, sql);
    QFETCH(long, number);
    QFETCH(long, native);
    QFETCH(QString, state);
    QSignalSpy spy(m_cn.get(), &Connection::ExecuteComplete);
    QCOMPARE(errorOf([&] { m_cn->Execute(sql); }), number);
    QCOMPARE(m_cn->Errors().first().nativeError, native);
    QCOMPARE(m_cn->Errors().first().sqlState, state);
    QVERIFY(!m_cn->Errors().first().description.isEmpty());
    // The completion event comes first, telling the failure.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(2).toInt(), int(adStatusErrorsOccurred));
    QCOMPARE(spy.first().at(1).value<Error>().nativeError, native);
    // The session is still usable and the next success clears the errors.
    QCOMPARE(m_cn->Execute(u"SELECT 7"_s)->Fields(0).Value().toInt(), 7);
    QVERIFY(m_cn->Errors().isEmpty());
}

void TstDbConnection::parameterRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    QTest::newRow("null") << u"INT"_s << vb::Null() << vb::Null();
    QTest::newRow("empty is null") << u"INT"_s << QVariant() << vb::Null();
    QTest::newRow("int") << u"INT"_s << QVariant(-42) << QVariant(-42);
    QTest::newRow("bigint") << u"BIGINT"_s << QVariant(qlonglong(-9007199254740993LL))
                            << QVariant(qlonglong(-9007199254740993LL));
    QTest::newRow("bool") << u"TINYINT(1)"_s << QVariant(true) << QVariant(1);
    QTest::newRow("double") << u"DOUBLE"_s << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2);
    QTest::newRow("text utf-8") << u"VARCHAR(50)"_s << QVariant(u"Señor Müller 🐕 '\\"_s)
                                << QVariant(u"Señor Müller 🐕 '\\"_s);
    QTest::newRow("empty text") << u"VARCHAR(5)"_s << QVariant(QString()) << QVariant(u""_s);
    QTest::newRow("blob") << u"LONGBLOB"_s << QVariant(bytes) << QVariant(bytes);
    QTest::newRow("currency") << u"DECIMAL(19,4)"_s
                              << QVariant::fromValue(Currency::fromRaw(123456789))
                              << QVariant(12345.6789);
    QTest::newRow("date") << u"DATE"_s << QVariant(QDate(2024, 2, 29))
                          << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time") << u"TIME"_s << QVariant(QTime(23, 59, 58))
                          << QVariant(QTime(23, 59, 58));
    QTest::newRow("datetime") << u"DATETIME"_s
                              << QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC))
                              << QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
}

void TstDbConnection::parameterRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    m_cn->executeNoRecords(u"CREATE TABLE p (v "_s + column + u")"_s);
    auto drop = qScopeGuard([&] { m_cn->executeNoRecords(u"DROP TABLE p"_s); });
    QCOMPARE(m_cn->executeNoRecords(u"INSERT INTO p (v) VALUES (?)"_s, { value }), qint64(1));
    auto rs = m_cn->Execute(u"SELECT v FROM p WHERE v <=> ?"_s, { value });
    QCOMPARE(rs->RecordCount(), 1L);
    const QVariant got = rs->Fields(0).Value();
    QCOMPARE(vb::IsNull(got), vb::IsNull(expected));
    if (!vb::IsNull(expected))
        QCOMPARE(got, expected);
}

void TstDbConnection::parametersNeverBecomeSql()
{
    const QString hostile = u"x'); DELETE FROM t; -- ?"_s;
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre, nValor) VALUES ('keep', 1)"_s);
    // A "?" inside a literal is text, not a marker: one marker, one value.
    m_cn->executeNoRecords(
        u"INSERT INTO t (sNombre, nValor) VALUES (?, LENGTH('?'))"_s, { hostile });
    auto rs = m_cn->Execute(u"SELECT sNombre, nValor FROM t ORDER BY nId"_s);
    QCOMPARE(rs->RecordCount(), 2L);
    rs->MoveLast();
    QCOMPARE(rs->Fields(0).Value().toString(), hostile);
    QCOMPARE(rs->Fields(1).Value().toInt(), 1);
}

void TstDbConnection::transactions()
{
    auto count
        = [&] { return m_cn->Execute(u"SELECT COUNT(*) FROM t"_s)->Fields(0).Value().toInt(); };
    QCOMPARE(m_cn->BeginTrans(), 1L);
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('rolled back')"_s);
    QCOMPARE(count(), 1);
    // The driver cannot nest: the second begin fails and the first stays open.
    QCOMPARE(errorOf([&] { m_cn->BeginTrans(); }), err::XACT_E_XTIONEXISTS);
    QVERIFY(m_cn->inTransaction());
    m_cn->RollbackTrans();
    QVERIFY(!m_cn->inTransaction());
    QCOMPARE(count(), 0);

    m_cn->BeginTrans();
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('kept')"_s);
    m_cn->CommitTrans();
    QCOMPARE(count(), 1);
    // Back in autocommit: a rollback now has nothing to undo and says so.
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('auto')"_s);
    QCOMPARE(errorOf([&] { m_cn->RollbackTrans(); }), err::XACT_E_NOTRANSACTION);
    QCOMPARE(errorOf([&] { m_cn->CommitTrans(); }), err::XACT_E_NOTRANSACTION);
    QCOMPARE(count(), 2);
}

void TstDbConnection::closeRollsBackOpenTransaction()
{
    {
        Connection cn;
        cn.Open(params(m_scratch->name).toConnectionString());
        cn.BeginTrans();
        cn.executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('lost')"_s);
    }
    QCOMPARE(m_cn->Execute(u"SELECT COUNT(*) FROM t"_s)->Fields(0).Value().toInt(), 0);
}

void TstDbConnection::lastInsertIdIsThisSessions()
{
    Connection other;
    other.Open(params(m_scratch->name).toConnectionString());
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('mine')"_s);
    const qint64 mine = m_cn->lastInsertId();
    other.executeNoRecords(u"INSERT INTO t (sNombre) VALUES ('theirs'), ('theirs too')"_s);
    QCOMPARE(m_cn->lastInsertId(), mine);
    auto rs = m_cn->Execute(u"SELECT sNombre FROM t WHERE nId = ?"_s, { mine });
    QCOMPARE(rs->Fields(0).Value().toString(), u"mine"_s);
    QVERIFY(other.lastInsertId() > mine);
}

void TstDbConnection::asyncExecuteCompletesLater()
{
    m_cn->executeNoRecords(u"INSERT INTO t (sNombre, nValor) VALUES ('a', 1), ('b', 2)"_s);
    QSignalSpy spy(m_cn.get(), &Connection::ExecuteComplete);
    QElapsedTimer timer;
    timer.start();
    auto rs = m_cn->Execute(u"SELECT SLEEP(0.4) AS s, sNombre FROM t ORDER BY nId"_s, nullptr,
        adCmdText | adAsyncExecute);
    QVERIFY(timer.elapsed() < 300);
    QVERIFY(m_cn->State() & adStateExecuting);
    QVERIFY(rs->State() & adStateExecuting);
    QCOMPARE(rs->RecordCount(), -1L);
    QCOMPARE(spy.size(), 0);
    // A synchronous statement meanwhile waits its turn and then runs normally.
    QCOMPARE(m_cn->Execute(u"SELECT 5"_s)->Fields(0).Value().toInt(), 5);
    QVERIFY(m_cn->waitForIdle(10000));
    QVERIFY(timer.elapsed() >= 700); // two rows of SLEEP(0.4)
    const auto asyncCompletion = std::find_if(spy.cbegin(), spy.cend(),
        [&](const QVariantList &a) { return a.at(3).value<Recordset *>() == rs.get(); });
    QVERIFY(asyncCompletion != spy.cend());
    QCOMPARE(asyncCompletion->at(2).toInt(), int(adStatusOK));
    QCOMPARE(rs->State(), int(adStateOpen));
    QCOMPARE(rs->RecordCount(), 2L);
    rs->MoveLast();
    QCOMPARE(rs->Fields(u"sNombre"_s).Value().toString(), u"b"_s);
    QCOMPARE(m_cn->State(), int(adStateOpen));
}

void TstDbConnection::asyncErrorAndCancel()
{
    QSignalSpy spy(m_cn.get(), &Connection::ExecuteComplete);
    auto bad = m_cn->Execute(u"SELECT * FROM missing"_s, nullptr, adAsyncExecute);
    QVERIFY(m_cn->waitForIdle(10000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(2).toInt(), int(adStatusErrorsOccurred));
    QCOMPARE(spy.first().at(1).value<Error>().number, err::DB_E_NOTABLE);
    QCOMPARE(bad->State(), int(adStateClosed));
    QCOMPARE(m_cn->Errors().first().nativeError, 1146L);

    spy.clear();
    QElapsedTimer timer;
    timer.start();
    auto slow = m_cn->Execute(u"SELECT SLEEP(20)"_s, nullptr, adAsyncExecute);
    QTest::qWait(200);
    m_cn->Cancel();
    QVERIFY(m_cn->waitForIdle(10000));
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(2).toInt(), int(adStatusCancel));
    QCOMPARE(slow->State(), int(adStateClosed));
    // The session goes on after a cancel.
    QCOMPARE(m_cn->Execute(u"SELECT 3"_s)->Fields(0).Value().toInt(), 3);
}

void TstDbConnection::commandTimeout()
{
    QCOMPARE(m_cn->CommandTimeout(), 0);
    m_cn->setCommandTimeout(1);
    auto restore = qScopeGuard([&] { m_cn->setCommandTimeout(0); });
    // Statements of every kind still run with a limit set.
    m_cn->executeNoRecords(u"SET @kv = 1"_s);
    m_cn->executeNoRecords(u"UPDATE t SET nValor = 1"_s);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(errorOf([&] { m_cn->Execute(u"SELECT SLEEP(5)"_s); }), err::DB_E_ABORTLIMITREACHED);
    QVERIFY(timer.elapsed() < 4000);
    // Without a limit the same statement runs to its end.
    m_cn->setCommandTimeout(0);
    QCOMPARE(m_cn->Execute(u"SELECT SLEEP(1.2)"_s)->Fields(0).Value().toInt(), 0);
}

void TstDbConnection::catalog()
{
    m_cn->executeNoRecords(u"CREATE TABLE IF NOT EXISTS a_first (id INT UNSIGNED, "
                           "nota TEXT, precio DECIMAL(10,2) DEFAULT '1.50', "
                           "alta DATETIME, foto LONGBLOB, clase ENUM('perro','gato'))"_s);
    QCOMPARE(m_cn->tableNames(), QStringList({ u"a_first"_s, u"t"_s }));
    QCOMPARE(m_cn->tableNames(true), QStringList({ u"a_first"_s, u"t"_s, u"v"_s }));
    QVERIFY(m_cn->tableExists(u"T"_s));
    QVERIFY(!m_cn->tableExists(u"nope"_s));

    const QList<ColumnInfo> cols = m_cn->columns(u"t"_s);
    QCOMPARE(cols.size(), 4);
    QCOMPARE(cols[0].name, u"nId"_s);
    QVERIFY(cols[0].autoIncrement && cols[0].primaryKey && !cols[0].nullable);
    QCOMPARE(cols[1].adoType, int(adVarWChar));
    QCOMPARE(cols[1].definedSize, 40L);
    QCOMPARE(cols[1].defaultValue, QVariant(u"x"_s));
    QVERIFY(vb::IsNull(cols[2].defaultValue));
    QCOMPARE(cols[3].adoType, int(adTinyInt));
    QVERIFY(m_cn->columns(u"nope"_s).isEmpty());

    // The catalog types agree with what a recordset on the table reports.
    const QList<ColumnInfo> other = m_cn->columns(u"a_first"_s);
    auto rs = m_cn->Execute(u"a_first"_s, nullptr, adCmdTable);
    QCOMPARE(rs->FieldCount(), int(other.size()));
    for (int i = 0; i < rs->FieldCount(); ++i) {
        QCOMPARE(rs->Fields(i).Name(), other[i].name);
        QCOMPARE(rs->Fields(i).Type(), other[i].adoType);
        QCOMPARE(rs->Fields(i).DefinedSize(), other[i].definedSize);
    }

    auto tables
        = m_cn->OpenSchema(adSchemaTables, { QVariant(), QVariant(), QVariant(), u"Table"_s });
    QStringList names;
    for (; !tables->Eof(); tables->MoveNext())
        names << tables->Fields(u"TABLE_NAME"_s).Value().toString();
    QCOMPARE(names, QStringList({ u"a_first"_s, u"t"_s }));
    auto columns = m_cn->OpenSchema(adSchemaColumns, { QVariant(), QVariant(), u"t"_s });
    QCOMPARE(columns->RecordCount(), 4L);
    columns->MoveLast();
    QCOMPARE(columns->Fields(u"COLUMN_NAME"_s).Value().toString(), u"bActivo"_s);
    QCOMPARE(columns->Fields(u"ORDINAL_POSITION"_s).Value().toInt(), 4);
    QCOMPARE(columns->Fields(u"DATA_TYPE"_s).Value().toInt(), int(adTinyInt));
}

QTEST_GUILESS_MAIN(TstDbConnection)
#include "tst_db_connection.moc"
