// Recordset exports to text, HTML, XML and workbooks, and the rows read back from workbooks.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "test_helpers.h"
#include "zip_entries.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace Qt::StringLiterals;
using namespace OvObjects;
namespace ado = platform::ado;
namespace ui = platform::ui;

namespace {

QByteArray golden(const QString &name)
{
    return testsupport::readBytes(testsupport::dataPath(u"exports/"_s + name));
}

QString exportsFixture(const QString &name)
{
    return testsupport::dataPath(u"exports/"_s + name);
}

} // namespace

class TstDbExport final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportsMatchTheirFiles_data();
    void exportsMatchTheirFiles();
    void htmlAppendsAndHandsBackTheNullText();
    void unusableTargetsAndEmptyTables_data();
    void unusableTargetsAndEmptyTables();
    void escapeStopsTheSpreadsheet();
    void xmlRoundTrip();
    void workbookRoundTrip();
    void workbookCellsAreTyped();
    void readsWorkbookTables_data();
    void readsWorkbookTables();
    void workbookFailures_data();
    void workbookFailures();

private:
    void openPets(ado::Recordset &rs);

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<Ov_C_Ado> m_ado;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TstDbExport::initTestCase()
{
    if (!dbtest::prepareAdoTests())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
}

void TstDbExport::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".mascota (ID INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(60), "
          "nPeso DECIMAL(6,2), bVacunado BIT(1), dAlta INT, mNota TEXT) ENGINE=InnoDB"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".mascota VALUES (1, 'Toby', 12.5, 1, 20240105, 'Come bien'), "
          "(2, ' Luna ', NULL, 0, NULL, 'Dice \"miau\"; dos\\r\\nlíneas'), "
          "(3, 'Kira <&>', 3.25, NULL, 20231231, 'tab\\there ☃')"_s);
    m_inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(m_db->name, u"[Console]\r\nLang=en\r\n"_s));
    m_inst->writeLang(u"Sí;Yes;Sim;Sí\r\nNo;No;Não;No\r\n"
                      "Archivo no encontrado.;File not found.;Arquivo não encontrado.;Fitxer no "
                      "trobat.\r\nAviso;Warning;Aviso;Avís\r\n"
                      "Tabla vacía.;Empty table.;Tabela vazia.;Taula buida.\r\n"_s);
    dbtest::setup(*m_inst);
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_SSHORTDATE, u"dd/MM/yyyy"_s);
    m_ado = std::make_unique<Ov_C_Ado>();
    QVERIFY(m_ado->Setup());
    m_out = std::make_unique<QTemporaryDir>();
    ui::TestHook::clear();
}

void TstDbExport::cleanup()
{
    m_ado.reset();
    m_inst.reset();
    m_db.reset();
    m_out.reset();
}

void TstDbExport::openPets(ado::Recordset &rs)
{
    QVERIFY(m_ado->GetRs(u"SELECT * FROM mascota ORDER BY ID"_s, rs));
}

// Each text export of the same three pets, byte for byte: Windows-1252 (HTML in UTF-8, and
// so declared), CR LF, values with the locale's decimal comma, a field holding the separator,
// a quote or a line break quoted, and in HTML every name and value escaped.
void TstDbExport::exportsMatchTheirFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("goldenFile");

    QTest::newRow("spreadsheet") << u"xls"_s << QString() << u"spreadsheet.txt"_s;
    QTest::newRow("spreadsheet, hidden columns")
        << u"xls"_s << u"01,02,05"_s << u"spreadsheet-hidden.txt"_s;
    QTest::newRow("delimited") << u"txt"_s << QString() << u"delimited.txt"_s;
    QTest::newRow("delimited by commas") << u"txt"_s << u","_s << u"delimited-comma.txt"_s;
    QTest::newRow("html") << u"html"_s << QString() << u"table.html"_s;
    QTest::newRow("html without names") << u"html-plain"_s << QString() << u"table-plain.html"_s;
}

void TstDbExport::exportsMatchTheirFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, option);
    QFETCH(QString, goldenFile);

    ado::Recordset rs;
    openPets(rs);
    const QString path = m_out->filePath(u"out."_s + kind);
    QFile::remove(path);
    bool ok = false;
    if (kind == QLatin1String("xls")) {
        QFile old(path); // an existing file is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content that must go\r\n");
        old.close();
        ok = m_ado->SendData_Rs_To_Xls(rs, path, option);
    } else if (kind == QLatin1String("txt")) {
        ok = option.isEmpty() ? m_ado->SendData_Rs_To_Txt(rs, path)
                              : m_ado->SendData_Rs_To_Txt(rs, path, option);
    } else if (kind == QLatin1String("html")) {
        ok = m_ado->SendData_Rs_To_Html(rs, path);
    } else {
        ok = m_ado->SendData_Rs_To_Html(rs, path, u"class='x'"_s, u"-"_s, false);
    }
    QVERIFY(ok);
    QCOMPARE(testsupport::readBytes(path), golden(goldenFile));
    QVERIFY(rs.Eof()); // read to its end, and left open
    QVERIFY(ui::TestHook::shown().isEmpty());
}

// Two exports to one HTML file give two tables under one charset declaration; an empty null
// text comes back as "&nbsp;".
void TstDbExport::htmlAppendsAndHandsBackTheNullText()
{
    const QString path = m_out->filePath(u"twice.html"_s);
    QString attribs = u"border='1' width='100%'"_s;
    QString nulls;
    for (int i = 0; i < 2; ++i) {
        ado::Recordset rs;
        openPets(rs);
        QVERIFY(m_ado->SendData_Rs_To_Html(rs, path, attribs, nulls));
        QCOMPARE(nulls, u"&nbsp;"_s);
    }
    const QByteArray table = golden(u"table.html"_s);
    const QByteArray declaration = "<!DOCTYPE html>\r\n<meta charset=\"utf-8\">\r\n";
    QVERIFY(table.startsWith(declaration));
    QCOMPARE(testsupport::readBytes(path), table + table.mid(declaration.size()));
}

// A file that cannot be written shows "File not found." and gives False; an empty table is
// "Empty table." for the spreadsheet and an error 3021 through the trail for the others.
void TstDbExport::unusableTargetsAndEmptyTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target"); // relative to the output folder; "" for none
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QString>("message"); // the box shown, or none
    QTest::addColumn<QString>("raised"); // the trail of the error raised, or none
    QTest::addColumn<bool>("emptyFileLeft");

    const QString notFound = u"File not found."_s;
    QTest::newRow("spreadsheet, missing folder")
        << u"xls"_s << u"no/such/out.xls"_s << false << notFound << QString() << false;
    QTest::newRow("workbook, missing folder")
        << u"xls"_s << u"no/out.xlsx"_s << false << notFound << QString() << false;
    QTest::newRow("delimited, a folder")
        << u"txt"_s << u"."_s << false << notFound << QString() << false;
    QTest::newRow("html, no file named")
        << u"html"_s << QString() << false << notFound << QString() << false;
    QTest::newRow("xml, missing folder")
        << u"xml"_s << u"no/out.xml"_s << false << notFound << QString() << false;
    QTest::newRow("spreadsheet, empty table")
        << u"xls"_s << u"empty.xls"_s << true << u"Empty table."_s << QString() << true;
    QTest::newRow("workbook, empty table")
        << u"xls"_s << u"empty.xlsx"_s << true << u"Empty table."_s << QString() << true;
    QTest::newRow("delimited, empty table") << u"txt"_s << u"empty.txt"_s << true << QString()
                                            << u"\r\nOv_C_Ado::SendData_Rs_To_Txt "_s << true;
    QTest::newRow("html, empty table") << u"html"_s << u"empty.html"_s << true << QString()
                                       << u"\r\nOv_C_Ado::SendData_Rs_To_Html "_s << false;
}

void TstDbExport::unusableTargetsAndEmptyTables()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(bool, emptyTable);
    QFETCH(QString, message);
    QFETCH(QString, raised);
    QFETCH(bool, emptyFileLeft);

    ado::Recordset rs;
    const QString sql = emptyTable ? u"SELECT * FROM mascota WHERE ID = 0"_s
                                   : u"SELECT * FROM mascota ORDER BY ID"_s;
    QCOMPARE(m_ado->GetRs(sql, rs), !emptyTable);
    const QString path = target.isEmpty() ? QString() : m_out->filePath(target);
    bool result = true;
    QString trail;
    try {
        if (kind == QLatin1String("xls"))
            result = m_ado->SendData_Rs_To_Xls(rs, path);
        else if (kind == QLatin1String("txt"))
            result = m_ado->SendData_Rs_To_Txt(rs, path);
        else if (kind == QLatin1String("html"))
            result = m_ado->SendData_Rs_To_Html(rs, path);
        else
            result = m_ado->SendData_Rs_To_Xml(rs, path);
    } catch (const OvError &e) {
        QCOMPARE(e.number, ado::err::adErrNoCurrentRecord);
        trail = e.description;
    }
    QCOMPARE(trail, raised);
    if (raised.isEmpty())
        QVERIFY(!result);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().prompt, message);
        QCOMPARE(shown.first().title, u"Warning"_s);
        QCOMPARE(shown.first().style, int(ui::vbCritical));
    }
    if (!path.isEmpty() && !QFileInfo(path).isDir()) {
        QCOMPARE(QFile::exists(path), emptyFileLeft);
        if (emptyFileLeft)
            QCOMPARE(QFileInfo(path).size(), 0);
    }
}

// Escape stops a spreadsheet export before its next record; the lines written stay.
void TstDbExport::escapeStopsTheSpreadsheet()
{
    ado::Recordset rs;
    openPets(rs);
    const QString path = m_out->filePath(u"stopped.xls"_s);
    // Delivered while the export lets events run after its first record.
    QObject target;
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    QVERIFY(!m_ado->SendData_Rs_To_Xls(rs, path));
    const QList<QByteArray> lines = golden(u"spreadsheet.txt"_s).split('\n');
    QCOMPARE(testsupport::readBytes(path), lines.at(0) + '\n' + lines.at(1) + '\n');
    QCOMPARE(rs.AbsolutePosition(), 2);

    // A key pressed and handled before an export does not stop it.
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
    QCoreApplication::processEvents();
    ado::Recordset again;
    openPets(again);
    QVERIFY(m_ado->SendData_Rs_To_Xls(again, path));
    QCOMPARE(testsupport::readBytes(path), golden(u"spreadsheet.txt"_s));
}

// The XML file holds every field with its type and every value, Nulls and line breaks
// included, and replaces a file of the same name.
void TstDbExport::xmlRoundTrip()
{
    const QString path = m_out->filePath(u"pets.xml"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("not xml at all");
    old.close();

    ado::Recordset rs;
    openPets(rs);
    rs.MoveLast();
    QVERIFY(m_ado->SendData_Rs_To_Xml(rs, path));
    std::unique_ptr<ado::Recordset> back = m_ado->SendData_Xml_To_Rs(path);
    QVERIFY(back);
    QCOMPARE(back->RecordCount(), rs.RecordCount());
    QCOMPARE(back->FieldCount(), rs.FieldCount());
    rs.MoveFirst();
    back->MoveFirst();
    while (!rs.Eof()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const ado::Field a = rs.Fields(i);
            const ado::Field b = back->Fields(i);
            QCOMPARE(b.Name(), a.Name());
            QCOMPARE(b.Type(), a.Type());
            QCOMPARE(b.isNull(), a.isNull());
            if (!a.isNull())
                QCOMPARE(b.Value(), a.Value());
        }
        rs.MoveNext();
        back->MoveNext();
    }
    QVERIFY(back->Eof());

    // A file that is no recordset fails through the trail with its own number.
    QFile junk(m_out->filePath(u"junk.xml"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("<xml><unclosed>");
    junk.close();
    try {
        m_ado->SendData_Xml_To_Rs(junk.fileName());
        QFAIL("a broken file was read");
    } catch (const OvError &e) {
        QCOMPARE(e.number, ado::err::E_FAIL_);
        QCOMPARE(e.description, u"\r\nOv_C_Ado::SendData_Xml_To_Rs "_s);
    }
}

// A workbook written for a name ending in .xlsx reads back through GetRowsXls: the sheet
// takes the file's name, numbers stay numbers, flags become the translated words.
void TstDbExport::workbookRoundTrip()
{
    ado::Recordset rs;
    openPets(rs);
    const QString path = m_out->filePath(u"Translator.xlsx"_s);
    QVERIFY(m_ado->SendData_Rs_To_Xls(rs, path, u"05"_s));
    const ado::RowsArray rows
        = m_ado->GetRowsXls(path, u"[mNota], sNombre, nPeso, bVacunado, id"_s);
    const ado::RowsArray expected {
        { u"Come bien"_s, u"Dice \"miau\"; dos\r\nlíneas"_s, u"tab\there ☃"_s },
        { u"Toby"_s, u" Luna "_s, u"Kira <&>"_s },
        { 12.5, vb::Null(), 3.25 },
        { u"Yes"_s, u"No"_s, vb::Null() },
        { 1.0, 2.0, 3.0 },
    };
    QCOMPARE(rows, expected);

    // The hidden column is not in the workbook.
    try {
        m_ado->GetRowsXls(path, u"dAlta"_s);
        QFAIL("a hidden column was written");
    } catch (const OvError &e) {
        QCOMPARE(e.number, ado::err::DB_E_ERRORSINCOMMAND);
    }
}

// A grid's workbook: its titles head the columns, and cells are typed by the grid's letters:
// numbers and money (a text with a decimal comma too) as numbers, yyyymmdd and yyyymm and a
// DATE as dates under a date format, the rest as text.
void TstDbExport::workbookCellsAreTyped()
{
    m_db->exec(u"CREATE TABLE "_s + m_db->name
        + u".venta (nId INT PRIMARY KEY, sNombre VARCHAR(20), mImporte DECIMAL(8,2), "
          "dFecha INT, nMes INT, sImporte VARCHAR(20), dAlta DATE)"_s);
    m_db->exec(u"INSERT INTO "_s + m_db->name
        + u".venta VALUES (1, 'Ñoño', 12.50, 20240105, 202403, '1234,5', '2023-12-31'), "
          "(2, '0930', NULL, NULL, NULL, '', NULL)"_s);
    ado::Recordset rs;
    QVERIFY(m_ado->GetRs(u"SELECT * FROM venta ORDER BY nId"_s, rs));
    const QString path = m_out->filePath(u"Translator.xlsx"_s);
    const QStringList titles { u"Id"_s, u"Nombre"_s, u"Importe"_s, u"Fecha"_s, u"Mes"_s,
        u"Texto importe"_s, u"Alta"_s };
    QVERIFY(m_ado->SendData_Rs_To_Xls(rs, path, {}, titles, u"ntmldmt"_s));
    const ado::RowsArray rows
        = m_ado->GetRowsXls(path, u"Id, Nombre, Importe, Fecha, Mes, [Texto importe], Alta"_s);
    const ado::RowsArray expected {
        { 1.0, 2.0 },
        { u"Ñoño"_s, u"0930"_s },
        { 12.5, vb::Null() },
        { QDate(2024, 1, 5), vb::Null() },
        { QDate(2024, 3, 1), vb::Null() },
        { 1234.5, vb::Null() },
        { QDate(2023, 12, 31), vb::Null() },
    };
    QCOMPARE(rows, expected);

    // In the sheet itself: numbers and dates are number cells, dates under a date format.
    const QMap<QString, QByteArray> zip = testsupport::zipEntries(path);
    const QString sheet = QString::fromUtf8(zip.value(u"xl/worksheets/sheet1.xml"_s));
    const QString styles = QString::fromUtf8(zip.value(u"xl/styles.xml"_s));
    QVERIFY(!sheet.isEmpty() && !styles.isEmpty());
    const auto cell = [&](const QString &ref) {
        const QRegularExpression re(u"<c r=\""_s + ref + u"\"([^>]*)>(?:<v>([^<]*)</v>)?"_s);
        const QRegularExpressionMatch m = re.match(sheet);
        return std::pair { m.captured(1), m.captured(2) };
    };
    for (const QString &ref : { u"A2"_s, u"C2"_s, u"D2"_s, u"E2"_s, u"F2"_s, u"G2"_s }) {
        const auto [attributes, value] = cell(ref);
        QVERIFY2(!attributes.contains(u"t=\""_s) || attributes.contains(u"t=\"n\""_s),
            qPrintable(ref + attributes));
        bool number = false;
        value.toDouble(&number);
        QVERIFY2(number, qPrintable(ref + u' ' + value));
    }
    QCOMPARE(cell(u"D2"_s).second, u"45296"_s); // 5 January 2024
    const QString formats = styles.section(u"<cellXfs"_s, 1).section(u"</cellXfs>"_s, 0, 0);
    const QStringList xfs = formats.split(u"<xf "_s).mid(1);
    for (const QString &ref : { u"D2"_s, u"E2"_s, u"G2"_s }) {
        const QRegularExpression styleRe(u"s=\"(\\d+)\""_s);
        const int style = styleRe.match(cell(ref).first).captured(1).toInt();
        const QString numFmtId
            = QRegularExpression(u"numFmtId=\"(\\d+)\""_s).match(xfs.value(style)).captured(1);
        const QString code
            = QRegularExpression(u"numFmtId=\""_s + numFmtId + u"\" formatCode=\"([^\"]*)\""_s)
                  .match(styles)
                  .captured(1);
        QVERIFY2(code.contains(u"yyyy"_s), qPrintable(ref + u' ' + code));
    }
    // The text that looks like a number stays text.
    QVERIFY(cell(u"B3"_s).first.contains(u"t=\"s\""_s));
}

// The table Translator of a workbook: a worksheet of that name (.xls) or a defined name
// (.xlsx), whose first row names the columns.
void TstDbExport::readsWorkbookTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<ado::RowsArray>("expected");

    QTest::newRow(".xls worksheet")
        << exportsFixture(u"translator.xls"_s) << u"sEnglish, [sSpanish], nOrden, dAlta"_s
        << ado::RowsArray {
               { u"Name"_s, u"Yes"_s, u"Dog"_s },
               { u"Nombre"_s, u"Sí"_s, u"Perro"_s },
               { 1.0, 2.5, vb::Null() },
               { QDate(2024, 1, 5), vb::Null(),
                   QDateTime(QDate(2023, 12, 31), QTime(10, 30), Qt::UTC) },
           };
    // Only the defined range: the row below it and the notes above it stay out; an empty
    // heading is named by its position.
    QTest::newRow(".xlsx defined name") << exportsFixture(u"named-range.xlsx"_s) << u"*"_s
                                        << ado::RowsArray {
                                               { u"Gato montés"_s, u"Hora"_s },
                                               { u"Wildcat"_s, vb::Null() },
                                               { QDate(2024, 2, 29), QTime(9, 30) },
                                               { true, 0.25 },
                                           };
    QTest::newRow(".xlsx, one column by its made-up name")
        << exportsFixture(u"named-range.xlsx"_s) << u"f4"_s << ado::RowsArray { { true, 0.25 } };
}

void TstDbExport::readsWorkbookTables()
{
    QFETCH(QString, file);
    QFETCH(QString, fields);
    QFETCH(ado::RowsArray, expected);
    QCOMPARE(m_ado->GetRowsXls(file, fields), expected);
}

void TstDbExport::workbookFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<long>("number");

    QTest::newRow("no such file") << u"missing.xlsx"_s << u"*"_s << ado::err::E_FAIL_;
    QTest::newRow("not a workbook") << u"plain.xls"_s << u"*"_s << ado::err::E_FAIL_;
    QTest::newRow("no table Translator") << u"Other.xlsx"_s << u"*"_s << ado::err::DB_E_NOTABLE;
    QTest::newRow("no such column")
        << exportsFixture(u"translator.xls"_s) << u"sGerman"_s << ado::err::DB_E_ERRORSINCOMMAND;
}

void TstDbExport::workbookFailures()
{
    QFETCH(QString, file);
    QFETCH(QString, fields);
    QFETCH(long, number);

    ado::Recordset rs;
    openPets(rs);
    QVERIFY(m_ado->SendData_Rs_To_Xls(rs, m_out->filePath(u"plain.xls"_s))); // text, no workbook
    rs.MoveFirst();
    QVERIFY(m_ado->SendData_Rs_To_Xls(rs, m_out->filePath(u"Other.xlsx"_s)));
    const QString path = QFileInfo(file).isAbsolute() ? file : m_out->filePath(file);
    try {
        m_ado->GetRowsXls(path, fields);
        QFAIL("the workbook was read");
    } catch (const OvError &e) {
        QCOMPARE(e.number, number);
        QCOMPARE(e.description, u"\r\nOv_C_Ado::GetRowsXls "_s);
    }
}

QTEST_GUILESS_MAIN(TstDbExport)
#include "tst_db_export.moc"
