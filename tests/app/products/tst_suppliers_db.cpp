// The suppliers' windows on the run's demo database with three suppliers of their own, six
// years of invoices with lines at 21, 10, 4 and 0 %, and paid and unpaid payments: the list's
// filter, guard, parameter, chart and recipients; the record's save, balance and years; the
// invoices' Pagado and print; the three reports read back from their PDF.
#include "pdf_words.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PR_F.h"
#include "PR_F_Facturas.h"
#include "PR_F_Proveedor.h"
#include "XX_F_Viewer.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::PR_F;
using Kivora::PR_F_Facturas;
using Kivora::PR_F_Proveedor;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

// Lets posted work run until the window of that kind has had its first activation.
template <typename W> W *activated()
{
    for (int i = 0; i < 200; ++i) {
        W *w = shelltest::loadedForm<W>();
        if (w && w->frm()->FormCurrentState() == OvControls::fcs_Activated)
            return w;
        QTest::qWait(10);
    }
    return nullptr;
}

// The listed ids, in the list's order.
QStringList listed(const OvControls::Ov_C_Grid *gd)
{
    QStringList ids;
    platform::ado::Recordset *rs = gd ? gd->pRecordset() : nullptr;
    if (!rs || rs->State() == 0 || rs->RecordCount() <= 0)
        return ids;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        ids << rs->Fields(0).Value().toString();
    }
    return ids;
}

QString amount(const char *text)
{
    return Kivora::AA_M::oUniversal().Fmt_Nu(QString::fromLatin1(text), 2).toString();
}

QString wordsOf(const QList<testsupport::PdfPage> &pages)
{
    QStringList lines;
    for (const testsupport::PdfPage &page : pages)
        lines << page.lines();
    return lines.join(u' ');
}

} // namespace

class TstSuppliersDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void nameFilter_data();
    void nameFilter();
    void emptyNameGives38();
    void parameterOpensRecord_data();
    void parameterOpensRecord();
    void chart();
    void recipients_data();
    void recipients();
    void deactivation();
    void newSupplierSavedTwice();
    void balanceAndYears();
    void recordSms();
    void invoicesPagado();
    void invoicesReadOnly();
    void invoicePrint_data();
    void invoicePrint();
    void reports();

private:
    PR_F *openList(const QString &param = {});
    PR_F_Proveedor *openRecord(PR_F *list, qint32 id);
    PR_F_Facturas *openInvoices(PR_F_Proveedor *record);
    void setRight(int nPermiso);
    QString previewText();

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void TstSuppliersDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstSuppliersDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstSuppliersDb::init()
{
    auto &db = m_demo->db;
    for (const QString &t : { u"proveedor"_s, u"proveedorfactura"_s, u"proveedorfacturaitem"_s,
             u"proveedorfacturapago"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO proveedor (nIdProveedor, bActivo, sProveedor, sDomicilio, sPoblacion,"
            u" sTelefono1, sTelefono2, sFax, sEMail, sNif, dAlta, nIdUsuario) VALUES"
            u" (11, 1, 'García Distribuciones', 'Calle Mayor 1', 'Madrid', '910000001',"
            u" '600000001', '910000009', 'pedidos@garcia.es', 'B11111111', 20200101, 3),"
            u" (12, 1, 'Lagar, Vinos y Cía', 'Camino 2', 'Haro', '941000002', '', '', '',"
            u" 'B22222222', 20210101, 3),"
            u" (17, 1, 'Pipe|Line [x] O''Hara', 'Plaza 3', 'Lugo', '982000003', '600000017', '',"
            u" 'no-mail', 'B17171717', 20220101, 3),"
            u" (20, 0, 'Garrido Baja', '', '', '', '', '', '', '', 20190101, 3)"_s);
    // Supplier 11: one invoice in each of six years, 2021 to 2026; one with four rates.
    db.exec(u"INSERT INTO proveedorfactura (nIdProveedorFactura, nIdProveedor, sFactura,"
            u" dFactura, sProveedor, nBi_Total, nIm_Total, nTotal) VALUES"
            u" (101, 11, 'F-2026', 20260310, 'García Distribuciones', 0, 0, 400),"
            u" (102, 11, 'F-2025', 20250310, 'García Distribuciones', 0, 0, 300),"
            u" (103, 11, 'F-2024', 20240310, 'García Distribuciones', 0, 0, 150),"
            u" (104, 11, 'F-2023', 20230310, 'García Distribuciones', 0, 0, 100),"
            u" (105, 11, 'F-2022', 20220310, 'García Distribuciones', 0, 0, 49.995),"
            u" (106, 11, 'F-2021', 20210310, 'García Distribuciones', 0, 0, 0.005),"
            u" (107, 12, 'L-1', 20261201, 'Lagar, Vinos y Cía', 0, 0, 1234.5)"_s);
    db.exec(u"INSERT INTO proveedorfacturaitem (nIdProveedorFacturaItem, nIdProveedorFactura,"
            u" nIdProductoServicio, nUnidades, nPvd, nBaseImp, nPorcIpto, nImpuestos, nTotal)"
            u" VALUES (1, 101, 0, 1, 100, 100, 21, 21, 121), (2, 101, 0, 2, 25, 50, 10, 5, 55),"
            u" (3, 101, 0, 1, 25, 25, 4, 1, 26), (4, 101, 0, 1, 7, 7, 0, 0, 7),"
            u" (5, 102, 0, 1, 200, 200, 21, 42, 242)"_s);
    // Paid 2026 and 2025 (the 2025 invoice's payment falls due in 2026), one unpaid.
    db.exec(u"INSERT INTO proveedorfacturapago (nIdProveedorFacturaPago, nIdProveedorFactura,"
            u" nIdProveedor, dVencimiento, nImporte, bPagado) VALUES"
            u" (201, 101, 11, 20260410, 250, 1), (202, 101, 11, 20260510, 100, 0),"
            u" (203, 102, 11, 20260115, 150, 1)"_s);

    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m_inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    for (const QString &f : QDir(shipped).entryList({ u"*.xml"_s }, QDir::Files))
        QFile::copy(shipped + u'/' + f, reports + u'/' + f);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    QVERIFY(QDir().mkpath(g().sPathTemp));
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().bListarAlInicio = true;
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 29), QTime(10, 5, 0)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"proveedor"_s, [] { return new PR_F(); });
    setRight(2);
    ui::TestHook::clear();
}

void TstSuppliersDb::cleanup()
{
    shelltest::closeChildWindows();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
    m_scratch.reset();
}

void TstSuppliersDb::setRight(int nPermiso)
{
    auto &db = m_demo->db;
    const int group
        = db.value(u"SELECT nIdUsuarioGrupo FROM usuario WHERE nIdUsuario = 3"_s).toInt();
    db.exec(u"DELETE accesogrupo FROM accesogrupo JOIN acceso ON"
            u" accesogrupo.nIdAcceso = acceso.nIdAcceso WHERE acceso.sAcceso = 'Proveedor'"_s);
    db.exec(u"DELETE FROM acceso WHERE sAcceso = 'Proveedor'"_s);
    db.exec(u"INSERT INTO acceso (nIdAcceso, sAcceso) VALUES (9901, 'Proveedor')"_s);
    db.exec(u"INSERT INTO accesogrupo (nIdUsuarioGrupo, nIdAcceso, nPermiso) VALUES (%1, 9901,"
            u" %2)"_s.arg(group)
                .arg(nPermiso));
}

PR_F *TstSuppliersDb::openList(const QString &param)
{
    Kivora::XX_M_Module::ShellMod(u"proveedor"_s, param);
    return activated<PR_F>();
}

PR_F_Proveedor *TstSuppliersDb::openRecord(PR_F *list, qint32 id)
{
    if (id > 0) {
        list->gd->nId_Go(OvControls::go_Selected, id);
        list->abGrid->click(u"bnEdit"_s);
    } else {
        list->abGrid->click(u"bnNew"_s);
    }
    return activated<PR_F_Proveedor>();
}

PR_F_Facturas *TstSuppliersDb::openInvoices(PR_F_Proveedor *record)
{
    record->abDetail->click(u"bnInvoice"_s);
    return activated<PR_F_Facturas>();
}

QString TstSuppliersDb::previewText()
{
    if (!Kivora::XX_F_Viewer::isLoadedNow())
        return {};
    const QString path = m_scratch->filePath(u"preview.pdf"_s);
    QFile::remove(path);
    if (!Kivora::XX_F_Viewer::instance().exportPdf(path))
        return {};
    return wordsOf(testsupport::readPdf(path));
}

void TstSuppliersDb::nameFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("starts with") << u"gar"_s << QStringList { u"11"_s };
    QTest::newRow("anywhere") << u"*gar*"_s << QStringList { u"12"_s, u"11"_s };
    QTest::newRow("a bar") << u"pipe|l"_s << QStringList { u"17"_s };
    QTest::newRow("brackets leave the pattern") << u"*[x]*"_s << QStringList { u"17"_s };
    QTest::newRow("everything, newest first")
        << u"*"_s << QStringList { u"17"_s, u"12"_s, u"11"_s };
}

void TstSuppliersDb::nameFilter()
{
    QFETCH(QString, name);
    QFETCH(QStringList, ids);
    PR_F *w = openList();
    QVERIFY(w);
    w->txtNombre_TX->setText(name);
    w->reload();
    QCOMPARE(listed(w->gd), ids);
}

void TstSuppliersDb::emptyNameGives38()
{
    g().bListarAlInicio = false;
    PR_F *w = openList();
    QVERIFY(w);
    QCOMPARE(w->txtNombre_TX->text(), u"*"_s);
    QCOMPARE(listed(w->gd), QStringList());
    w->reload();
    QCOMPARE(listed(w->gd).size(), 3);
    w->txtNombre_TX->clear();
    ui::TestHook::clear();
    w->reload();
    QVERIFY(shelltest::shownBoxes().contains(u"Por favor, ingrese un criterio de búsqueda"_s));
    QCOMPARE(listed(w->gd).size(), 3);
}

void TstSuppliersDb::parameterOpensRecord_data()
{
    QTest::addColumn<bool>("listAtOnce");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("recordOpens");
    QTest::newRow("full rights") << false << 2 << true;
    QTest::newRow("full rights, listed at once") << true << 2 << true;
    QTest::newRow("read-only") << false << 1 << false;
}

void TstSuppliersDb::parameterOpensRecord()
{
    QFETCH(bool, listAtOnce);
    QFETCH(int, right);
    QFETCH(bool, recordOpens);
    g().bListarAlInicio = listAtOnce;
    setRight(right);
    PR_F *w = openList(u"17"_s);
    QVERIFY(w);
    QCOMPARE(w->gd->nId(), 17);
    QCOMPARE(Kivora::nCurrentProvider, 0);
    PR_F_Proveedor *record = recordOpens ? activated<PR_F_Proveedor>() : nullptr;
    QCOMPARE(shelltest::loadedForm<PR_F_Proveedor>() != nullptr, recordOpens);
    if (record) {
        QCOMPARE(record->supplierId(), 17);
        QCOMPARE(record->txtNombre_TX->text().toLower(), u"pipe|line [x] o`hara"_s);
        QVERIFY(record->txtNombre_TX->isEnabled());
    }
}

void TstSuppliersDb::chart()
{
    PR_F *w = openList();
    QVERIFY(w);
    const PR_F::ChartLists lists = w->chartLists();
    // Every active supplier, one without invoices too; 49.995 + 0.005 + ... exactly.
    QCOMPARE(lists.labels, u"García Distribuciones,Lagar Vinos y Cía,Pipe|Line [x] O'Hara"_s);
    QCOMPARE(lists.values, u"1000.00,1234.50,0.00"_s);
}

void TstSuppliersDb::recipients_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("param");
    QTest::newRow("sms, filtered")
        << u"*gar*"_s << u"bnSms"_s << u"2|proveedor.nIdProveedor IN (11,12)"_s;
    QTest::newRow("sms, unfiltered") << QString() << u"bnSms"_s << u"2|proveedor.bActivo=1"_s;
    QTest::newRow("sms, nothing found") << u"zz'"_s << u"bnSms"_s << u"2|false"_s;
    QTest::newRow("e-mail, filtered")
        << u"pipe|"_s << u"bnEmail"_s << u"|2|proveedor.nIdProveedor IN (17)"_s;
}

void TstSuppliersDb::recipients()
{
    QFETCH(QString, name);
    QFETCH(QString, tool);
    QFETCH(QString, param);
    PR_F *w = openList();
    QVERIFY(w);
    w->txtNombre_TX->setText(name);
    w->reload();
    ui::TestHook::clear();
    // The handler itself: the tool is disabled while the registry has no window for its key.
    w->abGrid_ToolClick(tool);
    QCOMPARE(g().sModuleParam, param);
    // Neither module has a window here: the launcher says so.
    QVERIFY(shelltest::shownBoxes().contains(u"No disponible en esta versión"_s));
}

void TstSuppliersDb::deactivation()
{
    PR_F *w = openList();
    QVERIFY(w);
    w->gd->nId_Go(OvControls::go_Selected, 12);
    ui::TestHook::pushAnswer(ui::vbNo);
    w->abGrid->click(u"bnDelete"_s);
    QCOMPARE(
        m_demo->db.value(u"SELECT bActivo FROM proveedor WHERE nIdProveedor = 12"_s).toInt(), 1);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->abGrid->click(u"bnDelete"_s);
    QCOMPARE(
        m_demo->db.value(u"SELECT bActivo FROM proveedor WHERE nIdProveedor = 12"_s).toInt(), 0);
    QCOMPARE(listed(w->gd), (QStringList { u"17"_s, u"11"_s }));
    QCOMPARE(m_demo->db.value(u"SELECT COUNT(*) FROM proveedorfactura WHERE nIdProveedor = 12"_s)
                 .toInt(),
        1);
}

void TstSuppliersDb::newSupplierSavedTwice()
{
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 0);
    QVERIFY(r);
    QCOMPARE(r->txtFechaAlta_LD->text(), u"29/12/2026"_s);
    QCOMPARE(r->lblDeuda->text(), amount("0"));
    r->txtCodigoCliente_TX->setText(u"12345678901234567890"_s);
    QCOMPARE(r->txtCodigoCliente_TX->text().size(), 15);
    // No name: nothing is saved.
    r->abDetail->click(u"bnSave"_s);
    QCOMPARE(m_demo->db.value(u"SELECT COUNT(*) FROM proveedor"_s).toInt(), 4);
    ui::TestHook::clear();
    // The name box writes a typed quote as a grave accent and its first letter in capitals.
    r->txtNombre_TX->setText(u"nuevo, o'hara | [1]"_s);
    const QString name = r->txtNombre_TX->text();
    QCOMPARE(name, u"Nuevo, O`hara | [1]"_s);
    r->abDetail->click(u"bnSave"_s);
    r->txtTel1_TX->setText(u"900"_s);
    r->abDetail->click(u"bnSave"_s);
    auto &db = m_demo->db;
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM proveedor"_s).toInt(), 5);
    QCOMPARE(db.value(u"SELECT CONCAT_WS('|', bActivo, sProveedor, nIdUsuario, dAlta,"
                      u" sTelefono1, sCodigoCliente) FROM proveedor WHERE nIdProveedor > 20"_s)
                 .toString(),
        u"1|Nuevo, O`hara | [1]|3|20261229|900|123456789012345"_s);
    const qint32 id = r->supplierId();
    QVERIFY(id > 20);
    // A typed star is swallowed.
    r->txtNombre_TX->clear();
    r->txtNombre_TX->setFocus();
    QTest::keyClicks(r->txtNombre_TX, u"a*b"_s);
    QCOMPARE(r->txtNombre_TX->text().toLower(), u"ab"_s);
    // Closing after creating a supplier lists it.
    r->frm()->FormUnload();
    QCoreApplication::processEvents();
    QCOMPARE(listed(w->gd).value(0), QString::number(id));
}

void TstSuppliersDb::balanceAndYears()
{
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 11);
    QVERIFY(r);
    QCOMPARE(r->lblFacturado->text(), amount("1000"));
    QCOMPARE(r->lblPagado->text(), amount("400"));
    QCOMPARE(r->lblDeuda->text(), amount("600"));
    QStringList years;
    QStringList invoiced;
    QStringList paid;
    for (int i = 0; i < 5; ++i) {
        years << r->lblFacAno[i]->text();
        invoiced << r->lblFacFacturado[i]->text();
        paid << r->lblFacPagado[i]->text();
    }
    QCOMPARE(years, (QStringList { u"2026"_s, u"2025"_s, u"2024"_s, u"2023"_s, u"2022"_s }));
    QCOMPARE(invoiced,
        (QStringList {
            amount("400"), amount("300"), amount("150"), amount("100"), amount("49.995") }));
    // Both paid payments fall due in 2026.
    QCOMPARE(
        paid, (QStringList { amount("400"), amount("0"), amount("0"), amount("0"), amount("0") }));
}

void TstSuppliersDb::recordSms()
{
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 0);
    QVERIFY(r);
    g().sModuleParam = u"unchanged"_s;
    // The handler itself: the tool is disabled while the registry has no window for its key.
    r->abDetail_ToolClick(u"bnSms"_s);
    QCOMPARE(g().sModuleParam, u"unchanged"_s);
    QVERIFY(r->frm()->Status_Panel_Get(0).contains(u"Guarde el registro"_s));
    r->frm()->FormUnload();
    QCoreApplication::processEvents();

    r = openRecord(w, 17);
    QVERIFY(r);
    r->abDetail_ToolClick(u"bnSms"_s);
    QCOMPARE(g().sModuleParam, u"2|proveedor.nIdProveedor=17"_s);
    // An address that is none: message 259, nothing asked of the launcher.
    r->abDetail_ToolClick(u"bnEmail"_s);
    QCOMPARE(g().sModuleParam, u"2|proveedor.nIdProveedor=17"_s);
    QVERIFY(r->frm()->Status_Panel_Get(0).contains(u"e-mail"_s));
}

void TstSuppliersDb::invoicesPagado()
{
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 11);
    QVERIFY(r);
    PR_F_Facturas *f = openInvoices(r);
    QVERIFY(f);
    QCOMPARE(int(f->frm()->nUserPermission), int(OvControls::up_all));
    // Invoice 101 has two payments: two rows; the others one each.
    QCOMPARE(listed(f->gd).count(u"101"_s), 2);
    QCOMPARE(listed(f->gd).size(), 7);
    // Tick the unpaid payment of invoice 101.
    QVariant col = u"IdPago"_s;
    QVERIFY(f->gd->FFO_Find(col, u"202"_s, true, false) > 0);
    f->gd->setCellText(u"Pagado"_s, -1, u"Sí"_s);
    bool ok = false;
    f->gd_evtRecOperation(OvControls::rop_Edit, ok);
    QVERIFY(ok);
    auto &db = m_demo->db;
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(bPagado ORDER BY nIdProveedorFacturaPago) FROM"
                      u" proveedorfacturapago"_s)
                 .toString(),
        u"1,1,1"_s);
}

void TstSuppliersDb::invoicesReadOnly()
{
    setRight(1);
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 0);
    QVERIFY(!r); // a read-only list opens no new record
    w->gd->nId_Go(OvControls::go_Selected, 11);
    w->abGrid->click(u"bnConsult"_s);
    r = activated<PR_F_Proveedor>();
    QVERIFY(r);
    QVERIFY(!r->txtNombre_TX->isEnabled());
    PR_F_Facturas *f = openInvoices(r);
    QVERIFY(f);
    QVariant col = u"IdPago"_s;
    QVERIFY(f->gd->FFO_Find(col, u"202"_s, true, false) > 0);
    f->gd->setCellText(u"Pagado"_s, -1, u"Sí"_s);
    ui::TestHook::clear();
    bool ok = true;
    f->gd_evtRecOperation(OvControls::rop_Edit, ok);
    QVERIFY(!ok);
    QVERIFY(shelltest::shownBoxes().contains(u"No tiene permiso"_s));
    QCOMPARE(m_demo->db
                 .value(u"SELECT bPagado FROM proveedorfacturapago WHERE"
                        u" nIdProveedorFacturaPago = 202"_s)
                 .toInt(),
        0);
    // A read-only print writes nothing to the header.
    QVERIFY(f->gd->FFO_Find(col, u"201"_s, true, false) > 0);
    PR_F_Facturas::InvoicePrint p;
    QVERIFY(f->invoicePrint(p));
    QCOMPARE(p.values.at(0), amount("0"));
    QCOMPARE(m_demo->db
                 .value(u"SELECT nBi_Total FROM proveedorfactura WHERE"
                        u" nIdProveedorFactura = 101"_s)
                 .toInt(),
        0);
}

void TstSuppliersDb::invoicePrint_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("header"); // nBi_Total|nIm_Total|nTotal
    QTest::newRow("four rates") << u"201"_s
                                << QStringList { amount("0"), amount("4"), amount("10"),
                                       amount("7"), amount("25"), amount("50"), amount("0"),
                                       amount("1"), amount("5") }
                                << u"182|27|209"_s;
    QTest::newRow("one rate") << u"203"_s
                              << QStringList { amount("21"), amount("0"), amount("0"),
                                     amount("200"), amount("0"), amount("0"), amount("42"),
                                     amount("0"), amount("0") }
                              << u"200|42|242"_s;
}

void TstSuppliersDb::invoicePrint()
{
    QFETCH(QString, payment);
    QFETCH(QStringList, labels);
    QFETCH(QString, header);
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Facturas *f = openInvoices(openRecord(w, 11));
    QVERIFY(f);
    QVariant col = u"IdPago"_s;
    QVERIFY(f->gd->FFO_Find(col, payment, true, false) > 0);
    f->ab->click(u"bnInvoice"_s);
    const QString id = QString::number(f->gd->nId());
    QCOMPARE(m_demo->db
                 .value(u"SELECT CONCAT_WS('|', nBi_Total, nIm_Total, nTotal) FROM"
                        u" proveedorfactura WHERE nIdProveedorFactura = "_s
                     + id)
                 .toString(),
        header);
    const QString text = previewText();
    for (const QString &label : labels)
        QVERIFY2(text.contains(label), qPrintable(label + u" in "_s + text));
    QVERIFY2(text.contains(u"Factura de Proveedor"_s), qPrintable(text));
    QVERIFY(text.contains(u"García Distribuciones"_s));
}

void TstSuppliersDb::reports()
{
    PR_F *w = openList();
    QVERIFY(w);
    PR_F_Proveedor *r = openRecord(w, 11);
    QVERIFY(r);
    struct Case
    {
        const char *tool;
        QStringList expected;
    };
    const Case cases[] = {
        { "bnPrint",
            { u"Ficha del proveedor"_s, u"García Distribuciones"_s, u"B11111111"_s,
                u"pedidos@garcia.es"_s } },
        { "bnInvoiceList",
            { u"Facturas de Proveedor"_s, u"García Distribuciones"_s, u"F-2026"_s, u"F-2021"_s,
                amount("400") } },
        { "bnInvoiceDetail",
            { u"Detalle de Facturas"_s, u"F-2026"_s, u"Pagos"_s, u"10/04/2026"_s, amount("250") } },
    };
    for (const Case &c : cases) {
        r->abDetail->click(QString::fromLatin1(c.tool));
        const QString text = previewText();
        for (const QString &e : c.expected)
            QVERIFY2(text.contains(e),
                qPrintable(QString::fromLatin1(c.tool) + u": "_s + e + u" in "_s + text));
        Kivora::XX_F_Viewer::instance().Unload();
        QCoreApplication::processEvents();
    }
    r->frm()->FormUnload();
    QCoreApplication::processEvents();
    // A "|" in the name stays in its label.
    m_demo->db.exec(u"INSERT INTO proveedorfactura (nIdProveedorFactura, nIdProveedor, sFactura,"
                    u" dFactura, nTotal) VALUES (170, 17, 'P-1', 20261101, 17)"_s);
    r = openRecord(w, 17);
    QVERIFY(r);
    r->abDetail->click(u"bnInvoiceList"_s);
    const QString text = previewText();
    QVERIFY2(text.toLower().contains(u"pipe|line [x] o`hara"_s), qPrintable(text));
}

QTEST_MAIN(TstSuppliersDb)
#include "tst_suppliers_db.moc"
