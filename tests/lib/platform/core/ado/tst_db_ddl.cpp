// Definitions of stored programs (triggers, procedures, functions) sent through Connection:
// every form, every way of sending it, with the option set the database object opens with.

#include "platform/core/ado/OdbcConnection.h"

#include "platform/core/vb/OvError.h"

#include "test_server.h"

#include <QTest>

using namespace platform::ado;
using namespace Qt::StringLiterals;

namespace {

// The options the database object writes into its connection string.
const QString kObjectOptions = u"Direct=true;Protocol=TCP;Compress=false;Pooling=true"
                               u";Min Pool Size=0;Max Pool Size=100;Connection Lifetime=0"
                               u";TCPIP=1"_s;

ConnectionParams params(const QString &database, bool objectOptions)
{
    ConnectionParams p = testsupport::testServer(database);
    p.option = objectOptions ? 16426 : 2;
    if (objectOptions)
        p.extra = kObjectOptions;
    return p;
}

enum How { NoRecords, Execute, ExecuteWithTimeout, Async };

// Sends sql the chosen way; raises as the connection does.
void send(Connection &cn, const QString &sql, How how)
{
    switch (how) {
    case NoRecords:
        cn.executeNoRecords(sql);
        break;
    case Execute: {
        qint64 affected = 0;
        auto rs = cn.Execute(sql, &affected);
        QVERIFY(!(rs->State() & adStateOpen));
        break;
    }
    case ExecuteWithTimeout: {
        cn.setCommandTimeout(30);
        auto reset = qScopeGuard([&] { cn.setCommandTimeout(0); });
        cn.Execute(sql);
        break;
    }
    case Async: {
        auto rs = cn.Execute(sql, nullptr, adCmdText | adAsyncExecute);
        QVERIFY(cn.waitForIdle(30000));
        if (!cn.Errors().isEmpty())
            throw OvError(cn.Errors().first().number, cn.Errors().first().description, u"ODBC"_s);
        break;
    }
    }
}

QString errorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const OvError &e) {
        return e.description.isEmpty() ? u"(no text)"_s : e.description;
    }
    return {};
}

} // namespace

class TstDbDdl final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void storedPrograms_data();
    void storedPrograms();
    void bodyTextKeepsMarkersAndSemicolons_data();
    void bodyTextKeepsMarkersAndSemicolons();
    void failedDefinitionReportsAndSessionGoesOn_data();
    void failedDefinitionReportsAndSessionGoesOn();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_scratch;
};

void TstDbDdl::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set");
    m_scratch = std::make_unique<testsupport::ScratchDatabase>(u"kvt_ddl_"_s);
}

void TstDbDdl::cleanupTestCase()
{
    m_scratch.reset();
}

void TstDbDdl::storedPrograms_data()
{
    QTest::addColumn<bool>("objectOptions");
    QTest::addColumn<int>("how");
    const struct
    {
        const char *name;
        How how;
    } hows[] = {
        { "executeNoRecords", NoRecords },
        { "Execute", Execute },
        { "Execute with CommandTimeout", ExecuteWithTimeout },
        { "Execute async", Async },
    };
    for (const bool objectOptions : { false, true })
        for (const auto &h : hows)
            QTest::addRow("%s, %s", objectOptions ? "object options" : "plain", h.name)
                << objectOptions << int(h.how);
}

// Each form is created, works, and is dropped again, on a session that stays usable.
void TstDbDdl::storedPrograms()
{
    QFETCH(bool, objectOptions);
    QFETCH(int, how);
    Connection cn;
    cn.Open(params(m_scratch->name, objectOptions).toConnectionString());
    const How h = How(how);
    const QString t = u"t_"_s + QString::number(how) + (objectOptions ? u"o"_s : u"p"_s);
    cn.executeNoRecords(u"DROP TABLE IF EXISTS "_s + t);
    cn.executeNoRecords(u"CREATE TABLE "_s + t + u" (a INT, b VARCHAR(20))"_s);

    send(cn,
        u"CREATE TRIGGER "_s + t + u"_bi BEFORE INSERT ON "_s + t
            + u" FOR EACH ROW SET NEW.a = NEW.a + 1"_s,
        h);
    send(cn,
        u"CREATE TRIGGER "_s + t + u"_bu BEFORE UPDATE ON "_s + t
            + u" FOR EACH ROW BEGIN\n"
              u"  DECLARE x INT DEFAULT 0;\n"
              u"  SET x = NEW.a * 10;\n"
              u"  IF NEW.b IS NULL THEN SET NEW.b = 'sin ; nombre'; END IF;\n"
              u"  SET NEW.a = x;\n"
              u"END"_s,
        h);
    send(cn,
        u"CREATE PROCEDURE "_s + t
            + u"_p(IN n INT, OUT total INT)\n"
              u"BEGIN\n"
              u"  INSERT INTO "_s
            + t
            + u" (a) VALUES (n);\n"
              u"  SELECT COUNT(*) INTO total FROM "_s
            + t + u";\nEND"_s,
        h);
    send(cn,
        u"CREATE FUNCTION "_s + t
            + u"_f(n INT) RETURNS INT DETERMINISTIC\n"
              u"BEGIN\n  DECLARE r INT;\n  SET r = n * 2;\n  RETURN r;\nEND"_s,
        h);
    send(cn,
        u"CREATE OR REPLACE EVENT "_s + t
            + u"_e ON SCHEDULE EVERY 1 DAY DISABLE DO BEGIN\n"
              u"  DELETE FROM "_s
            + t + u" WHERE a = 99;\n  DELETE FROM "_s + t + u" WHERE a = 98;\nEND"_s,
        h);
    send(cn,
        u"CREATE PROCEDURE "_s + t
            + u"_r()\nBEGIN\n  SELECT 'uno' AS s;\n  SELECT 'dos' AS s;\nEND"_s,
        h);

    // A procedure with two row sets: the first is the recordset, the rest is drained.
    auto rs = cn.Execute(u"CALL "_s + t + u"_r()"_s);
    QCOMPARE(rs->Fields(0).Value().toString(), u"uno"_s);
    cn.executeNoRecords(u"CALL "_s + t + u"_r()"_s);
    cn.executeNoRecords(u"INSERT INTO "_s + t + u" (a, b) VALUES (1, 'x')"_s);
    rs = cn.Execute(u"SELECT a FROM "_s + t);
    QCOMPARE(rs->Fields(0).Value().toInt(), 2); // the insert trigger ran
    cn.executeNoRecords(u"UPDATE "_s + t + u" SET a = 3, b = NULL"_s);
    rs = cn.Execute(u"SELECT a, b FROM "_s + t);
    QCOMPARE(rs->Fields(0).Value().toInt(), 30);
    QCOMPARE(rs->Fields(1).Value().toString(), u"sin ; nombre"_s);
    cn.executeNoRecords(u"CALL "_s + t + u"_p(5, @total)"_s);
    rs = cn.Execute(u"SELECT @total, "_s + t + u"_f(21)"_s);
    QCOMPARE(rs->Fields(0).Value().toInt(), 2);
    QCOMPARE(rs->Fields(1).Value().toInt(), 42);

    send(cn, u"DROP TRIGGER "_s + t + u"_bi"_s, h);
    send(cn, u"DROP TRIGGER IF EXISTS "_s + t + u"_bu"_s, h);
    send(cn, u"DROP PROCEDURE "_s + t + u"_p"_s, h);
    send(cn, u"DROP FUNCTION IF EXISTS "_s + t + u"_f"_s, h);
    send(cn, u"DROP EVENT "_s + t + u"_e"_s, h);
    send(cn, u"DROP PROCEDURE "_s + t + u"_r"_s, h);
    cn.executeNoRecords(u"INSERT INTO "_s + t + u" (a, b) VALUES (7, 'z')"_s);
    rs = cn.Execute(u"SELECT a FROM "_s + t + u" WHERE b = 'z'"_s);
    QCOMPARE(rs->Fields(0).Value().toInt(), 7); // no trigger any more
    rs = cn.Execute(u"SELECT COUNT(*) FROM information_schema.TRIGGERS "
                    "WHERE TRIGGER_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE = ?"_s,
        QVariantList { t });
    QCOMPARE(rs->Fields(0).Value().toInt(), 0);
    cn.executeNoRecords(u"DROP TABLE "_s + t);
}

void TstDbDdl::bodyTextKeepsMarkersAndSemicolons_data()
{
    QTest::addColumn<bool>("objectOptions");
    QTest::newRow("plain") << false;
    QTest::newRow("object options") << true;
}

// A "?" or a ";" inside the body's literals and comments reaches the server as written.
void TstDbDdl::bodyTextKeepsMarkersAndSemicolons()
{
    QFETCH(bool, objectOptions);
    Connection cn;
    cn.Open(params(m_scratch->name, objectOptions).toConnectionString());
    const QString t = objectOptions ? u"m_o"_s : u"m_p"_s;
    cn.executeNoRecords(u"DROP TABLE IF EXISTS "_s + t);
    cn.executeNoRecords(u"CREATE TABLE "_s + t + u" (a INT, b VARCHAR(40))"_s);
    cn.executeNoRecords(u"CREATE TRIGGER "_s + t + u"_bi BEFORE INSERT ON "_s + t
        + u" FOR EACH ROW BEGIN\n"
          u"  -- why? because; that is why\n"
          u"  SET NEW.b = CONCAT('¿', NEW.b, '?; ok');\n"
          u"END"_s);
    // With a bound value the statement holding the marker goes the prepared way.
    cn.executeNoRecords(
        u"INSERT INTO "_s + t + u" (a, b) VALUES (?, ?)"_s, QVariantList { 1, u"qué"_s });
    auto rs = cn.Execute(u"SELECT b FROM "_s + t);
    QCOMPARE(rs->Fields(0).Value().toString(), u"¿qué?; ok"_s);
    cn.executeNoRecords(u"DROP TABLE "_s + t);
}

void TstDbDdl::failedDefinitionReportsAndSessionGoesOn_data()
{
    QTest::addColumn<bool>("objectOptions");
    QTest::addColumn<QString>("sql");
    for (const bool objectOptions : { false, true }) {
        const char *o = objectOptions ? "object options" : "plain";
        QTest::addRow("%s, trigger on missing table", o)
            << objectOptions
            << u"CREATE TRIGGER x_bi BEFORE INSERT ON no_such FOR EACH ROW SET NEW.a = 1"_s;
        QTest::addRow("%s, body with a syntax error", o)
            << objectOptions << u"CREATE PROCEDURE x_p() BEGIN SELECT 1; SELEC 2; END"_s;
        QTest::addRow("%s, drop missing trigger", o) << objectOptions << u"DROP TRIGGER no_such"_s;
    }
}

// A definition the server refuses raises with the server's text; the session stays usable.
void TstDbDdl::failedDefinitionReportsAndSessionGoesOn()
{
    QFETCH(bool, objectOptions);
    QFETCH(QString, sql);
    Connection cn;
    cn.Open(params(m_scratch->name, objectOptions).toConnectionString());
    for (const How h : { NoRecords, Execute, Async }) {
        const QString text = errorText([&] { send(cn, sql, h); });
        QVERIFY2(!text.isEmpty(), qPrintable(u"no error for "_s + sql));
        QVERIFY(!cn.Errors().isEmpty());
        auto rs = cn.Execute(u"SELECT 1 + 1"_s);
        QCOMPARE(rs->Fields(0).Value().toInt(), 2);
    }
}

QTEST_GUILESS_MAIN(TstDbDdl)
#include "tst_db_ddl.moc"
