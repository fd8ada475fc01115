// The report procedures on a small practice: a client with two patients, a photo, three
// vaccinations, an invoice of four lines at two tax rates, a delivery note. Each report is
// previewed, written as a PDF and read back as words.
#include "pdf_words.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "ReportFolders.h"
#include "ReportRenderer.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"

#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
using Kivora::AA_M::mainWindow;
namespace Informes = Kivora::XX_M_Informes;
using Kivora::XX_F_Viewer;

namespace {

constexpr int kClient = 9001;
constexpr int kPatient = 9011;
constexpr int kInvoice = 9601;
constexpr int kLongInvoice = 9602;
constexpr int kNote = 9801;
constexpr int kPatientWithout = 9012;
constexpr int kSupplier = 9851;

QByteArray photoPng()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The document's text in reading order: the lines of each page, top to bottom.
QString wordsOf(const QList<testsupport::PdfPage> &pages)
{
    QStringList lines;
    for (const testsupport::PdfPage &page : pages)
        lines << page.lines();
    return lines.join(u' ');
}

// An amount written "1234.50" in the table, as the workstation's locale prints it.
QString localAmount(const QString &text)
{
    static const QRegularExpression amount(u"^-?\\d+\\.\\d\\d$"_s);
    if (!amount.match(text).hasMatch())
        return text;
    return Kivora::AA_M::oUniversal().Fmt_Nu(text.toDouble(), 2).toString();
}

// Where the expected texts are missing or out of order: empty when all are there in order.
QString missingInOrder(const QString &text, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype found = text.indexOf(e, at);
        if (found < 0)
            return e;
        at = found + e.size();
    }
    return {};
}

using Procedure = std::function<bool()>;

} // namespace

class TstReports final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void reports_data();
    void reports();
    void aSubreportWithoutRows_data();
    void aSubreportWithoutRows();
    void idZeroShowsMessage();
    void printerOfEachKind();
    void invoiceTotalsByRate();
    void longInvoiceRepeatsHeader();
    void barcodeReadsBack_data();
    void barcodeReadsBack();
    void brokenTemplate_data();
    void brokenTemplate();
    void customTemplateFirst();
    void hostileTemplate_data();
    void hostileTemplate();
    void prescriptionGolden();
    void documentTitleIsTranslated_data();
    void documentTitleIsTranslated();

private:
    void startIn(const QString &lang);
    // The preview's document as a PDF in the scratch folder, read back.
    QList<testsupport::PdfPage> previewPdf(const QString &name);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void TstReports::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"INSERT INTO tipoespecie (nIdTipoEspecie, sTipoEspecie) VALUES (9101, 'Canino')"_s);
    db.exec(u"INSERT INTO tiporaza (nIdTipoRaza, nIdTipoEspecie, sTipoRaza) "
            u"VALUES (9201, 9101, 'Labrador')"_s);
    db.exec(
        u"INSERT INTO tipocaracter (nIdTipoCaracter, sTipoCaracter) VALUES (9301, 'Tranquilo')"_s);
    db.exec(u"INSERT INTO tipocliente (nIdTipoCliente, sTipoCliente) VALUES (9401, 'Habitual')"_s);
    db.exec(u"INSERT INTO tiposerie (nIdTipoSerie, sTipoSerie) VALUES (9701, 'SerieA')"_s);
    db.exec(
        u"INSERT INTO cliente (nIdCliente, bActivo, sCliente, sDni, sDomicilio, sPoblacion, "
        u"sCodigoPostal, sTelefono1, nIdTipoCliente) VALUES (9001, 1, 'Marta Ruiz', "
        u"'12345678Z', 'Calle Olmo 3', 'Girona', '17001', '972000111', 9401), "
        u"(9002, 1, 'Crematorio Norte', NULL, 'Polígono 7', 'Lleida', '25001', '973111222', NULL)"_s);
    // Text that looks like markup prints as it stands.
    db.exec(
        u"INSERT INTO paciente (nIdPaciente, bActivo, nIdCliente, sPaciente, nIdTipoEspecie, "
        u"nIdTipoRaza, nIdTipoCaracter, sSexo, dNacimiento, mNotas, nIdCeCliente, sCeUrna, "
        u"dCeLlegada) VALUES (9011, 1, 9001, 'Lola', 9101, 9201, 9301, 'Hembra', 20200315, "
        u"'<b>Alergia</b> {\\\\b penicilina}', 9002, 'U-77', 20261120), "
        u"(9012, 1, 9001, 'Bruno', 9101, 9201, 9301, 'Macho', 20190101, NULL, NULL, NULL, NULL)"_s);
    db.exec(u"INSERT INTO pacienteblob (nId, sName, oBlob) VALUES (9011, '', X'"_s
        + QString::fromLatin1(photoPng().toHex()) + u"')"_s);
    db.exec(u"INSERT INTO productoservicio (nIdProductoServicio, bActivo, sCodigo, "
            u"sProductoServicio) VALUES (9501, 1, 'RAB', 'Vacuna rabia'), "
            u"(9502, 1, 'POL', 'Vacuna polivalente'), (9503, 1, 'DES', 'Desparasitación')"_s);
    db.exec(u"INSERT INTO vacunacion (nIdVacunacion, nIdPaciente, nIdProductoServicio, dVacunado, "
            u"dProximaVacuna) VALUES (9901, 9011, 9501, 20250110, 20260110), "
            u"(9902, 9011, 9502, 20250301, 20260301), (9903, 9011, 9503, 20250601, 20251201)"_s);
    db.exec(u"INSERT INTO factura (nIdFactura, sFactura, dFactura, nIdCliente, sCliente, sDni, "
            u"sDomicilio, sPoblacion, sCodigoPostal, nIdTipoSerie, nBi_Total, nIm_Total, nTotal) "
            u"VALUES (9601, 'F-0001', 20261201, 9001, 'Marta Ruiz', '12345678Z', 'Calle Olmo 3', "
            u"'Girona', '17001', 9701, 77.5, 13.25, 90.75), "
            u"(9602, 'F-0002', 20261202, 9001, 'Marta Ruiz', NULL, NULL, NULL, NULL, 9701, 60, "
            u"12.6, 72.6)"_s);
    db.exec(u"INSERT INTO facturaitem (nIdFacturaItem, nIdFactura, nIdProductoServicio, "
            u"sConclusion, nUnidades, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, "
            u"nPorcDescuento) VALUES "
            u"(9611, 9601, 9501, 'Vacuna rabia', 2, 10, 20, 21, 4.2, 24.2, 0), "
            u"(9612, 9601, 9502, 'Vacuna polivalente', 1, 30, 30, 21, 6.3, 36.3, 0), "
            u"(9613, 9601, 9503, 'Desparasitación', 3, 5, 15, 10, 1.5, 16.5, 0), "
            u"(9614, 9601, NULL, 'Pienso', 1, 12.5, 12.5, 10, 1.25, 13.75, 0)"_s);
    for (int i = 1; i <= 60; ++i) {
        db.exec(u"INSERT INTO facturaitem (nIdFactura, sConclusion, nUnidades, nPvp, nBaseImp, "
                u"nPorcIpto, nImpuestos, nTotal) VALUES (9602, 'Linea%1', 1, 1, 1, 21, 0.21, "
                u"1.21)"_s.arg(i));
    }
    db.exec(
        u"INSERT INTO factura (nIdFactura, sFactura, dFactura, nIdCliente, sCliente, nBi_Total, "
        u"nIm_Total, nTotal) VALUES (9603, 'F-0003', 20261204, 9001, 'Marta Ruiz', 10, 2.1, "
        u"12.1)"_s);
    db.exec(u"INSERT INTO facturaitem (nIdFactura, sConclusion, nUnidades, nPvp, nBaseImp, "
            u"nPorcIpto, nImpuestos, nTotal, sObservaciones) VALUES (9603, 'Colirio', 1, 10, 10, "
            u"21, 2.1, 12.1, 'Dos gotas cada ocho horas')"_s);
    db.exec(u"INSERT INTO cobro (nIdCobro, nIdFactura, nIdCliente, nImporte, dCobro) "
            u"VALUES (9621, 9601, 9001, 50, 20261201)"_s);
    db.exec(u"INSERT INTO albaran (nIdAlbaran, sAlbaran, dAlbaran, nIdCliente, sCliente, "
            u"nBi_Total, nIm_Total, nTotal) VALUES (9801, 'A-0007', 20261203, 9001, "
            u"'Marta Ruiz', 25, 5.25, 30.25)"_s);
    db.exec(u"INSERT INTO albaranitem (nIdAlbaranItem, nIdAlbaran, sConclusion, nUnidades, nPvp, "
            u"nBaseImp, nPorcIpto, nImpuestos, nTotal) VALUES "
            u"(9811, 9801, 'Consulta', 1, 25, 25, 21, 5.25, 30.25)"_s);
    db.exec(u"INSERT INTO proveedor (nIdProveedor, bActivo, sProveedor) "
            u"VALUES (9851, 1, 'Piensos Norte')"_s);
    db.exec(u"UPDATE sucursal SET sNombreEmpresa = 'Veterinaria Sol', sNif = 'B17000000' "
            u"WHERE bCentral = 1"_s);
}

void TstReports::cleanupTestCase()
{
    shelltest::resetProgram();
    platform::Clock::reset();
    m_demo.reset();
}

void TstReports::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    startIn(u"es"_s);
}

void TstReports::startIn(const QString &lang)
{
    if (Kivora::AA_M::hasMainWindow()) {
        for (platform::Form *f : platform::Form::loadedForms())
            f->unloadFor(platform::vbFormMDIForm);
    }
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    const QString ini = m_inst->path(u"Data/Kivora.ini"_s);
    QByteArray text = testsupport::readBytes(ini);
    text.replace(QByteArray("Lang=es"), QByteArray("Lang=").append(lang.toLatin1()));
    testsupport::writeBytes(ini, text);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/"_s + lang;
    const QString reports = m_inst->path(u"Data/Reports/"_s + lang);
    QVERIFY(QDir().mkpath(reports));
    for (const QString &f : QDir(shipped).entryList({ u"*.xml"_s }, QDir::Files))
        QVERIFY(QFile::copy(shipped + u'/' + f, reports + u'/' + f));
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    QVERIFY(QDir().mkpath(g().sPathTemp));
    g().nIdSucursal = qint16(
        m_demo->db.value(u"SELECT nIdSucursal FROM sucursal WHERE bCentral = 1"_s).toInt());
    g().sNombreSucursal = u"Clínica Sol"_s;
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 29), QTime(10, 5, 0)));
    Kivora::AA_F &main = mainWindow();
    main.Show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    platform::ui::TestHook::clear();
}

void TstReports::cleanup()
{
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    shelltest::resetProgram();
    platform::Clock::reset();
    m_inst.reset();
    m_scratch.reset();
}

QList<testsupport::PdfPage> TstReports::previewPdf(const QString &name)
{
    if (!XX_F_Viewer::isLoadedNow())
        return {};
    const QString path = m_scratch->filePath(name);
    if (!XX_F_Viewer::instance().exportPdf(path))
        return {};
    return testsupport::readPdf(path);
}

void TstReports::reports_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<QString>("exportTypes");
    QTest::addColumn<QStringList>("expected");

    const Procedure patients = [] { return Informes::Pacientes(kPatient); };
    const Procedure clients = [] { return Informes::Clientes(kClient); };
    const Procedure prescription = [] {
        return Informes::Prescripcion(
            kPatient, u"Amoxicilina 250"_s, u"2 cajas"_s, u"29/12/2026"_s, u"Una al día"_s);
    };
    const Procedure card = [] { return Informes::ClientCard(kClient, u"400638133393"_s); };
    const Procedure crematoryLabel = [] {
        return Informes::CrematoryLabel(kPatient, u"Lola"_s, u"Joan Puig"_s, u"600111222"_s,
            u"U-77"_s, u"Marta Ruiz"_s, u"Calle Olmo 3"_s, u"17001"_s, u"Girona"_s, u"Gi|rona"_s);
    };
    const Procedure crematoryClient = [] { return Informes::ClientesCrematorio(9002); };
    const Procedure invoice = [] { return Informes::Factura(kInvoice, 2, u"Copia"_s); };
    const Procedure note = [] { return Informes::Albaran(kNote, 2, QString()); };

    const QStringList patientWords { u"Lola"_s, u"Canino"_s, u"Labrador"_s, u"Hembra"_s,
        u"15/03/2020"_s, u"Tranquilo"_s, u"Marta Ruiz"_s, u"Calle Olmo 3"_s,
        u"<b>Alergia</b> {\\b penicilina}"_s, u"Vacunaciones"_s, u"10/01/2025"_s, u"Vacuna rabia"_s,
        u"10/01/2026"_s, u"Vacuna polivalente"_s, u"Desparasitación"_s };
    QTest::newRow("patient es") << u"es"_s << patients << u"P"_s
                                << (QStringList { u"Ficha del paciente"_s } + patientWords);
    QTest::newRow("patient en") << u"en"_s << patients << u"P"_s
                                << QStringList { u"Patient record"_s, u"Lola"_s, u"Owner"_s,
                                       u"Marta Ruiz"_s, u"Vaccinations"_s, u"Vacuna rabia"_s };
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        const bool es = lang == u"es"_s;
        QTest::addRow("client %s", qPrintable(lang))
            << lang << clients << QString()
            << QStringList { es ? u"Ficha del cliente"_s : u"Client record"_s, u"Marta Ruiz"_s,
                   u"Habitual"_s, u"12345678Z"_s, u"Girona"_s, u"972000111"_s,
                   es ? u"Pacientes"_s : u"Patients"_s, u"Bruno"_s, u"Lola"_s, u"Tranquilo"_s };
        QTest::addRow("prescription %s", qPrintable(lang))
            << lang << prescription << u"P"_s
            << QStringList { u"Clínica Sol"_s, u"29/12/2026"_s, u"Lola"_s, u"Marta Ruiz"_s,
                   u"Canino"_s, u"Labrador"_s, u"Amoxicilina 250"_s, u"2 cajas"_s,
                   u"Una al día"_s };
        QTest::addRow("client card %s", qPrintable(lang))
            << lang << card << u"P"_s << QStringList { u"Marta Ruiz"_s, u"Habitual"_s };
        QTest::addRow("crematory label %s", qPrintable(lang))
            << lang << crematoryLabel << u"P"_s
            << QStringList { u"Lola"_s, es ? u"Urna"_s : u"Urn"_s, u"U-77"_s, u"Marta Ruiz"_s,
                   u"Calle Olmo 3"_s, u"17001"_s, u"Girona"_s, u"Gi/rona"_s, u"Joan Puig"_s,
                   u"600111222"_s };
        QTest::addRow("crematory client %s", qPrintable(lang))
            << lang << crematoryClient << QString()
            << QStringList { es ? u"Centro de cremación"_s : u"Crematory centre"_s,
                   u"Crematorio Norte"_s, u"Lleida"_s, es ? u"20/11/2026"_s : u"11/20/2026"_s,
                   u"Lola"_s, u"Marta Ruiz"_s, u"U-77"_s };
        QTest::addRow("invoice %s", qPrintable(lang))
            << lang << invoice << QString()
            << QStringList { u"Veterinaria Sol"_s, es ? u"Factura"_s : u"Invoice"_s, u"B17000000"_s,
                   u"Copia"_s, u"SerieA"_s, u"F-0001"_s, u"Marta Ruiz"_s,
                   es ? u"01/12/2026"_s : u"12/01/2026"_s, u"RAB"_s, u"Vacuna rabia"_s, u"2.00"_s,
                   u"10.00"_s, u"21.00"_s, u"24.20"_s, u"Pienso"_s, u"13.75"_s, u"77.50"_s,
                   u"13.25"_s, u"90.75"_s, u"50.00"_s, u"40.75"_s };
        QTest::addRow("invoice with remarks %s", qPrintable(lang))
            << lang << Procedure([] { return Informes::Factura(9603, 2, QString()); }) << QString()
            << QStringList { u"F-0003"_s, u"Colirio"_s, u"12.10"_s, u"Dos gotas cada ocho horas"_s,
                   u"12.10"_s };
        QTest::addRow("delivery note %s", qPrintable(lang))
            << lang << note << QString()
            << QStringList { u"Veterinaria Sol"_s, es ? u"Albarán"_s : u"Delivery note"_s,
                   u"A-0007"_s, u"Marta Ruiz"_s, es ? u"03/12/2026"_s : u"12/03/2026"_s,
                   u"Consulta"_s, u"30.25"_s, u"0.00"_s, u"30.25"_s };
    }
}

// Each report in each language: the preview shows, its PDF holds the fields in order, the
// export is limited as the report wants, and a patient's photo never stays behind.
void TstReports::reports()
{
    QFETCH(QString, lang);
    QFETCH(Procedure, procedure);
    QFETCH(QString, exportTypes);
    QFETCH(QStringList, expected);
    for (QString &e : expected)
        e = localAmount(e);
    if (lang != u"es"_s)
        startIn(lang);
    QVERIFY(procedure());
    QVERIFY(XX_F_Viewer::isLoadedNow());
    QCOMPARE(XX_F_Viewer::instance().sExportTypes, exportTypes);
    const QString text = wordsOf(previewPdf(u"report.pdf"_s));
    QVERIFY2(missingInOrder(text, expected).isEmpty(),
        qPrintable(u"missing \""_s + missingInOrder(text, expected) + u"\" in: "_s + text));
    QVERIFY(!QFileInfo::exists(Informes::photoPath(kPatient)));
    QVERIFY(QDir(g().sPathTemp).entryList(QDir::Files).isEmpty());
}

void TstReports::aSubreportWithoutRows_data()
{
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // A supplier without invoices or payments: its two subreports give no rows.
    const auto supplier
        = [](const QString &file, const QStringList &sections, const QStringList &sqls) {
              return Procedure([=] {
                  QList<QVariantList> binds;
                  for (const QString &sql : sqls)
                      binds << (sql.isEmpty() ? QVariantList {} : QVariantList { kSupplier });
                  return XX_F_Viewer::ShowXml(1, file, sections, sqls, binds,
                      QStringList { u"lblProveedor"_s }, QStringList { u"Piensos Norte"_s });
              });
          };
    QTest::newRow("a patient without vaccinations")
        << Procedure([] { return Informes::Pacientes(kPatientWithout); })
        << QStringList { u"Ficha del paciente"_s, u"Bruno"_s, u"Marta Ruiz"_s, u"Vacunaciones"_s,
               u"Fecha"_s, u"Producto"_s }
        << QStringList { u"Vacuna rabia"_s };
    QTest::newRow("a client without patients")
        << Procedure([] { return Informes::Clientes(9002); })
        << QStringList { u"Ficha del cliente"_s, u"Crematorio Norte"_s, u"Lleida"_s, u"Pacientes"_s,
               u"Paciente"_s }
        << QStringList { u"Lola"_s, u"Bruno"_s };
    QTest::newRow("a supplier without invoices, in detail")
        << supplier(u"ProvReceiptDetail.xml"_s, { u"sr1"_s, u"sr2"_s, u"Main"_s },
               { u"SELECT * FROM proveedorfactura WHERE nIdProveedor=?"_s,
                   u"SELECT * FROM (proveedorfacturapago LEFT JOIN proveedorfactura ON "
                   u"proveedorfactura.nIdProveedorFactura=proveedorfacturapago."
                   u"nIdProveedorFactura) WHERE proveedorfacturapago.nIdProveedor=?"_s,
                   QString() })
        << QStringList { u"Detalle de Facturas"_s, u"Piensos Norte"_s, u"Factura"_s, u"Pagos"_s,
               u"Vencimiento"_s }
        << QStringList {};
    QTest::newRow("a supplier without invoices, listed")
        << supplier(u"ProvReceiptList.xml"_s, { u"Main"_s },
               { u"SELECT * FROM proveedorfactura WHERE nIdProveedor=?"_s })
        << QStringList { u"Facturas de Proveedor"_s, u"Piensos Norte"_s, u"Base Imponible"_s }
        << QStringList {};
}

// A subreport whose statement gives no rows prints its headings and the rest of the report
// shows; the main report without rows still shows its headings.
void TstReports::aSubreportWithoutRows()
{
    QFETCH(Procedure, procedure);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    QVERIFY(procedure());
    QVERIFY(XX_F_Viewer::isLoadedNow());
    const QString text = wordsOf(previewPdf(u"empty.pdf"_s));
    QVERIFY2(missingInOrder(text, expected).isEmpty(),
        qPrintable(u"missing \""_s + missingInOrder(text, expected) + u"\" in: "_s + text));
    for (const QString &a : absent)
        QVERIFY2(!text.contains(a), qPrintable(text));
}

// An id of 0: message 98 in the active window's status panel, no preview, no file.
void TstReports::idZeroShowsMessage()
{
    QVERIFY(!Informes::Pacientes(0));
    QVERIFY(!Informes::Clientes(0));
    QVERIFY(!XX_F_Viewer::isLoadedNow());
    QVERIFY(QDir(g().sPathTemp).entryList(QDir::Files).isEmpty());
    auto *panel = mainWindow()
                      .ab()
                      ->bands(u"Status"_s)
                      .widget()
                      ->findChild<QLabel *>(u"qt_panel_pnDescripcion"_s);
    QVERIFY(panel);
    QCOMPARE(panel->text(), Kivora::XX_M_Message::messageText(98));
}

// The workstation's printer of each kind, or the default printer when none is set.
void TstReports::printerOfEachKind()
{
    Kivora::AA_M::oUniversal().File_IniWrite(
        g().sPathIni, u"Printers"_s, u"Labels"_s, u"Etiquetas 1"_s);
    Kivora::AA_M::oUniversal().File_IniWrite(g().sPathIni, u"Printers"_s, u"Listings"_s, QString());
    QCOMPARE(Kivora::Reports::printerName(3), u"Etiquetas 1"_s);
    QCOMPARE(Kivora::Reports::printerName(1), QPrinterInfo::defaultPrinterName());
    QCOMPARE(Kivora::Reports::printerKey(1), u"Listings"_s);
    QCOMPARE(Kivora::Reports::printerKey(3), u"Labels"_s);
}

// The totals by rate are the sums of the lines' bases and taxes at each rate.
void TstReports::invoiceTotalsByRate()
{
    QVERIFY(Informes::Factura(kInvoice, 2, QString()));
    const QList<testsupport::PdfPage> pages = previewPdf(u"invoice.pdf"_s);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pages[0].lines();
    for (const char *rate : { "10.00 27.50 2.75 30.25", "21.00 50.00 10.50 60.50" }) {
        QStringList row = QString::fromLatin1(rate).split(u' ');
        for (QString &cell : row)
            cell = localAmount(cell);
        QVERIFY2(lines.contains(row.join(u' ')), qPrintable(lines.join(u'\n')));
    }
}

// Sixty lines go on over pages, each with the band's header and the document's number.
void TstReports::longInvoiceRepeatsHeader()
{
    QVERIFY(Informes::Factura(kLongInvoice, 2, QString()));
    const QList<testsupport::PdfPage> pages = previewPdf(u"long.pdf"_s);
    QVERIFY(pages.size() >= 2);
    for (const testsupport::PdfPage &page : pages) {
        const QStringList lines = page.lines();
        QVERIFY(lines.filter(u"F-0002"_s).size() >= 1);
        QVERIFY2(lines.filter(u"Concepto"_s).size() == 1, qPrintable(lines.join(u'\n')));
    }
    const QString text = wordsOf(pages);
    QVERIFY(text.contains(u"Linea1 "_s));
    QVERIFY(text.contains(u"Linea60 "_s));
    QCOMPARE(text.count(u"Linea"_s), 60);
    QVERIFY(text.contains(localAmount(u"72.60"_s)));
}

void TstReports::barcodeReadsBack_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("read");
    QTest::newRow("twelve digits get their check digit")
        << u"400638133393"_s << u"EAN-13:4006381333931"_s;
    QTest::newRow("thirteen with the right check digit")
        << u"4006381333931"_s << u"EAN-13:4006381333931"_s;
    QTest::newRow("a wrong check digit is drawn as it is")
        << u"4006381333932"_s << u"CODE-128:4006381333932"_s;
    QTest::newRow("any other code") << u"CLI-9001"_s << u"CODE-128:CLI-9001"_s;
}

// The client card's printed barcode, rendered at a scanner's resolution, reads back.
void TstReports::barcodeReadsBack()
{
    QFETCH(QString, code);
    QFETCH(QString, read);
    QVERIFY(Informes::ClientCard(kClient, code));
    const QString pdf = m_scratch->filePath(u"card.pdf"_s);
    QVERIFY(XX_F_Viewer::instance().exportPdf(pdf));
    QProcess toPng;
    toPng.start(u"pdftoppm"_s,
        { u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, m_scratch->filePath(u"card"_s) });
    QVERIFY(toPng.waitForFinished(60000));
    QCOMPARE(toPng.exitCode(), 0);
    QProcess zbar;
    zbar.start(u"zbarimg"_s, { u"--quiet"_s, m_scratch->filePath(u"card.png"_s) });
    QVERIFY(zbar.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), read);
}

void TstReports::brokenTemplate_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("where");
    QTest::newRow("missing") << QByteArray() << u"(line 0, column 0)"_s;
    QTest::newRow("unclosed element")
        << QByteArray("<report>\n  <section name=\"Main\">\n    <body>\n</report>\n")
        << u"(line 4, column 9)"_s;
    QTest::newRow("unknown item") << QByteArray(
        "<report>\n<section name=\"Main\"><body><circle/></body></section></report>")
                                  << u"(line 2, column 36)"_s;
}

// A template that is missing or does not parse: the box with its path, a log line with the
// place of the fault, and no preview at all.
void TstReports::brokenTemplate()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    const QString path = g().sPathReports + u"/Patients.xml"_s;
    QFile::remove(path);
    if (!content.isEmpty())
        testsupport::writeBytes(path, content);
    QVERIFY(!Informes::Pacientes(kPatient));
    QVERIFY(!XX_F_Viewer::isLoadedNow());
    QVERIFY(!QFileInfo::exists(Informes::photoPath(kPatient)));
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].prompt.contains(QDir::toNativeSeparators(path)), qPrintable(shown[0].prompt));
    const QString log
        = QString::fromUtf8(testsupport::readBytes(g().sPathData + u"/ErrorReport.log"_s));
    QVERIFY2(log.contains(u"Patients.xml"_s) && log.contains(where), qPrintable(log));
}

// A practice's edited copy is taken before the shipped one.
void TstReports::customTemplateFirst()
{
    const QString custom = g().sPathData + u"/Reports/Custom/es"_s;
    QVERIFY(QDir().mkpath(custom));
    testsupport::writeBytes(custom + u"/Clients.xml"_s,
        "<report><section name=\"Page1\"><body height=\"400\">"
        "<text x=\"0\" y=\"0\" w=\"5000\">Ficha propia</text>"
        "<field x=\"0\" y=\"200\" w=\"5000\" name=\"sCliente\"/>"
        "<field x=\"5000\" y=\"200\" w=\"3000\" name=\"sNoSuchField\"/>"
        "</body></section></report>");
    QVERIFY(Informes::Clientes(kClient));
    const QString text = wordsOf(previewPdf(u"custom.pdf"_s));
    QCOMPARE(text, u"Ficha propia Marta Ruiz"_s);
    const QString log
        = QString::fromUtf8(testsupport::readBytes(g().sPathData + u"/ErrorReport.log"_s));
    QCOMPARE(log.count(u"sNoSuchField"_s), 1);
}

void TstReports::hostileTemplate_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("padding");
    QTest::newRow("delete") << QByteArray("DELETE FROM kv_probe") << QByteArray() << 0;
    QTest::newRow("commit then delete")
        << QByteArray("COMMIT; DELETE FROM kv_probe") << QByteArray() << 0;
    QTest::newRow("select then drop")
        << QByteArray("SELECT 1; DROP TABLE kv_probe") << QByteArray() << 0;
    QTest::newRow("hidden after a comment")
        << QByteArray("SELECT 1 /* ; */; -- x\nDELETE FROM kv_probe") << QByteArray() << 0;
    QTest::newRow("a reading that writes")
        << QByteArray("SELECT kv_probe_write() AS n") << QByteArray() << 0;
    QTest::newRow("3 MB") << QByteArray("SELECT 1 AS n") << QByteArray() << 3 * 1024 * 1024;
    QTest::newRow("NaN size") << QByteArray("SELECT 1 AS n") << QByteArray(" size=\"nan\"") << 0;
    QTest::newRow("inf size") << QByteArray("SELECT 1 AS n") << QByteArray(" size=\"inf\"") << 0;
    QTest::newRow("zero paper") << QByteArray("SELECT 1 AS n") << QByteArray(" paperHeight=\"0\"")
                                << 0;
}

// A practice's template that would write, run more than one statement, or draw at no size is
// refused, and the table it aimed at keeps its rows.
void TstReports::hostileTemplate()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, attributes);
    QFETCH(int, padding);
    auto &db = m_demo->db;
    db.exec(u"CREATE TABLE IF NOT EXISTS kv_probe (n INT)"_s);
    db.exec(u"DELETE FROM kv_probe"_s);
    db.exec(u"INSERT INTO kv_probe VALUES (1), (2)"_s);
    db.exec(u"CREATE FUNCTION IF NOT EXISTS kv_probe_write() RETURNS INT MODIFIES SQL DATA "
            u"BEGIN DELETE FROM kv_probe; RETURN 1; END"_s);
    const QString custom = g().sPathData + u"/Reports/Custom/es"_s;
    QVERIFY(QDir().mkpath(custom));
    QByteArray xml = "<report" + attributes
        + "><section name=\"Page1\"><body height=\"400\">"
          "<field x=\"0\" y=\"0\" w=\"5000\" name=\"sCliente\"/></body></section>"
          "<section name=\"Extra\"><query>"
        + query
        + "</query><body height=\"200\"><field x=\"0\" y=\"0\" w=\"2000\" name=\"n\"/>"
          "</body></section></report>";
    if (padding > 0)
        xml += "<!-- " + QByteArray(padding, 'x') + " -->";
    testsupport::writeBytes(custom + u"/Clients.xml"_s, xml);
    QVERIFY(!Informes::Clientes(kClient));
    QVERIFY(!XX_F_Viewer::isLoadedNow());
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM kv_probe"_s).toInt(), 2);
    // The program's connection is left outside any transaction.
    QVERIFY(!Kivora::AA_M::oAdo().TransactionOn());
    QFile::remove(custom + u"/Clients.xml"_s);
}

// The prescription label at a fixed resolution against the checked-in picture.
void TstReports::prescriptionGolden()
{
    QVERIFY(Informes::Prescripcion(
        kPatient, u"Amoxicilina 250"_s, u"2 cajas"_s, u"29/12/2026"_s, u"Una al día"_s));
    QCOMPARE(XX_F_Viewer::vp().Zoom(), 150);
    const QString pdf = m_scratch->filePath(u"label.pdf"_s);
    QVERIFY(XX_F_Viewer::instance().exportPdf(pdf));
    QProcess toPng;
    toPng.start(u"pdftoppm"_s,
        { u"-r"_s, u"150"_s, u"-png"_s, u"-singlefile"_s, pdf, m_scratch->filePath(u"label"_s) });
    QVERIFY(toPng.waitForFinished(60000));
    const QImage got
        = QImage(m_scratch->filePath(u"label.png"_s)).convertToFormat(QImage::Format_Grayscale8);
    const QString goldenPath
        = QStringLiteral(KIVORA_SOURCE_DIR) + u"/tests/app/reports/prescription_label.png"_s;
    if (qEnvironmentVariableIsSet("KIVORA_UPDATE_GOLDEN"))
        got.save(goldenPath);
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!golden.isNull());
    QCOMPARE(got.size(), golden.size());
    qint64 differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        const uchar *a = got.constScanLine(y);
        const uchar *b = golden.constScanLine(y);
        for (int x = 0; x < got.width(); ++x)
            differing += std::abs(int(a[x]) - int(b[x])) > 64 ? 1 : 0;
    }
    // Anti-aliasing may move a little; a moved or missing text moves far more.
    QVERIFY2(differing <= got.width() * got.height() / 200, qPrintable(QString::number(differing)));
}

// The document's title (the PDF's, the print job's) is the report's heading in the
// program's language, and a label without one is named in it too.
void TstReports::documentTitleIsTranslated_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Procedure>("procedure");
    QTest::addColumn<QString>("title");
    const Procedure patients = [] { return Informes::Pacientes(kPatient); };
    const Procedure card = [] { return Informes::ClientCard(kClient, u"400638133393"_s); };
    QTest::newRow("patient es") << u"es"_s << patients << u"Ficha del paciente"_s;
    QTest::newRow("patient en") << u"en"_s << patients << u"Patient record"_s;
    QTest::newRow("client card es") << u"es"_s << card << u"Etiqueta para tarjeta de cliente"_s;
    QTest::newRow("client card en") << u"en"_s << card << u"Client card label"_s;
}

void TstReports::documentTitleIsTranslated()
{
    QFETCH(QString, lang);
    QFETCH(Procedure, procedure);
    QFETCH(QString, title);
    if (lang != u"es"_s)
        startIn(lang);
    QVERIFY(procedure());
    QCOMPARE(XX_F_Viewer::vp().DocName(), title);
}

QTEST_MAIN(TstReports)
#include "tst_reports_db.moc"
