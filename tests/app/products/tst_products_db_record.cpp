// The catalogue's record on a small fixture: the save as one unit (duplicates, stock rows,
// new types and subtypes, a failing write, two workstations), the latest movements, the
// barcode checks, and the item's sheet and label read back from their PDFs.
#include "pdf_words.h"
#include "shell_fixture.h"
#include "test_helpers.h"
#include "tst_products_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PS_F.h"
#include "PS_F_ProductoServicio.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using Kivora::PS_F;
using Kivora::PS_F_ProductoServicio;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

// As a user picks an item (a type's pick refills the subtypes), or types a text.
void chooseByText(QComboBox *cb, const QString &text)
{
    const int i = cb->findText(text);
    cb->setCurrentIndex(i);
    if (i < 0)
        cb->setEditText(text);
    else
        emit cb->activated(i);
}

} // namespace

class TstProductsDbRecord final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void displayKeepsStoredSubtype();
    void saveNew();
    void duplicateCode_data();
    void duplicateCode();
    void stockRowsFollowTheKind();
    void newType();
    void subtypeOfAnotherType_data();
    void subtypeOfAnotherType();
    void failedWriteLeavesNothing();
    void twoWorkstationsOneCode();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void textsStoredAsTyped();
    void taxRateCheck();
    void movements();
    void closingRefreshesOnlyForNew();
    void barcodeChecks_data();
    void barcodeChecks();
    void itemSheet();
    void barcodeLabelReadsBack();
    void reportsNeedASavedItem();

private:
    PS_F *openList();
    // The record of the list's item (0: a new one), editable.
    PS_F_ProductoServicio *openRecord(qint32 id);
    int count(const QString &sql) { return m_demo->db.value(sql).toInt(); }
    // The closing windows' events delivered once more.
    void settle() { shelltest::settle(2); }
    int branches() { return count(u"SELECT COUNT(DISTINCT nIdSucursal) FROM sucursal"_s); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void TstProductsDbRecord::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    m_scratch = std::make_unique<QTemporaryDir>();
}

void TstProductsDbRecord::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstProductsDbRecord::init()
{
    m_demo->db.exec(u"DROP TRIGGER IF EXISTS products_test_refuse"_s);
    productstest::productsFixture(m_demo->db);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().bListarAlInicio = true;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"productoservicio"_s, [] { return new PS_F(); });
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m_inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    for (const QString &f : QDir(shipped).entryList({ u"*.xml"_s }, QDir::Files))
        QVERIFY(QFile::copy(shipped + u'/' + f, reports + u'/' + f));
    ui::TestHook::clear();
}

void TstProductsDbRecord::cleanup()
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

PS_F *TstProductsDbRecord::openList()
{
    g().sModuleParam.clear();
    Kivora::XX_M_Module::shellMod_Launch(u"productoservicio"_s, 2);
    settle();
    PS_F *w = shelltest::loadedForm<PS_F>();
    return w && w->frm()->FormCurrentState() == OvControls::fcs_Activated ? w : nullptr;
}

PS_F_ProductoServicio *TstProductsDbRecord::openRecord(qint32 id)
{
    PS_F *list = shelltest::loadedForm<PS_F>();
    if (!list)
        list = openList();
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
    return r;
}

void TstProductsDbRecord::displayKeepsStoredSubtype()
{
    // The largest amount a DOUBLE column gives back exactly, with all its decimals.
    m_demo->db.exec(u"UPDATE productoservicio SET nBi_2 = 499999999999.9999, nBi_3 = 8.2645"
                    u" WHERE nIdProductoServicio = 2"_s);
    auto *r = openRecord(2);
    QVERIFY(r);
    QCOMPARE(r->txtNombre_TX->text(), u"Vacuna Moquillo"_s);
    QCOMPARE(r->cboTipo_SR->currentText(), u"Vacunas"_s);
    // The stored subtype, not the type's first one, among the type's own subtypes.
    QCOMPARE(r->cboSubtipo_SR->currentText(), u"Moquillo"_s);
    QCOMPARE(r->cboSubtipo_SR->count(), 3);
    QVERIFY(r->opProducto->isChecked());
    QVERIFY(r->ckVacuna_TX->isChecked());
    QCOMPARE(r->txtPvp_TD[0]->text(), u"14,52"_s);
    QCOMPARE(r->txtBi_TD[1]->text(), u"499999999999,9999"_s);
    QCOMPARE(r->txtBi_TD[2]->text(), u"8,2645"_s);
    // Saved again unchanged, the bases keep their four decimals.
    QVERIFY(r->fileSave());
    QCOMPARE(m_demo->db
                 .value(u"SELECT CONCAT(CAST(nBi_2 AS DECIMAL(19,4)), '/', CAST(nBi_3 AS"
                        u" DECIMAL(19,4))) FROM productoservicio WHERE nIdProductoServicio = 2"_s)
                 .toString(),
        u"499999999999.9999/8.2645"_s);
    QCOMPARE(r->cboProveedor_SN->currentText(), u"Distribuciones Sur"_s);
    QVERIFY(!r->consultMode());
}

void TstProductsDbRecord::saveNew()
{
    auto *r = openRecord(0);
    QVERIFY(r);
    QCOMPARE(r->lblnIdProductoServicio->text(), u"0"_s);
    QVERIFY(r->ckActivo_TX->isChecked());
    QTest::keyClicks(r->txtNombre_TX, u"Nuevo producto"_s);
    QTest::keyClicks(r->txtCodigo_TX, u"n-100"_s);
    chooseByText(r->cboTipo_SR, u"Varios"_s);
    chooseByText(r->cboSubtipo_SR, u"Accesorios"_s);
    r->txtTipoImpuesto_PN->setText(u"21"_s);
    r->txtBi_TD[0]->setText(u"10"_s);
    r->txtPvp_TD[1]->setText(u"10"_s);
    QVERIFY(r->fileSave());
    const qint32 id = r->recordId();
    QVERIFY(id > 25);
    QCOMPARE(m_demo->db
                 .value(u"SELECT CONCAT(sCodigo, '/', sProductoServicio, '/', bActivo, '/',"
                        u" nIdTipoProductoServicio, '/', nIdSubtipoProductoServicio, '/',"
                        u" nBi_1, '/', nBi_2) FROM productoservicio WHERE nIdProductoServicio = "_s
                     + QString::number(id))
                 .toString(),
        u"N-100/Nuevo producto/1/3/31/10/8.2645"_s);
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoserviciostock WHERE nIdProductoServicio = "_s
                 + QString::number(id)),
        branches());
    QVERIFY(shelltest::shownBoxes().isEmpty());
    QCOMPARE(r->frm()->Status_Panel_Get(0), u"Los datos han sido guardados."_s);
    // A second save is an edit of the same row.
    QVERIFY(r->fileSave());
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoservicio WHERE sCodigo = 'N-100'"_s), 1);
}

void TstProductsDbRecord::duplicateCode_data()
{
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<bool>("saved");
    QTest::newRow("an active item holds it") << QString() << false;
    QTest::newRow("only a deactivated item holds it")
        << u"UPDATE productoservicio SET bActivo = 0 WHERE nIdProductoServicio = 11"_s << true;
}

void TstProductsDbRecord::duplicateCode()
{
    QFETCH(QString, prepare);
    QFETCH(bool, saved);
    if (!prepare.isEmpty())
        m_demo->db.exec(prepare);
    const int before = count(u"SELECT COUNT(*) FROM productoservicio"_s);
    auto *r = openRecord(0);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Copia"_s);
    r->txtCodigo_TX->setText(u"DUP"_s);
    chooseByText(r->cboTipo_SR, u"Varios"_s);
    chooseByText(r->cboSubtipo_SR, u"Accesorios"_s);
    QCOMPARE(r->fileSave(), saved);
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoservicio"_s), before + (saved ? 1 : 0));
    QCOMPARE(shelltest::shownBoxes().contains(u"Ya existe un producto con mismo Código"_s), !saved);
    if (!saved)
        QCOMPARE(r->lblnIdProductoServicio->text(), u"0"_s);
    // The item that holds the code saves itself.
    if (!saved) {
        shelltest::closeChildWindows();
        settle();
        auto *own = openRecord(11);
        QVERIFY(own);
        QVERIFY(own->fileSave());
    }
}

void TstProductsDbRecord::stockRowsFollowTheKind()
{
    const QString rows
        = u"SELECT COUNT(*) FROM productoserviciostock WHERE nIdProductoServicio=4"_s;
    QCOMPARE(count(rows), branches());
    auto *r = openRecord(4);
    QVERIFY(r);
    r->opServicio->setChecked(true);
    QVERIFY(!r->ckProducto_TX->isChecked());
    QVERIFY(!r->ckVacuna_TX->isEnabled());
    QVERIFY(r->fileSave());
    QCOMPARE(count(rows), 0);
    QCOMPARE(count(u"SELECT bProducto FROM productoservicio WHERE nIdProductoServicio=4"_s), 0);
    r->opProducto->setChecked(true);
    QVERIFY(r->fileSave());
    QCOMPARE(count(rows), branches());
    QCOMPARE(count(u"SELECT bProducto FROM productoservicio WHERE nIdProductoServicio=4"_s), 1);
}

void TstProductsDbRecord::newType()
{
    auto *r = openRecord(4);
    QVERIFY(r);
    r->cboTipo_SR->setCurrentIndex(-1);
    r->cboTipo_SR->setEditText(u"Higiene"_s);
    r->cboSubtipo_SR->setCurrentIndex(-1);
    r->cboSubtipo_SR->setEditText(u"Champús"_s);
    QVERIFY(r->fileSave());
    const int type = count(u"SELECT nIdTipoProductoServicio FROM tipoproductoservicio WHERE"
                           u" sTipoProductoServicio = 'Higiene'"_s);
    QVERIFY(type > 3);
    QCOMPARE(count(u"SELECT nIdTipoProductoServicio FROM productoservicio WHERE"
                   u" nIdProductoServicio = 4"_s),
        type);
    const int sub = count(u"SELECT nIdSubtipoProductoServicio FROM productoservicio WHERE"
                          u" nIdProductoServicio = 4"_s);
    QCOMPARE(count(u"SELECT nIdTipoProductoServicio FROM subtipoproductoservicio WHERE"
                   u" nIdSubtipoProductoServicio = "_s
                 + QString::number(sub)),
        type);
    // The window shows the new type with its new subtype.
    QCOMPARE(r->cboTipo_SR->currentText(), u"Higiene"_s);
    QCOMPARE(r->cboSubtipo_SR->currentText(), u"Champús"_s);
}

void TstProductsDbRecord::subtypeOfAnotherType_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("moved");
    QTest::newRow("used by another type's item") << 11 << u"Rabia"_s << false;
    QTest::newRow("used by no item") << 13 << u"Sin uso"_s << true;
}

// Item 4 (type Varios) is given a subtype of the type Vacunas.
void TstProductsDbRecord::subtypeOfAnotherType()
{
    QFETCH(int, subtype);
    QFETCH(QString, name);
    QFETCH(bool, moved);
    auto *r = openRecord(4);
    QVERIFY(r);
    r->cboSubtipo_SR->addItem(name, subtype);
    r->cboSubtipo_SR->setCurrentIndex(r->cboSubtipo_SR->count() - 1);
    QVERIFY(r->fileSave());
    const QString ofSub = u" FROM subtipoproductoservicio WHERE nIdSubtipoProductoServicio = "_s
        + QString::number(subtype);
    QCOMPARE(count(u"SELECT nIdTipoProductoServicio"_s + ofSub), moved ? 3 : 1);
    const int chosen = count(u"SELECT nIdSubtipoProductoServicio FROM productoservicio WHERE"
                             u" nIdProductoServicio = 4"_s);
    if (moved) {
        QCOMPARE(chosen, subtype);
    } else {
        // Item 1 keeps its classification; item 4 has a subtype of that name of its own type.
        QVERIFY(chosen != subtype);
        QCOMPARE(m_demo->db
                     .value(u"SELECT CONCAT(nIdTipoProductoServicio, '/', sSubtipoProductoServicio)"
                            u" FROM subtipoproductoservicio WHERE nIdSubtipoProductoServicio = "_s
                         + QString::number(chosen))
                     .toString(),
            u"3/"_s + name);
        QCOMPARE(count(u"SELECT nIdSubtipoProductoServicio FROM productoservicio WHERE"
                       u" nIdProductoServicio = 1"_s),
            11);
    }
    QCOMPARE(r->cboSubtipo_SR->currentText(), name);
}

// A write the database refuses leaves no row, no stock and no new type; the window keeps
// what was typed and stays a new record.
void TstProductsDbRecord::failedWriteLeavesNothing()
{
    m_demo->db.exec(u"CREATE TRIGGER products_test_refuse BEFORE UPDATE ON productoservicio FOR"
                    u" EACH ROW BEGIN IF NEW.sProductoServicio = 'Falla' THEN SIGNAL SQLSTATE"
                    u" '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"_s);
    const int items = count(u"SELECT COUNT(*) FROM productoservicio"_s);
    const int stock = count(u"SELECT COUNT(*) FROM productoserviciostock"_s);
    auto *r = openRecord(0);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Falla"_s);
    r->txtCodigo_TX->setText(u"F-1"_s);
    r->cboTipo_SR->setCurrentIndex(-1);
    r->cboTipo_SR->setEditText(u"Tipo perdido"_s);
    r->cboSubtipo_SR->setEditText(u"Subtipo perdido"_s);
    r->txtBi_TD[0]->setText(u"3,5"_s);
    const QString base = r->txtBi_TD[0]->text();
    QVERIFY(!r->fileSave());
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoservicio"_s), items);
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoserviciostock"_s), stock);
    QCOMPARE(count(u"SELECT COUNT(*) FROM tipoproductoservicio WHERE sTipoProductoServicio ="
                   u" 'Tipo perdido'"_s),
        0);
    QCOMPARE(r->lblnIdProductoServicio->text(), u"0"_s);
    QCOMPARE(r->txtNombre_TX->text(), u"Falla"_s);
    QCOMPARE(r->cboTipo_SR->currentText(), u"Tipo perdido"_s);
    QCOMPARE(r->cboSubtipo_SR->currentText(), u"Subtipo perdido"_s);
    QCOMPARE(r->txtBi_TD[0]->text(), base);
    // Mended, the same window saves.
    m_demo->db.exec(u"DROP TRIGGER products_test_refuse"_s);
    QVERIFY(r->fileSave());
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoservicio WHERE sCodigo = 'F-1'"_s), 1);
}

// Another workstation saves the same code while this one saves: this one waits for it, then
// finds its row and writes nothing.
void TstProductsDbRecord::twoWorkstationsOneCode()
{
    auto *r = openRecord(0);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Carrera"_s);
    r->txtCodigo_TX->setText(u"RACE"_s);
    chooseByText(r->cboTipo_SR, u"Varios"_s);
    chooseByText(r->cboSubtipo_SR, u"Accesorios"_s);

    auto other = testsupport::rootSession(m_demo->db.name);
    other->BeginTrans();
    other
        ->Execute(u"SELECT nIdProductoServicio FROM productoservicio WHERE bActivo=1"
                  u" AND sCodigo = 'RACE' FOR UPDATE"_s)
        ->Close();
    other->executeNoRecords(u"INSERT INTO productoservicio (bActivo, sCodigo,"
                            u" sProductoServicio) VALUES (1, 'RACE', 'Primero')"_s);
    // The other workstation commits once this one waits on its lock.
    std::atomic<bool> sawWait { false };
    std::thread committer([&] {
        auto watch = testsupport::rootSession();
        for (int i = 0; i < 3000 && !sawWait; ++i) {
            auto rs
                = watch->Execute(u"SELECT COUNT(*) FROM information_schema.innodb_lock_waits"_s);
            sawWait = !rs->Eof() && rs->Fields(0).Value().toInt() > 0;
            rs->Close();
            if (!sawWait)
                std::this_thread::yield();
        }
        other->CommitTrans();
    });
    const bool saved = r->fileSave();
    committer.join();
    QVERIFY(sawWait);
    QVERIFY(!saved);
    QVERIFY(shelltest::shownBoxes().contains(u"Ya existe un producto con mismo Código"_s));
    QCOMPARE(count(u"SELECT COUNT(*) FROM productoservicio WHERE sCodigo = 'RACE'"_s), 1);
    ui::TestHook::clear();
    QVERIFY(!r->fileSave());
    QVERIFY(shelltest::shownBoxes().contains(u"Ya existe un producto con mismo Código"_s));
}

void TstProductsDbRecord::refusedBeforeWriting_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << u"txtNombre_TX"_s << QString()
                             << u"Ha omitido completar un campo."_s;
    QTest::newRow("code 0") << u"txtCodigo_TX"_s << u"0"_s << u"Ha omitido completar un campo."_s;
    QTest::newRow("Cod.Fac. beyond a SMALLINT")
        << u"txtCodFac_NU"_s << u"40000"_s << u"El valor ingresado no es válido."_s;
    QTest::newRow("age beyond an INT")
        << u"txtEdadMin_NU"_s << u"3000000000"_s << u"El valor ingresado no es válido."_s;
}

void TstProductsDbRecord::refusedBeforeWriting()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    auto *r = openRecord(4);
    QVERIFY(r);
    r->findChild<QLineEdit *>(box)->setText(text);
    QVERIFY(!r->fileSave());
    QVERIFY2(shelltest::shownBoxes().contains(message), qPrintable(shelltest::shownBoxes()));
    QCOMPARE(m_demo->db
                 .value(u"SELECT CONCAT(sProductoServicio, '/', sCodigo, '/',"
                        u" COALESCE(nCodFac, '-'), '/', COALESCE(nEdad, '-')) FROM"
                        u" productoservicio WHERE nIdProductoServicio = 4"_s)
                 .toString(),
        u"Antiparasitario/A1/-/-"_s);
}

void TstProductsDbRecord::textsStoredAsTyped()
{
    auto *r = openRecord(4);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Ò'Brian \\ a|b [c]"_s);
    // The box keeps the apostrophe as a grave accent, as every text box does.
    const QString name = r->txtNombre_TX->text();
    QVERIFY(name.contains(u"\\ A|b [c]"_s));
    r->txtDescripcion_TX->setText(QString(200, u'x'));
    r->txtCodFac_NU->setText(u"32767"_s);
    QVERIFY(r->fileSave());
    QCOMPARE(m_demo->db
                 .value(u"SELECT sProductoServicio FROM productoservicio WHERE"
                        u" nIdProductoServicio = 4"_s)
                 .toString(),
        name);
    QCOMPARE(count(u"SELECT CHAR_LENGTH(sDescripcion) FROM productoservicio WHERE"
                   u" nIdProductoServicio = 4"_s),
        150);
    QCOMPARE(count(u"SELECT nCodFac FROM productoservicio WHERE nIdProductoServicio = 4"_s), 32767);
    QCOMPARE(r->txtCodigo_TX->maxLength(), 50);
}

void TstProductsDbRecord::taxRateCheck()
{
    m_demo->db.exec(u"DELETE FROM tipoimpuesto"_s);
    m_demo->db.exec(u"INSERT INTO tipoimpuesto (sTipoImpuesto, nPorcIpto) VALUES ('G', 21),"
                    u" ('R', 10.5)"_s);
    auto *r = openRecord(4);
    QVERIFY(r);
    const QString warning = u"Impuesto no configurado."_s;
    for (const auto &[typed, known] : { std::pair { u"21"_s, true }, std::pair { u"10,5"_s, true },
             std::pair { u"10.5"_s, true }, std::pair { u"7"_s, false } }) {
        r->frm()->Status_Clear();
        r->txtTipoImpuesto_PN->setText(typed);
        QString name = u"txtTipoImpuesto_PN"_s;
        emit r->frm()->evtLostFocus(name);
        QCOMPARE(r->frm()->Status_Panel_Get(0) == warning, !known);
        QCOMPARE(PS_F_ProductoServicio::amountOf(r->txtTipoImpuesto_PN->text()),
            PS_F_ProductoServicio::amountOf(typed));
    }
}

void TstProductsDbRecord::movements()
{
    auto *r = openRecord(1);
    QVERIFY(r);
    QCOMPARE(r->lblCompra_LD->text(), u"01/02/2024"_s);
    QCOMPARE(r->lblCompra_NU->text(), u"6"_s);
    QCOMPARE(r->lblVenta_LD->text(), u"10/01/2024"_s);
    QCOMPARE(r->lblVenta_NU->text(), u"5"_s);
    QCOMPARE(r->lblTraspaso_LD->text(), u"05/01/2024"_s);
    QCOMPARE(r->lblTraspaso_NU->text(), u"4"_s);
    shelltest::closeChildWindows();
    settle();
    // An item that never moved shows nothing.
    auto *none = openRecord(5);
    QVERIFY(none);
    QVERIFY(none->lblVenta_LD->text().isEmpty());
    QVERIFY(none->lblCompra_NU->text().isEmpty());
}

// A new item saved shows in the list once its record closes; closing asks nothing.
void TstProductsDbRecord::closingRefreshesOnlyForNew()
{
    PS_F *list = openList();
    QVERIFY(list);
    auto *r = openRecord(0);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Cambiado"_s);
    r->txtCodigo_TX->setText(u"CH-1"_s);
    chooseByText(r->cboTipo_SR, u"Varios"_s);
    chooseByText(r->cboSubtipo_SR, u"Accesorios"_s);
    QVERIFY(r->fileSave());
    r->frm()->FormUnload();
    settle();
    QVariant found = u"Código"_s;
    QVERIFY(list->gd->FFO_Find(found, u"CH-1"_s, true, false) > 0);

    r = openRecord(0);
    QVERIFY(r);
    r->txtNombre_TX->setText(u"Recien llegado"_s);
    r->txtCodigo_TX->setText(u"NEW-2"_s);
    chooseByText(r->cboTipo_SR, u"Varios"_s);
    chooseByText(r->cboSubtipo_SR, u"Accesorios"_s);
    QVERIFY(r->fileSave());
    r->frm()->FormUnload();
    settle();
    QVariant col = u"Código"_s;
    QVERIFY(list->gd->FFO_Find(col, u"NEW-2"_s, true, false) > 0);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstProductsDbRecord::barcodeChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << u"Datos incompletos!"_s;
    QTest::newRow("five digits") << u"12345"_s << u"Ingrese 7+ números"_s;
    QTest::newRow("letters") << u"ABC1234"_s << u"Ingrese sólo números"_s;
    QTest::newRow("exponent") << u"1E5"_s << u"Ingrese sólo números"_s;
    QTest::newRow("seven digits") << u"1234567"_s << QString();
}

void TstProductsDbRecord::barcodeChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto *r = openRecord(4);
    QVERIFY(r);
    r->txtCodigo_TX->setText(code);
    r->abDetail->click(u"bnBarcode"_s);
    settle();
    if (message.isEmpty()) {
        QCOMPARE(shelltest::shownBoxes(), QString());
        QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    } else {
        QVERIFY2(shelltest::shownBoxes().contains(message), qPrintable(shelltest::shownBoxes()));
        QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    }
}

void TstProductsDbRecord::itemSheet()
{
    QVERIFY(Kivora::XX_M_Informes::ProductosServicios(1));
    const QString pdf = m_scratch->filePath(u"sheet.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        lines << page.lines();
    const QString text = lines.join(u'\n');
    for (const QString &expected :
        { u"Vacuna Rabia"_s, u"1234"_s, u"Vacunas"_s, u"Rabia"_s, u"Perruna"_s,
            u"Distribuciones Sur"_s, u"12,10"_s, u"24,20"_s, u"36,30"_s, u"Norte"_s })
        QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
    // One stock line per branch.
    QCOMPARE(text.count(u"7,00"_s), branches());
}

void TstProductsDbRecord::barcodeLabelReadsBack()
{
    QVERIFY(Kivora::XX_M_Informes::PsBarcode(1, u"400638133393"_s));
    QCOMPARE(Kivora::XX_F_Viewer::instance().sExportTypes, u"P"_s);
    const QString pdf = m_scratch->filePath(u"label.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        lines << page.lines();
    QVERIFY(lines.join(u' ').contains(u"Vacuna Rabia"_s));
    QProcess toPng;
    toPng.start(u"pdftoppm"_s,
        { u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, m_scratch->filePath(u"label"_s) });
    QVERIFY(toPng.waitForFinished(60000));
    QCOMPARE(toPng.exitCode(), 0);
    QProcess zbar;
    zbar.start(u"zbarimg"_s, { u"--quiet"_s, m_scratch->filePath(u"label.png"_s) });
    QVERIFY(zbar.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), u"EAN-13:4006381333931"_s);
    // Nothing of the label is left in the temporary folder.
    QVERIFY(QDir(g().sPathTemp).entryList(QDir::Files).isEmpty());
}

void TstProductsDbRecord::reportsNeedASavedItem()
{
    PS_F *list = openList();
    QVERIFY(list);
    for (const auto &print :
        { std::function<bool()>([] { return Kivora::XX_M_Informes::ProductosServicios(0); }),
            std::function<bool()>(
                [] { return Kivora::XX_M_Informes::PsBarcode(0, u"1234567"_s); }) }) {
        QVERIFY(!print());
        QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    }
}

QTEST_MAIN(TstProductsDbRecord)
#include "tst_products_db_record.moc"
