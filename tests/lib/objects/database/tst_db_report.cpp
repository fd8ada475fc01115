// The database object's list report, written as a PDF and read back with pdftotext.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "pdf_words.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;
using platform::ReportPrinter;

namespace {

const QString kFormat = u"~<1200|~<3200|~>1500|~^1500|~>1500|~^1000"_s;

} // namespace

class TstDbReport final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void listOfRows();
    void alternateShading_data();
    void alternateShading();
    void noRows();
    void documentThatCannotStart();
    void failingQuery();

private:
    QList<testsupport::PdfPage> written(ReportPrinter &vp);

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
    QTemporaryDir m_tmp;
    int m_files = 0;
};

void TstDbReport::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
}

void TstDbReport::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".Cliente (nId INT PRIMARY KEY, sNombre VARCHAR(40) NULL, nImporte DOUBLE NULL, "
          u"fecAlta INT NULL, nCodigo INT NULL, bActivo BIT(1) NULL) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".Cliente VALUES (1, 'Luna', 2.5, 20240105, 20240105, 1),"
          u" (2, 'Toby | Rex; hijo', 10, 20231230, 7, 0), (3, 'Kira', NULL, NULL, NULL, NULL)"_s);
    m_inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(m_db->name, u"[Console]\r\nLang=es\r\n"_s));
    dbtest::setup(*m_inst);
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
    platform::UserLocale::set(platform::LOCALE_SSHORTDATE, u"dd/MM/yyyy"_s);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
}

void TstDbReport::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
}

void TstDbReport::cleanupTestCase()
{
    platform::Clock::reset();
}

QList<testsupport::PdfPage> TstDbReport::written(ReportPrinter &vp)
{
    const QString path = m_tmp.filePath(u"report%1.pdf"_s.arg(++m_files));
    if (!vp.exportPdf(path))
        return {};
    return testsupport::readPdf(path);
}

// Header, title, the field names and one line per row with each type's text, the closing
// comments, and the page number.
void TstDbReport::listOfRows()
{
    ReportPrinter vp;
    QString sql = u"SELECT nId, sNombre, nImporte, fecAlta, nCodigo, bActivo FROM Cliente"
                  u" WHERE sNombre <> [nadie] ORDER BY nId"_s;
    const QVariant result = m_ado->FillVsPrinterWithData(vp, u"Clínica {Norte}"_s,
        u"Listado cerrado al día"_s, u"Listado de clientes"_s, true, sql, false, kFormat);
    QVERIFY(!result.isValid());
    QCOMPARE(sql,
        u"SELECT nId, sNombre, nImporte, fecAlta, nCodigo, bActivo FROM Cliente"
        u" WHERE sNombre <> 'nadie' ORDER BY nId"_s);
    QVERIFY(!vp.IsDocOpen());
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pages[0].lines();
    const QStringList expected {
        u"Clínica {Norte} 05/03/2024"_s,
        u"Listado de clientes"_s,
        u"nId sNombre nImporte fecAlta nCodigo bActivo"_s,
        u"1 Luna 2,50 05/01/2024 20240105 Sí"_s,
        u"2 Toby | Rex; hijo 10,00 30/12/2023 7 No"_s,
        u"3 Kira 0,00"_s,
        u"Listado cerrado al día"_s,
        u"Página 1"_s,
    };
    QCOMPARE(lines, expected);
    const auto &p = pages[0];
    QVERIFY(p.find(u"Clínica"_s).box.bottom() < vp.MarginTop());
    QVERIFY(qAbs(p.find(u"Clínica"_s).box.left() - 800) < 45);
    QVERIFY(qAbs(p.find(u"05/03/2024"_s).box.right() - (p.size.width() - 800)) < 45);
    const QRectF title = p.find(u"Listado"_s).box;
    QVERIFY(qAbs(title.left() - (p.size.width() - p.find(u"clientes"_s).box.right())) < 60);
    // Columns as the format sets them: the money right-aligned in its 1500 twips.
    QVERIFY(qAbs(p.find(u"2,50"_s).box.right() - (800 + 1200 + 3200 + 1500 - 60)) < 45);
}

void TstDbReport::alternateShading_data()
{
    QTest::addColumn<bool>("alternate");
    QTest::newRow("every second row") << true;
    QTest::newRow("no shading") << false;
}

void TstDbReport::alternateShading()
{
    QFETCH(bool, alternate);
    ReportPrinter vp;
    QString sql = u"SELECT nId, sNombre FROM Cliente ORDER BY nId"_s;
    m_ado->FillVsPrinterWithData(
        vp, QString(), QString(), u"Sombras"_s, false, sql, alternate, u"1200|3200"_s);
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    const double scale = 0.1;
    QImage img(QSizeF(vp.pageSize(1) * scale).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    vp.paintPage(painter, 1, scale);
    painter.end();
    // Beside each row's name, inside the table.
    const auto colourOfRow = [&](const QString &word) {
        const QRectF box = pages[0].find(word).box;
        return img.pixelColor(int((800 + 4000) * scale), int(box.center().y() * scale));
    };
    const QColor lightYellow(255, 255, 192);
    QCOMPARE(colourOfRow(u"Luna"_s), QColor(Qt::white));
    QCOMPARE(colourOfRow(u"Toby"_s), alternate ? lightYellow : QColor(Qt::white));
    QCOMPARE(colourOfRow(u"Kira"_s), QColor(Qt::white));
}

// No rows: the no-data line and no table; empty comments print nothing after it.
void TstDbReport::noRows()
{
    ReportPrinter vp;
    QString sql = u"SELECT nId, sNombre FROM Cliente WHERE nId > 100"_s;
    m_ado->FillVsPrinterWithData(
        vp, u"Sucursal"_s, QString(), u"Vacío"_s, true, sql, true, u"1200|3200"_s);
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].lines(),
        QStringList({ u"Sucursal 05/03/2024"_s, u"Vacío"_s, u"No existen datos disponibles."_s,
            u"Página 1"_s }));
}

// A document that does not start: nothing is printed and the statement is not run.
void TstDbReport::documentThatCannotStart()
{
    ReportPrinter vp;
    vp.setMarginTop(9000);
    vp.setMarginBottom(9000);
    QString sql = u"SELECT nId FROM Cliente WHERE sNombre = [Luna]"_s;
    const QVariant result = m_ado->FillVsPrinterWithData(
        vp, QString(), u"fin"_s, u"Nada"_s, true, sql, false, u"1200"_s);
    QVERIFY(!result.isValid());
    QCOMPARE(vp.PageCount(), 0);
    QVERIFY(!vp.IsDocOpen());
    QCOMPARE(sql, u"SELECT nId FROM Cliente WHERE sNombre = [Luna]"_s);
}

void TstDbReport::failingQuery()
{
    ReportPrinter vp;
    QString sql = u"SELECT nId FROM NoHay"_s;
    try {
        m_ado->FillVsPrinterWithData(
            vp, QString(), QString(), u"Roto"_s, true, sql, false, u"1200"_s);
        QFAIL("no error");
    } catch (const OvError &e) {
        QVERIFY2(
            e.description.endsWith(u"\r\nOv_C_Ado::FillVsPrinterWithData sReportTitle: Roto"_s),
            qPrintable(e.description));
    }
    QVERIFY(vp.IsDocOpen()); // left as the failure found it
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

QTEST_MAIN(TstDbReport)
#include "tst_db_report.moc"
