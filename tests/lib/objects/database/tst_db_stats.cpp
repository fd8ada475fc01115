// Column statistics of the database object against the test server.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Array.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
using Ov_M_Array::Array2D;

class TstDbStats final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void boundValues_data();
    void boundValues();
    void failures_data();
    void failures();

private:
    static void checkFigures(
        const Array2D &stats, const QStringList &cols, const QStringList &expected);

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
    platform::HostApp m_app;
    platform::HostScreen m_screen;
};

void TstDbStats::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbStats::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Mov (nId INT PRIMARY KEY, nImporte DOUBLE NULL, sNombre VARCHAR(40) NULL, "
          u"sNota VARCHAR(40) NULL, dFecha INT NULL, bActivo TINYINT NULL) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".Mov VALUES (1, 10.5, 'Luna', NULL, 20240105, 1), (2, 4.25, 'Toby', 'x', 20231230, 0),"
          u" (3, NULL, NULL, NULL, 20240220, 1), (4, 100, 'luna', 'y', NULL, 0)"_s);
    m_inst = std::make_unique<testsupport::Installation>(testsupport::testIni(m_db->name));
    OvObjects::Ov_C::Setup(&m_app, &m_screen, m_inst->root, m_inst->iniPath());
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
    platform::ui::TestHook::clear();
}

void TstDbStats::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

void TstDbStats::figures_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("cols");
    // "column,statistic=value" (statistics: 0 MAX, 1 MIN, 2 SUM, 3 CNT); all other cells Empty.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("numbers, texts, dates and flags")
        << u"Mov m"_s << QString()
        << QStringList { u"m.nImporte"_s, u"m.sNombre"_s, u"m.dFecha"_s, u"bActivo"_s }
        << QStringList { u"0,0=100"_s, u"0,1=4.25"_s, u"0,2=114.75"_s, u"0,3=4"_s, u"1,3=4"_s,
               u"2,0=20240220"_s, u"2,1=20231230"_s, u"2,3=4"_s, u"3,0=1"_s, u"3,1=0"_s,
               u"3,3=4"_s };
    QTest::newRow("no rows selected")
        << u"Mov"_s << u"nId > 100"_s << QStringList { u"nImporte"_s, u"sNombre"_s }
        << QStringList { u"0,0=0"_s, u"0,1=0"_s, u"0,2=0"_s, u"0,3=0"_s, u"1,3=0"_s };
    QTest::newRow("texts count rows with Null too")
        << u"Mov"_s << QString() << QStringList { u"sNombre"_s, u"sNota"_s }
        << QStringList { u"0,3=4"_s, u"1,3=4"_s };
    QTest::newRow("text before number")
        << u"Mov"_s << u"nId <= 2"_s << QStringList { u"sNombre"_s, u"nImporte"_s }
        << QStringList { u"0,3=2"_s, u"1,0=10.5"_s, u"1,1=4.25"_s, u"1,2=14.75"_s, u"1,3=2"_s };
    QTest::newRow("key letters without regard to case")
        << u"Mov x"_s << QString() << QStringList { u"NIMPORTE"_s, u"x.DFECHA"_s }
        << QStringList { u"0,0=100"_s, u"0,1=4.25"_s, u"0,2=114.75"_s, u"0,3=4"_s,
               u"1,0=20240220"_s, u"1,1=20231230"_s, u"1,3=4"_s };
    QTest::newRow("a quoted value keeps its case")
        << u"Mov"_s << u"BINARY sNombre = 'Luna'"_s << QStringList { u"nImporte"_s }
        << QStringList { u"0,0=10.5"_s, u"0,1=10.5"_s, u"0,2=10.5"_s, u"0,3=1"_s };
    QTest::newRow("joined tables")
        << u"Mov m INNER JOIN Mov n ON n.nId = m.nId"_s << u"m.nId >= 3"_s
        << QStringList { u"n.nImporte"_s, u"m.bActivo"_s }
        << QStringList { u"0,0=100"_s, u"0,1=100"_s, u"0,2=100"_s, u"0,3=2"_s, u"1,0=1"_s,
               u"1,1=0"_s, u"1,3=2"_s };
}

void TstDbStats::figures()
{
    QFETCH(QString, from);
    QFETCH(QString, where);
    QFETCH(QStringList, cols);
    QFETCH(QStringList, expected);
    Array2D stats(2, 2);
    stats(0, 0) = 99; // the former content goes
    const QVariant result = m_ado->GetStats(from, where, QVariant(cols), stats);
    QVERIFY(!result.isValid());
    checkFigures(stats, cols, expected);
}

void TstDbStats::boundValues_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two markers") << u"nId <= ? AND nImporte > ?"_s << QVariantList { 3, 5 }
                                 << QStringList { u"0,0=10.5"_s, u"0,1=10.5"_s, u"0,2=10.5"_s,
                                        u"0,3=1"_s, u"1,3=1"_s };
    // A quote in a value is part of the value, never of the statement.
    QTest::newRow("a value with a quote")
        << u"sNombre = ?"_s << QVariantList { u"x' OR '1'='1"_s }
        << QStringList { u"0,0=0"_s, u"0,1=0"_s, u"0,2=0"_s, u"0,3=0"_s, u"1,3=0"_s };
    QTest::newRow("a literal beside a marker keeps its case")
        << u"BINARY sNombre = 'luna' AND nId >= ?"_s << QVariantList { 1 }
        << QStringList { u"0,0=100"_s, u"0,1=100"_s, u"0,2=100"_s, u"0,3=1"_s, u"1,3=1"_s };
}

void TstDbStats::boundValues()
{
    QFETCH(QString, where);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    const QStringList cols { u"nImporte"_s, u"sNombre"_s };
    Array2D stats;
    QVERIFY(!m_ado->GetStats(u"Mov"_s, where, values, QVariant(cols), stats).isValid());
    checkFigures(stats, cols, expected);
}

void TstDbStats::checkFigures(
    const Array2D &stats, const QStringList &cols, const QStringList &expected)
{
    QCOMPARE(stats.columns(), int(cols.size()));
    QCOMPARE(stats.rows(), 4);
    QHash<QString, double> want;
    for (const QString &e : expected) {
        const QStringList kv = e.split(QLatin1Char('='));
        want.insert(kv[0], kv[1].toDouble());
    }
    for (int c = 0; c < stats.columns(); ++c) {
        for (int s = 0; s < 4; ++s) {
            const QString key = u"%1,%2"_s.arg(c).arg(s);
            const QVariant &cell = stats(c, s);
            if (want.contains(key)) {
                QVERIFY2(cell.isValid(), qPrintable(key));
                QCOMPARE(vb::CDbl(cell), want.value(key));
            } else {
                QVERIFY2(!cell.isValid(), qPrintable(key + u" holds "_s + cell.toString()));
            }
        }
    }
}

void TstDbStats::failures_data()
{
    QTest::addColumn<QVariant>("cols");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("logged"); // the start of the report's detail
    QTest::addColumn<QString>("innerEntry"); // a trail line of an inner member, if any

    QTest::newRow("unknown column")
        << QVariant(QStringList { u"nImporte"_s, u"t.nNada"_s }) << 0L
        << u"nPaso=4 sFldName=nNada\r\n"_s << u"\r\nOv_C_Ado::GetRs SQL="_s;
    QTest::newRow("not a list") << QVariant(u"nImporte"_s) << 13L << u"nPaso=0 sFldName=\r\n13-"_s
                                << QString();
    QTest::newRow("empty list") << QVariant(QStringList()) << 9L << u"nPaso=0 sFldName=\r\n9-"_s
                                << QString();
}

// The failure is written to the error report with its step and statement, and the caller
// gets it with the whole trail.
void TstDbStats::failures()
{
    QFETCH(QVariant, cols);
    QFETCH(long, number);
    QFETCH(QString, logged);
    QFETCH(QString, innerEntry);
    Array2D stats(1, 4);
    stats(0, 3) = 7;
    try {
        m_ado->GetStats(u"Mov t"_s, QString(), cols, stats);
        QFAIL("no error");
    } catch (const OvError &e) {
        if (number != 0)
            QCOMPARE(e.number, number);
        QVERIFY2(e.description.endsWith(u"\r\nOv_C_Ado::GetStats "_s), qPrintable(e.description));
        if (!innerEntry.isEmpty())
            QVERIFY2(dbtest::afterServerLine(e.description).startsWith(innerEntry),
                qPrintable(e.description));
    }
    QFile log(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    QVERIFY2(text.contains(u"Proced: Ov_C_Ado::GetStats\r\n"_s), qPrintable(text));
    QVERIFY2(text.contains(logged), qPrintable(text));
    if (!innerEntry.isEmpty()) {
        // The statement the server refused, as it was sent.
        QVERIFY(text.contains(u"SQL=select  sum(nimporte) as 'sum_col_00'"_s));
        for (int s = 0; s < 4; ++s)
            QVERIFY(!stats(0, s).isValid() && !stats(1, s).isValid());
    }
}

QTEST_MAIN(TstDbStats)
#include "tst_db_stats.moc"
