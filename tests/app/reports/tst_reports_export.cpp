// A report with a picture and a table written in each format the preview offers: the text,
// HTML, Word and Excel files hold the words its PDF holds, the table as a table, the picture
// as a picture.
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "pdf_words.h"
#include "zip_entries.h"

#include "objects/database/XlsxBook.h"
#include "platform/core/files/TextFile.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace Kivora::Reports;

namespace {

const QByteArray kTemplate
    = "<report paperWidth=\"11906\" paperHeight=\"16838\" marginLeft=\"1134\" "
      "marginRight=\"1134\" marginTop=\"1134\" marginBottom=\"1134\" font=\"DejaVu Sans\" "
      "size=\"10\">"
      "<section name=\"Main\"><body height=\"2600\">"
      "<text x=\"0\" y=\"0\" w=\"6000\" h=\"400\" size=\"16\" bold=\"1\">Ficha del paciente</text>"
      "<picture x=\"7000\" y=\"0\" w=\"2000\" h=\"1500\" label=\"Foto\"/>"
      "<text x=\"0\" y=\"700\" w=\"1800\" bold=\"1\">Paciente</text>"
      "<field x=\"1900\" y=\"700\" w=\"4000\" name=\"sPaciente\"/>"
      "<text x=\"0\" y=\"1000\" w=\"1800\" bold=\"1\">Propietario</text>"
      "<field x=\"1900\" y=\"1000\" w=\"4000\" name=\"sCliente\"/>"
      "</body></section>"
      "<section name=\"Vacunas\" repeat=\"1\">"
      "<header height=\"320\"><text x=\"0\" y=\"0\" w=\"2000\" bold=\"1\">Fecha</text>"
      "<text x=\"2200\" y=\"0\" w=\"3800\" bold=\"1\">Vacuna</text>"
      "<text x=\"6200\" y=\"0\" w=\"2000\" bold=\"1\">Precio</text></header>"
      "<body height=\"300\"><field x=\"0\" y=\"0\" w=\"2000\" name=\"sFecha\"/>"
      "<field x=\"2200\" y=\"0\" w=\"3800\" name=\"sVacuna\"/>"
      "<field x=\"6200\" y=\"0\" w=\"2000\" name=\"sPrecio\"/></body>"
      "</section></report>";

Services plainServices()
{
    Services s;
    s.translate = [](const QString &t) { return t; };
    s.amount = [](const QVariant &v, int d) { return QString::number(v.toDouble(), 'f', d); };
    s.amountInWords = [](const QVariant &v) { return v.toString(); };
    s.date = [](const QVariant &v) { return v.toString(); };
    s.log = [](const QString &) {};
    return s;
}

QStringList sortedWords(const QString &text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    // A picture reads back as the object character, a gap as a no-break space.
    QStringList words = QString(text)
                            .replace(QChar::Nbsp, u' ')
                            .remove(QChar::ObjectReplacementCharacter)
                            .split(blanks, Qt::SkipEmptyParts);
    words.sort();
    return words;
}

QString xmlTexts(const QByteArray &xml, const QString &element)
{
    QStringList parts;
    const QRegularExpression re(u"<"_s + element + u"(?: [^>]*)?>([^<]*)</"_s + element + u">"_s);
    for (const QRegularExpressionMatch &m : re.globalMatch(QString::fromUtf8(xml)))
        parts << QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText();
    return parts.join(u' ');
}

} // namespace

class TstReportsExport final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameWordsInEveryFormat_data();
    void sameWordsInEveryFormat();
    void tablesAndPicturesKeepTheirKind();

private:
    QTemporaryDir m_dir;
    platform::ReportPrinter m_vp;
    Filling m_filling;
    QStringList m_pdfWords;
};

void TstReportsExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(u"t.xml"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kTemplate);
    f.close();
    Template t;
    ParseError error;
    QVERIFY2(readTemplate(path, t, error), qPrintable(error.message));
    QImage photo(60, 45, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    const QString photoFile = m_dir.filePath(u"foto.png"_s);
    QVERIFY(photo.save(photoFile));
    m_filling.labels.insert(u"foto"_s, photoFile);
    m_filling.rows.insert(u"main"_s,
        Rows { { u"sPaciente"_s, u"sCliente"_s }, { { u"Ñoño"_s, u"María Núñez Peña"_s } } });
    m_filling.rows.insert(u"vacunas"_s,
        Rows { { u"sFecha"_s, u"sVacuna"_s, u"sPrecio"_s },
            { { u"05/01/2024"_s, u"Rabia"_s, u"12,50 €"_s },
                { u"12/02/2024"_s, u"Leishmaniosis canina"_s, u"38,00 €"_s },
                { u"03/03/2024"_s, u"Desparasitación interna"_s, u"9,75 €"_s } } });
    m_vp.setDocName(u"Ficha del paciente"_s);
    render(m_vp, t, m_filling, plainServices());
    const QString pdf = m_dir.filePath(u"report.pdf"_s);
    QVERIFY(m_vp.exportPdf(pdf));
    QString text;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        text += page.lines().join(u' ') + u' ';
    m_pdfWords = sortedWords(text);
    QVERIFY2(m_pdfWords.contains(u"Leishmaniosis"_s), qPrintable(text));
}

// Text, HTML and Word hold every word of the PDF and no other; the workbook holds the rows.
void TstReportsExport::sameWordsInEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("text") << u"txt"_s;
    QTest::newRow("html") << u"htm"_s;
    QTest::newRow("word") << u"docx"_s;
    QTest::newRow("excel") << u"xlsx"_s;
}

void TstReportsExport::sameWordsInEveryFormat()
{
    QFETCH(QString, format);
    const QString path = m_dir.filePath(u"report."_s + format);
    QString words;
    if (format == u"txt"_s) {
        QVERIFY(m_vp.exportText(path));
        QVERIFY(platform::text::readAll(path, words));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("\xD1o\xF1o\r\n")); // Windows-1252, CR LF
    } else if (format == u"htm"_s) {
        QVERIFY(m_vp.exportHtml(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
        words = QTextDocumentFragment::fromHtml(html.section(u"<body>"_s, 1)).toPlainText();
    } else if (format == u"docx"_s) {
        QVERIFY(m_vp.exportDocx(path));
        words = xmlTexts(testsupport::zipEntries(path).value(u"word/document.xml"_s), u"w:t"_s);
    } else {
        OvObjects::XlsxBook book(path);
        for (const QString &section : { u"Main"_s, u"Vacunas"_s }) {
            const Rows &rows = m_filling.rows[section.toLower()];
            book.addSheet(section);
            book.header(rows.names);
            for (const QVariantList &row : rows.rows)
                book.record(row);
        }
        book.finish();
        const QMap<QString, QByteArray> zip = testsupport::zipEntries(path);
        QVERIFY(zip.contains(u"xl/worksheets/sheet2.xml"_s));
        QVERIFY(zip.value(u"xl/workbook.xml"_s).contains("name=\"Vacunas\""));
        // The rows' values, the field names aside: each is a word of the PDF.
        QStringList values = sortedWords(xmlTexts(zip.value(u"xl/sharedStrings.xml"_s), u"t"_s));
        for (const QString &name :
            { u"sPaciente"_s, u"sCliente"_s, u"sFecha"_s, u"sVacuna"_s, u"sPrecio"_s })
            values.removeOne(name);
        QCOMPARE(values.size(), 18);
        for (const QString &w : std::as_const(values))
            QVERIFY2(m_pdfWords.contains(w), qPrintable(w));
        return;
    }
    QCOMPARE(sortedWords(words), m_pdfWords);
}

// The rows under their heads are a table in HTML and Word, and so are the labels with their
// values beside them; the photo is a picture in both.
void TstReportsExport::tablesAndPicturesKeepTheirKind()
{
    const QString html = m_dir.filePath(u"kinds.htm"_s);
    const QString docx = m_dir.filePath(u"kinds.docx"_s);
    QVERIFY(m_vp.exportHtml(html) && m_vp.exportDocx(docx));
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    QVERIFY(page.contains(u"<tr><td>Fecha</td><td>Vacuna</td><td>Precio</td></tr>"_s));
    QVERIFY(page.contains(u"<tr><td>Propietario</td><td>María Núñez Peña</td></tr>"_s));
    QVERIFY(page.contains(
        u"<tr><td>12/02/2024</td><td>Leishmaniosis canina</td><td>38,00 €</td></tr>"_s));
    QCOMPARE(page.count(u"<img src=\"data:image/png;base64,"_s), 1);

    const QMap<QString, QByteArray> zip = testsupport::zipEntries(docx);
    const QByteArray document = zip.value(u"word/document.xml"_s);
    QCOMPARE(document.count("<w:tbl>"), 2);
    QCOMPARE(document.count("<w:tr>"), 6);
    QCOMPARE(document.count("<w:drawing>"), 1);
    QVERIFY(zip.value(u"word/_rels/document.xml.rels"_s).contains("media/image1.png"));
    const QImage picture = QImage::fromData(zip.value(u"word/media/image1.png"_s), "PNG");
    QCOMPARE(picture.size(), QSize(60, 45));
    QVERIFY(zip.value(u"[Content_Types].xml"_s).contains("wordprocessingml.document.main+xml"));
}

QTEST_MAIN(TstReportsExport)
#include "tst_reports_export.moc"
