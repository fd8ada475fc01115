// Statements of the database object with their values bound: what a value holds never
// changes what the statement does, and every overload reads or writes what it is given.
#include "ado_fixture.h"
#include "platform/core/vb/OvError.h"
#include "test_helpers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

class TstDbBound final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertReadAndCount_data();
    void insertReadAndCount();
    void updateAndExecute();
    void refusals();

private:
    std::unique_ptr<dbtest::AdoOnScratch> m_f;
};

void TstDbBound::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbBound::init()
{
    m_f = std::make_unique<dbtest::AdoOnScratch>();
    QVERIFY(m_f->opened);
    m_f->db.exec(u"CREATE TABLE "_s + m_f->db.name
        + u".nota (nIdNota INT AUTO_INCREMENT PRIMARY KEY, sTexto VARCHAR(80),"
          u" nPeso DECIMAL(10,3), nIdPaciente INT)"_s);
}

void TstDbBound::cleanup()
{
    m_f.reset();
}

void TstDbBound::insertReadAndCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Rex"_s;
    QTest::newRow("apostrophe") << u"O'Brien"_s;
    QTest::newRow("backslash before a quote") << u"a\\' OR 1=1 -- "_s;
    QTest::newRow("a marker inside the value") << u"why? because"_s;
    QTest::newRow("line break") << u"uno\r\ndos"_s;
}

void TstDbBound::insertReadAndCount()
{
    QFETCH(QString, text);
    Ov_C_Ado &ado = *m_f->ado;
    const qint32 id
        = ado.RecInsert(u"nota"_s, u"sTexto,nPeso,nIdPaciente"_s, QVariantList { text, 12.5, 7 });
    QCOMPARE(id, 1);
    ado.RecInsert(u"nota"_s, u"sTexto,nIdPaciente"_s, QVariantList { u"otro"_s, 8 });
    QCOMPARE(ado.GetValue(u"nota"_s, u"nIdNota = ?"_s, QVariantList { id }, u"sTexto"_s).toString(),
        text);
    QCOMPARE(ado.GetCount(u"nota"_s, u"sTexto = ?"_s, QVariantList { text }), 1);
    QCOMPARE(ado.GetCount(u"nota"_s, u"sTexto LIKE ?"_s, QVariantList { u"%"_s }), 2);
    ado::Recordset rs;
    QVERIFY(
        ado.GetRs(u"SELECT nIdPaciente FROM nota WHERE sTexto = ?"_s, QVariantList { text }, rs));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields(0).Value().toInt(), 7);
}

void TstDbBound::updateAndExecute()
{
    Ov_C_Ado &ado = *m_f->ado;
    for (int i = 1; i <= 3; ++i)
        ado.RecInsert(u"nota"_s, u"sTexto,nIdPaciente"_s, QVariantList { u"n%1"_s.arg(i), i });
    QCOMPARE(ado.RecUpdate(u"nota"_s, u"sTexto,nPeso"_s, QVariantList { u"it's"_s, 1.25 },
                 u"nIdPaciente >= ?"_s, QVariantList { 2 }),
        2);
    QCOMPARE(ado.GetCount(u"nota"_s, u"sTexto = ?"_s, QVariantList { u"it's"_s }), 2);
    QVERIFY(ado.Execute(u"DELETE FROM nota WHERE sTexto = ?"_s, QVariantList { u"it's"_s }));
    QCOMPARE(ado.GetCount(u"nota"_s, {}, QVariantList()), 1);
    // A value that looks like a condition is a value.
    QCOMPARE(ado.GetCount(u"nota"_s, u"sTexto = ?"_s, QVariantList { u"x' OR '1'='1"_s }), 0);
}

void TstDbBound::refusals()
{
    Ov_C_Ado &ado = *m_f->ado;
    // A field list that is not plain names, a count unlike the values', an update of every row.
    QCOMPARE(testsupport::errorOf([&] {
        ado.RecInsert(u"nota"_s, u"sTexto) VALUES (1); DROP TABLE nota; --"_s, QVariantList { 1 });
    }),
        5L);
    QCOMPARE(testsupport::errorOf(
                 [&] { ado.RecInsert(u"nota"_s, u"sTexto,nPeso"_s, QVariantList { u"a"_s }); }),
        9L);
    QCOMPARE(testsupport::errorOf([&] {
        ado.RecUpdate(u"nota"_s, u"sTexto"_s, QVariantList { u"a"_s }, {}, QVariantList());
    }),
        5L);
    QCOMPARE(ado.GetCount(u"nota"_s, {}, QVariantList()), 0);
}

QTEST_APPLESS_MAIN(TstDbBound)
#include "tst_db_bound.moc"
