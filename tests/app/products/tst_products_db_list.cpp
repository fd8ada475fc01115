// The catalogue's list on a small fixture: what each filter lists and the condition it keeps
// for the bulk changes, the module parameter under both rights, the refused operations of a
// read-only list, the refused load, deactivation and the print.
#include "pdf_words.h"
#include "shell_fixture.h"
#include "test_helpers.h"
#include "tst_products_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_ProductoServicio.h"
#include "XX_F_Viewer.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::PS_F;
using Kivora::PS_F_ProductoServicio;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

// The listed ids in the list's order.
QStringList listed(PS_F *w)
{
    QStringList rows;
    platform::ado::Recordset *rs = w->gd ? w->gd->pRecordset() : nullptr;
    if (!rs || rs->State() == 0 || rs->RecordCount() <= 0)
        return rows;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        rows << QString::number(rs->Fields(0).Value().toLongLong());
    }
    return rows;
}

void setFilters(PS_F *w, const QStringList &items)
{
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        const QString name = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (auto *tx = w->findChild<QLineEdit *>(name))
            tx->setText(value);
        else if (auto *ck = w->findChild<QCheckBox *>(name))
            ck->setChecked(value == u"1"_s);
        else if (auto *cb = w->findChild<QComboBox *>(name)) {
            const int i = cb->findText(value);
            if (i >= 0)
                cb->setCurrentIndex(i);
            else
                cb->setEditText(value);
        } else
            QFAIL(qPrintable(u"no control "_s + name));
    }
}

} // namespace

class TstProductsDbList final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void filters_data();
    void filters();
    void typeFilterKeptForBulkChanges();
    void parameter_data();
    void parameter();
    void readOnlyRefuses();
    void refusedWithoutCriterion();
    void deactivation_data();
    void deactivation();
    void kindsInterlock();
    void toolsAndOrdering();
    void printsTheList();

private:
    PS_F *open(const QString &param = {}, bool full = true);
    // The closing windows' events delivered once more.
    void settle() { shelltest::settle(2); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstProductsDbList::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstProductsDbList::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstProductsDbList::init()
{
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
    ui::TestHook::clear();
}

void TstProductsDbList::cleanup()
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

PS_F *TstProductsDbList::open(const QString &param, bool full)
{
    g().sModuleParam = param;
    Kivora::XX_M_Module::shellMod_Launch(u"productoservicio"_s, full ? 2 : 1);
    settle();
    PS_F *w = shelltest::loadedForm<PS_F>();
    if (!w || w->frm()->FormCurrentState() != OvControls::fcs_Activated)
        return nullptr;
    return w;
}

void TstProductsDbList::filters_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("rows");
    auto row = [](const char *name, QStringList set, QStringList rows) {
        QTest::newRow(name) << set << rows;
    };
    const QStringList active { u"25"_s, u"12"_s, u"11"_s, u"9"_s, u"8"_s, u"7"_s, u"6"_s, u"5"_s,
        u"4"_s, u"3"_s, u"2"_s, u"1"_s };
    row("every active item, newest first", {}, active);
    row("code exact", { u"txtCodigo_TX=123"_s }, { u"2"_s });
    row("code is no prefix", { u"txtCodigo_TX=12"_s }, {});
    row("name prefix", { u"txtNombre_TX=vac"_s }, { u"2"_s, u"1"_s });
    row("name inside", { u"txtNombre_TX=*vac*"_s }, { u"9"_s, u"2"_s, u"1"_s });
    row("brackets dropped", { u"txtNombre_TX=[Pienso]"_s }, { u"5"_s });
    row("quote", { u"txtNombre_TX=O'Neil"_s }, { u"6"_s });
    row("backslash", { u"txtNombre_TX=Back\\s"_s }, { u"7"_s });
    row("pipe", { u"txtNombre_TX=Pipe|"_s }, { u"8"_s });
    row("description", { u"txtDescripcion_TX=dosis"_s }, { u"1"_s });
    row("species", { u"cboEspecie_SN=Perruna"_s }, { u"1"_s });
    row("supplier", { u"cboProveedor_SN=Laboratorio Norte"_s }, { u"4"_s });
    row("type", { u"cboTipo_SR=Vac"_s }, { u"2"_s, u"1"_s });
    row("subtype", { u"cboSubtipo_SR=Rab"_s }, { u"1"_s });
    row("services only", { u"ckProductos_TX=0"_s }, { u"3"_s });
    QStringList products = active;
    products.removeAll(u"3"_s);
    row("products only", { u"ckServicios_TX=0"_s }, products);
    row("inactive too", { u"txtCodigo_TX=DUP"_s, u"ckActivos_TX=0"_s }, { u"11"_s, u"10"_s });
    row("combined", { u"cboTipo_SR=Vac"_s, u"txtNombre_TX=*moq*"_s }, { u"2"_s });
}

void TstProductsDbList::filters()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, rows);
    PS_F *w = open();
    QVERIFY(w);
    setFilters(w, set);
    w->reload();
    QCOMPARE(listed(w), rows);
    // Typed text never becomes statement text.
    QVERIFY2(!w->sWhere_last.contains(u'\''), qPrintable(w->sWhere_last));
    QVERIFY(!w->sWhere_last.isEmpty());
    QCOMPARE(w->sWhere_last, w->lastFilter().clause());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// A refresh re-runs the last full load's statement; the condition changes only at the next.
void TstProductsDbList::typeFilterKeptForBulkChanges()
{
    PS_F *w = open();
    QVERIFY(w);
    w->cboTipo_SR->setEditText(u"Vac"_s);
    w->reload();
    const OvObjects::SqlWhere last = w->lastFilter();
    QVERIFY2(last.text().endsWith(u"tipoproductoservicio.sTipoProductoServicio LIKE ?"_s),
        qPrintable(last.text()));
    QCOMPARE(last.values().constLast().toString(), u"Vac%"_s);
    QVERIFY(last.inlined().endsWith(u"LIKE 'Vac%'"_s));
    w->cboTipo_SR->setEditText(QString());
    w->gd->RefreshData();
    QCOMPARE(w->lastFilter().values().constLast().toString(), u"Vac%"_s);
    QCOMPARE(listed(w), (QStringList { u"2"_s, u"1"_s }));
}

void TstProductsDbList::parameter_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("listAtStart");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("record"); // id shown by the record; empty: none opens
    QTest::addColumn<QString>("code");
    QTest::newRow("25, full right") << u"25"_s << true << true << u"25"_s << u"25"_s << u"V25"_s;
    QTest::newRow("25, consult only")
        << u"25"_s << false << true << u"25"_s << QString() << QString();
    QTest::newRow("25, empty first list")
        << u"25"_s << true << false << u"25"_s << u"25"_s << u"V25"_s;
    QTest::newRow("new with a code")
        << u"-1|ABC"_s << true << true << QString() << u"0"_s << u"ABC"_s;
    QTest::newRow("empty parameter")
        << QString() << true << true << u"25"_s << QString() << QString();
}

void TstProductsDbList::parameter()
{
    QFETCH(QString, param);
    QFETCH(bool, full);
    QFETCH(bool, listAtStart);
    QFETCH(QString, current);
    QFETCH(QString, record);
    QFETCH(QString, code);
    g().bListarAlInicio = listAtStart;
    PS_F *w = open(param, full);
    QVERIFY(w);
    if (current.isEmpty())
        QVERIFY(listed(w).isEmpty());
    else
        QCOMPARE(w->gd->CellText(u"Idps"_s), current);
    settle();
    auto *r = shelltest::loadedForm<PS_F_ProductoServicio>();
    if (record.isEmpty()) {
        QVERIFY(!r);
    } else {
        QVERIFY(r);
        QVERIFY(QTest::qWaitFor(
            [r] { return r->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000));
        QCOMPARE(r->lblnIdProductoServicio->text(), record);
        QCOMPARE(r->txtCodigo_TX->text(), code);
        QVERIFY(!r->consultMode());
    }
    QCOMPARE(PS_F::nCurrentProduct, 0);
    QVERIFY(PS_F::sProductChildParam.isEmpty());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// Every way of changing an item is refused on a consult-only list; consulting opens the
// record read-only.
void TstProductsDbList::readOnlyRefuses()
{
    PS_F *w = open({}, false);
    QVERIFY(w);
    const QString refused = u"No tiene permiso para realizar esta operación."_s;
    // New last: it stands the grid on its empty last row.
    for (const QString &tool : { u"bnEdit"_s, u"bnDelete"_s, u"bnNew"_s }) {
        w->gd->nId_Go(OvControls::go_Selected, 4);
        ui::TestHook::clear();
        w->ab->click(tool);
        settle();
        QVERIFY2(shelltest::shownBoxes().contains(refused), qPrintable(tool));
        QVERIFY(!shelltest::loadedForm<PS_F_ProductoServicio>());
    }
    ui::TestHook::clear();
    w->gd->nId_Go(OvControls::go_Selected, 4);
    w->gd->Focus(false);
    QTest::keyClick(w->grid, Qt::Key_Delete);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(refused));
    ui::TestHook::clear();
    {
        const int height = w->grid->cellHeight();
        const QPoint at(platform::twips::px(w->grid->colWidth(0) + w->grid->colWidth(1) / 2),
            platform::twips::px(height + height / 2));
        QTest::mouseClick(w->grid, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->grid, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w->grid, Qt::LeftButton, {}, at);
    }
    settle();
    QVERIFY2(shelltest::shownBoxes().contains(refused), qPrintable(shelltest::shownBoxes()));
    QVERIFY(!shelltest::loadedForm<PS_F_ProductoServicio>());
    QCOMPARE(
        m_demo->db.value(u"SELECT COUNT(*) FROM productoservicio WHERE bActivo=1"_s).toInt(), 12);

    ui::TestHook::clear();
    w->ab->click(u"bnConsult"_s);
    settle();
    auto *r = shelltest::loadedForm<PS_F_ProductoServicio>();
    QVERIFY(r);
    QVERIFY(QTest::qWaitFor(
        [r] { return r->frm()->FormCurrentState() == OvControls::fcs_Activated; }, 10000));
    QVERIFY(r->consultMode());
    QVERIFY(!r->txtNombre_TX->isEnabled());
    QVERIFY(!r->abDetail->tools(u"bnSave"_s).enabled());
    QVERIFY(!r->abDetail->tools(u"bnNew"_s).enabled());
    QVERIFY(!r->txtCosto_TD->isVisibleTo(r));
    QVERIFY(!r->fileSave());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstProductsDbList::refusedWithoutCriterion()
{
    g().bListarAlInicio = false;
    PS_F *w = open();
    QVERIFY(w);
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->txtNombre_TX->text(), u"*"_s);
    // The empty first list is the window's own: the next load lists everything.
    QVERIFY(!w->sWhere_last.contains(u"false"_s) || listed(w).isEmpty());
    QTest::keyClick(w->txtNombre_TX, Qt::Key_Return);
    QCOMPARE(listed(w).size(), 12);
    QCOMPARE(listed(w).constFirst(), u"25"_s);

    w->txtNombre_TX->clear();
    w->reload();
    QVERIFY2(shelltest::shownBoxes().contains(u"Por favor, ingrese un criterio de búsqueda"_s),
        qPrintable(shelltest::shownBoxes()));
    QCOMPARE(listed(w).size(), 12);

    w->cboTipo_SR->setEditText(u"Vac"_s);
    w->clearFilters();
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->txtNombre_TX->text(), u"*"_s);
    QVERIFY(w->cboTipo_SR->currentText().isEmpty());
}

void TstProductsDbList::deactivation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("active");
    QTest::newRow("yes") << 6 << 0;
    QTest::newRow("no") << 7 << 1;
}

void TstProductsDbList::deactivation()
{
    QFETCH(int, answer);
    QFETCH(int, active);
    PS_F *w = open();
    QVERIFY(w);
    w->gd->nId_Go(OvControls::go_Selected, 4);
    QCOMPARE(w->gd->nId(), 4);
    ui::TestHook::pushAnswer(answer);
    w->ab->click(u"bnDelete"_s);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(u"¿Está seguro de realizar la operación?"_s));
    QCOMPARE(m_demo->db.value(u"SELECT bActivo FROM productoservicio WHERE nIdProductoServicio=4"_s)
                 .toInt(),
        active);
    QCOMPARE(listed(w).contains(u"4"_s), active == 1);
}

void TstProductsDbList::kindsInterlock()
{
    PS_F *w = open();
    QVERIFY(w);
    w->ckServicios_TX->click();
    QVERIFY(!w->ckServicios_TX->isChecked());
    w->ckProductos_TX->click();
    QVERIFY(!w->ckProductos_TX->isChecked());
    QVERIFY(w->ckServicios_TX->isChecked());
}

// The price tool shows, the tax tool only where the system is used; the stock tool has no
// window; the price and tax columns are not ordered.
void TstProductsDbList::toolsAndOrdering()
{
    g().bSistemaUsa = true;
    PS_F *w = open();
    QVERIFY(w);
    QVERIFY(w->ab->tools(u"bnPrices"_s).visible());
    QVERIFY(w->ab->tools(u"bnTaxes"_s).visible());
    // The stock has no window in this version: its tool is disabled and says so.
    QVERIFY(!w->ab->tools(u"bnStock"_s).enabled());
    QCOMPARE(w->ab->tools(u"bnStock"_s).toolTipText(), u"No disponible en esta versión"_s);
    for (qint32 col : { 15, 16, 17, 18, 19 }) {
        bool ok = true;
        emit w->gd->evtAllowFFO(col, ok);
        QCOMPARE(ok, col < 16 || col > 18);
    }
    shelltest::closeChildWindows();
    settle();

    g().bSistemaUsa = false;
    w = open({}, false);
    QVERIFY(w);
    QVERIFY(w->ab->tools(u"bnPrices"_s).visible());
    QVERIFY(!w->ab->tools(u"bnTaxes"_s).visible());
    // Both bulk changes write: a consult-only list opens neither.
    for (const QString &tool : { u"bnPrices"_s, u"bnTaxes"_s }) {
        ui::TestHook::clear();
        w->ab->click(tool);
        QVERIFY(shelltest::shownBoxes().contains(u"No tiene permiso"_s));
    }
    for (platform::Form *f : platform::Form::loadedForms())
        QVERIFY(f->objectName() != u"PS_F_Precio"_s && f->objectName() != u"PS_F_Impuesto"_s);
}

void TstProductsDbList::printsTheList()
{
    PS_F *w = open();
    QVERIFY(w);
    w->txtNombre_TX->setText(u"vac"_s);
    w->reload();
    w->ab->click(u"bnList"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        lines << page.lines();
    const QString text = lines.join(u'\n');
    QVERIFY2(text.contains(u"Productos y Servicios"_s), qPrintable(text.left(400)));
    QVERIFY(text.contains(u"Vacuna Rabia"_s));
    QVERIFY(text.contains(u"Vacuna Moquillo"_s));
    QVERIFY(!text.contains(u"Collar"_s));
}

QTEST_MAIN(TstProductsDbList)
#include "tst_products_db_list.moc"
