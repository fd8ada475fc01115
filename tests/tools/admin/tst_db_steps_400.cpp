// The schema steps 400 to 526: the step file reads, the operations written in C++ keep what
// the data had (client balances, line discounts, lookup rows), and a full update gives the
// tables of these steps the columns of the golden schema.
#include "tool_fixture.h"

#include "schema/L_Structure_BeforeV4.h"
#include "schema/SchemaUpdate.h"
#include "schema/StepCode.h"
#include "schema/StepFile.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"

#include <QFile>

#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
namespace Ado = Admin::L_Ado;

using OptDouble = std::optional<double>;
Q_DECLARE_METATYPE(OptDouble)

namespace {

const QString kFile = u"steps_400_526.kvs"_s;

QString sqlValue(const OptDouble &v)
{
    return v ? QString::number(*v) : u"NULL"_s;
}

OptDouble fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

QString show(const OptDouble &v)
{
    return v ? QString::number(*v) : u"NULL"_s;
}

void runOperation(const QString &name)
{
    const Admin::StepCode::Operation fn = Admin::StepCode::lookup(name);
    QVERIFY2(fn, qPrintable(name));
    fn();
}

} // namespace

class TstDbSteps400 final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stepFileReads();
    void clientBalances_data();
    void clientBalances();
    void lineDiscounts_data();
    void lineDiscounts();
    void accountingLookups_data();
    void accountingLookups();
    void vaccinationGridReset();
    void fullUpdateMatchesGolden();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<admintest::ScratchDb> m_db;
};

void TstDbSteps400::init()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    admintest::openAdminDb(m_inst, m_db);
    QVERIFY(m_db->opened);
}

void TstDbSteps400::cleanup()
{
    Admin::L::setLanguage(QString());
    admintest::closeAdminDb(m_inst, m_db);
}

// Every version of the step index is in the file, in order, with the notes the register
// stores; the C++ operations it names are registered.
void TstDbSteps400::stepFileReads()
{
    QVERIFY(Admin::StepFile::available(kFile));
    QFile f(Admin::StepFile::resourcePath(kFile));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<Admin::StepFile::Step> steps
        = Admin::StepFile::read(QString::fromUtf8(f.readAll()), kFile);
    QList<long> versions;
    for (const auto &s : steps)
        versions.append(s.nVersion);
    const QList<long> expected { 400, 480, 500, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511,
        512, 513, 514, 515, 516, 517, 520, 521, 522, 523, 525, 526 };
    QCOMPARE(versions, expected);
    QCOMPARE(steps.first().sNote, u"Traspaso a Mysql"_s);
    QCOMPARE(steps.first().nPublished, 20081101L);
    QVERIFY(steps.at(3).sNote.isEmpty()); // 502
    QCOMPARE(steps.at(2).sNote, u"Con módulo de asientos y exportación."_s);
}

void TstDbSteps400::clientBalances_data()
{
    QTest::addColumn<OptDouble>("invoice");
    QTest::addColumn<OptDouble>("note");
    QTest::addColumn<OptDouble>("expected");

    QTest::newRow("both amounts") << OptDouble(100.5) << OptDouble(20) << OptDouble(120.5);
    QTest::newRow("no delivery-note amount keeps the invoice amount")
        << OptDouble(100.5) << OptDouble() << OptDouble(100.5);
    QTest::newRow("no invoice amount takes the delivery-note amount")
        << OptDouble() << OptDouble(20) << OptDouble(20);
    QTest::newRow("neither stays NULL") << OptDouble() << OptDouble() << OptDouble();
    QTest::newRow("negative balance") << OptDouble(-30) << OptDouble(10) << OptDouble(-20);
}

// Each of the three totals gets its delivery-note amount, whatever is NULL on either side.
void TstDbSteps400::clientBalances()
{
    QFETCH(OptDouble, invoice);
    QFETCH(OptDouble, note);
    QFETCH(OptDouble, expected);
    m_db->exec(u"CREATE TABLE cliente (nIdCliente INT PRIMARY KEY, nFacturaEmitido DOUBLE, "
               u"nFacturaCobrado DOUBLE, nFacturaSaldo DOUBLE, nAlbaranEmitido DOUBLE, "
               u"nAlbaranCobrado DOUBLE, nAlbaranSaldo DOUBLE)"_s);
    const QString i = sqlValue(invoice), n = sqlValue(note);
    m_db->exec(
        u"INSERT INTO cliente VALUES (1,%1,%1,%1,%2,%2,%2), (2,7,8,9,NULL,NULL,NULL)"_s.arg(i, n));

    runOperation(u"client-balances-400"_s);

    for (const QString &col : { u"nFacturaEmitido"_s, u"nFacturaCobrado"_s, u"nFacturaSaldo"_s }) {
        const OptDouble got
            = fromVariant(m_db->value(u"SELECT "_s + col + u" FROM cliente WHERE nIdCliente=1"_s));
        QVERIFY2(got == expected, qPrintable(col + u": "_s + show(got)));
    }
    // A client without delivery notes is untouched.
    QCOMPARE(m_db->value(u"SELECT CONCAT_WS(',',nFacturaEmitido,nFacturaCobrado,nFacturaSaldo) "
                         u"FROM cliente WHERE nIdCliente=2"_s)
                 .toString(),
        u"7,8,9"_s);
}

void TstDbSteps400::lineDiscounts_data()
{
    // A line before the step: price, units, discount %, base, tax %, tax, total, discount;
    // then the base, tax, total and discount after it.
    QTest::addColumn<QList<OptDouble>>("before");
    QTest::addColumn<QList<OptDouble>>("after");
    const OptDouble null;

    QTest::newRow("discounted line, tax and total on the reduced base")
        << QList<OptDouble> { 10, 2, 25, 20, 20, 4, 24, null } << QList<OptDouble> { 15, 3, 18, 5 };
    QTest::newRow("no discount percentage: amount 0, line unchanged")
        << QList<OptDouble> { 10, 2, 0, 20, 20, 4, 24, null } << QList<OptDouble> { 20, 4, 24, 0 };
    QTest::newRow("NULL percentage: amount 0, line unchanged") << QList<OptDouble> { 10, 2, null,
        20, 20, 4, 24, null } << QList<OptDouble> { 20, 4, 24, 0 };
    QTest::newRow("already discounted: untouched")
        << QList<OptDouble> { 10, 2, 25, 15, 20, 3, 18, 5 } << QList<OptDouble> { 15, 3, 18, 5 };
    QTest::newRow("no price: amounts kept, discount 0") << QList<OptDouble> { null, 2, 25, 20, 20,
        4, 24, null } << QList<OptDouble> { 20, 4, 24, 0 };
    QTest::newRow("no units: amounts kept, discount 0") << QList<OptDouble> { 10, null, 25, 20, 20,
        4, 24, null } << QList<OptDouble> { 20, 4, 24, 0 };
    QTest::newRow("no base: base, tax and total kept") << QList<OptDouble> { 10, 2, 25, null, 20, 4,
        24, null } << QList<OptDouble> { null, 4, 24, 5 };
    QTest::newRow("no tax rate nor tax: total is the reduced base") << QList<OptDouble> { 10, 2, 25,
        20, null, null, 20, null } << QList<OptDouble> { 15, null, 15, 5 };
    QTest::newRow("cents truncated") << QList<OptDouble> { 3.333, 3, 10, 9.999, 0, 0, 9.999, null }
                                     << QList<OptDouble> { 8.99, 0, 8.99, 0.99 };
}

// The same line in each of the three line tables gets the same discount.
void TstDbSteps400::lineDiscounts()
{
    QFETCH(QList<OptDouble>, before);
    QFETCH(QList<OptDouble>, after);
    const QStringList tables { u"facturaitem"_s, u"albaranitem"_s, u"presupuestoitem"_s };
    QStringList values;
    for (const OptDouble &v : before)
        values.append(sqlValue(v));
    for (const QString &t : tables) {
        m_db->exec(u"CREATE TABLE "_s + t
            + u" (nId INT PRIMARY KEY, nPvp DOUBLE, nUnidades DOUBLE, nPorcDescuento DOUBLE, "
              u"nBaseImp DOUBLE, nPorcIpto DOUBLE, nImpuestos DOUBLE, nTotal DOUBLE, "
              u"nDescuento DOUBLE)"_s);
        m_db->exec(u"INSERT INTO "_s + t + u" VALUES (1,"_s + values.join(u',') + u")"_s);
    }

    runOperation(u"line-discounts-400"_s);

    const QStringList cols { u"nBaseImp"_s, u"nImpuestos"_s, u"nTotal"_s, u"nDescuento"_s };
    for (const QString &t : tables) {
        for (qsizetype c = 0; c < cols.size(); ++c) {
            const OptDouble got
                = fromVariant(m_db->value(u"SELECT ROUND("_s + cols.at(c) + u", 6) FROM "_s + t));
            QVERIFY2(got == after.at(c),
                qPrintable(t + u"."_s + cols.at(c) + u": "_s + show(got) + u", expected "_s
                    + show(after.at(c))));
        }
    }
}

void TstDbSteps400::accountingLookups_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("channelsHeld"); // tipocobropor already has a row
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("classes");

    QTest::newRow("es") << u"es"_s << false << u"1 Caja,2 Banco,3 Otro"_s
                        << u"1 Activos,2 Pasivos,3 Ingresos,4 Gastos"_s;
    QTest::newRow("pt") << u"pt"_s << false << u"1 Caixa,2 Banco,3 Outro"_s
                        << u"1 Ativos,2 Passivos,3 Rendimentos,4 Gastos"_s;
    QTest::newRow("fr gives English") << u"fr"_s << false << u"1 Cash,2 Bank,3 Other"_s
                                      << u"1 Assets,2 Liabilities,3 Revenues,4 Expenditures"_s;
    QTest::newRow("held channels stay, the rest is filled")
        << u"es"_s << true << u"9 Tarjeta"_s << u"1 Activos,2 Pasivos,3 Ingresos,4 Gastos"_s;
}

void TstDbSteps400::accountingLookups()
{
    QFETCH(QString, lang);
    QFETCH(bool, channelsHeld);
    QFETCH(QString, channels);
    QFETCH(QString, classes);
    Admin::L::setLanguage(lang);
    m_db->exec(u"CREATE TABLE tipocobropor (nIdTipoCobroPor INT NOT NULL AUTO_INCREMENT "
               u"PRIMARY KEY, sTipoCobroPor VARCHAR(20))"_s);
    m_db->exec(u"CREATE TABLE subcuentacodigouso (nIdSubcuentaCodigoUso INT NOT NULL "
               u"AUTO_INCREMENT PRIMARY KEY, sCodigoUso VARCHAR(10))"_s);
    m_db->exec(u"CREATE TABLE subcuentaclase (nIdSubcuentaClase INT NOT NULL AUTO_INCREMENT "
               u"PRIMARY KEY, sClase VARCHAR(20))"_s);
    if (channelsHeld)
        m_db->exec(u"INSERT INTO tipocobropor VALUES (9,'Tarjeta')"_s);

    runOperation(u"accounting-lookups-500"_s);
    // A second run adds nothing: the tables are no longer empty.
    runOperation(u"accounting-lookups-500"_s);

    auto rows = [this](const QString &sql) {
        return m_db
            ->value(u"SELECT GROUP_CONCAT(CONCAT(a,' ',b) ORDER BY a) FROM ("_s + sql + u") x"_s)
            .toString();
    };
    QCOMPARE(rows(u"SELECT nIdTipoCobroPor a, sTipoCobroPor b FROM tipocobropor"_s), channels);
    QCOMPARE(rows(u"SELECT nIdSubcuentaClase a, sClase b FROM subcuentaclase"_s), classes);
    QCOMPARE(rows(u"SELECT nIdSubcuentaCodigoUso a, sCodigoUso b FROM subcuentacodigouso"_s),
        u"1 PROV,2 CLIE,3 VATC,4 VATD,5 CASH,6 BANK,7 PURC,8 SALE"_s);
}

// The vaccination list's saved layout goes; other sections stay.
void TstDbSteps400::vaccinationGridReset()
{
    const QString ini = m_inst->path(u"Data/Kivora.ini"_s);
    platform::text::writeAtomic(ini,
        u"[Database]\r\nServer=localhost\r\n[VC_F_grid]\r\nCol1=100\r\n[CC_F_grid]\r\nCol1=50\r\n"_s);
    runOperation(u"vaccination-grid-516"_s);
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(!text.contains(u"[VC_F_grid]"_s), qPrintable(text));
    QVERIFY(text.contains(u"[CC_F_grid]"_s));
    QVERIFY(text.contains(u"Server=localhost"_s));
}

// After a full update from an empty database, the tables these steps create or reshape
// have the columns of the golden schema, in order.
void TstDbSteps400::fullUpdateMatchesGolden()
{
    if (Admin::L_Structure_BeforeV4::stepTable().isEmpty())
        QSKIP("the steps before 400 are not in this build yet");
    QVERIFY2(!testsupport::goldenSchema().isEmpty(), "golden_schema.tsv not found");

    const QStringList tables { u"albaran"_s, u"albaranitem"_s, u"apuntecaja"_s, u"asiento"_s,
        u"cliente"_s, u"cnsanalisisidexx"_s, u"cnsoftalmologia"_s, u"cobro"_s, u"dietarioevento"_s,
        u"factura"_s, u"facturaitem"_s, u"presupuestoitem"_s, u"productoserviciostock"_s,
        u"proveedoralbaran"_s, u"proveedoralbaranitem"_s, u"proveedorcompra"_s,
        u"proveedorfactura"_s, u"proveedorfacturaitem"_s, u"proveedorfacturapago"_s, u"subcuenta"_s,
        u"subcuentaclase"_s, u"subcuentacodigouso"_s, u"tipocobro"_s, u"tipocobropor"_s,
        u"tipogrupodietario"_s, u"tipoimpuesto"_s, u"tiposerie"_s, u"vacunacion"_s, u"venta"_s };
    QStringList expected;
    for (const QString &t : tables)
        for (const testsupport::GoldenColumn &c : testsupport::goldenSchema().value(t))
            expected.append(c.line().trimmed());
    // The class names of the accounting export are up to 12 characters long: step 500
    // widens the column before it inserts them.
    expected.replaceInStrings(
        u"subcuentaclase\t2\tsClase\tvarchar(10)"_s, u"subcuentaclase\t2\tsClase\tvarchar(20)"_s);

    Admin::SchemaUpdate::run();
    // The update gives root at localhost the configured password; the test server's other
    // tests connect without one.
    m_db->exec(u"SET PASSWORD FOR 'root'@'localhost'=PASSWORD('')"_s);

    QStringList quoted;
    for (const QString &t : tables)
        quoted.append(u"'"_s + t + u"'"_s);
    const QVariantList got = m_db->column(
        u"SELECT CONCAT_WS('\\t', LOWER(TABLE_NAME), ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, "
        u"IS_NULLABLE, IFNULL(COLUMN_DEFAULT,'NULL'), EXTRA) FROM information_schema.COLUMNS "
        u"WHERE TABLE_SCHEMA=DATABASE() AND LOWER(TABLE_NAME) IN ("_s
        + quoted.join(u',') + u") ORDER BY LOWER(TABLE_NAME), ORDINAL_POSITION"_s);
    QStringList actual;
    for (const QVariant &v : got)
        actual.append(v.toString().trimmed());

    QStringList missing, extra;
    for (const QString &l : expected) {
        if (!actual.contains(l))
            missing.append(l);
    }
    for (const QString &l : actual) {
        if (!expected.contains(l))
            extra.append(l);
    }
    QVERIFY2(missing.isEmpty() && extra.isEmpty(),
        qPrintable(u"golden lines not found:\n"_s + missing.join(u'\n')
            + u"\nlines the update gave instead:\n"_s + extra.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstDbSteps400)
#include "tst_db_steps_400.moc"
