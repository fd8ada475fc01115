// The item's five-year statistics with the clock in 2026: the figures per year, exact sums,
// the profit rules, the lines left out, the item without data and the chart's table.
#include "shell_fixture.h"
#include "test_helpers.h"
#include "tst_products_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_Estadistica.h"
#include "PS_F_ProductoServicio.h"
#include "XX_M_Module.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::PS_F;
using Kivora::PS_F_Estadistica;
using Kivora::PS_F_ProductoServicio;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

// A year row's six cells.
QStringList rowOf(PS_F_Estadistica *w, int k)
{
    QStringList cells;
    for (QLabel *l : w->lblDatos[k])
        cells << l->text();
    return cells;
}

const QStringList kZeros { u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s };

} // namespace

class TstStatsDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void figuresPerYear();
    void serviceOnlySold();
    void itemWithoutDataOrNotStored_data();
    void itemWithoutDataOrNotStored();

private:
    PS_F_Estadistica *openStats(qint32 id);
    // The closing windows' events delivered once more.
    void settle() { shelltest::settle(2); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstStatsDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstStatsDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstStatsDb::init()
{
    productstest::productsFixture(m_demo->db);
    m_demo->db.exec(u"DELETE FROM venta"_s);
    m_demo->db.exec(u"DELETE FROM proveedoralbaranitem"_s);
    m_demo->db.exec(u"DELETE FROM proveedoralbaran"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().bListarAlInicio = true;
    // The work date is another year: the statistics follow the PC's date.
    g().dWorkDate = 20230301;
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"productoservicio"_s, [] { return new PS_F(); });
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    ui::TestHook::clear();
}

void TstStatsDb::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

PS_F_Estadistica *TstStatsDb::openStats(qint32 id)
{
    g().sModuleParam.clear();
    Kivora::XX_M_Module::shellMod_Launch(u"productoservicio"_s, 2);
    settle();
    PS_F *list = shelltest::loadedForm<PS_F>();
    if (!list)
        return nullptr;
    list->ckActivos_TX->setChecked(false);
    list->reload();
    if (id > 0) {
        list->gd->nId_Go(OvControls::go_Selected, id);
        if (list->gd->nId() != id)
            return nullptr;
        list->ab->click(u"bnEdit"_s);
    } else {
        list->ab->click(u"bnNew"_s);
    }
    settle();
    auto *r = shelltest::loadedForm<PS_F_ProductoServicio>();
    if (!r
        || !QTest::qWaitFor(
            [r] { return r->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000))
        return nullptr;
    if (!r->abDetail->tools(u"bnStats"_s).visible())
        return nullptr;
    r->abDetail->click(u"bnStats"_s);
    settle();
    auto *w = shelltest::loadedForm<PS_F_Estadistica>();
    if (!w
        || !QTest::qWaitFor(
            [w] { return w->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000))
        return nullptr;
    return w;
}

void TstStatsDb::figuresPerYear()
{
    m_demo->db.exec(u"INSERT INTO proveedoralbaran (nIdProveedorAlbaran, nIdProveedor,"
                    u" dAlbaranRecibido, bStockActualizado) VALUES (1, 9001, 20260110, 1),"
                    u" (2, 9001, 20260301, 0), (3, 9001, 20240505, 1), (4, 9001, 20210505, 1),"
                    u" (5, 9001, 20220101, 1)"_s);
    m_demo->db.exec(u"INSERT INTO proveedoralbaranitem (nIdProveedorAlbaran, nIdProductoServicio,"
                    u" nUnidades, nBaseImp) VALUES (1, 4, 6, 30), (1, 4, 4, 20), (2, 4, 100, 999),"
                    u" (3, 4, 2.5, 12.345), (4, 4, 7, 70), (5, 4, 1, 3), (1, 1, 50, 50)"_s);
    // Twenty thousand sales of 0,1 add up to 2000 exactly; the double sum does not.
    m_demo->db.exec(u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades,"
                    u" nTotal) VALUES (0, 4, 20260201, 3, 20), (0, 4, 20260202, 1, 10),"
                    u" (0, 4, 20210101, 5, 5), (0, 4, 20271231, 1, 1), (0, 9, 20260101, 1, 1)"_s);
    m_demo->db.exec(u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades,"
                    u" nTotal) SELECT 0, 4, 20250615, 0.1, 0.1 FROM seq_1_to_20000"_s);
    PS_F_Estadistica *w = openStats(4);
    QVERIFY(w);
    QCOMPARE(shelltest::shownBoxes(), QString());
    for (int k = 0; k < 5; ++k)
        QCOMPARE(w->lblYear[k]->text(), QString::number(2026 - k));
    QCOMPARE(rowOf(w, 0),
        (QStringList { u"10"_s, u"50,00"_s, u"4"_s, u"30,00"_s, u"6"_s, u"-20,00"_s }));
    // More sold than bought: no profit.
    QCOMPARE(
        rowOf(w, 1), (QStringList { u"0"_s, u"0"_s, u"2000"_s, u"2000,00"_s, u"0"_s, u"0"_s }));
    QCOMPARE(rowOf(w, 2), (QStringList { u"2,5"_s, u"12,35"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }));
    QCOMPARE(rowOf(w, 3), kZeros);
    QCOMPARE(rowOf(w, 4), (QStringList { u"1"_s, u"3,00"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }));

    QVERIFY(w->chart->isVisibleTo(w));
    QCOMPARE(w->chart->chartType(), int(OvControls::VtChChartType2dBar));
    QVERIFY(w->chart->titleText().isEmpty());
    const OvControls::ChartData &data = w->chart->chartData();
    QCOMPARE(data.size(), 5);
    QCOMPARE(data.at(0).label, u" 2026"_s);
    QCOMPARE(data.at(4).label, u" 2022"_s);
    QCOMPARE(data.at(0).value, 50.0);
    const QList<QList<double>> &more = w->chart->moreSeries();
    QCOMPARE(more.size(), 2);
    QCOMPARE(more.at(0), (QList<double> { 30.0, 2000.0, 0.0, 0.0, 0.0 }));
    QCOMPARE(more.at(1), (QList<double> { -20.0, 0.0, 0.0, 0.0, 0.0 }));
    QCOMPARE(data.at(3).value, 0.0);
    const auto *bars = qobject_cast<QBarSeries *>(w->chart->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 3);
    QCOMPARE(bars->barSets().at(1)->at(0), 30.0);
}

void TstStatsDb::serviceOnlySold()
{
    m_demo->db.exec(u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades,"
                    u" nTotal) VALUES (0, 3, 20260105, 2, 40.5)"_s);
    PS_F_Estadistica *w = openStats(3);
    QVERIFY(w);
    QCOMPARE(rowOf(w, 0), (QStringList { u"0"_s, u"0"_s, u"2"_s, u"40,50"_s, u"0"_s, u"0"_s }));
    QVERIFY(w->chart->isVisibleTo(w));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstStatsDb::itemWithoutDataOrNotStored_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("no lines") << 5;
    QTest::newRow("not stored") << 0;
}

void TstStatsDb::itemWithoutDataOrNotStored()
{
    QFETCH(int, id);
    // Lines without an item must not count for one not yet stored.
    m_demo->db.exec(u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades,"
                    u" nTotal) VALUES (0, 0, 20260105, 2, 40)"_s);
    PS_F_Estadistica *w = openStats(id);
    QVERIFY(w);
    QCOMPARE(shelltest::shownBoxes().count(u"No hay datos para este producto/servicio"_s), 1);
    QVERIFY(!w->chart->isVisibleTo(w));
    for (int k = 0; k < 5; ++k)
        QCOMPARE(rowOf(w, k), kZeros);
}

QTEST_MAIN(TstStatsDb)
#include "tst_stats_db.moc"
