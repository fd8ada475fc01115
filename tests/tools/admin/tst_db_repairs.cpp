// The support repairs and the stock rebuild on one small set of final tables.
#include "tool_fixture.h"

#include "repairs/L_FixOps.h"

#include "platform/core/ui/MsgBox.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace Fix = Admin::L_FixOps;
namespace ui = platform::ui;

class TstDbRepairs final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void counters();
    void orphanItems();
    void movementsAndSubaccounts_data();
    void movementsAndSubaccounts();
    void commissions();
    void taxRates_data();
    void taxRates();
    void clientBalances();
    void clientBalancesKeptOnFailure();
    void orphanAnalyses();
    void rebuildStock();
    void resetStock();

private:
    QVariant v(const QString &sql) { return m_db->value(sql); }
    QStringList texts(const QString &sql)
    {
        QStringList out;
        for (const QVariant &x : m_db->column(sql))
            out.append(x.isNull() ? u"NULL"_s : x.toString());
        return out;
    }

    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<admintest::ScratchDb> m_db;
};

void TstDbRepairs::init()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    admintest::openAdminDb(m_inst, m_db);
    QVERIFY(m_db->opened);
    testsupport::createGoldenTables(*m_db,
        { u"contador"_s, u"albaran"_s, u"albaranitem"_s, u"factura"_s, u"facturaitem"_s, u"cobro"_s,
            u"cliente"_s, u"subcuenta"_s, u"tipomovimiento"_s, u"productoservicio"_s,
            u"tipoproductoservicio"_s, u"empleadocomision"_s, u"consulta"_s, u"cnsanalisis"_s,
            u"tipoanalisis"_s, u"tipoanalisisitem"_s, u"productoserviciostock"_s, u"sucursal"_s,
            u"usuario"_s, u"proveedoralbaranitem"_s, u"productoserviciotraspaso"_s });
}

void TstDbRepairs::cleanup()
{
    admintest::closeAdminDb(m_inst, m_db);
}

void TstDbRepairs::counters()
{
    m_db->exec(u"INSERT INTO contador (sId, nContador) VALUES ('cnt_quo', 7), ('cnt_inv', 9)"_s);
    for (int run = 1; run <= 2; ++run) {
        Fix::Fix_ReconstruirContadores();
        QCOMPARE(texts(u"SELECT CONCAT(sId, '=', nContador) FROM contador ORDER BY nIdContador"_s),
            QStringList({ u"cnt_quo=7"_s, u"cnt_inv=9"_s, u"cnt_rec=1"_s }));
    }
}

void TstDbRepairs::orphanItems()
{
    m_db->exec(u"INSERT INTO albaranitem (nIdAlbaran, nIdProductoServicio) VALUES (1, 0), (1, 5),"
               " (1, NULL)"_s);
    m_db->exec(
        u"INSERT INTO facturaitem (nIdFactura, nIdProductoServicio) VALUES (1, 0), (1, 6)"_s);
    Fix::Fix_ItemsHuerfanos();
    QCOMPARE(texts(u"SELECT nIdProductoServicio FROM albaranitem ORDER BY nIdAlbaranItem"_s),
        QStringList({ u"5"_s, u"NULL"_s }));
    QCOMPARE(texts(u"SELECT nIdProductoServicio FROM facturaitem"_s), QStringList { u"6"_s });
}

void TstDbRepairs::movementsAndSubaccounts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("movementPresent");
    QTest::addColumn<QString>("movement9"); // "" when none is written
    QTest::addColumn<QString>("subaccount3");
    QTest::addColumn<int>("subaccounts");
    QTest::addColumn<bool>("refused");

    QTest::newRow("es") << u"es"_s << false << u"DEVOLUCIONES A CLIENTES|4300000|0|"_s
                        << u"|4720004|Iva Soportado 4%|4|O"_s << 10 << false;
    QTest::newRow("pt") << u"pt"_s << false << u"DEVOLUÇÕES A CLIENTES|1102010|0|"_s
                        << u"VATC|2432120|IVA Dedutível 20%|4|O"_s << 8 << false;
    QTest::newRow("en: nothing") << u"en"_s << false << QString() << QString() << 0 << false;
    QTest::newRow("a movement type present")
        << u"es"_s << true << QString() << QString() << 0 << true;
}

void TstDbRepairs::movementsAndSubaccounts()
{
    QFETCH(QString, lang);
    QFETCH(bool, movementPresent);
    QFETCH(QString, movement9);
    QFETCH(QString, subaccount3);
    QFETCH(int, subaccounts);
    QFETCH(bool, refused);
    Admin::L::setLanguage(lang);
    if (movementPresent)
        m_db->exec(
            u"INSERT INTO tipomovimiento (nIdTipoMovimiento, sTipoMovimiento) VALUES (50, 'X')"_s);
    Fix::Fix_TipoMovimientosYSubcuentas();

    QCOMPARE(v(u"SELECT CONCAT_WS('|', sTipoMovimiento, sSubcuenta, bEntrada, sTextoRecibo) FROM"
               " tipomovimiento WHERE nIdTipoMovimiento = 9"_s)
                 .toString(),
        movement9);
    QCOMPARE(v(u"SELECT CONCAT_WS('|', sCodigoUso, sSubcuenta, sTitulo, nIdSubcuentaClase,"
               " sModalidadIva) FROM subcuenta WHERE nIdSubcuenta = 3"_s)
                 .toString(),
        subaccount3);
    QCOMPARE(v(u"SELECT COUNT(*) FROM subcuenta"_s).toInt(), subaccounts);
    const auto shown = ui::TestHook::shown();
    QCOMPARE(!shown.isEmpty()
            && shown.first().prompt
                == u"Please delete all movement-types and sub-accounts before proceed !!"_s,
        refused);
    if (!movementPresent && !movement9.isEmpty())
        QCOMPARE(
            v(u"SELECT sTextoRecibo FROM tipomovimiento WHERE nIdTipoMovimiento = 1"_s).toString(),
            lang == u"es"_s ? u"Efectivo"_s : u"Cash"_s);
}

void TstDbRepairs::commissions()
{
    m_db->exec(u"INSERT INTO productoservicio (nIdProductoServicio, nIdTipoProductoServicio)"
               " VALUES (1, 3), (2, 4)"_s);
    m_db->exec(u"INSERT INTO factura (nIdFactura, nIdEmpleado) VALUES (10, 7)"_s);
    m_db->exec(u"INSERT INTO empleadocomision (nIdEmpleado, nIdTipoProductoServicio, nPorcComision)"
               " VALUES (7, 3, 12.5), (8, 4, 30)"_s);
    // Rated; employee without a rate for the type; invoice gone.
    m_db->exec(u"INSERT INTO facturaitem (nIdFacturaItem, nIdFactura, nIdProductoServicio,"
               " nPorcComision) VALUES (1, 10, 1, 99), (2, 10, 2, 99), (3, 11, 1, 99)"_s);
    Fix::Fix_Commissions();
    QCOMPARE(texts(u"SELECT nPorcComision FROM facturaitem ORDER BY nIdFacturaItem"_s),
        QStringList({ u"12.5"_s, u"0"_s, u"0"_s }));
}

void TstDbRepairs::taxRates_data()
{
    QTest::addColumn<QStringList>("repairs");
    QTest::addColumn<bool>("foodType");
    QTest::addColumn<QStringList>("rates"); // products with 7, 16, 8, 18, 4 and food at 21

    QTest::newRow("2010") << QStringList { u"2010"_s } << true
                          << QStringList { u"8"_s, u"18"_s, u"8"_s, u"18"_s, u"4"_s, u"21"_s };
    QTest::newRow("2012 with a food type")
        << QStringList { u"2012"_s } << true
        << QStringList { u"7"_s, u"16"_s, u"21"_s, u"21"_s, u"4"_s, u"10"_s };
    QTest::newRow("2012 without a food type")
        << QStringList { u"2012"_s } << false
        << QStringList { u"7"_s, u"16"_s, u"21"_s, u"21"_s, u"4"_s, u"21"_s };
    QTest::newRow("2010 then 2012") << QStringList { u"2010"_s,
        u"2012"_s } << true << QStringList { u"21"_s, u"21"_s, u"21"_s, u"21"_s, u"4"_s, u"10"_s };
}

void TstDbRepairs::taxRates()
{
    QFETCH(QStringList, repairs);
    QFETCH(bool, foodType);
    QFETCH(QStringList, rates);
    m_db->exec(u"INSERT INTO tipoproductoservicio (nIdTipoProductoServicio, sTipoProductoServicio)"
               " VALUES (1, 'Vacunas'), (2, '"_s
        + (foodType ? u"Alimentación animal"_s : u"Piensos"_s) + u"')"_s);
    m_db->exec(u"INSERT INTO productoservicio (nIdProductoServicio, nIdTipoProductoServicio,"
               " nPorcIpto) VALUES (1, 1, 7), (2, 1, 16), (3, 1, 8), (4, 1, 18), (5, 1, 4),"
               " (6, 2, 21)"_s);
    for (const QString &r : repairs)
        r == u"2010"_s ? Fix::Fix_IvaSpain2010() : Fix::Fix_IvaSpain2012();
    QCOMPARE(
        texts(u"SELECT nPorcIpto FROM productoservicio ORDER BY nIdProductoServicio"_s), rates);
}

void TstDbRepairs::clientBalances()
{
    // 1: chargeable note 100, a note that is not 30 pointing at invoice 2, independent
    // invoice 50, paid 150.05. 2: nothing at all. 3: paid 20 only.
    m_db->exec(u"INSERT INTO cliente (nIdCliente, nImporteEmitido, nImporteCobrado, nImporteSaldo)"
               " VALUES (1, 5, 5, 5), (2, NULL, NULL, NULL), (3, 1, 1, 1)"_s);
    m_db->exec(
        u"INSERT INTO albaran (nIdAlbaran, nIdCliente, nTotal, bAlbaranPermiteCobro,"
        " nIdFactura) VALUES (1, 1, 100, 1, NULL), (2, 1, 30, 0, 2), (3, 1, NULL, 1, NULL)"_s);
    m_db->exec(
        u"INSERT INTO factura (nIdFactura, nIdCliente, nTotal) VALUES (1, 1, 50), (2, 1, 30)"_s);
    m_db->exec(u"INSERT INTO cobro (nIdCliente, nImporte) VALUES (1, 100), (1, 50.05), (3, 20)"_s);
    Fix::Fix_ClientBalances();
    QCOMPARE(texts(u"SELECT CONCAT_WS('|', nImporteEmitido, nImporteCobrado, nImporteSaldo)"
                   " FROM cliente ORDER BY nIdCliente"_s),
        QStringList({ u"150|150.05|0"_s, u"0|0|0"_s, u"0|20|20"_s }));
}

void TstDbRepairs::clientBalancesKeptOnFailure()
{
    m_db->exec(u"INSERT INTO cliente (nIdCliente, nImporteEmitido, nImporteCobrado, nImporteSaldo)"
               " VALUES (1, 5, 6, 1)"_s);
    m_db->exec(
        u"INSERT INTO albaran (nIdCliente, nTotal, bAlbaranPermiteCobro) VALUES (1, 100, 1)"_s);
    m_db->exec(u"DROP TABLE cobro"_s);
    Fix::Fix_ClientBalances();
    QCOMPARE(v(u"SELECT CONCAT_WS('|', nImporteEmitido, nImporteCobrado, nImporteSaldo) FROM"
               " cliente"_s)
                 .toString(),
        u"5|6|1"_s);
}

void TstDbRepairs::orphanAnalyses()
{
    m_db->exec(u"INSERT INTO tipoanalisis (nIdTipoAnalisis, sTipoAnalisis) VALUES (4, 'Hemograma'),"
               " (5, 'O''Brien')"_s);
    m_db->exec(
        u"INSERT INTO tipoanalisisitem (nIdTipoAnalisisItem, nIdTipoAnalisis, sDeterminacion)"
        " VALUES (41, 4, 'Hto'), (40, 4, 'Hb'), (50, 5, 'X')"_s);
    // 1 has its line; 2 names a type; 3 and 4 name none; 5 is no analysis; 6 names a type
    // whose name holds a quote.
    m_db->exec(u"INSERT INTO consulta (nIdConsulta, nIdTipoConsulta, sObservaciones) VALUES"
               " (1, 1, 'Hemograma'), (2, 1, 'Hemograma'), (3, 1, 'unknown'), (4, 1, NULL),"
               " (5, 2, 'Hemograma'), (6, 1, 'O''Brien')"_s);
    m_db->exec(u"INSERT INTO cnsanalisis (nIdConsulta, nIdTipoAnalisisItem) VALUES (1, 41)"_s);
    for (int run = 1; run <= 2; ++run) {
        Fix::Fix_ItemsForOrphanAnalysis();
        const QString na = v(u"SELECT nIdTipoAnalisisItem FROM tipoanalisisitem WHERE"
                             " sDeterminacion = 'n/a' AND nIdTipoAnalisis = 0"_s)
                               .toString();
        QVERIFY(!na.isEmpty());
        QCOMPARE(texts(u"SELECT CONCAT(nIdConsulta, ':', nIdTipoAnalisisItem, ':', bImprimir)"
                       " FROM cnsanalisis ORDER BY nIdConsulta"_s),
            QStringList({ u"1:41:0"_s, u"2:40:1"_s, u"3:"_s + na + u":1"_s, u"4:"_s + na + u":1"_s,
                u"6:50:1"_s }));
        QCOMPARE(
            v(u"SELECT COUNT(*) FROM tipoanalisisitem WHERE sDeterminacion = 'n/a'"_s).toInt(), 1);
    }
}

void TstDbRepairs::rebuildStock()
{
    m_db->exec(u"INSERT INTO sucursal (nIdSucursal) VALUES (1), (2), (3)"_s);
    m_db->exec(u"INSERT INTO usuario (nIdUsuario, nIdSucursal) VALUES (1, 2), (2, 1)"_s);
    // 1 and 2 active products, 3 a service, 4 an inactive product.
    m_db->exec(u"INSERT INTO productoservicio (nIdProductoServicio, bProducto, bActivo) VALUES"
               " (1, 1, 1), (2, 1, 1), (3, 0, 1), (4, 1, 0)"_s);
    m_db->exec(u"INSERT INTO productoserviciostock (nIdProductoServicio, nIdSucursal, nStockActual)"
               " VALUES (3, 1, 9), (4, 1, 9)"_s);
    // Note 5 is before the first counted; 10 by a user of branch 2, pointing at invoice 2;
    // 11 without a user.
    m_db->exec(u"INSERT INTO albaran (nIdAlbaran, nIdUsuario, nIdFactura) VALUES (5, 1, NULL),"
               " (10, 1, 2), (11, NULL, NULL)"_s);
    m_db->exec(u"INSERT INTO albaranitem (nIdAlbaran, nIdProductoServicio, nUnidades) VALUES"
               " (5, 1, 100), (10, 1, 3), (11, 1, 7), (10, 3, 1)"_s);
    // Invoice 1 independent, by a user of branch 1; invoice 2 has a note.
    m_db->exec(u"INSERT INTO factura (nIdFactura, nIdUsuario) VALUES (1, 2), (2, 1)"_s);
    m_db->exec(u"INSERT INTO facturaitem (nIdFactura, nIdProductoServicio, nUnidades) VALUES"
               " (1, 2, 2), (2, 2, 50)"_s);
    // Purchases to branch 1; 2.5 units count as 2.
    m_db->exec(u"INSERT INTO proveedoralbaranitem (nIdProveedorAlbaran, nIdProductoServicio,"
               " nUnidades) VALUES (1, 1, 5), (1, 1, 2.5)"_s);
    m_db->exec(u"INSERT INTO productoserviciotraspaso (nIdProductoServicio, nIdSucursalOrigen,"
               " nIdSucursalDestino, dTraspaso, nUnidades) VALUES (2, 1, 3, 20200101, 2),"
               " (2, 1, 3, 20000101, 40)"_s);

    const QString figures = u"SELECT CONCAT(nIdProductoServicio, '@', nIdSucursal, '=',"
                            " nStockActual) FROM productoserviciostock"
                            " ORDER BY nIdProductoServicio, nIdSucursal"_s;
    Fix::Fix_RebuildStock(20100101, 10, 1, 1, true);
    QCOMPARE(texts(figures),
        QStringList({ u"1@1=7"_s, u"1@2=-3"_s, u"1@3=0"_s, u"2@1=-4"_s, u"2@2=0"_s, u"2@3=2"_s }));
    // Without cleaning, the movements go on top of the figures there are.
    Fix::Fix_RebuildStock(20100101, 10, 1, 1, false);
    QCOMPARE(texts(figures),
        QStringList({ u"1@1=14"_s, u"1@2=-6"_s, u"1@3=0"_s, u"2@1=-8"_s, u"2@2=0"_s, u"2@3=4"_s }));
}

void TstDbRepairs::resetStock()
{
    m_db->exec(u"INSERT INTO sucursal (nIdSucursal) VALUES (1), (2)"_s);
    m_db->exec(u"INSERT INTO productoservicio (nIdProductoServicio, bProducto, bActivo) VALUES"
               " (1, 1, 1), (2, 0, 1), (3, 1, 0)"_s);
    m_db->exec(u"INSERT INTO productoserviciostock (nIdProductoServicio, nIdSucursal, nStockActual)"
               " VALUES (1, 1, 9), (9, 9, 9)"_s);
    Fix::Fix_ResetStock();
    QCOMPARE(texts(u"SELECT CONCAT_WS('|', nIdProductoServicio, nIdSucursal, nUltimaCanti,"
                   " nStockMinimo, nStockActual, nInventario) FROM productoserviciostock"
                   " ORDER BY nIdProductoServicio, nIdSucursal"_s),
        QStringList({ u"1|1|0|0|0|0"_s, u"1|2|0|0|0|0"_s, u"2|1|0|0|0|0"_s, u"2|2|0|0|0|0"_s,
            u"3|1|0|0|0|0"_s, u"3|2|0|0|0|0"_s }));
}

QTEST_GUILESS_MAIN(TstDbRepairs)
#include "tst_db_repairs.moc"
