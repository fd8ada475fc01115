// The catalogue's list over 20,000 products (10 % inactive, 60 types, 200 subtypes, 50
// suppliers, the index list's indexes on them): the full load up to the grid's display and a
// name prefix of about 50 rows, each the median of 10 after 2 warm-ups, against the same
// statement and values fetched whole by one bare statement on the test server's root session.
// Then the record's latest-movement queries over 200,000 sales, with the plan each one takes.
//
// usage: kivora-bench-products [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProducts = 20000;
constexpr int kTypes = 60;
constexpr int kSubtypes = 200;
constexpr int kSuppliers = 50;
constexpr int kSales = 200000;
constexpr int kRuns = 10;
constexpr int kWarmUps = 2;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

void insertRows(testsupport::ScratchDatabase &db, const QString &head, QStringList &rows, bool last)
{
    if (rows.size() == 2000 || (last && !rows.isEmpty())) {
        db.exec(head + rows.join(u','));
        rows.clear();
    }
}

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"productoservicio"_s, u"productoserviciostock"_s,
             u"tipoproductoservicio"_s, u"subtipoproductoservicio"_s, u"proveedor"_s, u"venta"_s,
             u"productoserviciotraspaso"_s, u"proveedoralbaranitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    QRandomGenerator rng(36);
    QStringList rows;
    for (int i = 1; i <= kSuppliers; ++i)
        rows << u"(%1,'Proveedor %1',1)"_s.arg(i);
    db.exec(
        u"INSERT INTO proveedor (nIdProveedor, sProveedor, bActivo) VALUES "_s + rows.join(u','));
    rows.clear();
    for (int i = 1; i <= kTypes; ++i)
        rows << u"(%1,'Tipo %1')"_s.arg(i);
    db.exec(u"INSERT INTO tipoproductoservicio (nIdTipoProductoServicio, sTipoProductoServicio)"
            u" VALUES "_s
        + rows.join(u','));
    rows.clear();
    for (int i = 1; i <= kSubtypes; ++i)
        rows << u"(%1,%2,'Subtipo %1')"_s.arg(i).arg(1 + (i - 1) % kTypes);
    db.exec(u"INSERT INTO subtipoproductoservicio (nIdSubtipoProductoServicio,"
            u" nIdTipoProductoServicio, sSubtipoProductoServicio) VALUES "_s
        + rows.join(u','));
    rows.clear();
    const QString head = u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, bProducto,"
                         u" sCodigo, sProductoServicio, sDescripcion, nIdTipoProductoServicio,"
                         u" nIdSubtipoProductoServicio, nIdProveedor, nIdTipoEspecie, nBi_1,"
                         u" nBi_2, nBi_3, nPorcIpto, nPvd) VALUES "_s;
    // 400 name groups of 50: "Art123 ..." begins 50 names.
    for (int i = 1; i <= kProducts; ++i) {
        const int subtype = 1 + int(rng.bounded(kSubtypes));
        rows << u"(%1,%2,%3,'C%1','Art%4 %5','Descripción %1',%6,%7,%8,NULL,%9,%10,%11,%12,%13)"_s
                    .arg(i)
                    .arg(rng.bounded(10) == 0 ? 0 : 1)
                    .arg(rng.bounded(4) == 0 ? 0 : 1)
                    .arg(i % 400, 3, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(1 + (subtype - 1) % kTypes)
                    .arg(subtype)
                    .arg(1 + int(rng.bounded(kSuppliers)))
                    .arg(double(rng.bounded(100000)) / 100, 0, 'f', 2)
                    .arg(double(rng.bounded(100000)) / 100, 0, 'f', 2)
                    .arg(double(rng.bounded(100000)) / 100, 0, 'f', 2)
                    .arg(rng.bounded(3) == 0 ? 10 : 21)
                    .arg(double(rng.bounded(50000)) / 100, 0, 'f', 2);
        insertRows(db, head, rows, i == kProducts);
    }
    const QString sales
        = u"INSERT INTO venta (nIdCliente, nIdProductoServicio, dVenta, nUnidades) VALUES "_s;
    for (int i = 1; i <= kSales; ++i) {
        rows << u"(0,%1,%2,%3)"_s.arg(1 + int(rng.bounded(kProducts)))
                    .arg((2019 + int(rng.bounded(6))) * 10000 + (1 + int(rng.bounded(12))) * 100 + 1
                        + int(rng.bounded(28)))
                    .arg(1 + int(rng.bounded(5)));
        insertRows(db, sales, rows, i == kSales);
    }
    const QString transfers = u"INSERT INTO productoserviciotraspaso (nIdProductoServicio,"
                              u" dTraspaso, nUnidades) VALUES "_s;
    const QString notes = u"INSERT INTO proveedoralbaranitem (nIdProveedorAlbaran,"
                          u" nIdProductoServicio, nUnidades) VALUES "_s;
    QStringList noteRows;
    for (int i = 1; i <= kSales / 10; ++i) {
        rows << u"(%1,%2,2)"_s.arg(1 + int(rng.bounded(kProducts)))
                    .arg((2019 + int(rng.bounded(6))) * 10000 + 101);
        noteRows
            << u"(%1,%2,3)"_s.arg(1 + int(rng.bounded(100))).arg(1 + int(rng.bounded(kProducts)));
        insertRows(db, transfers, rows, i == kSales / 10);
        insertRows(db, notes, noteRows, i == kSales / 10);
    }
    // The index list's indexes on the list's tables, and the movements' own.
    for (const QString &index : {
             u"productoservicio|nidproveedor"_s,
             u"productoservicio|nidtipoproductoservicio"_s,
             u"productoservicio|nidsubtipoproductoservicio"_s,
             u"productoservicio|nidtipoespecie"_s,
             u"productoservicio|bActivo"_s,
             u"productoservicio|bProducto"_s,
             u"productoservicio|sproductoservicio"_s,
             u"productoservicio|sCodigo"_s,
             u"productoservicio|bVacuna"_s,
             u"productoserviciostock|nidproductoservicio"_s,
             u"productoserviciostock|nidsucursal"_s,
         })
        db.exec(u"CREATE INDEX IF NOT EXISTS idx_%1_%2 ON %1 (%2)"_s.arg(
            index.section(u'|', 0, 0), index.section(u'|', 1, 1)));
    for (const QString &index :
        { u"idx_venta_nidproductoservicio ON venta (nIdProductoServicio, dVenta)"_s,
            u"idx_proveedoralbaranitem_nidproductoservicio ON proveedoralbaranitem"
            u" (nIdProductoServicio)"_s,
            u"idx_productoserviciotraspaso_nidproductoservicio ON productoserviciotraspaso"
            u" (nIdProductoServicio, dTraspaso)"_s })
        db.exec(u"CREATE INDEX IF NOT EXISTS "_s + index);
    db.exec(u"ANALYZE TABLE productoservicio, venta, productoserviciotraspaso,"
            u" proveedoralbaranitem"_s);
}

// The statement as the server gets it: aliases quoted, the values written in.
QString bareStatement(const OvObjects::SqlWhere &where, bool distinct)
{
    QString sql
        = Kivora::PS_F::statement(where.isEmpty() ? QString() : u" WHERE "_s + where.inlined())
              .replace(u'[', u'\'')
              .replace(u']', u'\'');
    if (distinct)
        sql.replace(0, 7, u"SELECT DISTINCT "_s);
    return sql;
}

QString keysOf(testsupport::ScratchDatabase &db, const QString &sql)
{
    QStringList keys;
    // EXPLAIN's key column per table.
    auto session = testsupport::rootSession(db.name);
    auto rs = session->Execute(u"EXPLAIN "_s + sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString table = rs->Fields(u"table"_s).Value().toString();
        const QString key = rs->Fields(u"key"_s).Value().toString();
        keys << table + u":"_s + (key.isEmpty() ? u"(scan)"_s : key);
    }
    rs->Close();
    return keys.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;

    testsupport::ScratchDatabase db(u"kvbench_products_"_s);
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
    AA_M::mainWindow().showMain();

    auto *list = new PS_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    bool shown = false;
    QObject::connect(
        list->gd, &OvControls::Ov_C_Grid::evtAfterDisplay, list, [&shown] { shown = true; });

    std::printf("%d products (%d active); median of %d after %d warm-ups (ms)\n", kProducts,
        db.value(u"SELECT COUNT(*) FROM productoservicio WHERE bActivo=1"_s).toInt(), kRuns,
        kWarmUps);
    std::printf("  %-22s %6s %9s %9s %7s %13s  %s\n", "case", "rows", "list", "bare", "ratio",
        "bare+DISTINCT", "plan");
    for (const QString &prefix : { QString(), u"Art123"_s }) {
        list->txtNombre_TX->setText(prefix);
        const double listMs = median([&] {
            shown = false;
            list->reload();
            if (!shown)
                std::printf("    (no display)\n");
        });
        const long rows = list->gd->RecordsQy();
        const OvObjects::SqlWhere where = list->filterConditions();
        const QString bare = bareStatement(where, false);
        long bareRows = 0;
        const double bareList = median([&] { bareRows = long(db.column(bare).size()); });
        const QString distinct = bareStatement(where, true);
        const double distinctMs = median([&] { (void)db.column(distinct); });
        std::printf("  %-22s %6ld %9.2f %9.2f %7.2f %13.2f  %s\n",
            prefix.isEmpty() ? "full load" : qPrintable(u"name prefix \""_s + prefix + u"\""_s),
            rows, listMs, bareList, listMs / bareList, distinctMs,
            qPrintable(keysOf(db, bare).section(u' ', 0, 0)));
        bench::listFigure(
            prefix.isEmpty() ? "products list, full load" : "products list, name prefix", rows,
            listMs, bareList);
        if (rows != bareRows)
            std::printf("    (the bare statement fetched %ld rows)\n", bareRows);
    }
    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();

    // The record's latest movements of a much-sold item, as the record runs them.
    const int item = db.value(u"SELECT nIdProductoServicio FROM venta GROUP BY"
                              u" nIdProductoServicio ORDER BY COUNT(*) DESC LIMIT 1"_s)
                         .toInt();
    std::printf("%d sales; the movements of item %d\n", kSales, item);
    const struct
    {
        const char *name;
        QString sql;
    } movements[] = {
        { "latest sale",
            u"select dVenta as 'dt', sum(nUnidades) as 'un' from venta where nIdProductoServicio"
            u" = ? group by dVenta, nIdProductoServicio order by dVenta desc, nIdVenta DESC"_s },
        { "latest transfer",
            u"select dTraspaso as 'dt', sum(nUnidades) as 'un' from productoserviciotraspaso"
            u" where nIdProductoServicio = ? group by dTraspaso, nIdProductoServicio order by"
            u" dTraspaso desc, nIdProductoServicioTraspaso DESC"_s },
        { "latest purchase",
            u"select dAlbaranRecibido as 'dt', sum(nUnidades) as 'un' from"
            u" (proveedoralbaranitem left join proveedoralbaran on"
            u" proveedoralbaran.nIdProveedorAlbaran=proveedoralbaranitem.nIdProveedorAlbaran)"
            u" where bStockActualizado=1 and nIdProductoServicio = ? group by dAlbaranRecibido,"
            u" nIdProductoServicio order by dAlbaranRecibido desc, nIdProveedorAlbaranItem DESC"_s },
        { "yearly sales",
            u"SELECT SUM(CAST(nUnidades AS DECIMAL(19,4))) FROM venta WHERE nIdProductoServicio"
            u" = ? AND dVenta BETWEEN 20240101 AND 20241231"_s },
    };
    for (const auto &m : movements) {
        const double ms = median([&] {
            platform::ado::Recordset rs;
            if (AA_M::oAdo().GetRs(m.sql, QVariantList { item }, rs))
                rs.Close();
        });
        QString inlined = m.sql;
        inlined.replace(u"?"_s, QString::number(item));
        std::printf("  %-22s %9.2f  %s\n", m.name, ms, qPrintable(keysOf(db, inlined)));
    }
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
