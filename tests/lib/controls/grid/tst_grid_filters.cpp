// The ORDER BY and WHERE texts of the options dialog's rows, and the host's condition kept.
#include "controls/grid/GridFilters.h"

#include "platform/core/os/Locale.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace GridFilters = OvControls::GridFilters;

class TstGridFilters final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void order();
    void bounds_data();
    void bounds();
    void rows();
    void theHostsConditionStays();
    void toolsAnOpeningHides_data();
    void toolsAnOpeningHides();
    void toolsTheDialogHides();
};

void TstGridFilters::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::UserLocale::reset();
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
}

void TstGridFilters::order()
{
    QCOMPARE(GridFilters::orderBy({ { u"T.SAPELLIDO"_s, false }, {}, { u"T.DALTA"_s, true } }),
        u"T.SAPELLIDO,T.DALTA DESC"_s);
    QCOMPARE(GridFilters::orderBy({ {}, { u"DISTINCT T.SNOMBRE"_s, false } }), u" T.SNOMBRE"_s);
    QCOMPARE(GridFilters::orderBy({}), QString());
}

void TstGridFilters::bounds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("a text") << u"T.SNOMBRE"_s << u"Pérez"_s << u"'Pérez'"_s;
    QTest::newRow("quotes and a backslash stay text")
        << u"T.SNOMBRE"_s << uR"(O'Brien\ ' OR 1=1)"_s << uR"('O''Brien\\ '' OR 1=1')"_s;
    QTest::newRow("a decimal comma") << u"T.NIMPORTE"_s << u"1500,5"_s << u"1500.5"_s;
    QTest::newRow("no number") << u"NIMPORTE"_s << u"abc"_s << u"0"_s;
    QTest::newRow("no number, a statement") << u"T.NIMPORTE"_s << u"1) OR (1=1"_s << u"0"_s;
    QTest::newRow("a date, day first") << u"T.DFECHA"_s << u"29/02/2024"_s << u"20240229"_s;
    QTest::newRow("no date") << u"T.DFECHA"_s << u"mañana"_s << u"0"_s;
    QTest::newRow("SÍ") << u"T.BACTIVO"_s << u"SÍ"_s << u"1"_s;
    QTest::newRow("si") << u"T.BACTIVO"_s << u"si"_s << u"1"_s;
    QTest::newRow("anything else") << u"T.BACTIVO"_s << u"no"_s << u"0"_s;
    QTest::newRow("another letter, quoted") << u"T.XCODIGO"_s << u"7'"_s << u"'7'''"_s;
}

void TstGridFilters::bounds()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(GridFilters::bound(field, text), written);
}

void TstGridFilters::rows()
{
    const QList<GridFilters::FilterRow> rows {
        { u"T.SNOMBRE"_s, u"A"_s, u"M"_s },
        { u"T.NIMPORTE"_s, QString(), QString() },
        { u"T.NIMPORTE"_s, u"0"_s, u"100,5"_s },
        // No column named: skipped, whatever its bounds.
        { QString(), u"1"_s, u"9"_s },
        { u"T.DFECHA"_s, u"01/02/2024"_s, QString() },
        { u"T.DFECHA"_s, QString(), u"29/02/2024"_s },
    };
    QCOMPARE(GridFilters::where(rows),
        u"(T.SNOMBRE BETWEEN 'A' AND 'M') AND (T.NIMPORTE BETWEEN 0 AND 100.5)"
        u" AND (T.DFECHA >= 20240201) AND (T.DFECHA <= 20240229)"_s);
    QCOMPARE(GridFilters::where({}), QString());
}

void TstGridFilters::theHostsConditionStays()
{
    QCOMPARE(GridFilters::combined(u" t.nIdCliente = ? "_s, u"(T.SNOMBRE >= 'A')"_s),
        u"(t.nIdCliente = ?) AND (T.SNOMBRE >= 'A')"_s);
    // An apply without filters brings the host's condition back.
    QCOMPARE(GridFilters::combined(u"t.bActivo = 1"_s, QString()), u"t.bActivo = 1"_s);
    QCOMPARE(GridFilters::combined(QString(), u"(T.N >= 1)"_s), u"(T.N >= 1)"_s);
}

void TstGridFilters::toolsAnOpeningHides_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("hidden");
    const QString plain = u"SELECT a.nId AS [Id] FROM a"_s;
    const QString top100 = u"SELECT TOP 100 a.nId AS [Id] FROM a"_s;
    QTest::newRow("5 on an editable grid") << u"5"_s << true << plain << 10 << u"1,2,5"_s;
    QTest::newRow("none, its TOP reached") << QString() << false << top100 << 100 << u"1,2"_s;
    QTest::newRow("80 records of TOP 100") << QString() << false << top100 << 80 << QString();
    QTest::newRow("3,5 stays") << u"3,5"_s << true << plain << 10 << u"3,5"_s;
    QTest::newRow("blanks stay") << u"   "_s << true << plain << 10 << u"   "_s;
    QTest::newRow("a simple grid without TOP") << u"5"_s << false << plain << 10 << u"5"_s;
}

void TstGridFilters::toolsAnOpeningHides()
{
    QFETCH(QString, options);
    QFETCH(bool, editable);
    QFETCH(QString, sql);
    QFETCH(int, records);
    QFETCH(QString, hidden);
    QCOMPARE(GridFilters::toolsToHide(options, editable, sql, records), hidden);
}

void TstGridFilters::toolsTheDialogHides()
{
    const QString grouped = u"SELECT a.n AS [N], SUM(a.m) AS [M] FROM a GROUP BY a.n"_s;
    QVERIFY(GridFilters::toolHidden(5, u"1,2,5"_s, {}));
    QVERIFY(!GridFilters::toolHidden(3, u"1,2,5"_s, {}));
    QVERIFY(!GridFilters::toolHidden(2, u"   "_s, {}));
    QVERIFY(GridFilters::toolHidden(2, {}, grouped));
    QVERIFY(!GridFilters::toolHidden(1, {}, grouped));
}

QTEST_APPLESS_MAIN(TstGridFilters)
#include "tst_grid_filters.moc"
