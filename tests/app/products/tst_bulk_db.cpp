// The bulk price and tax changes on the products tests' catalogue: the exact new prices, the
// tariffs left alone, the rows the list's own filter selects at the time of the change, the
// rights, the empty boxes, and a failure that changes no price.
#include "shell_fixture.h"
#include "test_helpers.h"
#include "tst_products_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_Impuesto.h"
#include "PS_F_Precio.h"
#include "PS_F_Precio_Bulk.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::PS_F;
using Kivora::PS_F_Impuesto;
using Kivora::PS_F_Precio;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace { } // namespace

class TstBulkDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void priceTable_data();
    void priceTable();
    void tariffsApart();
    void listedRowsOnly_data();
    void listedRowsOnly();
    void emptyFirstListChangesNothing();
    void rowAddedSinceTheLoadChanges();
    void failedBatchChangesNoPrice();
    void taxes();
    void taxRefusals();
    void readOnlyListRefusesBoth();

private:
    PS_F *openList(bool full = true);
    PS_F_Precio *openPrices(PS_F *list);
    PS_F_Impuesto *openTaxes(PS_F *list);
    QString price(int id, int tariff = 1)
    {
        return m_demo->db
            .value(u"SELECT CAST(CAST(nBi_"_s + QString::number(tariff)
                + u" AS DECIMAL(19,4)) AS CHAR) FROM productoservicio WHERE nIdProductoServicio="_s
                + QString::number(id))
            .toString();
    }
    QString rate(int id)
    {
        return m_demo->db
            .value(u"SELECT CAST(CAST(nPorcIpto AS DECIMAL(19,2)) AS CHAR) FROM productoservicio"
                   u" WHERE nIdProductoServicio="_s
                + QString::number(id))
            .toString();
    }
    // The closing windows' events delivered once more.
    void settle() { shelltest::settle(2); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstBulkDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstBulkDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstBulkDb::init()
{
    m_demo->db.exec(u"DROP TRIGGER IF EXISTS bulk_test_refuse"_s);
    productstest::productsFixture(m_demo->db);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().bListarAlInicio = true;
    g().bSistemaUsa = true;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"productoservicio"_s, [] { return new PS_F(); });
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    ui::TestHook::clear();
}

void TstBulkDb::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    m_demo->db.exec(u"DROP TRIGGER IF EXISTS bulk_test_refuse"_s);
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

PS_F *TstBulkDb::openList(bool full)
{
    g().sModuleParam.clear();
    Kivora::XX_M_Module::shellMod_Launch(u"productoservicio"_s, full ? 2 : 1);
    settle();
    PS_F *w = shelltest::loadedForm<PS_F>();
    return w && w->frm()->FormCurrentState() == OvControls::fcs_Activated ? w : nullptr;
}

PS_F_Precio *TstBulkDb::openPrices(PS_F *list)
{
    list->ab->click(u"bnPrices"_s);
    settle();
    auto *w = shelltest::loadedForm<PS_F_Precio>();
    if (!w
        || !QTest::qWaitFor(
            [w] { return w->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000))
        return nullptr;
    return w;
}

PS_F_Impuesto *TstBulkDb::openTaxes(PS_F *list)
{
    list->ab->click(u"bnTaxes"_s);
    settle();
    auto *w = shelltest::loadedForm<PS_F_Impuesto>();
    if (!w
        || !QTest::qWaitFor(
            [w] { return w->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000))
        return nullptr;
    return w;
}

void TstBulkDb::priceTable_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("result");
    QTest::newRow("raise 10 on 20") << u"20"_s << true << u"10"_s << u"22.0000"_s;
    QTest::newRow("lower 10 on 20") << u"20"_s << false << u"10"_s << u"18.0000"_s;
    QTest::newRow("lower 100") << u"20"_s << false << u"100"_s << u"0.0000"_s;
    QTest::newRow("two decimals") << u"20"_s << true << u"12,5"_s << u"22.5000"_s;
    QTest::newRow("negative base lowered") << u"-20"_s << false << u"10"_s << u"-18.0000"_s;
    QTest::newRow("negative base, empty box") << u"-20"_s << false << QString() << u"-20.0000"_s;
    QTest::newRow("no number") << u"20"_s << true << u"abc"_s << u"20.0000"_s;
    QTest::newRow("zero") << u"20"_s << false << u"0"_s << u"20.0000"_s;
    // 0.0030 × 5 % is 0.00015 and 0.0010 × 5 % is 0.00005: halves go to the even digit.
    QTest::newRow("tie up to even") << u"0.003"_s << true << u"5"_s << u"0.0032"_s;
    QTest::newRow("tie down to even") << u"0.001"_s << true << u"5"_s << u"0.0010"_s;
    QTest::newRow("four decimals kept") << u"8.2645"_s << true << u"21"_s << u"10.0000"_s;
}

void TstBulkDb::priceTable()
{
    QFETCH(QString, base);
    QFETCH(bool, raise);
    QFETCH(QString, percent);
    QFETCH(QString, result);
    m_demo->db.exec(
        u"UPDATE productoservicio SET nBi_1 = "_s + base + u" WHERE nIdProductoServicio = 4"_s);
    PS_F *list = openList();
    QVERIFY(list);
    list->txtCodigo_TX->setText(u"A1"_s);
    list->reload();
    PS_F_Precio *w = openPrices(list);
    QVERIFY(w);
    QVERIFY(w->opAumentar_TX->isChecked());
    (raise ? w->opAumentar_TX : w->opRebajar_TX)->setChecked(true);
    w->txtPorcentaje_PN[0]->setText(percent);
    w->cmdOK->click();
    settle();
    QCOMPARE(price(4), result);
    QVERIFY(!shelltest::loadedForm<PS_F_Precio>());
    // The list shows the new base.
    QCOMPARE(list->gd->nId(), 4);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstBulkDb::tariffsApart()
{
    PS_F *list = openList();
    QVERIFY(list);
    list->txtCodigo_TX->setText(u"1234"_s);
    list->reload();
    PS_F_Precio *w = openPrices(list);
    QVERIFY(w);
    for (QLineEdit *box : w->txtPorcentaje_PN)
        QCOMPARE(box->text(), QString());
    w->txtPorcentaje_PN[0]->setText(u"5"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(price(1, 1), u"10.5000"_s);
    QCOMPARE(price(1, 2), u"20.0000"_s);
    QCOMPARE(price(1, 3), u"30.0000"_s);

    w = openPrices(list);
    QVERIFY(w);
    w->opRebajar_TX->setChecked(true);
    w->txtPorcentaje_PN[1]->setText(u"50"_s);
    w->txtPorcentaje_PN[2]->setText(u"10"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(price(1, 1), u"10.5000"_s);
    QCOMPARE(price(1, 2), u"10.0000"_s);
    QCOMPARE(price(1, 3), u"27.0000"_s);
}

void TstBulkDb::listedRowsOnly_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QList<int>>("changed");
    QTest::newRow("supplier name")
        << QStringList { u"cboProveedor_SN=Laboratorio Norte"_s } << QList<int> { 4 };
    QTest::newRow("type name") << QStringList { u"cboTipo_SR=Vac"_s } << QList<int> { 1, 2 };
    QTest::newRow("species name") << QStringList { u"cboEspecie_SN=Perruna"_s } << QList<int> { 1 };
    QTest::newRow("active only") << QStringList { u"txtCodigo_TX=DUP"_s } << QList<int> { 11 };
    QTest::newRow("inactive listed")
        << QStringList { u"txtCodigo_TX=DUP"_s, u"ckActivos_TX=0"_s } << QList<int> { 10, 11 };
}

// Only what the list's last full load selected changes, re-run over the list's joins; a
// filter of the grid's own does not narrow it.
void TstBulkDb::listedRowsOnly()
{
    QFETCH(QStringList, set);
    QFETCH(QList<int>, changed);
    m_demo->db.exec(u"UPDATE productoservicio SET nBi_1 = 100"_s);
    PS_F *list = openList();
    QVERIFY(list);
    for (const QString &item : std::as_const(set)) {
        const QString name = item.section(u'=', 0, 0);
        const QString value = item.section(u'=', 1);
        if (auto *tx = list->findChild<QLineEdit *>(name))
            tx->setText(value);
        else if (auto *ck = list->findChild<QCheckBox *>(name))
            ck->setChecked(value == u"1"_s);
        else if (auto *cb = list->findChild<QComboBox *>(name))
            cb->setEditText(value);
    }
    list->reload();
    // A later change of the boxes is no load: the change keeps the loaded filter.
    list->txtNombre_TX->setText(u"Nada así"_s);
    PS_F_Precio *w = openPrices(list);
    QVERIFY(w);
    w->txtPorcentaje_PN[0]->setText(u"10"_s);
    w->cmdOK->click();
    settle();
    for (int id : { 1, 2, 3, 4, 5, 10, 11, 12, 25 })
        QCOMPARE(price(id), changed.contains(id) ? u"110.0000"_s : u"100.0000"_s);
}

void TstBulkDb::emptyFirstListChangesNothing()
{
    g().bListarAlInicio = false;
    m_demo->db.exec(u"UPDATE productoservicio SET nBi_1 = 100"_s);
    PS_F *list = openList();
    QVERIFY(list);
    PS_F_Precio *w = openPrices(list);
    QVERIFY(w);
    w->txtPorcentaje_PN[0]->setText(u"10"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(
        m_demo->db.value(u"SELECT COUNT(*) FROM productoservicio WHERE nBi_1 <> 100"_s).toInt(), 0);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// The filter is evaluated at the time of the change: an item that another workstation added
// since the load, and that the filter selects, changes too.
void TstBulkDb::rowAddedSinceTheLoadChanges()
{
    PS_F *list = openList();
    QVERIFY(list);
    list->txtNombre_TX->setText(u"Vacuna"_s);
    list->reload();
    m_demo->db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, bProducto,"
                    u" sCodigo, sProductoServicio, nBi_1, nBi_2, nBi_3, nPorcIpto) VALUES"
                    u" (40, 1, 1, 'N40', 'Vacuna nueva', 50, 0, 0, 21)"_s);
    PS_F_Precio *w = openPrices(list);
    QVERIFY(w);
    w->txtPorcentaje_PN[0]->setText(u"10"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(price(40), u"55.0000"_s);
    QCOMPARE(price(1), u"11.0000"_s);
    QCOMPARE(price(4), u"8.0000"_s);
}

// More rows than one batch, and the server refuses a row of the second: every price and rate
// stays, the server's words are shown under "Operación Cancelada" and the window stays.
void TstBulkDb::failedBatchChangesNoPrice()
{
    const int count = Kivora::PS_F_Precio_Bulk::kBatch + 100;
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << u"(%1, 1, 1, 'M%1', 'Masivo %1', 10, 10, 10, 21)"_s.arg(1000 + i);
    m_demo->db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, bProducto,"
                    u" sCodigo, sProductoServicio, nBi_1, nBi_2, nBi_3, nPorcIpto) VALUES "_s
        + rows.join(u", "_s));
    // Rows are written newest first by id order of the lock; refuse one far from the first.
    const QString refusal = u"Precio bloqueado: revisión pendiente (Peña)"_s;
    m_demo->db.exec(u"CREATE TRIGGER bulk_test_refuse BEFORE UPDATE ON productoservicio"
                    u" FOR EACH ROW BEGIN IF NEW.nIdProductoServicio IN (1000, 1599) THEN"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '"_s
        + refusal + u"'; END IF; END"_s);
    PS_F *list = openList();
    QVERIFY(list);
    list->txtNombre_TX->setText(u"Masivo"_s);
    list->reload();
    const auto unchanged = [this] {
        return m_demo->db
            .value(u"SELECT COUNT(*) FROM productoservicio WHERE nIdProductoServicio >= 1000"
                   u" AND (nBi_1 <> 10 OR nBi_2 <> 10 OR nPorcIpto <> 21)"_s)
            .toInt();
    };
    const QString box = u"Operación Cancelada | "_s + refusal;

    PS_F_Precio *prices = openPrices(list);
    QVERIFY(prices);
    prices->txtPorcentaje_PN[0]->setText(u"10"_s);
    prices->txtPorcentaje_PN[1]->setText(u"10"_s);
    prices->cmdOK->click();
    settle();
    QCOMPARE(unchanged(), 0);
    QVERIFY2(shelltest::shownBoxes().contains(box), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shelltest::loadedForm<PS_F_Precio>(), prices);
    QCOMPARE(prices->txtPorcentaje_PN[0]->text(), u"10,00"_s);
    QVERIFY(shelltest::ends().isEmpty());
    QString log
        = QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)));
    QVERIFY2(log.contains(u"Proced: PS_F_Precio::cmdOK_Click\r\n"_s), qPrintable(log));
    QVERIFY2(log.contains(u"Error: 3146 \r\n1644 [45000] "_s), qPrintable(log));
    prices->frm()->FormUnload();
    settle();

    ui::TestHook::clear();
    PS_F_Impuesto *taxes = openTaxes(list);
    QVERIFY(taxes);
    taxes->txtPorcentaje1_PN->setText(u"4"_s);
    taxes->cmdOK->click();
    settle();
    QCOMPARE(unchanged(), 0);
    QVERIFY2(shelltest::shownBoxes().contains(box), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shelltest::loadedForm<PS_F_Impuesto>(), taxes);
    QVERIFY(shelltest::ends().isEmpty());
    log = QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)));
    QVERIFY2(log.contains(u"Proced: PS_F_Impuesto::cmdOK_Click\r\n"_s), qPrintable(log));
}

void TstBulkDb::taxes()
{
    PS_F *list = openList();
    QVERIFY(list);
    list->cboTipo_SR->setEditText(u"Va"_s);
    list->reload();
    PS_F_Impuesto *w = openTaxes(list);
    QVERIFY(w);
    w->txtPorcentaje1_PN->setText(u"4,5"_s);
    w->cmdOK->click();
    settle();
    QVERIFY(!shelltest::loadedForm<PS_F_Impuesto>());
    // Types "Vacunas" and "Varios": every listed product, no service, nothing unlisted.
    for (int id : { 1, 2, 4, 5, 12, 25 })
        QCOMPARE(rate(id), u"4.50"_s);
    QCOMPARE(rate(3), u"0.00"_s);
    QCOMPARE(rate(10), u"0.00"_s);

    // The whole list, services among them: a typed 0 is a rate.
    list->cboTipo_SR->setEditText(QString());
    list->reload();
    w = openTaxes(list);
    QVERIFY(w);
    w->txtPorcentaje1_PN->setText(u"0"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(rate(1), u"0.00"_s);
    m_demo->db.exec(u"UPDATE productoservicio SET nPorcIpto = 21 WHERE nIdProductoServicio = 3"_s);
    w = openTaxes(list);
    QVERIFY(w);
    w->txtPorcentaje1_PN->setText(u"10"_s);
    w->cmdOK->click();
    settle();
    QCOMPARE(rate(3), u"21.00"_s);
    QCOMPARE(rate(4), u"10.00"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstBulkDb::taxRefusals()
{
    PS_F *list = openList();
    QVERIFY(list);
    PS_F_Impuesto *w = openTaxes(list);
    QVERIFY(w);
    // The box starts empty: Aceptar at once sets no rate.
    QCOMPARE(w->txtPorcentaje1_PN->text(), QString());
    for (const QString &text : { QString(), u"  "_s, u"abc"_s, u"-5"_s, u"100,01"_s }) {
        ui::TestHook::clear();
        w->txtPorcentaje1_PN->setText(text);
        w->cmdOK->click();
        settle();
        QVERIFY2(shelltest::shownBoxes().contains(u"Datos incompletos!"_s), qPrintable(text));
        QCOMPARE(shelltest::loadedForm<PS_F_Impuesto>(), w);
    }
    QCOMPARE(rate(1), u"21.00"_s);
    QCOMPARE(rate(4), u"10.00"_s);
}

void TstBulkDb::readOnlyListRefusesBoth()
{
    PS_F *list = openList(false);
    QVERIFY(list);
    for (const QString &tool : { u"bnPrices"_s, u"bnTaxes"_s }) {
        ui::TestHook::clear();
        list->ab->click(tool);
        settle();
        QVERIFY2(shelltest::shownBoxes().contains(u"No tiene permiso"_s), qPrintable(tool));
    }
    QVERIFY(!shelltest::loadedForm<PS_F_Precio>());
    QVERIFY(!shelltest::loadedForm<PS_F_Impuesto>());
    // A window already open writes nothing for a list that has no right to change.
    auto *w = new PS_F_Impuesto();
    list->frm()->FormChild(w);
    settle();
    QVERIFY(QTest::qWaitFor(
        [w] { return w->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000));
    ui::TestHook::clear();
    w->txtPorcentaje1_PN->setText(u"7"_s);
    w->cmdOK->click();
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"No tiene permiso"_s));
    QCOMPARE(rate(1), u"21.00"_s);
}

QTEST_MAIN(TstBulkDb)
#include "tst_bulk_db.moc"
