// The shop-sales import on the run's demo database: a good file down to its invoices, cash
// entries and balances, a second import, the refusals, a failing document, the claim and the
// missing generic client.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_M.h"
#include "IP_M_Shop.h"

#include "objects/database/Ov_C_Ado.h"

#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace Shop = Kivora::IP_M_Shop;
namespace ui = platform::ui;

namespace {

constexpr qint32 kUser = 9001; // invoice box 3
constexpr qint32 kGeneric = 99001;

QString fixturePath(const QString &name)
{
    return QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/shop/"_s + name;
}

} // namespace

class TstShopImportDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void goodFileAndSecondImport();
    void refusedFilesWriteNothing();
    void spreadsheetFileImports();
    void failingDocumentLeavesNothingOfItsFile();
    void busyAndNoGenericClient();
    void cancelInProgressWritesNothing();
    void lostSessionInWriteWritesNothing();

private:
    QString movs() const { return m_inst->path(u"Import/movs"_s); }
    void put(const QString &fixture, const QString &as = {});
    int count(const QString &table) const;
    QString value(const QString &sql) const { return m_demo->db.value(sql).toString(); }
    QString log() const;
    void putBigFile();
    // Calls act once, with the progress dialog, once it stands over the windows and the
    // writing has begun.
    void whenWriting(QTimer &timer, const std::function<void(QProgressDialog *)> &act);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    int m_lastClient = 0;
    int m_lastItem = 0;
    int m_branch = 0;
};

void TstShopImportDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    m_branch = db.value(u"SELECT MIN(nIdSucursal) FROM sucursal"_s).toInt();
    db.exec(u"INSERT INTO usuario (nIdUsuario, bActivo, sUsuario, nIdSucursal, nCajaPara_Facturas)"
            u" VALUES (9001, 1, 'tienda', "_s
        + QString::number(m_branch) + u", 3)"_s);
    db.exec(u"INSERT INTO tipomovimiento (nIdTipoMovimiento, sTipoMovimiento, sSubcuenta, bEntrada)"
            u" VALUES (9301, 'Cobro', '570', 1)"_s);
    db.exec(u"INSERT INTO tipocobro (nIdTipoCobro, sTipoCobro, nIdTipoMovimiento, bApunteCaja)"
            u" VALUES (9201, 'Efectivo', 9301, 1), (9202, 'Tarjeta', 9301, 0)"_s);
    db.exec(u"UPDATE cliente SET bGenerico = 0"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, bActivo, bGenerico, sCliente) VALUES (99001, 1, 1,"
            u" 'Cliente de tienda')"_s);
    // A client of the practice that already holds the code of one the shop sends later.
    m_lastClient = db.value(u"SELECT MAX(nIdCliente) FROM cliente"_s).toInt();
    m_lastItem = db.value(u"SELECT MAX(nIdProductoServicio) FROM productoservicio"_s).toInt();
}

void TstShopImportDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShopImportDb::init()
{
    shelltest::resetProgram();
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(QDir().mkpath(movs()));
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = kUser;
    g().nIdEmpleado = 1;
    g().nIdSucursal = qint16(m_branch);
    auto &db = m_demo->db;
    for (const QString &t :
        { u"apuntecaja"_s, u"factura"_s, u"facturaitem"_s, u"venta"_s, u"cobro"_s, u"albaran"_s,
            u"xx_shop_id"_s, u"xx_shop_i_reg"_s, u"xx_shop_n_client"_s, u"xx_shop_n_ps"_s,
            u"xx_shop_n_com"_s, u"xx_shop_n_com_item"_s, u"xx_shop_n_payment"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"DELETE FROM cliente WHERE nIdCliente > "_s + QString::number(m_lastClient));
    db.exec(u"DELETE FROM productoserviciostock WHERE nIdProductoServicio > "_s
        + QString::number(m_lastItem));
    db.exec(u"DELETE FROM productoservicio WHERE nIdProductoServicio > "_s
        + QString::number(m_lastItem));
    db.exec(u"UPDATE contador SET nContador = 1 WHERE sId = 'cnt_rec'"_s);
    db.exec(u"UPDATE cliente SET bGenerico = 1 WHERE nIdCliente = 99001"_s);
    db.exec(u"DROP TRIGGER IF EXISTS shop_fail_third"_s);
    ui::TestHook::clear();
}

void TstShopImportDb::cleanup()
{
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstShopImportDb::put(const QString &fixture, const QString &as)
{
    const QString target = movs() + u'/' + (as.isEmpty() ? fixture : as);
    QFile::remove(target);
    QVERIFY(QFile::copy(fixturePath(fixture), target));
}

int TstShopImportDb::count(const QString &table) const
{
    return m_demo->db.value(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

QString TstShopImportDb::log() const
{
    return QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ShopImport.log"_s)));
}

void TstShopImportDb::goodFileAndSecondImport()
{
    put(u"good.csv"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(shelltest::shownBoxes(), QString());

    // Staging and mappings.
    QCOMPARE(count(u"xx_shop_n_client"_s), 1);
    QCOMPARE(count(u"xx_shop_n_ps"_s), 2);
    QCOMPARE(count(u"xx_shop_n_com"_s), 3);
    QCOMPARE(count(u"xx_shop_n_com_item"_s), 6);
    QCOMPARE(count(u"xx_shop_n_payment"_s), 3);
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CONCAT(shopTable,':',shopId,'>',kvTable) ORDER BY"
                   u" shopTable, shopId) FROM xx_shop_id"_s),
        u"xx_shop_n_client:C1>cliente,xx_shop_n_com:D1>factura,xx_shop_n_com:D2>factura,"
        u"xx_shop_n_com:D3>factura,xx_shop_n_ps:P1>productoservicio,"
        u"xx_shop_n_ps:S1>productoservicio"_s);

    // The new client and items, the product with its stock rows.
    const QString client = value(u"SELECT nIdCliente FROM cliente WHERE sCodigo='CODE-ANA'"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', sCliente, sDni, sPoblacion, sTelefono2, sEMail)"
                   u" FROM cliente WHERE nIdCliente="_s
                 + client),
        u"Ana \"La Vet\" Perez|12345678Z|Madrid|600000000|ana@example.com"_s);
    const QString product
        = value(u"SELECT nIdProductoServicio FROM productoservicio WHERE sCodigo='PIENSO-1'"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', bProducto, CAST(nBi_1 AS DECIMAL(19,4)), nPorcIpto)"
                   u" FROM productoservicio WHERE nIdProductoServicio="_s
                 + product),
        u"1|10.0000|21"_s);
    QCOMPARE(count(u"productoserviciostock WHERE nIdProductoServicio="_s + product),
        count(u"(SELECT DISTINCT nIdSucursal FROM sucursal) s"_s));
    QCOMPARE(count(u"productoserviciostock s JOIN productoservicio p USING (nIdProductoServicio)"
                   u" WHERE p.sCodigo='SERV-1'"_s),
        0);
    // 2 units, then 1.5 taken as 2 (half to even), off the user's branch only.
    QCOMPARE(value(u"SELECT CAST(nStockActual AS DECIMAL(19,4)) FROM productoserviciostock"
                   u" WHERE nIdProductoServicio="_s
                 + product + u" AND nIdSucursal="_s + QString::number(m_branch)),
        u"-4"_s);

    // Invoices: the counter's numbers, the bands of their own lines, the client copied.
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', sFactura, nIdCliente, sCliente,"
                   u" sObservaciones, nIdTipoCaja, CAST(nTotal AS DECIMAL(19,4))) ORDER BY"
                   u" nIdFactura SEPARATOR ' / ') FROM factura"_s),
        u"1|%1|Ana \"La Vet\" Perez|F-0001|3|23.1000 / 2|99001|Cliente de tienda|T-0002|3|0.3000"
        u" / 3|%1|Ana \"La Vet\" Perez|T-0003|3|18.1500"_s.arg(client));
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nPo_1, nBi_1, nIm_1, nPo_2, nBi_2, nIm_2, nBi_Total,"
                   u" nIm_Total, nDescuento) FROM factura WHERE sFactura='1'"_s),
        u"10|10|1|21|10.00000|2.1|20|3.1|1"_s);
    QCOMPARE(value(u"SELECT nContador FROM contador WHERE sId='cnt_rec'"_s), u"4"_s);
    QCOMPARE(count(u"facturaitem"_s), 6);
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CAST(nTotal AS DECIMAL(19,4)) ORDER BY nIdVenta)"
                   u" FROM venta WHERE nIdFactura IS NOT NULL AND nIdFactura > 0"_s),
        u"12.1000,11.0000,0.1000,0.1000,0.1000,18.1500"_s);

    // Payments: every one a cobro, the cash entries only where the type writes them.
    QCOMPARE(count(u"cobro"_s), 3);
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', nIdTipoCaja, sReferencia, sDocumento,"
                   u" sSubcuenta, nIdTipoMovimiento, CAST(nImporte AS DECIMAL(19,4))) ORDER BY"
                   u" nIdApunteCaja SEPARATOR ' / ') FROM apuntecaja"_s),
        u"3|1|1|570|9301|23.1000 / 3|3|3|570|9301|18.1500"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', CAST(nImporteEmitido AS DECIMAL(19,4)),"
                   u" CAST(nImporteCobrado AS DECIMAL(19,4)), dUltimoCobro,"
                   u" CAST(nImporteSaldo AS DECIMAL(19,4))) FROM cliente WHERE nIdCliente="_s
                 + client),
        u"41.2500|41.2500|20240316|0.0000"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', txTableName, txIdFieldValue, txOperation, nuStatus)"
                   u" FROM xx_shop_i_reg"_s),
        u"good.csv|B0001|I|1"_s);
    QVERIFY2(log().contains(u"good.csv: imported, 3 documents, 0 skipped, 6 lines, 3 payments,"
                            u" 1 new clients, 2 new items"_s),
        qPrintable(log()));

    // The same file again changes nothing.
    const QString before
        = value(u"SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM factura),"
                u" (SELECT COUNT(*) FROM cobro), (SELECT COUNT(*) FROM apuntecaja),"
                u" (SELECT COUNT(*) FROM xx_shop_id), (SELECT COUNT(*) FROM"
                u" xx_shop_i_reg), (SELECT COUNT(*) FROM cliente),"
                u" (SELECT nContador FROM contador WHERE sId='cnt_rec'),"
                u" (SELECT SUM(nStockActual) FROM productoserviciostock))"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM factura),"
                   u" (SELECT COUNT(*) FROM cobro), (SELECT COUNT(*) FROM apuntecaja),"
                   u" (SELECT COUNT(*) FROM xx_shop_id), (SELECT COUNT(*) FROM"
                   u" xx_shop_i_reg), (SELECT COUNT(*) FROM cliente),"
                   u" (SELECT nContador FROM contador WHERE sId='cnt_rec'),"
                   u" (SELECT SUM(nStockActual) FROM productoserviciostock))"_s),
        before);
    QVERIFY(log().contains(u"good.csv: document D3 was imported before, skipped"_s));

    // A later file that repeats a document: only the new one goes in.
    QVERIFY(QFile::remove(movs() + u"/good.csv"_s));
    put(u"repeat.csv"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(count(u"factura"_s), 4);
    QCOMPARE(value(u"SELECT sObservaciones FROM factura WHERE sFactura='4'"_s), u"T-0004"_s);
    QVERIFY(log().contains(u"repeat.csv: imported, 1 documents, 1 skipped"_s));
}

void TstShopImportDb::refusedFilesWriteNothing()
{
    const QStringList names
        = QDir(fixturePath(QString())).entryList(QStringList { u"refuse_*.csv"_s }, QDir::Files);
    QVERIFY(names.size() >= 19);
    for (const QString &n : names)
        put(n);
    // One name is taken in the refused folder already: the new one goes beside it.
    const QString refused = m_inst->path(u"Import/refused/"_s);
    QVERIFY(QDir().mkpath(refused));
    QFile taken(refused + u"202403151030_refuse_exponent.csv"_s);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("earlier");
    taken.close();

    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    for (const QString &t : { u"factura"_s, u"cobro"_s, u"apuntecaja"_s, u"xx_shop_id"_s,
             u"xx_shop_n_client"_s, u"xx_shop_n_com"_s, u"xx_shop_i_reg"_s })
        QCOMPARE(count(t), 0);
    QCOMPARE(count(u"cliente WHERE nIdCliente > "_s + QString::number(m_lastClient)), 0);
    QVERIFY(QDir(movs()).entryList(QDir::Files).isEmpty());
    const QString text = log();
    for (const QString &n : names) {
        QVERIFY2(QFile::exists(refused + u"202403151030_"_s + n), qPrintable(n));
        QCOMPARE(text.count(u' ' + n + u": refused, line "_s), 1);
    }
    QVERIFY(QFile::exists(refused + u"202403151030_2_refuse_exponent.csv"_s));
    QCOMPARE(testsupport::readBytes(refused + u"202403151030_refuse_exponent.csv"_s),
        QByteArray("earlier"));
    QVERIFY(
        text.contains(u"refuse_unknown_client.csv: refused, line 5, field 7: unknown client C9"_s));
    QVERIFY(text.contains(u"refuse_unknown_item.csv: refused, line 8, field 4: unknown item P9"_s));
    QVERIFY(text.contains(
        u"refuse_unknown_tipocobro.csv: refused, line 14, field 5: unknown payment type 9999"_s));
    // One box lists them all.
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    for (const QString &n : names)
        QVERIFY(shown.at(0).prompt.contains(n));
}

// The file LibreOffice Calc saved from a sheet laid out as the format says goes in whole.
void TstShopImportDb::spreadsheetFileImports()
{
    put(u"calc_comma.csv"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', sCliente, sCodigoPostal) ORDER BY sCodigo"
                   u" SEPARATOR ' / ') FROM cliente WHERE sCodigo IN ('ANA-1', 'PERE-1')"_s),
        u"Núñez Ibáñez, Ana|08001 / Pere Soler|8001"_s);
    QCOMPARE(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', sObservaciones,"
                   u" CAST(nTotal AS DECIMAL(19,4))) ORDER BY nIdFactura SEPARATOR ' / ')"
                   u" FROM factura"_s),
        u"F-0930|25.4100 / T-0931|4.2000"_s);
    QCOMPARE(count(u"cobro"_s), 2);
}

void TstShopImportDb::failingDocumentLeavesNothingOfItsFile()
{
    put(u"accents_1252.csv"_s, u"a_first.csv"_s);
    put(u"good.csv"_s, u"b_second.csv"_s);
    m_demo->db.exec(u"CREATE TRIGGER shop_fail_third BEFORE INSERT ON factura FOR EACH ROW"
                    u" BEGIN IF NEW.sObservaciones = 'T-0003' THEN SIGNAL SQLSTATE '45000'"
                    u" SET MESSAGE_TEXT = 'third document refused'; END IF; END"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Failed);
    m_demo->db.exec(u"DROP TRIGGER shop_fail_third"_s);

    // The first file stays imported; nothing of the second is left.
    QCOMPARE(value(u"SELECT GROUP_CONCAT(sObservaciones) FROM factura"_s), u"T-A"_s);
    QCOMPARE(value(u"SELECT GROUP_CONCAT(inCom) FROM xx_shop_n_com"_s), u"DA"_s);
    QCOMPARE(count(u"xx_shop_id WHERE shopId IN ('C1', 'P1', 'S1', 'D1', 'D2')"_s), 0);
    QCOMPARE(count(u"cliente WHERE sCodigo = 'CODE-ANA'"_s), 0);
    QCOMPARE(count(u"cobro"_s), 0);
    QCOMPARE(value(u"SELECT nContador FROM contador WHERE sId='cnt_rec'"_s), u"2"_s);
    QCOMPARE(value(u"SELECT sCliente FROM cliente WHERE nIdCliente = (SELECT nIdCliente FROM"
                   u" factura)"_s),
        u"Núñez Ibáñez"_s);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QVERIFY2(shown.size() == 1, qPrintable(shelltest::shownBoxes()));
    QVERIFY(shown.at(0).prompt.contains(u"b_second.csv"_s));
    QVERIFY2(
        shown.at(0).prompt.contains(u"third document refused"_s), qPrintable(shown.at(0).prompt));
    QVERIFY(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s))
                .contains("IP_M_Shop::importMovements"));
    QVERIFY(QFile::exists(movs() + u"/b_second.csv"_s));

    // Run again, the rest goes in and the first file's document is skipped.
    ui::TestHook::clear();
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(count(u"factura"_s), 4);
    QVERIFY(log().contains(u"a_first.csv: document DA was imported before, skipped"_s));
}

void TstShopImportDb::busyAndNoGenericClient()
{
    put(u"good.csv"_s);
    // Another workstation's session holds the claim.
    QCOMPARE(m_demo->db.value(u"SELECT GET_LOCK('kivora_shop_import', 0)"_s).toInt(), 1);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Busy);
    QCOMPARE(m_demo->db.value(u"SELECT RELEASE_LOCK('kivora_shop_import')"_s).toInt(), 1);
    QCOMPARE(count(u"factura"_s), 0);
    QCOMPARE(count(u"xx_shop_n_com"_s), 0);
    QVERIFY(QFile::exists(movs() + u"/good.csv"_s));

    m_demo->db.exec(u"UPDATE cliente SET bGenerico = 0"_s);
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Failed);
    QCOMPARE(count(u"factura"_s), 0);
    QVERIFY(shelltest::shownBoxes().contains(u"No existe un cliente genérico"_s));

    // With the generic client back and no invoice box, message 178 comes once, before the
    // file, and the entries go to box 0.
    m_demo->db.exec(u"UPDATE cliente SET bGenerico = 1 WHERE nIdCliente = 99001"_s);
    m_demo->db.exec(u"UPDATE usuario SET nCajaPara_Facturas = 0 WHERE nIdUsuario = 9001"_s);
    ui::TestHook::clear();
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    m_demo->db.exec(u"UPDATE usuario SET nCajaPara_Facturas = 3 WHERE nIdUsuario = 9001"_s);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QVERIFY(ui::TestHook::shown().at(0).prompt.contains(u"Caja 0"_s));
    QCOMPARE(value(u"SELECT GROUP_CONCAT(DISTINCT nIdTipoCaja) FROM apuntecaja"_s), u"0"_s);
}

// A file long enough for the progress dialog to show.
void TstShopImportDb::putBigFile()
{
    constexpr int kClients = 20000;
    QByteArray text = "KVSHOP;1;BIG;20240315;1030\r\n";
    for (int c = 1; c <= kClients; ++c)
        text += "CLI;K" + QByteArray::number(c) + ";Cliente " + QByteArray::number(c) + ";;BIG-"
            + QByteArray::number(c) + ";;;;;;;\r\n";
    text += "PS;P1;PIENSO-1;Pienso;1;21;10\r\n"
            "DOC;D1;2;T-1;20240315;1030;K1;10;2.1;12.1\r\n"
            "LIN;D1;L1;P1;1;10;0;0;10;21;2.1;12.1\r\n"
            "PAY;D1;Y1;20240315;9201;12.1\r\n";
    text += "END;" + QByteArray::number(kClients + 6) + "\r\n";
    QFile f(movs() + u"/big.csv"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
}

void TstShopImportDb::whenWriting(QTimer &timer, const std::function<void(QProgressDialog *)> &act)
{
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [&timer, act] {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != u"shopImportProgress"_s || dialog->value() <= 300)
            return;
        timer.stop();
        act(dialog);
    });
    timer.start();
}

// Cancel, pressed while the file is being written, leaves nothing of it and the file where it
// was.
void TstShopImportDb::cancelInProgressWritesNothing()
{
    putBigFile();
    const int clientsBefore = count(u"cliente"_s);

    bool pressed = false;
    int shownAt = -1;
    QTimer press;
    whenWriting(press, [&](QProgressDialog *dialog) {
        shownAt = dialog->value();
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), u"Cancelar"_s);
        pressed = true;
        cancel->click();
    });
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Cancelled);
    press.stop();
    QVERIFY(pressed);
    QVERIFY(shownAt > 300);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    for (const QString &t : { u"factura"_s, u"cobro"_s, u"apuntecaja"_s, u"xx_shop_id"_s,
             u"xx_shop_n_client"_s, u"xx_shop_n_ps"_s, u"xx_shop_n_com"_s, u"xx_shop_i_reg"_s })
        QCOMPARE(count(t), 0);
    QCOMPARE(count(u"cliente"_s), clientsBefore);
    QCOMPARE(value(u"SELECT nContador FROM contador WHERE sId='cnt_rec'"_s), u"1"_s);
    QVERIFY(QFile::exists(movs() + u"/big.csv"_s));
    QVERIFY(!QDir(m_inst->path(u"Import/refused"_s)).exists()
        || QDir(m_inst->path(u"Import/refused"_s)).isEmpty());
    QVERIFY2(log().contains(u"big.csv: cancelled, nothing written"_s), qPrintable(log()));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// The import's own session killed by the server while it writes: the failure is told once the
// dialog is gone, nothing of the file stays, the file waits in the folder, the program's own
// connection goes on, and the next run opens a session of its own and imports the file.
void TstShopImportDb::lostSessionInWriteWritesNothing()
{
    putBigFile();
    const int clientsBefore = count(u"cliente"_s);

    bool killed = false;
    QTimer kill;
    whenWriting(kill, [&](QProgressDialog *) {
        // The claim is the session's: the session holding it is the one writing.
        const QString session = value(u"SELECT IS_USED_LOCK('kivora_shop_import')"_s);
        QVERIFY(session.toInt() > 0);
        m_demo->db.exec(u"KILL "_s + session);
        killed = true;
    });
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Failed);
    QVERIFY(killed);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    for (const QString &t : { u"factura"_s, u"cobro"_s, u"apuntecaja"_s, u"xx_shop_id"_s,
             u"xx_shop_n_client"_s, u"xx_shop_n_com"_s, u"xx_shop_i_reg"_s })
        QCOMPARE(count(t), 0);
    QCOMPARE(count(u"cliente"_s), clientsBefore);
    QCOMPARE(value(u"SELECT nContador FROM contador WHERE sId='cnt_rec'"_s), u"1"_s);
    QVERIFY(QFile::exists(movs() + u"/big.csv"_s));
    QVERIFY2(log().contains(u"big.csv: not imported, database failure"_s), qPrintable(log()));
    // The reporter's word for a lost connection, then the file it was at.
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QVERIFY2(shown.size() == 2, qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shown.at(0).prompt, u"No se puede conectar a la base de datos."_s);
    QVERIFY2(shown.at(1).prompt.contains(u"big.csv"_s), qPrintable(shown.at(1).prompt));
    // The server ends a killed session in its own time: the claim goes with it.
    QCOMPARE(m_demo->db.value(u"SELECT GET_LOCK('kivora_shop_import', 60)"_s).toInt(), 1);
    QCOMPARE(m_demo->db.value(u"SELECT RELEASE_LOCK('kivora_shop_import')"_s).toInt(), 1);
    QCOMPARE(Kivora::AA_M::oAdo().GetCount(u"cliente"_s), clientsBefore);

    ui::TestHook::clear();
    QCOMPARE(Shop::importMovements(), Shop::ImportStatus::Imported);
    QCOMPARE(count(u"cliente"_s), clientsBefore + 20000);
    QCOMPARE(count(u"factura"_s), 1);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstShopImportDb)
#include "tst_shop_import_db.moc"
