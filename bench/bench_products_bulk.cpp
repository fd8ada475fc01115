// The item statistics and the bulk price change over a large catalogue: 20,000 products
// (10 % inactive), 1,000,000 sales over 12 years (one item holds 20,065 of them, the others
// share the rest) and 200,000 delivery-note lines, with the movements' indexes. Each figure
// is the median of 10 after 2 warm-ups, against bare statements on the test server's root
// session: the two GROUP BY statements with plain sums of the DOUBLE columns, and three
// multi-table UPDATEs over the list's joins with the filter written in.
//
// usage: kivora-bench-products-bulk [port]    (default: KIVORA_TEST_DB_PORT; user root)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_Estadistica.h"
#include "PS_F_Precio_Bulk.h"
#include "PS_F_ProductoServicio.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/os/Clock.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProducts = 20000;
constexpr int kSales = 1000000;
constexpr int kBigItem = 777;
constexpr int kBigSales = 20065;
constexpr int kNoteLines = 200000;
constexpr int kRuns = 10;
constexpr int kWarmUps = 2;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"productoservicio"_s, u"productoserviciostock"_s, u"venta"_s,
             u"proveedoralbaran"_s, u"proveedoralbaranitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, bProducto, sCodigo,"
            u" sProductoServicio, nBi_1, nBi_2, nBi_3, nPorcIpto) SELECT seq,"
            u" IF(seq % 10 = 0, 0, 1), IF(seq % 4 = 0, 0, 1), CONCAT('C', seq),"
            u" CONCAT('Art', seq), ROUND(RAND(1) * 1000, 2), ROUND(RAND(2) * 1000, 2),"
            u" ROUND(RAND(3) * 1000, 2), 21 FROM seq_1_to_"_s
        + QString::number(kProducts));
    // Sales: 20,065 of one item, the rest spread over the others, 12 years back from 2026.
    db.exec(u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades, nTotal)"
            u" SELECT 0, IF(seq <= %1, %2, 1 + (seq * 7919) % %3), (2015 + seq % 12) * 10000"
            u" + 100 * (1 + seq % 12) + 1 + seq % 28, IF(seq % 3 = 0, 0.1, 1 + seq % 4),"
            u" ROUND(1 + (seq % 9973) / 100, 2) FROM seq_1_to_%4"_s.arg(kBigSales)
                .arg(kBigItem)
                .arg(kProducts)
                .arg(kSales));
    db.exec(u"INSERT INTO proveedoralbaran (nIdProveedorAlbaran, nIdProveedor, dAlbaranRecibido,"
            u" bStockActualizado) SELECT seq, 1, (2015 + seq % 12) * 10000 + 101,"
            u" IF(seq % 10 = 0, 0, 1) FROM seq_1_to_1000"_s);
    db.exec(u"INSERT INTO proveedoralbaranitem (nIdProveedorAlbaran, nIdProductoServicio,"
            u" nUnidades, nBaseImp) SELECT 1 + seq % 1000, 1 + (seq * 104729) % %1, 1 + seq % 5,"
            u" ROUND(1 + (seq % 7919) / 100, 2) FROM seq_1_to_%2"_s.arg(kProducts)
                .arg(kNoteLines));
    for (const QString &index :
        { u"idx_venta_nidproductoservicio ON venta (nIdProductoServicio, dVenta)"_s,
            u"idx_proveedoralbaranitem_nidproductoservicio ON proveedoralbaranitem"
            u" (nIdProductoServicio)"_s })
        db.exec(u"CREATE INDEX IF NOT EXISTS "_s + index);
    db.exec(u"ANALYZE TABLE productoservicio, venta, proveedoralbaran, proveedoralbaranitem"_s);
}

QString bareFigures(int item, bool purchases)
{
    if (purchases)
        return u"SELECT LEFT(proveedoralbaran.dAlbaranRecibido,4), "
               u"SUM(proveedoralbaranitem.nUnidades),"
               u" SUM(proveedoralbaranitem.nBaseImp) FROM proveedoralbaranitem LEFT JOIN"
               u" proveedoralbaran ON"
               u" proveedoralbaran.nIdProveedorAlbaran=proveedoralbaranitem.nIdProveedorAlbaran"
               u" WHERE proveedoralbaranitem.nIdProductoServicio="_s
            + QString::number(item)
            + u" AND proveedoralbaran.bStockActualizado=1 GROUP BY"
              u" LEFT(proveedoralbaran.dAlbaranRecibido,4) ORDER BY"
              u" LEFT(proveedoralbaran.dAlbaranRecibido,4) DESC"_s;
    return u"SELECT LEFT(venta.dVenta,4), SUM(venta.nUnidades), SUM(venta.nTotal) FROM venta"
           u" WHERE venta.nIdProductoServicio="_s
        + QString::number(item)
        + u" GROUP BY LEFT(venta.dVenta,4) ORDER BY LEFT(venta.dVenta,4) DESC"_s;
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;

    testsupport::ScratchDatabase db(u"kvbench_products_bulk_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    fill(db);

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    AA_M::State &s = AA_M::g();
    s.bListarAlInicio = true;
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    AA_M::mainWindow().showMain();

    auto *list = new PS_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    list->frm()->nUserPermission = OvControls::up_all;
    list->reload();
    const long long listed = list->gd->RecordsQy();

    // A small item: the one whose sales and lines come nearest 48.
    const int small = db.value(u"SELECT n FROM (SELECT nIdProductoServicio AS n, COUNT(*) AS c"
                               u" FROM venta GROUP BY nIdProductoServicio) t WHERE n <> %1"
                               u" ORDER BY ABS(c - 44), n LIMIT 1"_s.arg(kBigItem))
                          .toInt();
    std::printf("%d products, %d sales, %d delivery-note lines; median of %d after %d warm-ups"
                " (ms)\n",
        kProducts, kSales, kNoteLines, kRuns, kWarmUps);
    std::printf("  %-34s %7s %9s %9s %7s\n", "case", "lines", "ours", "bare", "ratio");
    auto session = testsupport::rootSession(db.name);
    for (int item : { kBigItem, small }) {
        list->gd->nId_Go(OvControls::go_Selected, item);
        list->gd->DoAction(OvControls::ga_edit);
        QCoreApplication::processEvents();
        auto *stats = new PS_F_Estadistica(item);
        const double ours = median([&] { (void)stats->loadFigures(); });
        const double bare = median([&] {
            for (bool purchases : { true, false }) {
                auto rs = session->Execute(bareFigures(item, purchases));
                rs->Close();
            }
        });
        const int lines = db.value(u"SELECT COUNT(*) FROM venta WHERE nIdProductoServicio="_s
                                + QString::number(item))
                              .toInt()
            + db.value(u"SELECT COUNT(*) FROM proveedoralbaranitem WHERE nIdProductoServicio="_s
                    + QString::number(item))
                  .toInt();
        std::printf("  %-34s %7d %9.2f %9.2f %7.2f\n",
            qPrintable(u"statistics of item "_s + QString::number(item)), lines, ours, bare,
            ours / bare);
        bench::figure(
            item == kBigItem ? "item statistics, the big item" : "item statistics, a small item",
            ours, bare, 1.3);
        delete stats;
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (qobject_cast<PS_F_ProductoServicio *>(f))
                f->unloadFor(platform::vbFormCode);
        }
        QCoreApplication::processEvents();
    }

    const OvObjects::SqlWhere filter = list->lastFilter();
    const std::array<std::optional<Currency>, 3> ten { Currency::whole(10), std::nullopt,
        std::nullopt };
    const std::array<std::optional<Currency>, 3> all { Currency::whole(10), Currency::whole(10),
        Currency::whole(10) };
    int changed = 0;
    const double oneTariff
        = median([&] { changed = PS_F_Precio_Bulk::changePrices(*list, ten, true); });
    const double threeTariffs
        = median([&] { changed = PS_F_Precio_Bulk::changePrices(*list, all, true); });
    const double bare = median([&] {
        for (int n = 1; n <= 3; ++n) {
            const QString bi = u"productoservicio.nBi_"_s + QString::number(n);
            db.exec(u"UPDATE "_s + PS_F::fromClause().mid(6) + u" SET "_s + bi + u"=("_s + bi
                + u"*10/100)+"_s + bi + u" WHERE "_s + filter.inlined());
        }
    });
    std::printf("  %-34s %7lld %9.2f %9.2f %7.2f\n", "raise 10 %, tariff 1", listed, oneTariff,
        bare, oneTariff / bare);
    std::printf("  %-34s %7d %9.2f %9.2f %7.2f\n", "raise 10 %, three tariffs", changed,
        threeTariffs, bare, threeTariffs / bare);
    bench::figure("bulk price change, three tariffs", threeTariffs, bare, 1.3);
    std::fflush(stdout);
    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    AA_M::resetState();
    return 0;
}
