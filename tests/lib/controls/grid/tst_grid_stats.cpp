// The year-by-month statement shown through the grid, the figures of the columns over the
// whole result (the host's values bound), and the current row drawn as a chart.
#include "grid_fixture.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Ov_F_Chart.h"
#include "platform/core/vb/OvError.h"

#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::ChartBox;
using OvControls::ChartData;
using OvControls::eColStats;

namespace {

const QString kStatement
    = u"SELECT nAño AS [Año],  (IF(ISNULL(M01),0,M01)+IF(ISNULL(M02),0,M02)"
      u"+IF(ISNULL(M03),0,M03)+IF(ISNULL(M04),0,M04)+IF(ISNULL(M05),0,M05)"
      u"+IF(ISNULL(M06),0,M06)+IF(ISNULL(M07),0,M07)+IF(ISNULL(M08),0,M08)"
      u"+IF(ISNULL(M09),0,M09)+IF(ISNULL(M10),0,M10)+IF(ISNULL(M11),0,M11)"
      u"+IF(ISNULL(M12),0,M12)) AS [Total], M01 AS [1], M02 AS [2], M03 AS [3], M04 AS [4],"
      u" M05 AS [5], M06 AS [6], M07 AS [7], M08 AS [8], M09 AS [9], M10 AS [10], M11 AS [11],"
      u" M12 AS [12] FROM ventas WHERE nAño > ? ORDER BY nAño"_s;

const QString kWeights = u"SELECT peso.nIdPeso AS [Id], peso.dFecha AS [Fecha],"
                         u" peso.nPeso AS [Peso], peso.sNota AS [Nota],"
                         u" paciente.sPaciente AS [Paciente] FROM peso INNER JOIN paciente"
                         u" ON peso.nIdPaciente = paciente.nIdPaciente ORDER BY peso.nIdPeso"_s;

const QStringList kMonthTitles { u"Ene"_s, u"Feb"_s, u"Mar"_s, u"Abr"_s, u"May"_s, u"Jun"_s,
    u"Jul"_s, u"Ago"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dic"_s };

// A year of sales a month: 2024 every month 12.5, 2023 only January and March.
void createSales(testsupport::ScratchDatabase &db)
{
    QString columns;
    for (int m = 1; m <= 12; ++m)
        columns += u", M%1 DECIMAL(12,2) NULL"_s.arg(m, 2, 10, QLatin1Char('0'));
    db.exec(u"CREATE TABLE ventas (nIdVenta INT PRIMARY KEY, nAño INT NULL"_s + columns + u")"_s);
    db.exec(u"INSERT INTO ventas (nIdVenta, nAño, M01, M02, M03, M04, M05, M06, M07, M08, M09,"
            u" M10, M11, M12) VALUES (1, 2024, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5,"
            u" 12.5, 12.5, 12.5, 12.5), (2, 2023, 12.5, NULL, 3, NULL, NULL, NULL, NULL, NULL,"
            u" NULL, NULL, NULL, NULL), (3, 1999, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"_s);
}

// The program's database object reporting another SQL dialect.
class OtherDialect final : public OvControls::IDatabase
{
public:
    explicit OtherDialect(OvObjects::Ov_C_Ado &ado)
        : db(ado)
    { }
    int Engine() const override { return 1; }

    QString Translate(const QString &s) override { return db.Translate(s); }
    QString Lang() const override { return db.Lang(); }
    bool GetRs(const QString &q, platform::ado::Recordset &rs) override { return db.GetRs(q, rs); }
    bool GetRs(const QString &q, const QVariantList &v, platform::ado::Recordset &rs) override
    {
        return db.GetRs(q, v, rs);
    }
    bool Execute(const QString &q, const QVariantList &v, bool a) override
    {
        return db.Execute(q, v, a);
    }
    QString SQL_GetPart(const QString &q, int part) override { return db.SQL_GetPart(q, part); }
    QVariant GetColumnProperties(const QString &t) override { return db.GetColumnProperties(t); }
    qint32 GetMax(const QString &t, const QVariant &f, const QString &w) override
    {
        return db.GetMax(t, f, w);
    }
    qint32 GetMin(const QString &t, const QVariant &f, const QString &w) override
    {
        return db.GetMin(t, f, w);
    }
    qint32 GetCount(const QString &t, const QString &w, const QVariantList &v) override
    {
        return db.GetCount(t, w, v);
    }
    QVariant GetValue(
        const QString &t, const QString &w, const QVariant &f, const QString &sum) override
    {
        return db.GetValue(t, w, f, sum);
    }
    QVariant GetValue(const QString &t, const QString &w, const QVariantList &v, const QString &f,
        const QString &sum) override
    {
        return db.GetValue(t, w, v, f, sum);
    }
    qint32 RecInsert(const QString &t, const QString &f, const QString &v) override
    {
        return db.RecInsert(t, f, v);
    }
    qint32 RecInsert(const QString &t, const QString &f, const QVariantList &v) override
    {
        return db.RecInsert(t, f, v);
    }
    qint32 RecUpdate(
        const QString &t, const QString &f, const QString &v, const QString &w) override
    {
        return db.RecUpdate(t, f, v, w);
    }
    qint32 RecUpdate(const QString &t, const QString &f, const QVariantList &v, const QString &w,
        const QVariantList &wv) override
    {
        return db.RecUpdate(t, f, v, w, wv);
    }
    qint32 FillControl(QWidget *c, const QString &q, bool a, bool b, bool e) override
    {
        return db.FillControl(c, q, a, b, e);
    }
    qint32 FillControl2(QWidget *c, const QString &q, const QString &show, const QString &data,
        bool add, bool first, const QString &choose, bool clear, bool empty) override
    {
        return db.FillControl2(c, q, show, data, add, first, choose, clear, empty);
    }
    QVariant GetStats(const QString &t, const QString &w, const QVariant &f,
        OvObjects::Ov_M_Array::Array2D &out) override
    {
        return db.GetStats(t, w, f, out);
    }
    QVariant GetStats(const QString &t, const QString &w, const QVariantList &v, const QVariant &f,
        OvObjects::Ov_M_Array::Array2D &out) override
    {
        return db.GetStats(t, w, v, f, out);
    }
    bool SendData_Rs_To_Xls(platform::ado::Recordset &rs, const QString &p, const QString &h,
        const QStringList &titles, const QString &types) override
    {
        return db.SendData_Rs_To_Xls(rs, p, h, titles, types);
    }
    bool SendData_Rs_To_Txt(
        platform::ado::Recordset &rs, const QString &p, const QString &sep) override
    {
        return db.SendData_Rs_To_Txt(rs, p, sep);
    }
    bool SendData_Rs_To_Html(platform::ado::Recordset &rs, const QString &p, const QString &a,
        const QString &n, bool names, const QStringList &titles) override
    {
        return db.SendData_Rs_To_Html(rs, p, a, n, names, titles);
    }
    bool SendData_Rs_To_Xml(platform::ado::Recordset &rs, const QString &p) override
    {
        return db.SendData_Rs_To_Xml(rs, p);
    }

private:
    OvObjects::Ov_C_Ado &db;
};

QString sqlStats(Window &w, const QString &types = {}, qint16 width = 10)
{
    return w.grid->SQL_Stats(
        u"ventas"_s, u"nAño"_s, u"M"_s, u"nAño > ?"_s, u"nAño"_s, types, width);
}

void loadSales(Window &w, const QString &types = {})
{
    w.script.sql = sqlStats(w, types);
    w.script.values = { 2000 };
    w.grid->SendData_Db_To_Grid_Direct();
}

QString errorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const OvError &e) {
        return u"%1 %2"_s.arg(e.number).arg(e.description);
    }
    return {};
}

} // namespace

class TstGridStats final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theYearByMonthStatement();
    void aSecondStatementChangesOnlyTheTypes();
    void anotherDialectTakesItsOwnNullTerm();
    void columnFigures_data();
    void columnFigures();
    void figuresOverTheHostsBoundValues();
    void figuresBeforeAnyAreAnError();
    void chartOfTheCurrentRow_data();
    void chartOfTheCurrentRow();
    void chartOnThePopUp();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<Library> m_lib;
};

void TstGridStats::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridStats::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
    createSales(*m_db);
    m_lib = std::make_unique<Library>(m_db->name, u"es"_s);
    QVERIFY(m_lib->opened);
}

void TstGridStats::cleanup()
{
    m_lib.reset();
    m_db.reset();
}

// The statement as the grid writes it, and the grid set up to show it: years in order, the
// total, months by name, no new-entry row, three fixed columns.
void TstGridStats::theYearByMonthStatement()
{
    Window w;
    const QString sql = sqlStats(w);
    QCOMPARE(sql, kStatement);
    QCOMPARE(w.grid->ColsCtlType(), u"nnnnnnnnnnnnnn"_s);
    QCOMPARE(w.grid->ColsWidthPercent(), u"7;10;10;10;10;10;10;10;10;10;10;10;10;10"_s);
    QVERIFY(w.grid->DontPutLastEmptyRow());
    QVERIFY(!w.grid->EditableCells());

    w.script.sql = sql;
    w.script.values = { 2000 };
    w.grid->SendData_Db_To_Grid_Direct();
    const platform::FlexGrid &g = w.fg();
    QCOMPARE(g.cols(), 15);
    QCOMPARE(g.rows(), 3); // the titles and two years, no new-entry row
    QCOMPARE(g.fixedCols(), 3);
    QCOMPARE(w.row(0), (QStringList { u"Año"_s, u"Total"_s } + kMonthTitles));
    QCOMPARE(w.row(1).mid(0, 5), (QStringList { u"2023"_s, u"15,5"_s, u"12,5"_s, u"0"_s, u"3"_s }));
    QCOMPARE(w.row(2).mid(0, 3), (QStringList { u"2024"_s, u"150"_s, u"12,5"_s }));
    // The year takes 7 parts of the width and every other column 10.
    QVERIFY(std::abs(g.colWidth(1) * 10 - g.colWidth(2) * 7) <= 10 * 15);
    for (int c = 3; c < 15; ++c)
        QCOMPARE(g.colWidth(c), g.colWidth(2));
}

void TstGridStats::aSecondStatementChangesOnlyTheTypes()
{
    Window w;
    loadSales(w);
    w.grid->setDontPutLastEmptyRow(false);
    w.grid->setEditableCells(true);
    w.grid->setColsFixed(2);
    w.grid->ColsWidthPercent_Define(u"5,5"_s);
    QCOMPARE(sqlStats(w, u"nnmmmmmmmmmmmm"_s, 20), kStatement);
    QCOMPARE(w.grid->ColsCtlType(), u"nnmmmmmmmmmmmm"_s);
    QVERIFY(!w.grid->DontPutLastEmptyRow());
    QVERIFY(w.grid->EditableCells());
    QCOMPARE(w.grid->ColsFixed(), 2);
    QCOMPARE(w.grid->ColsWidthPercent(), u"5;5"_s);
}

// A dialect other than the server's own writes ISNULL(F,0).
void TstGridStats::anotherDialectTakesItsOwnNullTerm()
{
    OtherDialect other(*m_lib->ado);
    OvControls::Ov_M::state().oDb = &other;
    Window w;
    const QString sql = sqlStats(w);
    OvControls::Ov_M::state().oDb = m_lib->ado.get();
    QString terms;
    for (int m = 1; m <= 12; ++m)
        terms += (m > 1 ? u"+"_s : QString()) + u"ISNULL(M%1,0)"_s.arg(m, 2, 10, QLatin1Char('0'));
    QVERIFY2(sql.startsWith(u"SELECT nAño AS [Año],  ("_s + terms + u") AS [Total], M01 AS [1],"_s),
        qPrintable(sql));
}

void TstGridStats::columnFigures_data()
{
    QTest::addColumn<QVariant>("column");
    QTest::addColumn<int>("figure");
    QTest::addColumn<double>("expected");
    QTest::newRow("number by title, max") << QVariant(u"Peso"_s) << 0 << 12.75;
    QTest::newRow("number by title, min") << QVariant(u"Peso"_s) << 1 << 4.125;
    QTest::newRow("number, sum") << QVariant(3) << 2 << 29.375;
    QTest::newRow("number, count") << QVariant(3) << 3 << 3.0;
    // A text counts its rows, an empty note and a missing one too, and has no other figure.
    QTest::newRow("text, count") << QVariant(4) << 3 << 3.0;
    QTest::newRow("text, max") << QVariant(u"Nota"_s) << 0 << 0.0;
    QTest::newRow("text, sum") << QVariant(4) << 2 << 0.0;
    QTest::newRow("date, min") << QVariant(2) << 1 << 20231105.0;
    QTest::newRow("last column") << QVariant(5) << 3 << 3.0;
    QTest::newRow("Cols") << QVariant(6) << 3 << 0.0;
    QTest::newRow("beyond Cols") << QVariant(9) << 0 << 0.0;
}

void TstGridStats::columnFigures()
{
    QFETCH(QVariant, column);
    QFETCH(int, figure);
    QFETCH(double, expected);
    Window w;
    w.grid->setColsCtlType(u"nlett"_s);
    w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    w.script.sql = kWeights;
    w.grid->SendData_Db_To_Grid_Direct();
    QCOMPARE(w.fg().cols(), 6);
    QVERIFY(!w.grid->ColStats_SetAll().isValid());
    QCOMPARE(w.grid->ColStats(column, eColStats(figure)), expected);
}

// The figures cover the rows the host's values select, a marker of the SELECT list too.
void TstGridStats::figuresOverTheHostsBoundValues()
{
    Window w;
    loadSales(w);
    w.grid->ColStats_SetAll();
    QCOMPARE(w.grid->ColStats(u"Año"_s, OvControls::cs_Sum), 4047.0);
    QCOMPARE(w.grid->ColStats(u"Año"_s, OvControls::cs_Min), 2023.0);
    QCOMPARE(w.grid->ColStats(u"Ene"_s, OvControls::cs_Count), 2.0);

    Window marked;
    marked.grid->setColsCtlType(u"nnt"_s);
    marked.grid->setColsWidthPercent(u"0,50,50"_s);
    marked.script.sql = u"SELECT nIdPeso AS [Id], nPeso AS [Peso], ? AS [Nota] FROM peso"
                        u" WHERE nIdPaciente = ? ORDER BY nIdPeso"_s;
    marked.script.values = { u"x"_s, 1 };
    marked.grid->SendData_Db_To_Grid_Direct();
    QCOMPARE(marked.fg().rows(), 4); // two weights and the new-entry row
    marked.grid->ColStats_SetAll();
    QCOMPARE(marked.grid->ColStats(2, OvControls::cs_Sum), 25.25);
    QCOMPARE(marked.grid->ColStats(2, OvControls::cs_Count), 2.0);
}

void TstGridStats::figuresBeforeAnyAreAnError()
{
    Window w;
    loadSales(w);
    const QString before = errorText([&] { w.grid->ColStats(1, OvControls::cs_Max); });
    QVERIFY2(before.startsWith(u"9 "_s), qPrintable(before));
    QVERIFY2(before.contains(u"Ov_C_Grid::ColStats"_s), qPrintable(before));
    w.grid->ColStats_SetAll();
    const QString kind = errorText([&] { w.grid->ColStats(1, eColStats(4)); });
    QVERIFY2(kind.startsWith(u"9 "_s), qPrintable(kind));
}

void TstGridStats::chartOfTheCurrentRow_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("chartTitle");
    QList<double> all { 15.5, 12.5, 0, 3 };
    for (int m = 4; m <= 12; ++m)
        all << 0;
    QTest::newRow("total to December, untitled")
        << 2.0f << 0.0f << QString() << (QStringList { u"Total"_s } + kMonthTitles) << all
        << u"Propio"_s;
    // The columns after nTo stay as empty categories.
    QList<double> some { 12.5, 0 };
    for (int c = 5; c <= 14; ++c)
        some << 0;
    QStringList someLabels { u"Ene"_s, u"Feb"_s };
    for (int c = 5; c <= 14; ++c)
        someLabels << QString();
    QTest::newRow("January and February, titled")
        << 3.0f << 4.0f << u"Ventas 2023"_s << someLabels << some << u"Ventas 2023"_s;
}

// Money cells read as they are shown: "12,50" is 12.5 on a comma workstation.
void TstGridStats::chartOfTheCurrentRow()
{
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    QFETCH(QString, chartTitle);
    Window w;
    loadSales(w, u"nnmmmmmmmmmmmm"_s);
    w.fg().setRow(1);
    QCOMPARE(w.row(1).mid(0, 5),
        (QStringList { u"2023"_s, u"15,5"_s, u"12,50"_s, u"0,00"_s, u"3,00"_s }));
    ChartBox chart;
    chart.setTitleText(u"Propio"_s);
    QVERIFY(!w.grid->SendData_GridRow_To_Chart(from, to, title, 1, &chart).isValid());
    QCOMPARE(chart.chartType(), 1);
    QCOMPARE(chart.titleText(), chartTitle);
    const ChartData &data = chart.chartData();
    QStringList gotLabels;
    QList<double> gotValues;
    for (const OvControls::ChartRow &r : data) {
        gotLabels << r.label;
        gotValues << r.value;
    }
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotValues, values);
    for (platform::Form *f : platform::Form::loadedForms())
        QVERIFY(!qobject_cast<OvControls::Ov_F_Chart *>(f));
}

// Without a chart of the host's the row goes to the pop-up, captioned with the title.
void TstGridStats::chartOnThePopUp()
{
    Window w;
    loadSales(w, u"nnmmmmmmmmmmmm"_s);
    w.fg().setRow(2);
    QPointer<OvControls::Ov_F_Chart> popup;
    bool modal = false;
    QString caption;
    ChartData data;
    QTimer::singleShot(0, this, [&] {
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (auto *found = qobject_cast<OvControls::Ov_F_Chart *>(f))
                popup = found;
        }
        if (!popup)
            return;
        modal = popup->isVisible() && popup->windowModality() == Qt::ApplicationModal;
        caption = popup->Caption();
        data = popup->Chart1->chartData();
        popup->hide();
    });
    w.grid->SendData_GridRow_To_Chart(3, 3, u"Ventas 2024"_s);
    QVERIFY(modal);
    QCOMPARE(caption, u"Ventas 2024"_s);
    QCOMPARE(data.size(), 12);
    QCOMPARE(data.first().label, u"Ene"_s);
    QCOMPARE(data.first().value, 12.5);
    QVERIFY(popup.isNull());
}

QTEST_MAIN(TstGridStats)
#include "tst_grid_stats.moc"
