// Record operations of the database object: insert with the new id, update and delete by
// the id column, statements for every table, the id column, and the WHERE buffer.
#include "ado_fixture.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

class TstDbRecords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whereBuffer_data();
    void whereBuffer();
    void valuesTravelUnchanged_data();
    void valuesTravelUnchanged();
    void insertRebuildsTheFieldList_data();
    void insertRebuildsTheFieldList();
    void insertReturnsItsOwnRowId_data();
    void insertReturnsItsOwnRowId();
    void failedInsertReportsBothLevels();
    void rowsAddressedByTheirOwnKey_data();
    void rowsAddressedByTheirOwnKey();
    void everyKeyZeroToSixTakesItsOwnText();
    void updateOfSeveralRows();
    void failedUpdateLeavesEveryRow();
    void statementInEveryTable();
    void idFieldOfTheCurrentDatabase();

private:
    QString names(const QString &table, const QString &orderBy);
    std::unique_ptr<dbtest::AdoOnScratch> m_f;
};

void TstDbRecords::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbRecords::init()
{
    m_f = std::make_unique<dbtest::AdoOnScratch>();
    QVERIFY(m_f->opened);
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".mascota (nIdMascota INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(120),"
          u" nIdTipo INT) ENGINE=InnoDB"_s);
}

void TstDbRecords::cleanup()
{
    m_f.reset();
}

// Every row's sNombre, "|"-separated, in the given order.
QString TstDbRecords::names(const QString &table, const QString &orderBy)
{
    return m_f->db
        .value(u"SELECT IFNULL(GROUP_CONCAT(sNombre ORDER BY "_s + orderBy
            + u" SEPARATOR '|'), '') FROM "_s + table)
        .toString();
}

void TstDbRecords::whereBuffer_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing let") << QStringList() << QString();
    QTest::newRow("one condition") << QStringList { u"a=1"_s } << u" WHERE  a=1"_s;
    QTest::newRow("two conditions, an empty one between") << QStringList { u"a=1"_s, QString(),
        u"b LIKE 'x%'"_s } << u" WHERE  a=1 AND b LIKE 'x%'"_s;
}

void TstDbRecords::whereBuffer()
{
    QFETCH(QStringList, conditions);
    QFETCH(QString, expected);

    for (const QString &p : std::as_const(conditions))
        m_f->ado->setWhere(p);
    QCOMPARE(m_f->ado->Where(), expected);
    QCOMPARE(m_f->ado->Where(), QString()); // the get empties the buffer
}

// Values quoted with the one escaping function reach the table and come back as they were.
void TstDbRecords::valuesTravelUnchanged_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("apostrophe, backslash, brackets") << u"O'Brien \\ [Rex] ]["_s;
    QTest::newRow("trailing backslash") << u"C:\\Datos\\"_s;
    QTest::newRow("escaped quote look-alike") << u"\\' OR 1=1 -- "_s;
    QTest::newRow("commas and parentheses") << u"a, b), (c"_s;
    QTest::newRow("question mark and comment marks") << u"¿? /* # */ ñ"_s;
}

void TstDbRecords::valuesTravelUnchanged()
{
    QFETCH(QString, value);

    const QString quoted = platform::sql::quote(value);
    const qint32 id = m_f->ado->RecInsert(u"mascota"_s, u"sNombre,nIdTipo"_s, quoted + u", 1"_s);
    QVERIFY(id > 0);
    const QString byValue = u"BINARY sNombre="_s + quoted;
    QCOMPARE(
        m_f->ado->GetValue(u"mascota"_s, byValue, u"nIdMascota"_s).toString(), QString::number(id));
    QCOMPARE(m_f->ado->GetCount(u"mascota"_s, byValue), 1);

    const QString changed = value + u"'\\"_s;
    QCOMPARE(m_f->ado->RecUpdate(u"mascota"_s, u"sNombre, nIdTipo"_s,
                 platform::sql::quote(changed) + u", 2"_s, u"nIdMascota="_s + QString::number(id)),
        1);
    QCOMPARE(m_f->ado->GetValue(u"mascota"_s, u"nIdMascota="_s + QString::number(id), u"sNombre"_s)
                 .toString(),
        changed);
    QCOMPARE(m_f->db.value(u"SELECT COUNT(*) FROM mascota"_s).toInt(), 1);
}

void TstDbRecords::insertRebuildsTheFieldList_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("rebuilt");

    QTest::newRow("qualified names lose their prefix and the blank before it")
        << u"a.sNombre, a.nIdTipo"_s << u"sNombre,nIdTipo"_s;
    QTest::newRow("plain names stay as they are")
        << u" sNombre, nIdTipo "_s << u"sNombre, nIdTipo"_s;
}

void TstDbRecords::insertRebuildsTheFieldList()
{
    QFETCH(QString, fields);
    QFETCH(QString, rebuilt);

    QString sFlds = fields;
    const qint32 id = m_f->ado->RecInsert(u"Mascota"_s, sFlds, u"'Toby', 4"_s);
    QCOMPARE(sFlds, rebuilt);
    QCOMPARE(m_f->db
                 .value(u"SELECT CONCAT(sNombre, nIdTipo) FROM mascota WHERE nIdMascota="_s
                     + QString::number(id))
                 .toString(),
        u"Toby4"_s);

    // No fields at all: a row of defaults, with its id.
    const qint32 next = m_f->ado->RecInsert(u"mascota"_s);
    QCOMPARE(next, id + 1);
}

void TstDbRecords::insertReturnsItsOwnRowId_data()
{
    // Another session inserts into the same table right after our INSERT, before our id is
    // read. The id is read back from our own row ('mine').
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("idColumn");

    const QString autoKey = u"nId INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(20)"_s;
    QTest::newRow("generated key")
        << autoKey << u"sNombre"_s << u"'mine'"_s << u"(sNombre) VALUES ('theirs')"_s << u"nId"_s;
    QTest::newRow("key given") << autoKey << u"nId,sNombre"_s << u"500, 'mine'"_s
                               << u"(sNombre) VALUES ('theirs')"_s << u"nId"_s;
    QTest::newRow("key given as NULL") << autoKey << u"nId, sNombre"_s << u"NULL, 'mine'"_s
                                       << u"(sNombre) VALUES ('theirs')"_s << u"nId"_s;
    QTest::newRow("counter in a later column")
        << u"nNumero INT, nSerie INT AUTO_INCREMENT, sNombre VARCHAR(20), KEY (nSerie)"_s
        << u"nNumero,sNombre"_s << u"77,'mine'"_s << u"(nNumero, sNombre) VALUES (99, 'theirs')"_s
        << u"nNumero"_s;
    QTest::newRow("key as an expression")
        << autoKey << u"nId,sNombre"_s << u"150 + 1, 'mine'"_s
        << u"(nId, sNombre) VALUES (4001, 'theirs')"_s << u"nId"_s;
    QTest::newRow("key as an expression the server numbers")
        << autoKey << u"nId,sNombre"_s << u"NULLIF(1, 1), 'mine'"_s
        << u"(sNombre) VALUES ('theirs')"_s << u"nId"_s;
    QTest::newRow("counter given as an expression in a later column")
        << u"nNumero INT, nSerie INT AUTO_INCREMENT, sNombre VARCHAR(20), KEY (nSerie)"_s
        << u"nNumero,nSerie,sNombre"_s << u"70 + 7, 40 + 2, 'mine'"_s
        << u"(nNumero, nSerie, sNombre) VALUES (99, 500, 'theirs')"_s << u"nNumero"_s;
    QTest::newRow("no counter: the largest first column")
        << u"nId INT PRIMARY KEY, sNombre VARCHAR(20)"_s << u"nId,sNombre"_s << u"7,'mine'"_s
        << QString() << u"nId"_s;
}

void TstDbRecords::insertReturnsItsOwnRowId()
{
    QFETCH(QString, table);
    QFETCH(QString, fields);
    QFETCH(QString, values);
    QFETCH(QString, theirs);
    QFETCH(QString, idColumn);

    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name + u".ficha ("_s + table + u")"_s);
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name + u".ficha ("_s + idColumn
        + u", sNombre) VALUES (1, 'old'), (3, 'old')"_s);

    auto other = testsupport::rootSession(m_f->db.name);
    bool armed = !theirs.isEmpty();
    QObject guard;
    connect(m_f->ado->GetConnection(), &ado::Connection::ExecuteComplete, &guard,
        [&](qint64, const ado::Error &, int, ado::Recordset *) {
            if (std::exchange(armed, false))
                other->executeNoRecords(u"INSERT INTO ficha "_s + theirs);
        });

    const qint32 id = m_f->ado->RecInsert(u"FICHA"_s, fields, values);
    QVERIFY(!armed);
    QCOMPARE(
        id, m_f->db.value(u"SELECT "_s + idColumn + u" FROM ficha WHERE sNombre='mine'"_s).toInt());
}

void TstDbRecords::failedInsertReportsBothLevels()
{
    try {
        m_f->ado->RecInsert(u"mascota"_s, u"sNope"_s, u"'x'"_s);
        QFAIL("an unknown column must fail");
    } catch (const OvError &e) {
        const QString sql = u"SQL=INSERT INTO mascota(sNope) VALUES('x')"_s;
        QCOMPARE(e.description,
            u"\r\n1054 [42S22] Unknown column 'sNope' in 'INSERT INTO'\r\nOv_C_Ado::RecInsertX "_s
                + sql + u"\r\nOv_C_Ado::RecInsert "_s + sql);
    }
}

void TstDbRecords::rowsAddressedByTheirOwnKey_data()
{
    // Codes whose leading number is the same (12, or 0) must still be told from each other.
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("expected"); // sNombre of the rows in code order

    QTest::newRow("update a text key") << u"sCodigo='abc'"_s << false << u"-|-|-|X|-"_s;
    QTest::newRow("update a key with a leading number")
        << u"sCodigo='12abc'"_s << false << u"-|-|X|-|-"_s;
    QTest::newRow("update the key '0'") << u"sCodigo='0'"_s << false << u"X|-|-|-|-"_s;
    QTest::newRow("delete a text key") << u"sCodigo='xyz'"_s << true << u"-|-|-|-"_s;
    QTest::newRow("delete by another column") << u"nOrden=2"_s << true << u"-|-|-|-"_s;
    QTest::newRow("delete nothing") << u"sCodigo='none'"_s << true << u"-|-|-|-|-"_s;
}

void TstDbRecords::rowsAddressedByTheirOwnKey()
{
    QFETCH(QString, where);
    QFETCH(bool, remove);
    QFETCH(QString, expected);

    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".codigo (sCodigo VARCHAR(10) PRIMARY KEY, sNombre VARCHAR(10), nOrden INT)"_s);
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name
        + u".codigo VALUES ('0','-',1), ('12','-',2), ('12abc','-',3), ('abc','-',4),"
          u" ('xyz','-',5)"_s);
    if (remove) {
        QVERIFY(m_f->ado->RecDelete(u"Codigo"_s, where));
    } else {
        QCOMPARE(m_f->ado->RecUpdate(u"Codigo"_s, u"sNombre"_s, u"'X'"_s, where), 1);
    }
    QCOMPARE(names(u"codigo"_s, u"sCodigo"_s), expected);
}

// The main program renames the consultation types by nidtipoconsulta=0 ... =6.
void TstDbRecords::everyKeyZeroToSixTakesItsOwnText()
{
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".tipoconsulta (nIdTipoConsulta INT PRIMARY KEY, sNombre VARCHAR(20))"_s);
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name + u".tipoconsulta SELECT seq, 'x' FROM "_s
        + m_f->db.name + u".seq_0_to_6"_s);
    for (int i = 0; i <= 6; ++i) {
        QCOMPARE(m_f->ado->RecUpdate(u"tipoconsulta"_s, u"sNombre"_s, u"'Tipo %1'"_s.arg(i),
                     u"nidtipoconsulta=%1"_s.arg(i)),
            1);
    }
    QCOMPARE(names(u"tipoconsulta"_s, u"nIdTipoConsulta"_s),
        u"Tipo 0|Tipo 1|Tipo 2|Tipo 3|Tipo 4|Tipo 5|Tipo 6"_s);
}

void TstDbRecords::updateOfSeveralRows()
{
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name
        + u".mascota (sNombre, nIdTipo) VALUES ('a', 1), ('b', 1), ('c', 2)"_s);

    QCOMPARE(m_f->ado->RecUpdate(u"mascota"_s, u"sNombre"_s, u"'z'"_s, u"nIdTipo=9"_s), 0);
    QCOMPARE(m_f->db.value(u"SELECT COUNT(*) FROM mascota"_s).toInt(), 3);

    // A comma inside quotes or inside a function's arguments keeps its value whole; brackets
    // outside quotes are quotes.
    QCOMPARE(m_f->ado->RecUpdate(
                 u"mascota"_s, u"sNombre, nIdTipo"_s, u"CONCAT('x,', [y]), IF(nIdTipo=1, 5, 6)"_s),
        3);
    QCOMPARE(m_f->db
                 .value(u"SELECT GROUP_CONCAT(CONCAT(sNombre, nIdTipo) ORDER BY nIdMascota)"
                        u" FROM mascota"_s)
                 .toString(),
        u"x,y5,x,y5,x,y6"_s);
}

// Row-by-row updates of one call are one change: a failure on one row undoes the others.
void TstDbRecords::failedUpdateLeavesEveryRow()
{
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name
        + u".mascota (sNombre, nIdTipo) VALUES ('a', 1), ('b', 1), ('c', 1)"_s);
    m_f->db.exec(u"ALTER TABLE "_s + m_f->db.name
        + u".mascota ADD CONSTRAINT c_stays CHECK (sNombre <> 'c' OR nIdTipo = 1)"_s);
    try {
        m_f->ado->RecUpdate(u"mascota"_s, u"nIdTipo"_s, u"2"_s);
        QFAIL("the third row refuses the update");
    } catch (const OvError &e) {
        QCOMPARE(dbtest::trailLine(e.description, u"Ov_C_Ado::RecUpdateX"_s),
            u"Ov_C_Ado::RecUpdateX SQL=UPDATE mascota SET nIdTipo=2 WHERE nIdMascota=?"_s);
        QCOMPARE(dbtest::trailLine(e.description, u"Ov_C_Ado::RecUpdate"_s),
            u"Ov_C_Ado::RecUpdate SQL=SELECT nIdMascota FROM mascota"_s);
    }
    QVERIFY(!m_f->ado->TransactionOn());
    QCOMPARE(m_f->db.value(u"SELECT SUM(nIdTipo) FROM mascota"_s).toInt(), 3);

    // Inside the caller's transaction the failure undoes only this call's rows.
    m_f->ado->Transaction(db_BeginTrans);
    m_f->ado->RecUpdate(u"mascota"_s, u"sNombre"_s, u"'A'"_s, u"sNombre='a'"_s);
    QVERIFY_THROWS_EXCEPTION(OvError, m_f->ado->RecUpdate(u"mascota"_s, u"nIdTipo"_s, u"2"_s));
    QVERIFY(m_f->ado->TransactionOn());
    m_f->ado->Transaction(db_CommitTrans);
    QCOMPARE(names(u"mascota"_s, u"nIdMascota"_s), u"A|b|c"_s);
    QCOMPARE(m_f->db.value(u"SELECT SUM(nIdTipo) FROM mascota"_s).toInt(), 3);
}

void TstDbRecords::statementInEveryTable()
{
    const QString db = m_f->db.name;
    m_f->db.exec(u"CREATE TABLE "_s + db + u".cliente (nIdCliente INT)"_s);
    m_f->db.exec(u"CREATE TABLE "_s + db + u".cuenta (nIdCuenta INT, nMarca INT)"_s);
    m_f->db.exec(u"CREATE VIEW "_s + db + u".vista AS SELECT * FROM "_s + db + u".cliente"_s);

    // The table that has the column already fails; the others still get it.
    m_f->ado->ExecuteInAllTables(u"ALTER TABLE <table> ADD COLUMN nMarca INT"_s);
    QCOMPARE(m_f->db
                 .value(u"SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM"
                        u" information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND"
                        u" COLUMN_NAME = 'nMarca'"_s)
                 .toString(),
        u"cliente,cuenta,mascota"_s);

    // Without "<table>" the statement runs once per table (views are no tables).
    m_f->ado->ExecuteInAllTables(u"INSERT INTO cliente (nIdCliente) VALUES (1)"_s);
    QCOMPARE(m_f->db.value(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 3);
}

void TstDbRecords::idFieldOfTheCurrentDatabase()
{
    // Another database, listed first, holds a table of the same name.
    testsupport::ScratchDatabase other;
    other.exec(u"CREATE TABLE "_s + other.name + u".mascota (aaFirst INT, nIdMascota INT)"_s);
    QCOMPARE(m_f->ado->GetIdField(u"MASCOTA"_s), u"nIdMascota"_s);

    try {
        m_f->ado->RecUpdate(u"nohay"_s, u"a"_s, u"1"_s);
        QFAIL("an unknown table has no id column");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(ado::err::adErrNoCurrentRecord));
        QCOMPARE(e.description, u"\r\nOv_C_Ado::GetIdField \r\nOv_C_Ado::RecUpdate SQL="_s);
    }
}

QTEST_GUILESS_MAIN(TstDbRecords)
#include "tst_db_records.moc"
