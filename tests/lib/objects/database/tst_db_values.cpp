// Look-ups and aggregates of the database object, and the SQL text it builds for callers.
#include "ado_fixture.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;

class TstDbValues final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void valueKinds_data();
    void valueKinds();
    void firstFieldNameComesBack();
    void failuresQuoteTheStatement();
    void counts();
    void maxAndMin_data();
    void maxAndMin();
    void sums();
    void exactSums();
    void clauses_data();
    void clauses();
    void clauseOfALowerCaseStatementFails();
    void displayExpressions_data();
    void displayExpressions();
    void ageAcrossTheYearBoundary_data();
    void ageAcrossTheYearBoundary();

private:
    void setDecimal(const QString &separator);
    QString evaluate(const QString &expression, const QString &today = {});

    std::unique_ptr<dbtest::AdoOnScratch> m_f;
};

void TstDbValues::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbValues::init()
{
    m_f = std::make_unique<dbtest::AdoOnScratch>(u"en"_s,
        u"año/s;year/s;ano/s;any/s\r\nmes/es;month/s;mes/es;mes/os\r\ndía/s;day/s;dia/s;dia/es\r\n"_s);
    QVERIFY(m_f->opened);
    const QString db = m_f->db.name;
    m_f->db.exec(u"CREATE TABLE "_s + db
        + u".mascota (nIdMascota INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(60),"
          u" nPeso DOUBLE, bActivo TINYINT(1), nImporte DECIMAL(12,4), dAlta DATE,"
          u" nIdCliente INT)"_s);
    m_f->db.exec(u"CREATE TABLE "_s + db
        + u".cliente (nIdCliente INT PRIMARY KEY, sNombre VARCHAR(60), nSaldo DOUBLE)"_s);
    m_f->db.exec(u"INSERT INTO "_s + db
        + u".mascota VALUES (1, 'Rex', 12.5, 1, 1234.5, '2024-03-15', 3),"
          u" (2, NULL, NULL, NULL, NULL, NULL, 3), (3, '', 13.5, 0, 0.25, NULL, 4)"_s);
    m_f->db.exec(u"INSERT INTO "_s + db + u".cliente VALUES (3, 'Ana', NULL), (4, 'Luis', 2.5)"_s);
    setDecimal(u"."_s);
}

void TstDbValues::cleanup()
{
    m_f.reset();
    platform::UserLocale::reset();
}

void TstDbValues::setDecimal(const QString &separator)
{
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, separator);
}

// The value of an SQL expression on a session of its own, on the given day when one is given.
QString TstDbValues::evaluate(const QString &expression, const QString &today)
{
    auto cn = testsupport::rootSession(m_f->db.name);
    if (!today.isEmpty())
        cn->executeNoRecords(u"SET timestamp = UNIX_TIMESTAMP('"_s + today + u" 12:00:00')"_s);
    auto rs = cn->Execute(u"SELECT "_s + expression);
    return rs->Fields(0).Value().toString();
}

void TstDbValues::valueKinds_data()
{
    // An invalid "type" is the empty result: no row, and a field that is neither a number
    // nor a flag.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariant>("field");
    QTest::addColumn<QString>("sumField");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QVariant>("expected");

    const QString none = u"nIdMascota=99"_s;
    const QString nulls = u"nIdMascota=2"_s;
    const QVariant zero = QVariant::fromValue<qint16>(0);
    QTest::newRow("number, no row")
        << u"mascota"_s << none << QVariant(u"nPeso"_s) << QString() << u"."_s << zero;
    QTest::newRow("flag, no row") << u"mascota"_s << none << QVariant(u"bActivo"_s) << QString()
                                  << u"."_s << QVariant(false);
    QTest::newRow("text, no row") << u"mascota"_s << none << QVariant(u"sNombre"_s) << QString()
                                  << u"."_s << QVariant();
    QTest::newRow("date, no row") << u"mascota"_s << none << QVariant(u"dAlta"_s) << QString()
                                  << u"."_s << QVariant();
    QTest::newRow("number, Null") << u"mascota"_s << nulls << QVariant(u"nPeso"_s) << QString()
                                  << u"."_s << zero;
    QTest::newRow("decimal, Null")
        << u"mascota"_s << nulls << QVariant(u"nImporte"_s) << QString() << u"."_s << zero;
    QTest::newRow("flag, Null") << u"mascota"_s << nulls << QVariant(u"bActivo"_s) << QString()
                                << u"."_s << QVariant(false);
    QTest::newRow("text, Null") << u"mascota"_s << nulls << QVariant(u"sNombre"_s) << QString()
                                << u"."_s << QVariant(QString());
    QTest::newRow("text, empty") << u"mascota"_s << u"nIdMascota=3"_s << QVariant(u"sNombre"_s)
                                 << QString() << u"."_s << QVariant(QString());
    QTest::newRow("fraction under a decimal comma")
        << u"MASCOTA"_s << u"nIdMascota=1"_s << QVariant(u"nPeso"_s) << QString() << u","_s
        << QVariant(u"12,5"_s);
    QTest::newRow("decimal column") << u"mascota"_s << u"nIdMascota=1"_s << QVariant(u"nImporte"_s)
                                    << QString() << u"."_s << QVariant(u"1234.5"_s);
    QTest::newRow("flag set") << u"mascota"_s << u"nIdMascota=1"_s << QVariant(u"bActivo"_s)
                              << QString() << u"."_s << QVariant(u"1"_s);
    QTest::newRow("brackets quote a condition value")
        << u"mascota"_s << u"sNombre=[Rex]"_s << QVariant(u"nIdMascota"_s) << QString() << u"."_s
        << QVariant(u"1"_s);
    QTest::newRow("no field reads the first one") << u"cliente"_s << u"nIdCliente=4"_s << QVariant()
                                                  << QString() << u"."_s << QVariant(u"4"_s);
    QTest::newRow("named result field")
        << u"mascota"_s << QString() << QVariant(u"SUM(nPeso) AS total"_s) << u"total"_s << u"."_s
        << QVariant(u"26"_s);

    // A join selects every field; alias.column reads the column by its name alone.
    const QString join = u"mascota m INNER JOIN cliente c ON c.nIdCliente = m.nIdCliente"_s;
    QTest::newRow("join, other table's column")
        << join << u"m.nIdMascota=3"_s << QVariant(u"c.nSaldo"_s) << QString() << u"."_s
        << QVariant(u"2.5"_s);
    QTest::newRow("join, Null number by its column's type")
        << join << u"m.nIdMascota=2"_s << QVariant(u"c.nSaldo"_s) << QString() << u"."_s << zero;
    QTest::newRow("join, no row, text") << join << u"m.nIdMascota=99"_s << QVariant(u"m.sNombre"_s)
                                        << QString() << u"."_s << QVariant();
}

void TstDbValues::valueKinds()
{
    QFETCH(QString, table);
    QFETCH(QString, where);
    QFETCH(QVariant, field);
    QFETCH(QString, sumField);
    QFETCH(QString, separator);
    QFETCH(QVariant, expected);

    setDecimal(separator);
    const QVariant got = m_f->ado->GetValue(table, where, std::as_const(field), sumField);
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(got.metaType(), expected.metaType());
        QCOMPARE(got, expected);
    }
}

// The grid passes an empty field and takes the first field's name back with its value.
void TstDbValues::firstFieldNameComesBack()
{
    QVariant field = QString();
    QCOMPARE(m_f->ado->GetValue(u"cliente"_s, u"nIdCliente=3"_s, field), QVariant(u"3"_s));
    QCOMPARE(field.toString(), u"nIdCliente"_s);

    QVariant none;
    QCOMPARE(
        m_f->ado->GetValue(u"cliente"_s, u"nIdCliente=7"_s, none), QVariant::fromValue<qint16>(0));
    QCOMPARE(none.toString(), u"nIdCliente"_s);
}

void TstDbValues::failuresQuoteTheStatement()
{
    try {
        m_f->ado->GetValue(u"Mascota"_s, u"nIdMascota=1"_s, u"nNope"_s);
        QFAIL("an unknown column must fail");
    } catch (const OvError &e) {
        QCOMPARE(e.description,
            u"\r\n1054 [42S22] Unknown column 'nNope' in 'SELECT'"
            u"\r\nOv_C_Ado::GetValue SQL=SELECT nNope FROM mascota WHERE nIdMascota=1\r\n"
            u"vFldToGet: nNope"_s);
    }
    try {
        m_f->ado->GetSum(u"mascota"_s, u"nPeso"_s, u"nNope=1"_s);
        QFAIL("an unknown column must fail");
    } catch (const OvError &e) {
        QCOMPARE(e.description,
            u"\r\n1054 [42S22] Unknown column 'nNope' in 'WHERE'"
            u"\r\nOv_C_Ado::GetSum SQL=SELECT SUM(nPeso) AS 'Total' FROM mascota WHERE nNope=1"_s);
    }
    ado::Recordset rs;
    try {
        m_f->ado->GetRsSum(rs, u"mascota"_s, QString(), {});
        QFAIL("a SELECT without items must fail");
    } catch (const OvError &e) {
        QCOMPARE(dbtest::afterServerLine(e.description),
            u"\r\nOv_C_Ado::GetRsSum SQL=SELECT  FROM mascota"_s);
    }
}

void TstDbValues::counts()
{
    QCOMPARE(m_f->ado->GetCount(u"MASCOTA"_s), 3);
    QCOMPARE(m_f->ado->GetCount(u"Mascota"_s, u"NIDCLIENTE=3"_s), 2);
    // Lower-casing leaves the value in quotes alone: a case-sensitive comparison still holds.
    QCOMPARE(m_f->ado->GetCount(u"mascota"_s, u"BINARY sNombre='Rex'"_s), 1);
    QCOMPARE(m_f->ado->GetCount(u"mascota"_s, u"nIdMascota>10"_s), 0);
}

void TstDbValues::maxAndMin_data()
{
    QTest::addColumn<bool>("max");
    QTest::addColumn<QVariant>("field");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<qint32>("expected");
    QTest::addColumn<QString>("fieldAfter");

    QTest::newRow("max, field 0 is the first column")
        << true << QVariant(0) << QString() << u"."_s << 3 << u"nIdMascota"_s;
    QTest::newRow("max, field \"5\" is the first column too")
        << true << QVariant(u"5"_s) << QString() << u"."_s << 3 << u"nIdMascota"_s;
    QTest::newRow("max, empty field")
        << true << QVariant(QString()) << QString() << u"."_s << 3 << u"nIdMascota"_s;
    QTest::newRow("min, empty field")
        << false << QVariant(QString()) << u"nIdMascota>1"_s << u"."_s << 2 << u"nIdMascota"_s;
    QTest::newRow("max of 12.5 under a decimal comma stops at the comma")
        << true << QVariant(u"NPESO"_s) << u"NIDMASCOTA=1"_s << u","_s << 12 << u"NPESO"_s;
    QTest::newRow("max of 12.5 under a decimal point rounds to even")
        << true << QVariant(u"nPeso"_s) << u"nIdMascota=1"_s << u"."_s << 12 << u"nPeso"_s;
    QTest::newRow("max of 13.5 rounds to even")
        << true << QVariant(u"nPeso"_s) << QString() << u"."_s << 14 << u"nPeso"_s;
    QTest::newRow("min of a column without values")
        << false << QVariant(u"nPeso"_s) << u"nIdMascota=2"_s << u"."_s << 0 << u"nPeso"_s;
}

void TstDbValues::maxAndMin()
{
    QFETCH(bool, max);
    QFETCH(QVariant, field);
    QFETCH(QString, where);
    QFETCH(QString, separator);
    QFETCH(qint32, expected);
    QFETCH(QString, fieldAfter);

    setDecimal(separator);
    const qint32 got = max ? m_f->ado->GetMax(u"Mascota"_s, field, where)
                           : m_f->ado->GetMin(u"Mascota"_s, field, where);
    QCOMPARE(got, expected);
    QCOMPARE(field.toString(), fieldAfter);
}

void TstDbValues::sums()
{
    QCOMPARE(m_f->ado->GetSum(u"mascota"_s, u"nImporte"_s), 1234.75);
    QCOMPARE(m_f->ado->GetSum(u"mascota"_s, u"nPeso"_s, u"nIdMascota>5"_s), 0.0);
    setDecimal(u","_s);
    QCOMPARE(m_f->ado->GetSum(u"MASCOTA"_s, u"nPeso"_s, u"nIdCliente=3"_s), 12.5);

    ado::Recordset rs;
    QVERIFY(
        m_f->ado->GetRsSum(rs, u"Mascota"_s, u"nIdCliente=3"_s, { u"nPeso"_s, u"nImporte * 2"_s }));
    QCOMPARE(rs.Fields(u"Tot0"_s).Value().toDouble(), 12.5);
    QCOMPARE(rs.Fields(u"Tot1"_s).Value().toDouble(), 2469.0);
    // The caller's recordset takes the next result too.
    QVERIFY(m_f->ado->GetRsSum(rs, u"mascota"_s, QString(), { u"nIdMascota"_s }));
    QCOMPARE(rs.Fields(0).Value().toInt(), 6);
}

// Money sums add as decimals: a double column's 4-decimal amounts, bound conditions, no rows.
void TstDbValues::exactSums()
{
    const QString db = m_f->db.name;
    m_f->db.exec(u"CREATE TABLE "_s + db
        + u".importe (nId INT AUTO_INCREMENT PRIMARY KEY, nBi DOUBLE, sGrupo VARCHAR(10))"_s);
    // 0.1 added 1,000 times as a double is not 100; as decimals it is.
    m_f->db.exec(
        u"INSERT INTO "_s + db + u".importe (nBi, sGrupo) SELECT 0.1, 'a''b' FROM seq_1_to_1000"_s);
    m_f->db.exec(
        u"INSERT INTO "_s + db + u".importe (nBi, sGrupo) VALUES (499999999999.9999, 'top')"_s);
    QCOMPARE(m_f->ado->GetSumCurrency(u"importe"_s, u"nBi"_s, u"sGrupo = ?"_s, { u"a'b"_s }),
        Currency::whole(100));
    QCOMPARE(m_f->ado->GetSumCurrency(u"importe"_s, u"nBi"_s, u"sGrupo = ?"_s, { u"top"_s }).raw(),
        qint64(4999999999999999LL));
    QVERIFY(
        m_f->ado->GetSumCurrency(u"importe"_s, u"nBi"_s, u"sGrupo = ?"_s, { u"none"_s }).isZero());
    setDecimal(u","_s);
    QCOMPARE(m_f->ado->GetSumCurrency(u"mascota"_s, u"nImporte"_s, u"nIdCliente = ?"_s, { 3 }),
        Currency::fromRaw(12345000));
}

void TstDbValues::clauses_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("clauses"); // select, from, where, order, group

    QTest::newRow("all clauses but GROUP BY")
        << u"  SELECT * FROM t WHERE a=1 ORDER BY b "_s
        << QStringList { u" * "_s, u" t "_s, u" a=1 "_s, u" b"_s, QString() };
    QTest::newRow("no WHERE, ORDER BY still found")
        << u"SELECT a, b FROM t ORDER BY a DESC"_s
        << QStringList { u" a, b "_s, u" t "_s, QString(), u" a DESC"_s, QString() };
    QTest::newRow("GROUP BY without ORDER BY")
        << u"SELECT a, COUNT(*) FROM t WHERE b>0 GROUP BY a"_s
        << QStringList { u" a, COUNT(*) "_s, u" t "_s, u" b>0 "_s, QString(), u" a"_s };
    QTest::newRow("keywords inside a value are the value's")
        << u"SELECT * FROM t WHERE s='SELECT x FROM y WHERE z' ORDER BY b"_s
        << QStringList { u" * "_s, u" t "_s, u" s='SELECT x FROM y WHERE z' "_s, u" b"_s,
               QString() };
    QTest::newRow("empty statement")
        << QString() << QStringList { QString(), QString(), QString(), QString(), QString() };
}

void TstDbValues::clauses()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, clauses);

    const int kinds[] = { sp_Select, sp_From, sp_Where, sp_Order, sp_Group };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(m_f->ado->SQL_GetPart(sql, kinds[i]), clauses.at(i));
    QCOMPARE(m_f->ado->SQL_GetPart(sql, 9), QString());
}

void TstDbValues::clauseOfALowerCaseStatementFails()
{
    try {
        m_f->ado->SQL_GetPart(u"select * from t"_s, sp_From);
        QFAIL("a statement without FROM has no FROM clause");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errSubscriptOutOfRange));
        QCOMPARE(e.description, u"\r\nOv_C_Ado::SQL_GetPart "_s);
    }
}

void TstDbValues::displayExpressions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date, en: month first")
        << u"en"_s << u"date"_s << u"20240315"_s << u"03-15-2024"_s;
    QTest::newRow("date, es") << u"es"_s << u"date"_s << u"20240315"_s << u"15-03-2024"_s;
    QTest::newRow("date, pt") << u"pt"_s << u"date"_s << u"20240315"_s << u"15-03-2024"_s;
    QTest::newRow("date, ca") << u"ca"_s << u"date"_s << u"20240315"_s << u"15-03-2024"_s;
    QTest::newRow("date, EN is not en") << u"EN"_s << u"date"_s << u"20240315"_s << u"15-03-2024"_s;
    QTest::newRow("time 930") << u"es"_s << u"time"_s << u"930"_s << u"09:30"_s;
    QTest::newRow("time 5") << u"es"_s << u"time"_s << u"5"_s << u"00:05"_s;
    QTest::newRow("time 2359") << u"es"_s << u"time"_s << u"2359"_s << u"23:59"_s;
    QTest::newRow("money below 0.1") << u"es"_s << u"money"_s << u"-0.09"_s << u"0.00"_s;
    QTest::newRow("money keeps its value") << u"es"_s << u"money"_s << u"12.50"_s << u"12.50"_s;
    QTest::newRow("money loses commas") << u"es"_s << u"money"_s << u"'1,234.5'"_s << u"1234.5"_s;
}

void TstDbValues::displayExpressions()
{
    QFETCH(QString, lang);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    m_f->ado->setLang(lang);
    const QString expression = kind == u"date"_s ? m_f->ado->FormatField_Date(value)
        : kind == u"time"_s                      ? m_f->ado->FormatField_Time(value)
                                                 : m_f->ado->FormatField_RoundMoney(value);
    QCOMPARE(evaluate(expression), expected);
}

void TstDbValues::ageAcrossTheYearBoundary_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("born");
    QTest::addColumn<QString>("expected");

    QTest::newRow("born last December, in January")
        << u"2025-01-05"_s << u"20241215"_s << u"21 day/s"_s;
    QTest::newRow("a year old on the birthday")
        << u"2025-01-05"_s << u"20240105"_s << u"1 year/s"_s;
    QTest::newRow("the day before the first birthday")
        << u"2025-01-05"_s << u"20240106"_s << u"11 month/s"_s;
    QTest::newRow("a month across the new year")
        << u"2025-01-05"_s << u"20241205"_s << u"1 month/s"_s;
    QTest::newRow("earlier this month") << u"2025-03-20"_s << u"20250301"_s << u"19 day/s"_s;
    QTest::newRow("born today") << u"2025-03-20"_s << u"20250320"_s << u"0 day/s"_s;
    QTest::newRow("born on 29 February") << u"2021-02-28"_s << u"20200229"_s << u"11 month/s"_s;
    QTest::newRow("many years") << u"2025-06-01"_s << u"20120601"_s << u"13 year/s"_s;
}

void TstDbValues::ageAcrossTheYearBoundary()
{
    QFETCH(QString, today);
    QFETCH(QString, born);
    QFETCH(QString, expected);

    // Stored as the tables store it: an INT column holding yyyymmdd.
    const QString age = u"age FROM (SELECT "_s + m_f->ado->FormatField_Age(u"nNacimiento"_s)
        + u" AS age FROM (SELECT "_s + born + u" AS nNacimiento) p) a"_s;
    QCOMPARE(evaluate(age, today), expected);
}

QTEST_GUILESS_MAIN(TstDbValues)
#include "tst_db_values.moc"
