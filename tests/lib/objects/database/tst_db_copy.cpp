// Copying the rows a SELECT returns into their own table, as new rows, all or none.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

namespace {

const QString kSelectFirst
    = u"SELECT * FROM consultalinea WHERE nIdConsulta = 1 ORDER BY nIdLinea"_s;

} // namespace

class TstDbCopy final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copiesRowsAsNewRows_data();
    void copiesRowsAsNewRows();
    void aFailureCopiesNothing_data();
    void aFailureCopiesNothing();

private:
    // Every row, in key order, as one text.
    QString rows(const QString &where = u"1=1"_s);

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
};

void TstDbCopy::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbCopy::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".consultalinea (nIdLinea INT AUTO_INCREMENT PRIMARY KEY, nIdConsulta INT NOT NULL, "
          "sConcepto VARCHAR(60) NOT NULL, nImporte DECIMAL(10,2), bFacturado TINYINT(1), "
          "mNota TEXT, tCreado DATETIME NULL, UNIQUE KEY uq (nIdConsulta, sConcepto)) "
          "ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".consultalinea VALUES "
          "(1, 1, 'Vacuna O''Neil \\\\ rabia', 25.5, 1, 'Nota \"x\", y', '2024-01-05 10:30:00'), "
          "(2, 1, 'Revisión', NULL, NULL, NULL, NULL), "
          "(3, 1, 'Desparasitación', 12, 0, 'ok', NULL), "
          "(10, 2, 'Desparasitación', 5, 0, NULL, NULL)"_s);
    m_inst = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name));
    dbtest::setup(*m_inst);
    // Amounts read back as text carry the workstation's decimal comma.
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
}

void TstDbCopy::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

QString TstDbCopy::rows(const QString &where)
{
    return m_db
        ->value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', nIdLinea, nIdConsulta, sConcepto, "
                "IFNULL(nImporte, '<null>'), IFNULL(bFacturado, '<null>'), IFNULL(mNota, "
                "'<null>'), IFNULL(tCreado, '<null>')) ORDER BY nIdLinea SEPARATOR '/') "
                "FROM consultalinea WHERE "_s
            + where)
        .toString();
}

// New keys from the server; texts exactly as they were (quotes, backslashes, commas);
// a Null text becomes '', a Null amount 0 and a Null flag false; replacement values go in
// by the column's kind, whatever the case of the names given.
void TstDbCopy::copiesRowsAsNewRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("values");
    QTest::addColumn<qint32>("result");
    QTest::addColumn<QString>("copies");

    QTest::newRow("to another record")
        << kSelectFirst << u"NIDCONSULTA"_s << u"3"_s << 13
        << u"11|3|Vacuna O'Neil \\ rabia|25.50|1|Nota \"x\", y|2024-01-05 10:30:00/"
           "12|3|Revisión|0.00|0||<null>/13|3|Desparasitación|12.00|0|ok|<null>"_s;
    QTest::newRow("several values replaced")
        << kSelectFirst << u"nidconsulta,nImporte,BFACTURADO,mNota"_s << u"4,7.25,-1,copia"_s << 13
        << u"11|4|Vacuna O'Neil \\ rabia|7.25|1|copia|2024-01-05 10:30:00/"
           "12|4|Revisión|7.25|1|copia|<null>/13|4|Desparasitación|7.25|1|copia|<null>"_s;
    QTest::newRow("nothing selected") << u"SELECT * FROM consultalinea WHERE nIdConsulta = 99"_s
                                      << u"nIdConsulta"_s << u"5"_s << 0 << QString();
}

void TstDbCopy::copiesRowsAsNewRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, fields);
    QFETCH(QString, values);
    QFETCH(qint32, result);
    QFETCH(QString, copies);

    const QString before = rows();
    QCOMPARE(m_ado->SendData_Rs_To_Db(sql, fields, values), result);
    QCOMPARE(rows(u"nIdLinea > 10"_s), copies);
    QCOMPARE(rows(u"nIdLinea <= 10"_s), before);
    QVERIFY(!m_ado->TransactionOn());
}

// Whatever fails, the table is left as it was, and the trail names the field being handled.
void TstDbCopy::aFailureCopiesNothing_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("values");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("detail"); // the copy's own line of the trail
    QTest::addColumn<bool>("insertFailed"); // the trail holds the failed insert first

    QTest::newRow("third row a duplicate")
        << u"nIdConsulta"_s << u"2"_s << ado::err::DB_E_INTEGRITYVIOLATION << u"n: 7  sThisVal="_s
        << true;
    QTest::newRow("flag that is no flag")
        << u"nIdConsulta,bFacturado"_s << u"5,quizá"_s << long(platform::errTypeMismatch)
        << u"n: 4  sThisVal=quizá"_s << false;
    QTest::newRow("name without a value")
        << u"nIdConsulta,sConcepto"_s << u"6"_s << long(platform::errSubscriptOutOfRange)
        << u"n: 2  sThisVal=Vacuna O'Neil \\ rabia"_s << false;
}

void TstDbCopy::aFailureCopiesNothing()
{
    QFETCH(QString, fields);
    QFETCH(QString, values);
    QFETCH(long, number);
    QFETCH(QString, detail);
    QFETCH(bool, insertFailed);

    const QString before = rows();
    try {
        m_ado->SendData_Rs_To_Db(kSelectFirst, fields, values);
        QFAIL("the copy went through");
    } catch (const OvError &e) {
        QCOMPARE(e.number, number);
        const QString own
            = u"\r\nVezadoraro::SendData_Rs_To_Db "_s + detail + u"\r\nSQL="_s + kSelectFirst;
        QVERIFY2(e.description.endsWith(own), qPrintable(e.description));
        QCOMPARE(dbtest::afterServerLine(e.description)
                     .startsWith(u"\r\nOv_C_Ado::RecInsertX SQL=INSERT INTO "_s),
            insertFailed);
    }
    QCOMPARE(rows(), before);
    QVERIFY(!m_ado->TransactionOn());

    // The connection is usable again and not left inside a transaction.
    const qint32 last = m_ado->SendData_Rs_To_Db(kSelectFirst, u"nIdConsulta"_s, u"8"_s);
    QCOMPARE(last, m_db->value(u"SELECT MAX(nIdLinea) FROM consultalinea"_s).toInt());
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM consultalinea WHERE nIdConsulta = 8"_s).toInt(), 3);
}

QTEST_GUILESS_MAIN(TstDbCopy)
#include "tst_db_copy.moc"
