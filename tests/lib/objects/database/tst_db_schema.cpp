// The structure of the current database as the database object reads and changes it.
#include "ado_fixture.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

class TstDbSchema final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tableNames();
    void columnNames_data();
    void columnNames();
    void columnNumbers();
    void columnCountAndProperties();
    void missingTableFails();
    void createExistsDrop();
    void copyKeepsEveryValue();

private:
    std::unique_ptr<dbtest::AdoOnScratch> m_f;
};

void TstDbSchema::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbSchema::init()
{
    m_f = std::make_unique<dbtest::AdoOnScratch>();
    QVERIFY(m_f->opened);
}

void TstDbSchema::cleanup()
{
    m_f.reset();
}

void TstDbSchema::tableNames()
{
    QCOMPARE(m_f->ado->GetTableNames().toList().size(), 0); // no table: nothing sized

    const QString db = m_f->db.name;
    for (const char *t : { "zeta", "alfa", "Medio" })
        m_f->db.exec(u"CREATE TABLE "_s + db + u"."_s + QLatin1String(t) + u" (n INT)"_s);
    m_f->db.exec(u"CREATE VIEW "_s + db + u".vista AS SELECT n FROM "_s + db + u".alfa"_s);
    // Tables of another database are not this database's.
    testsupport::ScratchDatabase other;
    other.exec(u"CREATE TABLE "_s + other.name + u".beta (n INT)"_s);

    const QVariantList names = m_f->ado->GetTableNames().toList();
    QCOMPARE(names.size(), 4);
    QVERIFY(!names.at(0).isValid());
    QCOMPARE(QVariantList(names.cbegin() + 1, names.cend()),
        (QVariantList { u"alfa"_s, u"medio"_s, u"zeta"_s }));
}

void TstDbSchema::columnNames_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<long>("error");

    QTest::newRow("no index: empty text") << QString() << QString() << 0L;
    QTest::newRow("0 is the first column") << u"0"_s << u"nIdFicha"_s << 0L;
    QTest::newRow("3 is the fourth column") << u"3"_s << u"dAlta"_s << 0L;
    QTest::newRow("one empty entry after the last") << u"4"_s << QString() << 0L;
    QTest::newRow("beyond it") << u"5"_s << QString() << long(platform::errSubscriptOutOfRange);
    QTest::newRow("not a number") << u"x"_s << QString() << long(platform::errTypeMismatch);
}

void TstDbSchema::columnNames()
{
    QFETCH(QString, index);
    QFETCH(QString, expected);
    QFETCH(long, error);

    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".ficha (nIdFicha INT, sNombre VARCHAR(20), nPeso DOUBLE, dAlta DATE)"_s);
    // The same table name elsewhere, with other columns.
    testsupport::ScratchDatabase other;
    other.exec(u"CREATE TABLE "_s + other.name + u".ficha (aOtra INT, bOtra INT)"_s);
    try {
        QCOMPARE(m_f->ado->GetColumnNames(u"FICHA"_s, index).toString(), expected);
        QCOMPARE(error, 0L);
    } catch (const OvError &e) {
        QCOMPARE(e.number, error);
        QCOMPARE(e.description, u"\r\nOv_C_Ado::GetColumnNames "_s);
    }
}

void TstDbSchema::columnNumbers()
{
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".ficha (nIdFicha INT, sNombre VARCHAR(20), nPeso DOUBLE)"_s);
    QCOMPARE(m_f->ado->GetColumnNumsFromColumnNames(u"ficha"_s, u" SNOMBRE , nidficha,nPeso"_s),
        u"1,0,2"_s);
    QCOMPARE(m_f->ado->GetColumnNumsFromColumnNames(u"ficha"_s, u"nPeso,nope"_s), u"2,0"_s);

    // A table without columns leaves the list of the previous call: GetMax's first column.
    QCOMPARE(m_f->ado->GetColumnNames(u"nohay"_s).toString(), QString());
    QCOMPARE(m_f->ado->GetColumnNames(u"nohay"_s, u"2"_s).toString(), u"nPeso"_s);
}

void TstDbSchema::columnCountAndProperties()
{
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".ficha (nIdFicha INT, sNombre VARCHAR(50), nImporte DECIMAL(12,4), sNota TEXT)"_s);
    m_f->db.exec(u"INSERT INTO "_s + m_f->db.name + u".ficha VALUES (1, 'a', 1, 'n')"_s);
    QCOMPARE(m_f->ado->GetColumnQy(u"Ficha"_s), 4);

    // The grid passes the FROM clause of its statement, blanks included.
    const QVariantList props = m_f->ado->GetColumnProperties(u" FICHA "_s).toList();
    QCOMPARE(props.size(), 4);
    const auto prop = [&](int field) { return props.at(field).toList(); };
    QCOMPARE(prop(0), (QVariantList { u"nIdFicha"_s, qint32(ado::adInteger), qint32(4) }));
    QCOMPARE(prop(1), (QVariantList { u"sNombre"_s, qint32(ado::adVarWChar), qint32(50) }));
    QCOMPARE(prop(2).at(1), QVariant(qint32(ado::adNumeric)));
    QCOMPARE(prop(3).at(1), QVariant(qint32(ado::adLongVarWChar)));
}

void TstDbSchema::missingTableFails()
{
    try {
        m_f->ado->GetColumnQy(u"nohay"_s);
        QFAIL("a missing table has no columns to count");
    } catch (const OvError &e) {
        QCOMPARE(e.number, ado::err::DB_E_NOTABLE);
        QCOMPARE(dbtest::afterServerLine(e.description), u"\r\nOv_C_Ado::GetColumnQY "_s);
        QVERIFY2(e.description.startsWith(u"\r\n1146 [42S02] "_s), qPrintable(e.description));
    }
    QVERIFY_THROWS_EXCEPTION(OvError, m_f->ado->GetColumnProperties(u"nohay"_s));
}

void TstDbSchema::createExistsDrop()
{
    m_f->ado->TableCreate(u"Ficha"_s, u"nId INT, sNombre VARCHAR(10)"_s);
    QVERIFY(m_f->ado->TableExists(u"FICHA"_s));
    QVERIFY(m_f->ado->TableExists(u"ficha"_s));
    QVERIFY(!m_f->ado->TableExists(u"fich"_s));

    try {
        m_f->ado->TableCreate(u"FICHA"_s, u"nOtro INT"_s);
        QFAIL("the table exists");
    } catch (const OvError &e) {
        QCOMPARE(e.description,
            u"\r\n1050 [42S01] Table 'ficha' already exists"
            u"\r\nOv_C_Ado::TableCreate SQL=CREATE TABLE ficha(nOtro INT)"_s);
    }
    m_f->ado->TableCreate(u"FICHA"_s, u"nOtro INT"_s, QString(), true);
    QCOMPARE(m_f->ado->GetColumnQy(u"ficha"_s), 1);

    m_f->ado->TableDrop(u"Ficha"_s);
    QVERIFY(!m_f->ado->TableExists(u"ficha"_s));
    m_f->ado->TableDrop(u"ficha"_s); // a missing table drops without an error
}

// A copy with "Copiar" keeps amounts, doubles, long texts and pictures as they were.
void TstDbSchema::copyKeepsEveryValue()
{
    const QString db = m_f->db.name;
    m_f->db.exec(u"CREATE TABLE "_s + db
        + u".origen (nId INT, sNombre VARCHAR(50), nImporte DECIMAL(12,4), nPeso DOUBLE,"
          u" nTipo SMALLINT, bActivo BIT, sNota MEDIUMTEXT, dAlta DATE, nGrande BIGINT,"
          u" oFoto LONGBLOB, sLargo VARCHAR(300))"_s);
    m_f->db.exec(u"INSERT INTO "_s + db
        + u".origen VALUES (1, 'Ana', 1234.5678, 0.1234567890123, -3, 1, REPEAT('x', 70000),"
          u" '2024-02-29', 9007199254740993, REPEAT('p', 100000), REPEAT('l', 300))"_s);

    QString fields = u"Copiar origen"_s;
    m_f->ado->TableCreate(u"Copia"_s, fields, u"SELECT * FROM origen"_s);
    QVERIFY(fields.startsWith(u"nId INT, sNombre CHAR(50), nImporte DECIMAL(12,4), nPeso DOUBLE,"
                              u" nTipo SMALLINT, bActivo BIT"_s));
    const QString compare
        = u"SELECT COUNT(*) FROM origen o JOIN copia c USING (nId) WHERE"
          u" o.sNombre = c.sNombre AND o.nImporte = c.nImporte AND"
          u" o.nPeso = c.nPeso AND o.nTipo = c.nTipo AND o.bActivo = c.bActivo"
          u" AND o.sNota = c.sNota AND o.dAlta = c.dAlta AND"
          u" o.nGrande = c.nGrande AND o.oFoto = c.oFoto AND o.sLargo = c.sLargo"_s;
    QCOMPARE(m_f->db.value(compare).toInt(), 1);

    // Without a source name there is nothing to copy.
    QVERIFY_THROWS_EXCEPTION(OvError, m_f->ado->TableCreate(u"otra"_s, u"Copiar"_s));
    QVERIFY(!m_f->ado->TableExists(u"otra"_s));
}

QTEST_GUILESS_MAIN(TstDbSchema)
#include "tst_db_schema.moc"
