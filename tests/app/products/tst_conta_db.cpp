// The accounting helpers on the run's demo database with rows of their own: cash-book
// entries, a client's running amounts and a document's totals per tax band.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_M.h"
#include "XX_M_Conta.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace Conta = Kivora::XX_M_Conta;
namespace ui = platform::ui;

Q_DECLARE_METATYPE(Conta::TaxTotals)

namespace {

constexpr qint32 kUser = 9001; // boxes: invoices 0, client payments 5
constexpr qint32 kPayCash = 9201; // writes a cash entry
constexpr qint32 kPayNone = 9202; // writes none
constexpr qint32 kIn = 9301;
constexpr qint32 kOut = 9302;

Currency money(const char *text)
{
    return Currency::fromText(QString::fromLatin1(text), u'.');
}

QString text(Currency c)
{
    return c.toString(u'.');
}

QString bandsOf(const Conta::TaxTotals &t)
{
    return QStringList { text(t.nPo_1), text(t.nBi_1), text(t.nIm_1), text(t.nPo_2), text(t.nBi_2),
        text(t.nIm_2), text(t.nPo_3), text(t.nBi_3), text(t.nIm_3) }
        .join(u' ');
}

QString totalsOf(const Conta::TaxTotals &t)
{
    return QStringList { text(t.nBi_Total), text(t.nIm_Total), text(t.nTotal), text(t.nDescuento) }
        .join(u' ');
}

QString boxes()
{
    QStringList prompts;
    for (const ui::Shown &s : ui::TestHook::shown())
        prompts << s.prompt;
    return prompts.join(u'\n');
}

} // namespace

class TstContaDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void makeNote_data();
    void makeNote();
    void makeNoteQuietInTransaction();
    void balance_data();
    void balance();
    void bands_data();
    void bands();
    void supplierInvoiceHeader_data();
    void supplierInvoiceHeader();
    void unknownKindWritesNothing();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstContaDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO usuario (nIdUsuario, bActivo, sUsuario, nCajaPara_Facturas,"
            u" nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja)"
            u" VALUES (9001, 1, 'caja', 0, 5, 6, 7)"_s);
    db.exec(u"INSERT INTO tipocobro (nIdTipoCobro, sTipoCobro, bApunteCaja) VALUES"
            u" (9201, 'Efectivo', 1), (9202, 'Tarjeta', 0)"_s);
    db.exec(u"INSERT INTO tipomovimiento (nIdTipoMovimiento, sTipoMovimiento, bEntrada) VALUES"
            u" (9301, 'Entrada', 1), (9302, 'Salida', 0)"_s);
}

void TstContaDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstContaDb::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = kUser;
    g().nIdEmpleado = 1;
    auto &db = m_demo->db;
    for (const QString &t :
        { u"apuntecaja"_s, u"albaran"_s, u"factura"_s, u"cobro"_s, u"proveedorfactura"_s,
            u"proveedorfacturaitem"_s, u"proveedoralbaran"_s, u"proveedoralbaranitem"_s })
        db.exec(u"DELETE FROM "_s + t);
    ui::TestHook::clear();
}

void TstContaDb::cleanup()
{
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    shelltest::resetProgram();
    m_inst.reset();
}

void TstContaDb::makeNote_data()
{
    QTest::addColumn<qint32>("box");
    QTest::addColumn<qint32>("payment");
    QTest::addColumn<qint32>("movement");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("conceptText");
    QTest::addColumn<qint32>("closingDate");
    QTest::addColumn<qint32>("closingTime");
    // box|amount|reference|concept|closing date|closing time, or empty for no entry
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("boxZeroMessage");

    QTest::newRow("payment type without cash entry")
        << 3 << kPayNone << kIn << u"10"_s << u"R"_s << u"C"_s << 0 << 0 << QString() << false;
    QTest::newRow("payment type without a row")
        << 3 << 9999 << kIn << u"10"_s << u"R"_s << u"C"_s << 0 << 0 << QString() << false;
    QTest::newRow("box -2 is the user's client payments box")
        << -2 << kPayCash << kIn << u"10"_s << u"R"_s << u"C"_s << 0 << 0
        << u"5|10.0000|R|C|null|null"_s << false;
    QTest::newRow("box -1 is the user's invoices box, 0")
        << -1 << kPayCash << kIn << u"10"_s << u"R"_s << u"C"_s << 0 << 0
        << u"0|10.0000|R|C|null|null"_s << true;
    QTest::newRow("negative amount, money in")
        << 3 << kPayCash << kIn << u"-25.5"_s << u"R"_s << u"C"_s << 0 << 0
        << u"3|25.5000|R|C|null|null"_s << false;
    QTest::newRow("negative amount, money out")
        << 3 << kPayCash << kOut << u"-25.5"_s << u"R"_s << u"C"_s << 0 << 0
        << u"3|-25.5000|R|C|null|null"_s << false;
    QTest::newRow("half to even, down") << 3 << kPayCash << kIn << u"25.505"_s << u"R"_s << u"C"_s
                                        << 0 << 0 << u"3|25.5000|R|C|null|null"_s << false;
    QTest::newRow("half to even, up") << 3 << kPayCash << kIn << u"25.515"_s << u"R"_s << u"C"_s
                                      << 0 << 0 << u"3|25.5200|R|C|null|null"_s << false;
    QTest::newRow("unknown movement type is money out")
        << 3 << kPayCash << 9399 << u"4"_s << u"R"_s << u"C"_s << 0 << 0
        << u"3|-4.0000|R|C|null|null"_s << false;
    QTest::newRow("reference of 20 characters, concept with commas and quotes")
        << 3 << kPayCash << kIn << u"1"_s << u"ABCDEFGHIJKLMNOPQRST"_s
        << u"Pago, factura 'A-1', [x]"_s << 20261229 << 1005
        << u"3|1.0000|ABCDEFGHIJKLMNOP|Pago factura 'A-1' [x]|20261229|1005"_s << false;
}

void TstContaDb::makeNote()
{
    QFETCH(qint32, box);
    QFETCH(qint32, payment);
    QFETCH(qint32, movement);
    QFETCH(QString, amount);
    QFETCH(QString, reference);
    QFETCH(QString, conceptText);
    QFETCH(qint32, closingDate);
    QFETCH(qint32, closingTime);
    QFETCH(QString, stored);
    QFETCH(bool, boxZeroMessage);

    const qint32 id = Conta::makeNote(box, reference, conceptText, 20261229, movement, payment,
        Currency::fromText(amount, u'.'), u"F-1"_s, u"570"_s, u"obs"_s, 11, 12, 13, closingDate,
        closingTime);
    auto &db = m_demo->db;
    if (stored.isEmpty()) {
        QCOMPARE(id, 0);
        QCOMPARE(db.value(u"SELECT COUNT(*) FROM apuntecaja"_s).toInt(), 0);
        QCOMPARE(boxes(), QString());
        return;
    }
    QVERIFY(id > 0);
    QCOMPARE(db.value(u"SELECT MAX(nIdApunteCaja) FROM apuntecaja"_s).toInt(), id);
    const QString row = db.value(u"SELECT CONCAT_WS('|', nIdTipoCaja,"
                                 u" CAST(nImporte AS DECIMAL(19,4)), sReferencia, sConcepto,"
                                 u" IFNULL(dCierre,'null'), IFNULL(hCierre,'null'))"
                                 u" FROM apuntecaja WHERE nIdApunteCaja = "_s
                              + QString::number(id))
                            .toString();
    QCOMPARE(row, stored);
    QCOMPARE(db.value(u"SELECT CONCAT_WS('|', dApunte, nIdUsuario, nIdTipoMovimiento,"
                      u" sDocumento, sSubcuenta, sObservaciones, nIdTipoCobro, nIdFactura,"
                      u" nIdAlbaran, nIdCliente) FROM apuntecaja WHERE nIdApunteCaja = "_s
                   + QString::number(id))
                 .toString(),
        u"20261229|9001|%1|F-1|570|obs|9201|11|12|13"_s.arg(movement));
    QCOMPARE(boxes().contains(u"Caja 0"_s), boxZeroMessage);
}

void TstContaDb::makeNoteQuietInTransaction()
{
    // The shop import writes its entries inside a transaction: no box may wait there.
    OvObjects::Ov_C_Ado &ado = Kivora::AA_M::oAdo();
    Conta::NoteOutcome quiet;
    ado.Transaction(OvObjects::db_BeginTrans);
    const qint32 id = Conta::makeNote(-1, u"R"_s, u"C"_s, 20261229, kIn, kPayCash, money("3"), {},
        {}, {}, 0, 0, 0, 0, 0, true, &quiet);
    ado.Transaction(OvObjects::db_CommitTrans);
    QVERIFY(id > 0);
    QVERIFY(quiet.boxZero);
    QCOMPARE(boxes(), QString());

    // The same outside a transaction and without the flag shows 178 and says so too.
    Conta::NoteOutcome loud;
    QVERIFY(Conta::makeNote(-1, u"R"_s, u"C"_s, 20261229, kIn, kPayCash, money("3"), {}, {}, {}, 0,
                0, 0, 0, 0, false, &loud)
        > 0);
    QVERIFY(loud.boxZero);
    QVERIFY(boxes().contains(u"Caja 0"_s));
}

void TstContaDb::balance_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("expected"); // issued|paid|last payment|balance

    QTest::newRow("no documents") << QStringList {} << u"0.0000|0.0000|0|0.0000"_s;
    QTest::newRow("balance within 0.1 is 0") << QStringList {
        u"INSERT INTO albaran (nIdAlbaran, nIdCliente, bAlbaranPermiteCobro, nTotal,"
        u" nImpRet, nIdFactura) VALUES (1, 9401, 1, 100, 15, 0)"_s,
        u"INSERT INTO cobro (nIdCobro, nIdCliente, nImporte, dCobro) VALUES"
        u" (1, 9401, 85.05, 20260301)"_s,
    } << u"100.0000|85.0500|20260301|0.0000"_s;
    QTest::newRow("an invoice made from a delivery note counts once") << QStringList {
        u"INSERT INTO albaran (nIdAlbaran, nIdCliente, bAlbaranPermiteCobro, nTotal,"
        u" nImpRet, nIdFactura) VALUES (1, 9401, 0, 100, 0, 7)"_s,
        u"INSERT INTO factura (nIdFactura, nIdCliente, nTotal, nImpRet) VALUES"
        u" (7, 9401, 100, 0), (8, 9401, 200.10, 30.05)"_s,
    } << u"270.0500|0.0000|0|-270.0500"_s;
    QTest::newRow("flag 2 is not counted") << QStringList {
        u"INSERT INTO albaran (nIdAlbaran, nIdCliente, bAlbaranPermiteCobro, nTotal,"
        u" nImpRet, nIdFactura) VALUES (1, 9401, 2, 50, 0, 0), (2, 9401, 1, 10, 0, 0)"_s,
    } << u"10.0000|0.0000|0|-10.0000"_s;
    QTest::newRow("the last payment is the highest id, other clients apart") << QStringList {
        u"INSERT INTO cobro (nIdCobro, nIdCliente, nImporte, dCobro) VALUES"
        u" (5, 9401, 0.1, 20260101), (6, 9401, 0.2, 20250101), (9, 9402, 7, 20270101)"_s,
    } << u"0.0000|0.3000|20250101|0.3000"_s;
}

void TstContaDb::balance()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, expected);
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM cliente WHERE nIdCliente IN (9401, 9402)"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, nImporteEmitido,"
            u" nImporteCobrado, dUltimoCobro, nImporteSaldo) VALUES"
            u" (9401, 'Saldo', 1, 5, 5, 5, 5), (9402, 'Otro', 1, 0, 0, 0, 0)"_s);
    for (const QString &s : statements)
        db.exec(s);
    Conta::remakeBalanceForClient(9401);
    QCOMPARE(db.value(u"SELECT CONCAT_WS('|', CAST(nImporteEmitido AS DECIMAL(19,4)),"
                      u" CAST(nImporteCobrado AS DECIMAL(19,4)), dUltimoCobro,"
                      u" CAST(nImporteSaldo AS DECIMAL(19,4))) FROM cliente"
                      u" WHERE nIdCliente = 9401"_s)
                 .toString(),
        expected);
}

void TstContaDb::bands_data()
{
    QTest::addColumn<QList<Conta::TaxLine>>("lines");
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("totals");
    auto line = [](const char *rate, const char *base, const char *tax) {
        return Conta::TaxLine { money(rate), money(base), money(tax), money("0.5") };
    };
    QTest::newRow("three rates in ascending order") << QList<Conta::TaxLine> {
        line("21", "100", "21"), line("10", "50", "5"), line("4", "25", "1")
    } << u"4 25 1 10 50 5 21 100 21"_s << u"175 27 202 1.5"_s;
    QTest::newRow("four rates: the highest joins no band but the totals")
        << QList<Conta::TaxLine> { line("21", "100", "21"), line("10", "50", "5"),
               line("4", "25", "1"), line("0", "3.3333", "0") }
        << u"0 3.3333 0 4 25 1 10 50 5"_s << u"178.3333 27 205.3333 2"_s;
    QTest::newRow("two lines of one rate make one band")
        << QList<Conta::TaxLine> { line("21", "0.1", "0.021"), line("21", "0.2", "0.042") }
        << u"21 0.3 0.063 0 0 0 0 0 0"_s << u"0.3 0.063 0.363 1"_s;
    QTest::newRow("no lines") << QList<Conta::TaxLine> {} << u"0 0 0 0 0 0 0 0 0"_s << u"0 0 0 0"_s;
}

void TstContaDb::bands()
{
    QFETCH(QList<Conta::TaxLine>, lines);
    QFETCH(QString, bands);
    QFETCH(QString, totals);
    Conta::TaxTotals t;
    Conta::accumulateBands(lines, t);
    QCOMPARE(bandsOf(t), bands);
    QCOMPARE(totalsOf(t), totals);
}

void TstContaDb::supplierInvoiceHeader_data()
{
    QTest::addColumn<QString>("lines"); // rate:base:tax, blank-separated
    QTest::addColumn<bool>("writeHeader");
    QTest::addColumn<QString>("header"); // nBi_1 nIm_1 ... nBi_Total nIm_Total nTotal

    QTest::newRow("four rates")
        << u"21:100:21 10:50:5 4:25:1 21:10:2.1 0:7:0"_s << true
        << u"7.0000|0.0000|25.0000|1.0000|50.0000|5.0000|192.0000|29.1000|221.1000"_s;
    QTest::newRow("no lines zero the header")
        << QString() << true << u"0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000"_s;
    QTest::newRow("without full rights the header stays")
        << u"21:100:21"_s << false
        << u"9.0000|9.0000|9.0000|9.0000|9.0000|9.0000|9.0000|9.0000|9.0000"_s;
}

void TstContaDb::supplierInvoiceHeader()
{
    QFETCH(QString, lines);
    QFETCH(bool, writeHeader);
    QFETCH(QString, header);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO proveedorfactura (nIdProveedorFactura, nIdProveedor, nBi_1, nIm_1,"
            u" nBi_2, nIm_2, nBi_3, nIm_3, nBi_Total, nIm_Total, nTotal) VALUES"
            u" (501, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9), (502, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9)"_s);
    int n = 0;
    for (const QString &l : lines.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = l.split(u':');
        db.exec(u"INSERT INTO proveedorfacturaitem (nIdProveedorFacturaItem,"
                u" nIdProveedorFactura, nPorcIpto, nBaseImp, nImpuestos) VALUES (%1, 501, %2,"
                u" %3, %4)"_s.arg(++n)
                    .arg(p[0], p[1], p[2]));
    }
    // Another invoice's line does not count.
    db.exec(u"INSERT INTO proveedorfacturaitem (nIdProveedorFacturaItem, nIdProveedorFactura,"
            u" nPorcIpto, nBaseImp, nImpuestos) VALUES (99, 502, 21, 1000, 210)"_s);
    Conta::TaxTotals t;
    Conta::totalsByTaxPercentage(5, 501, t, writeHeader);
    QCOMPARE(t.nTotal, t.nBi_Total + t.nIm_Total);
    const QString stored = db.value(u"SELECT CONCAT_WS('|', CAST(nBi_1 AS DECIMAL(19,4)),"
                                    u" CAST(nIm_1 AS DECIMAL(19,4)), CAST(nBi_2 AS DECIMAL(19,4)),"
                                    u" CAST(nIm_2 AS DECIMAL(19,4)), CAST(nBi_3 AS DECIMAL(19,4)),"
                                    u" CAST(nIm_3 AS DECIMAL(19,4)),"
                                    u" CAST(nBi_Total AS DECIMAL(19,4)),"
                                    u" CAST(nIm_Total AS DECIMAL(19,4)),"
                                    u" CAST(nTotal AS DECIMAL(19,4))) FROM proveedorfactura"
                                    u" WHERE nIdProveedorFactura = 501"_s)
                               .toString();
    QCOMPARE(stored, header);
    QCOMPARE(
        db.value(u"SELECT nTotal FROM proveedorfactura WHERE nIdProveedorFactura = 502"_s).toInt(),
        9);
}

void TstContaDb::unknownKindWritesNothing()
{
    for (const qint32 kind : { -1, 7 }) {
        Conta::TaxTotals t;
        t.nTotal = money("1");
        try {
            Conta::totalsByTaxPercentage(kind, 1, t);
            QFAIL("no error");
        } catch (const OvError &e) {
            QCOMPARE(e.number, 5L);
        }
        QCOMPARE(t.nTotal, money("1"));
    }
    QVERIFY(shelltest::ends().isEmpty());
}

QTEST_MAIN(TstContaDb)
#include "tst_conta_db.moc"
