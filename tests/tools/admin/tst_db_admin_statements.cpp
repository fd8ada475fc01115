// The statement runner, the look-ups, the step register, the schema helpers and the SQL file,
// each on a database of its own on the test server.
#include "tool_fixture.h"

#include "connection/SqlFile.h"
#include "window/MainForm.h"
#include "window/Query.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
namespace Ado = Admin::L_Ado;

class TstDbAdminStatements final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void execute_data();
    void execute();
    void getValue_data();
    void getValue();
    void lookUps();
    void steps();
    void schemaHelpers();
    void counterColumn();
    void ensureCounter();
    void sqlFile_data();
    void sqlFile();
    void windowStatements();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<admintest::ScratchDb> m_db;
};

void TstDbAdminStatements::init()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    admintest::openAdminDb(m_inst, m_db);
    QVERIFY(m_db->opened);
}

void TstDbAdminStatements::cleanup()
{
    Ado::setStatementObserver({});
    Ado::endUpdateLog();
    admintest::closeAdminDb(m_inst, m_db);
}

void TstDbAdminStatements::execute_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QVariantList>("rows");

    QTest::newRow("empty") << QString() << true << QVariantList();
    QTest::newRow("an empty piece between two")
        << u"INSERT INTO t VALUES (1, 'a');;INSERT INTO t VALUES (2, 'b')"_s << true
        << QVariantList { 1, 2 };
    QTest::newRow("the second fails, the third never runs")
        << u"INSERT INTO t VALUES (1, 'a');INSERT INTO nosuch VALUES (1);INSERT INTO t VALUES (3, 'c')"_s
        << false << QVariantList { 1 };
    QTest::newRow("trailing blank lines and a comment piece")
        << u"INSERT INTO t VALUES (1, 'a');\r\n\r\n/* done */;\r\n"_s << true << QVariantList { 1 };
    QTest::newRow("a piece of dashes is nothing to run")
        << u"INSERT INTO t VALUES (1, 'a');--;INSERT INTO t VALUES (2, 'b')"_s << true
        << QVariantList { 1, 2 };
    QTest::newRow("a comment before a statement")
        << u"/* note */ INSERT INTO t VALUES (5, 'e')"_s << true << QVariantList { 5 };
    QTest::newRow("semicolon in a value, translated outside it")
        << u"INSERT INTO t VALUES (TRUE, 'x;y, TRUE')"_s << true << QVariantList { -1 };
}

void TstDbAdminStatements::execute()
{
    QFETCH(QString, sql);
    QFETCH(bool, result);
    QFETCH(QVariantList, rows);
    m_db->exec(u"CREATE TABLE t (n INT, s VARCHAR(20))"_s);
    QCOMPARE(Ado::Execute(sql), result);
    const QVariantList got = m_db->column(u"SELECT n FROM t ORDER BY n"_s);
    QCOMPARE(got.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(got.at(i).toInt(), rows.at(i).toInt());
    if (qstrcmp(QTest::currentDataTag(), "semicolon in a value, translated outside it") == 0)
        QCOMPARE(m_db->value(u"SELECT s FROM t"_s).toString(), u"x;y, TRUE"_s);
}

void TstDbAdminStatements::getValue_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("field"); // "-" for not given
    QTest::addColumn<QString>("fieldToRead");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("first column") << u"V"_s << u"nId=1"_s << u"-"_s << QString()
                                  << QVariant(u"1"_s);
    QTest::newRow("field with its table")
        << u"v"_s << u"nId=1"_s << u"v.sText"_s << QString() << QVariant(u"abc"_s);
    QTest::newRow("empty field name")
        << u"v"_s << u"nId=1"_s << QString() << QString() << QVariant(u"1"_s);
    QTest::newRow("field to read")
        << u"v"_s << u"nId=1"_s << u"nNum"_s << u"sText"_s << QVariant(u"abc"_s);
    QTest::newRow("null text") << u"v"_s << u"nId=1"_s << u"sNull"_s << QString() << QVariant();
    QTest::newRow("no row, number")
        << u"v"_s << u"nId=9"_s << u"nNum"_s << QString() << QVariant(0);
    QTest::newRow("no row, flag") << u"v"_s << u"nId=9"_s << u"bFlag"_s << QString()
                                  << QVariant(false);
    QTest::newRow("no row, text") << u"v"_s << u"nId=9"_s << u"sText"_s << QString() << QVariant();
    QTest::newRow("no table") << u"nosuch"_s << QString() << u"-"_s << QString() << QVariant();
}

void TstDbAdminStatements::getValue()
{
    QFETCH(QString, table);
    QFETCH(QString, where);
    QFETCH(QString, field);
    QFETCH(QString, fieldToRead);
    QFETCH(QVariant, expected);
    m_db->exec(u"CREATE TABLE v (nId INT, nNum INT, bFlag BIT(1), sText VARCHAR(20), "
               u"sNull VARCHAR(20))"_s);
    m_db->exec(u"INSERT INTO v VALUES (1, 7, b'1', 'abc', NULL)"_s);
    const QVariant got
        = Ado::GetValue(table, where, field == u"-"_s ? QString() : field, fieldToRead);
    QCOMPARE(got.typeId(), expected.typeId());
    QCOMPARE(got, expected);
}

void TstDbAdminStatements::lookUps()
{
    m_db->exec(u"CREATE TABLE v (nId INT, dVal DOUBLE)"_s);
    m_db->exec(u"INSERT INTO v VALUES (1, 2.5), (2, 7.5)"_s);
    QCOMPARE(Ado::GetMax(u"V"_s, u"nId"_s), 2L);
    QCOMPARE(Ado::GetMax(u"v"_s, u"dVal"_s, u"nId=2"_s), 8L); // to the nearest, halves to even
    QCOMPARE(Ado::GetMax(u"v"_s, u"nId"_s, u"nId>5"_s), 0L);
    QCOMPARE(Ado::GetMax(u"nosuch"_s, u"nId"_s), -1L);
    QCOMPARE(Ado::GetCount(u"V"_s), 2L);
    QCOMPARE(Ado::GetCount(u"v"_s, u"nId=1"_s), 1L);
    QVERIFY(ui::TestHook::shown().isEmpty());

    QCOMPARE(Ado::GetCount(u"nosuch"_s), -1L);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    const QString prompt = ui::TestHook::shown().at(0).prompt;
    QVERIFY2(prompt.endsWith(u"doesn't existL_Ado::GetCount"_s), qPrintable(prompt));

    platform::ado::Recordset *rs = nullptr;
    QCOMPARE(Ado::GetRs(u"SELECT * FROM v ORDER BY nId"_s, rs), 2L);
    QVERIFY(rs);
    QCOMPARE(rs->value(u"nId"_s).toInt(), 1);
    platform::ado::Recordset *same = rs;
    QCOMPARE(Ado::GetRs(u"SELECT * FROM v WHERE nId>5"_s, rs), 0L);
    QCOMPARE(rs, same);
    QCOMPARE(Ado::GetRs(u"SELECT * FROM nosuch"_s, rs), 0L);
}

void TstDbAdminStatements::steps()
{
    QLabel label;
    Admin::L::setStatusLabel(&label);
    m_db->exec(u"CREATE TABLE _actualizacion (nIdActualizacion INT AUTO_INCREMENT PRIMARY KEY, "
               u"dtActualizacion DATETIME, dtPublicacion INT, nVersion INT, "
               u"sDestacados VARCHAR(255))"_s);
    int runs400 = 0;
    bool rowBeforeOperations = true;
    bool abort400 = true;
    const QString note = u"it's a long; true, [note]"_s;
    const QList<Ado::SchemaStep> steps {
        { 100, 0, note,
            [&] {
                rowBeforeOperations
                    = m_db->value(u"SELECT COUNT(*) FROM _actualizacion"_s).toInt() > 0;
                Ado::LogExec(u"CREATE TABLE a (n LONG)"_s);
            } },
        { 200, 20050501, QString(), {} },
        { 300, 20050918, QString(),
            [] { Ado::LogExec(u"ALTER TABLE nosuch ADD COLUMN x LONG"_s); } },
        { 400, 20081101, u"Traspaso a Mysql"_s,
            [&] {
                ++runs400;
                if (abort400)
                    throw OvError(5, u"aborted"_s);
            } },
    };

    Ado::beginUpdateLog();
    QVERIFY_THROWS_EXCEPTION(OvError, Ado::RunSteps(steps));
    QCOMPARE(Ado::endUpdateLog(), 1);
    QVERIFY(!rowBeforeOperations);
    QCOMPARE(label.text(), u" Updating to version... 400"_s);
    const QVariantList versions
        = m_db->column(u"SELECT nVersion FROM _actualizacion ORDER BY nIdActualizacion"_s);
    QCOMPARE(versions, QVariantList({ 100, 200, 300 }));
    QCOMPARE(m_db->value(u"SELECT sDestacados FROM _actualizacion WHERE nVersion=100"_s).toString(),
        note);
    QCOMPARE(m_db->value(u"SELECT dtPublicacion FROM _actualizacion WHERE nVersion=200"_s).toInt(),
        20050501);
    QString log;
    QVERIFY(platform::text::readAll(Ado::updateLogPath(), log));
    QVERIFY2(log.contains(u"version 300: ALTER TABLE nosuch ADD x INT NOT NULL DEFAULT 0"_s),
        qPrintable(log));
    QVERIFY2(log.contains(u"doesn't exist"_s), qPrintable(log));

    // The aborted step runs again; the registered ones do not.
    abort400 = false;
    Ado::RunSteps(steps);
    QCOMPARE(runs400, 2);
    QCOMPARE(m_db->column(u"SELECT nVersion FROM _actualizacion ORDER BY nIdActualizacion"_s),
        QVariantList({ 100, 200, 300, 400 }));
    Admin::L::setStatusLabel(nullptr);
}

void TstDbAdminStatements::schemaHelpers()
{
    QStringList sent;
    Ado::setStatementObserver([&sent](const QString &sql) { sent.append(sql); });

    Ado::CreateTable(u"Cliente"_s,
        u"nIdCliente COUNTER PRIMARY KEY, sNombre varchar(50), bActivo bit"_s, u"nIdCliente"_s);
    QVERIFY(Ado::TableExists(u"CLIENTE"_s));
    QVERIFY(Ado::TableIsEmpty(u"cliente"_s));
    m_db->exec(u"INSERT INTO cliente (sNombre) VALUES ('Ana')"_s);
    QVERIFY(!Ado::TableIsEmpty(u"cliente"_s));
    QVERIFY(!Ado::TableExists(u"nosuch"_s));
    QVERIFY(!Ado::TableIsEmpty(u"nosuch"_s));
    // A second creation fails quietly and keeps the table and its rows.
    Ado::CreateTable(u"Cliente"_s, u"x int"_s, QString());
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 1);

    sent.clear();
    Ado::CreateIndex(u"Cliente"_s, u"sNombre"_s);
    QCOMPARE(sent, QStringList { u"create  index idx_cliente_sNombre on cliente(sNombre)"_s });
    const QString indexes = u"SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                            u"TABLE_SCHEMA=DATABASE() AND INDEX_NAME='idx_cliente_sNombre'"_s;
    QCOMPARE(m_db->value(indexes).toInt(), 1);
    Ado::DropIndex(u"Cliente"_s, u"idx_cliente_sNombre"_s);
    QCOMPARE(m_db->value(indexes).toInt(), 0);

    Ado::ChangeColumn(u"Cliente"_s, u"sNombre"_s, u"sNombreCompleto"_s, u"varchar"_s, u"80"_s);
    Ado::ModifyColumn(u"Cliente"_s, u"bActivo"_s, u"int"_s, 0);
    const QString type = u"SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE "
                         u"TABLE_SCHEMA=DATABASE() AND TABLE_NAME='cliente' AND COLUMN_NAME='%1'"_s;
    QCOMPARE(m_db->value(type.arg(u"sNombreCompleto"_s)).toString(), u"varchar(80)"_s);
    QCOMPARE(m_db->value(type.arg(u"bActivo"_s)).toString(), u"int(11)"_s);

    Ado::RenameTable(u"Cliente"_s, u"Clientes"_s);
    QVERIFY(Ado::TableExists(u"clientes"_s));
    QCOMPARE(m_db->value(u"SELECT sNombreCompleto FROM clientes"_s).toString(), u"Ana"_s);
}

void TstDbAdminStatements::counterColumn()
{
    // An older key column, not yet a key, becomes the table's counter under its new name.
    m_db->exec(u"CREATE TABLE pacientes (IdMascota INT NOT NULL DEFAULT 0, sNombre VARCHAR(20))"_s);
    m_db->exec(u"INSERT INTO pacientes VALUES (4, 'Rex'), (9, 'Kim')"_s);
    Ado::ChangeColumn(u"Pacientes"_s, u"IdMascota"_s, u"nIdPaciente"_s, u"COUNTER"_s, QString());
    const QString info = u"SELECT CONCAT(EXTRA, '/', COLUMN_KEY) FROM information_schema.COLUMNS "
                         u"WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='pacientes' AND "
                         u"COLUMN_NAME='nIdPaciente'"_s;
    QCOMPARE(m_db->value(info).toString(), u"auto_increment/PRI"_s);
    m_db->exec(u"INSERT INTO pacientes (sNombre) VALUES ('Nuevo')"_s);
    QCOMPARE(m_db->value(u"SELECT nIdPaciente FROM pacientes WHERE sNombre='Nuevo'"_s).toInt(), 10);
}

void TstDbAdminStatements::ensureCounter()
{
    m_db->exec(u"CREATE TABLE sucursal (nIdSucursal INT)"_s);
    m_db->exec(u"CREATE TABLE contador (nIdContador INT AUTO_INCREMENT PRIMARY KEY, "
               u"sId VARCHAR(20), nContador INT)"_s);
    const QString rows = u"SELECT COUNT(*) FROM contador WHERE sId='ALB'"_s;
    Ado::EnsureCounter(u"ALB"_s, 5);
    QCOMPARE(m_db->value(rows).toInt(), 0);
    m_db->exec(u"INSERT INTO sucursal VALUES (0)"_s);
    Ado::EnsureCounter(u"ALB"_s, 5);
    Ado::EnsureCounter(u"ALB"_s, 6);
    QCOMPARE(m_db->value(rows).toInt(), 1);
    QCOMPARE(m_db->value(u"SELECT nContador FROM contador WHERE sId='ALB'"_s).toInt(), 5);
}

void TstDbAdminStatements::sqlFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QVariantList>("rows");

    QTest::newRow("complete") << QByteArray("INSERT INTO f VALUES ('a -- b'); -- the first\r\n"
                                            "INSERT INTO f\nVALUES ('\xc3\x91u');\n"
                                            "/* the end */\r\n")
                              << true
                              << QStringList { u" Preparing sql file..."_s,
                                     u" Executing queries... 50 %"_s,
                                     u" Executing queries... 100 %"_s,
                                     u" Queries successfull !!"_s }
                              << QVariantList { u"a -- b"_s, u"Ñu"_s };
    const QStringList oneRan { u" Preparing sql file..."_s, u" Executing queries... 100 %"_s,
        u" Queries successfull !!"_s };
    QTest::newRow("UTF-8 without a mark") << QByteArray("INSERT INTO f VALUES ('\xc3\xb1"
                                                        "and\xc3\xba');\r\n")
                                          << true << oneRan << QVariantList { u"ñandú"_s };
    QTest::newRow("an executable comment runs")
        << QByteArray("/*!40101 INSERT INTO f VALUES ('run') */;\r\n") << true << oneRan
        << QVariantList { u"run"_s };
    QTest::newRow("delimiter lines, as a dump with triggers")
        << QByteArray("DELIMITER ;;\r\n/*!50003 CREATE TRIGGER f_up BEFORE INSERT ON f FOR EACH "
                      "ROW BEGIN SET NEW.s = UPPER(NEW.s); END */;;\r\nDELIMITER ;\r\n"
                      "INSERT INTO f VALUES ('low');\r\n")
        << true
        << QStringList { u" Preparing sql file..."_s, u" Executing queries... 50 %"_s,
               u" Executing queries... 100 %"_s, u" Queries successfull !!"_s }
        << QVariantList { u"LOW"_s };
    QTest::newRow("second fails") << QByteArray(
        "INSERT INTO f VALUES ('x');\r\nINSERT INTO nosuch VALUES (1);\r\n"
        "INSERT INTO f VALUES ('y');\r\n")
                                  << false
                                  << QStringList { u" Preparing sql file..."_s,
                                         u" Executing queries... 33 %"_s,
                                         u" Executing queries... 67 %"_s, u" Query 2 failed"_s }
                                  << QVariantList { u"x"_s };
}

void TstDbAdminStatements::sqlFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QStringList, statuses);
    QFETCH(QVariantList, rows);
    m_db->exec(u"CREATE TABLE f (s VARCHAR(40))"_s);
    const QString file = m_inst->path(u"Data/update.sql"_s);
    QVERIFY(platform::text::writeAtomicBytes(file, content));
    QStringList said;
    QCOMPARE(Admin::SqlFile::Run(file, [&said](const QString &s) { said.append(s); }), ok);
    QCOMPARE(said, statuses);
    QCOMPARE(m_db->column(u"SELECT s FROM f"_s), rows);
    // The file is never rewritten; only a complete run renames it.
    const QString kept = ok ? file + u"x"_s : file;
    QCOMPARE(QFileInfo::exists(file), !ok);
    QFile f(kept);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

void TstDbAdminStatements::windowStatements()
{
    m_db->exec(u"CREATE TABLE _actualizacion (nIdActualizacion INT AUTO_INCREMENT PRIMARY KEY, "
               u"nVersion INT)"_s);
    m_db->exec(u"INSERT INTO _actualizacion (nVersion) VALUES (100), (200)"_s);
    Admin::MainForm form;
    // Emptying the step table is asked first; No, and the default, keep it.
    QPushButton *clean = form.findChild<QPushButton *>(u"cmdCleanUpdates"_s);
    ui::TestHook::pushAnswer(ui::vbNo);
    clean->click();
    clean->click();
    QCOMPARE(ui::TestHook::shown().size(), 2);
    QCOMPARE(
        ui::TestHook::shown().at(1).style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    QCOMPARE(form.messageLabel()->text(), u" Nothing was cleaned."_s);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM _actualizacion"_s).toInt(), 2);
    ui::TestHook::pushAnswer(ui::vbYes);
    clean->click();
    QCOMPARE(form.messageLabel()->text(), u" table cleaned!"_s);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM _actualizacion"_s).toInt(), 0);
    ui::TestHook::clear();

    // The console runs its text through the runner: a box only when every statement ran.
    Admin::Query query;
    query.queryText()->setPlainText(u"INSERT INTO _actualizacion (nVersion) VALUES (300);\r\n"_s);
    query.findChild<QPushButton *>(u"cmdOk"_s)->click();
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(ui::TestHook::shown().at(0).prompt, u"Query successfull !!"_s);
    query.queryText()->setPlainText(u"INSERT INTO nosuch VALUES (1)"_s);
    query.findChild<QPushButton *>(u"cmdOk"_s)->click();
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM _actualizacion"_s).toInt(), 1);
}

QTEST_MAIN(TstDbAdminStatements)
#include "tst_db_admin_statements.moc"
