// The report printer: what its documents hold once written as a PDF, read back with
// pdftotext, and what the printer and the preview show of the same pages.
#include "pdf_words.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPreview.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using platform::ReportPrinter;

namespace {

constexpr double kTol = 45; // twips: side bearings and rounding in the PDF text boxes
constexpr double kMargin = 800;

// A4 portrait with 800-twip side margins.
void pageSetUp(ReportPrinter &vp)
{
    vp.setPaperSize(ReportPrinter::ppA4);
    vp.setOrientation(0);
    vp.setMarginLeft(kMargin);
    vp.setMarginRight(kMargin);
    vp.setFontName(u"Arial"_s);
    vp.setFontSize(10);
}

double contentWidth(const ReportPrinter &vp)
{
    return vp.PaperWidth() - vp.MarginLeft() - vp.MarginRight();
}

} // namespace

class TstReportprinter final : public QObject
{
    Q_OBJECT

private slots:
    void marginTextsOnEveryPage();
    void paragraphAlignment_data();
    void paragraphAlignment();
    void justifiedParagraph();
    void tableColumns_data();
    void tableColumns();
    void tableWrapsOnlyWithoutTilde();
    void tableAcrossPages();
    void rowsJoinTheOpenTable();
    void shading_data();
    void shading();
    void printerAndPreviewShowTheSamePages();
    void errorsOfActionsAndOutput();
    void devicesExportAndZoom();
    void richTextBetweenTheMarginsAndOverPages();
    void badValuesRaise380_data();
    void badValuesRaise380();
    void exportsAreForThisAccountAlone_data();
    void exportsAreForThisAccountAlone();

private:
    QList<testsupport::PdfPage> written(ReportPrinter &vp);
    QTemporaryDir m_tmp;
    int m_files = 0;
};

QList<testsupport::PdfPage> TstReportprinter::written(ReportPrinter &vp)
{
    const QString path = m_tmp.filePath(u"doc%1.pdf"_s.arg(++m_files));
    if (!vp.exportPdf(path))
        return {};
    return testsupport::readPdf(path);
}

// Left, centre and right sections with their own fonts, and the page number, on both pages.
void TstReportprinter::marginTextsOnEveryPage()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.setHeader(u"{\\farial\\fs15 Clínica Norte}|Centro|{\\farial\\fs15 05/03/2024}"_s);
    vp.setFooter(u"|{\\line\\farial\\fs15 Página %d}|"_s);
    vp.setParagraph(u"Uno"_s);
    vp.NewPage();
    vp.setParagraph(u"Dos"_s);
    vp.EndDoc();
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const testsupport::PdfPage &p = pages[i];
        const double w = p.size.width();
        const auto clinic = p.find(u"Clínica"_s);
        const auto centre = p.find(u"Centro"_s);
        const auto date = p.find(u"05/03/2024"_s);
        QVERIFY(qAbs(clinic.box.left() - kMargin) < kTol);
        QVERIFY(qAbs(centre.box.center().x() - w / 2) < kTol);
        QVERIFY(qAbs(date.box.right() - (w - kMargin)) < kTol);
        for (const auto &word : { clinic, centre, date })
            QVERIFY2(word.box.bottom() < vp.MarginTop(), qPrintable(word.text));
        // \fs15: seven and a half points, smaller than the header font's nine.
        QVERIFY(date.box.height() < centre.box.height());
        const auto pagina = p.find(u"Página"_s);
        QVERIFY(pagina.box.top() > p.size.height() - vp.MarginBottom());
        QVERIFY(qAbs(pagina.box.center().x() - w / 2) < 400);
        QVERIFY(p.lines().contains(u"Página %1"_s.arg(i + 1)));
        QCOMPARE(p.lines().contains(u"Uno"_s), i == 0);
    }
}

void TstReportprinter::paragraphAlignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("anchor"); // 0 left edge, 1 centre, 2 right edge
    QTest::newRow("left") << 0 << 0;
    QTest::newRow("centre") << 1 << 1;
    QTest::newRow("right") << 2 << 2;
    QTest::newRow("justified single line") << 3 << 0;
}

void TstReportprinter::paragraphAlignment()
{
    QFETCH(int, align);
    QFETCH(int, anchor);
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.setTextAlign(align);
    vp.setParagraph(u"Alineado"_s);
    vp.EndDoc();
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    const QRectF box = pages[0].find(u"Alineado"_s).box;
    const double expected = anchor == 0 ? kMargin
        : anchor == 1                   ? kMargin + contentWidth(vp) / 2
                                        : kMargin + contentWidth(vp);
    const double got = anchor == 0 ? box.left() : anchor == 1 ? box.center().x() : box.right();
    QVERIFY2(qAbs(got - expected) < kTol, qPrintable(u"%1 vs %2"_s.arg(got).arg(expected)));
}

// Every line but the last reaches the right margin; the last one stays short.
void TstReportprinter::justifiedParagraph()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.setTextAlign(3);
    QString text;
    for (int i = 0; i < 60; ++i)
        text += u"palabra%1 "_s.arg(i);
    vp.setParagraph(text + u"fin"_s);
    vp.EndDoc();
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    QMap<int, double> rightOfLine; // line top -> right edge of its last word
    for (const auto &w : pages[0].words)
        rightOfLine[int(w.box.top() / 40)]
            = std::max(rightOfLine[int(w.box.top() / 40)], w.box.right());
    QVERIFY(rightOfLine.size() >= 3);
    const double right = kMargin + contentWidth(vp);
    const auto lastLine = std::prev(rightOfLine.end());
    for (auto it = rightOfLine.begin(); it != lastLine; ++it)
        QVERIFY(qAbs(it.value() - right) < kTol);
    QVERIFY(lastLine.value() < right - 1000);
    QVERIFY(pages[0].lines().last().endsWith(u"fin"_s));
}

void TstReportprinter::tableColumns_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("anchor"); // 0 left edge, 1 centre, 2 right edge
    QTest::addColumn<double>("x"); // from the left margin
    // A4 between 800-twip margins: 10306 twips.
    QTest::newRow("left code") << u"<3000|^3000|>3000;"_s << u"uno|dos|tres;"_s << u"uno"_s << 0
                               << 60.0;
    QTest::newRow("centre code") << u"<3000|^3000|>3000;"_s << u"uno|dos|tres;"_s << u"dos"_s << 1
                                 << 4500.0;
    QTest::newRow("right code") << u"<3000|^3000|>3000;"_s << u"uno|dos|tres;"_s << u"tres"_s << 2
                                << 8940.0;
    QTest::newRow("tilde with right")
        << u"~<1250|~>2000;"_s << u"texto|12,50;"_s << u"12,50"_s << 2 << 3190.0;
    QTest::newRow("inches") << u"2in|>1in"_s << u"a|bb"_s << u"bb"_s << 2 << 4260.0;
    QTest::newRow("percent") << u"50%|>50%;"_s << u"a|bb;"_s << u"bb"_s << 2 << 10246.0;
    QTest::newRow("columns without width share the rest")
        << u"2000|>"_s << u"a|zz|q;"_s << u"zz"_s << 2 << 6093.0;
    QTest::newRow("second row") << u"<3000|>3000"_s << u"a|b;c|dd;"_s << u"dd"_s << 2 << 5940.0;
}

void TstReportprinter::tableColumns()
{
    QFETCH(QString, format);
    QFETCH(QString, body);
    QFETCH(QString, word);
    QFETCH(int, anchor);
    QFETCH(double, x);
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.AddTable(format, QString(), body);
    vp.EndDoc();
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    const QRectF box = pages[0].find(word).box;
    QVERIFY(!box.isNull());
    const double got = (anchor == 0          ? box.left()
                               : anchor == 1 ? box.center().x()
                                             : box.right())
        - kMargin;
    QVERIFY2(qAbs(got - x) < kTol, qPrintable(u"%1 vs %2"_s.arg(got).arg(x)));
}

// A long cell wraps between words inside its column; the same text under "~" stays on one
// line with the words that fit, whole, and an ellipsis. A word wider than its column is cut
// with an ellipsis either way.
void TstReportprinter::tableWrapsOnlyWithoutTilde()
{
    const QString text = u"una nota bastante larga que no cabe en una columna estrecha"_s;
    const QStringList words = text.split(QLatin1Char(' '));
    for (const QString &format : { u"1500|3000"_s, u"~1500|3000"_s }) {
        ReportPrinter vp;
        pageSetUp(vp);
        vp.StartDoc();
        vp.AddTable(format, QString(), text + u"|otra;Electroencefalografista|otra;"_s);
        vp.EndDoc();
        const auto pages = written(vp);
        QCOMPARE(pages.size(), 1);
        QStringList shown;
        QSet<int> tops;
        for (const testsupport::Word &w : pages[0].words) {
            if (w.box.left() >= kMargin + 1500 || w.text == u"otra"_s)
                continue;
            shown << w.text;
            tops.insert(int(w.box.top() / 60));
            QVERIFY(w.box.left() >= kMargin);
            QVERIFY2(w.box.right() <= kMargin + 1500, qPrintable(w.text));
        }
        // The long word: its start and an ellipsis, in either format.
        const QString cut = shown.takeLast();
        QVERIFY2(cut.endsWith(u"…"_s) && u"Electroencefalografista"_s.startsWith(cut.chopped(1)),
            qPrintable(cut));
        if (format.startsWith(QLatin1Char('~'))) {
            QCOMPARE(tops.size(), 2);
            QVERIFY2(
                shown.size() >= 2 && shown.last().endsWith(u"…"_s), qPrintable(shown.join(u' ')));
            shown.last().chop(1);
            QCOMPARE(shown, words.mid(0, shown.size()));
        } else {
            QCOMPARE(shown, words);
            QVERIFY(tops.size() >= 4);
        }
    }
}

// Rows that do not fit go on to the next page under the repeated header, each row once and in
// order; the footer numbers every page.
void TstReportprinter::tableAcrossPages()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.setFooter(u"|Hoja %d|"_s);
    vp.StartDoc();
    vp.setFontBold(true);
    vp.AddTable(u"3000|>2000"_s, u"Nombre|Importe;"_s, QString(), 0xCDCDCD);
    vp.setFontBold(false);
    const int rows = 150;
    for (int i = 1; i <= rows; ++i)
        vp.AddTable(u"3000|>2000"_s, u"Nombre|Importe;"_s, u"Fila%1|%1;"_s.arg(i), 0, 0, true);
    vp.EndDoc();
    const auto pages = written(vp);
    QVERIFY(pages.size() >= 3);
    QCOMPARE(vp.PageCount(), pages.size());
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].lines();
        QCOMPARE(lines.first(), u"Nombre Importe"_s);
        QCOMPARE(lines.last(), u"Hoja %1"_s.arg(p + 1));
        for (qsizetype l = 1; l + 1 < lines.size(); ++l)
            QCOMPARE(lines[l], u"Fila%1 %1"_s.arg(next++));
        QVERIFY(pages[p].find(u"Fila%1"_s.arg(next - 1)).box.bottom()
            <= pages[p].size.height() - vp.MarginBottom());
    }
    QCOMPARE(next, rows + 1);
}

// Rows added to the table join it right under its header even after an empty paragraph,
// which then follows the table; after text, an added row starts a table of its own.
void TstReportprinter::rowsJoinTheOpenTable()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    const QString fmt = u"3000|3000"_s;
    const QString hdr = u"Cabecera|Valor;"_s;
    vp.AddTable(fmt, hdr, QString());
    vp.setParagraph(QString());
    vp.AddTable(fmt, hdr, u"a1|b1;"_s, 0, 0, true);
    vp.AddTable(fmt, hdr, u"a2|b2;"_s, 0, 0, true);
    vp.setParagraph(u"Fin"_s);
    vp.AddTable(fmt, hdr, u"a3|b3;"_s, 0, 0, true);
    vp.EndDoc();
    const auto pages = written(vp);
    QCOMPARE(pages.size(), 1);
    const auto &p = pages[0];
    QCOMPARE(p.lines(),
        QStringList({ u"Cabecera Valor"_s, u"a1 b1"_s, u"a2 b2"_s, u"Fin"_s, u"Cabecera Valor"_s,
            u"a3 b3"_s }));
    const double rowStep = p.find(u"a2"_s).box.top() - p.find(u"a1"_s).box.top();
    QVERIFY(rowStep > 0);
    QVERIFY(qAbs(p.find(u"a1"_s).box.top() - p.find(u"Cabecera"_s).box.top() - rowStep) < 20);
    // The empty line comes between the table and "Fin".
    QVERIFY(p.find(u"Fin"_s).box.top() - p.find(u"a2"_s).box.top() > 1.5 * rowStep);
}

void TstReportprinter::shading_data()
{
    QTest::addColumn<qint64>("shade");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("0 is no shade") << qint64(0) << false << QColor(Qt::white);
    QTest::newRow("light yellow row") << qint64(0xC0FFFF) << false << QColor(255, 255, 192);
    QTest::newRow("grey header") << qint64(0xCDCDCD) << true << QColor(205, 205, 205);
    QTest::newRow("desktop 3D highlight") << qint64(0x80000014) << false << QColor(Qt::white);
    QTest::newRow("desktop button face") << qint64(0x8000000F) << true << QColor(240, 240, 240);
    QTest::newRow("sign-extended colour") << qint64(-32645) << false << QColor(0x7B, 0x80, 0xFF);
}

void TstReportprinter::shading()
{
    QFETCH(qint64, shade);
    QFETCH(bool, header);
    QFETCH(QColor, expected);
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.setTableBorder(0);
    if (header)
        vp.AddTable(u"4000|4000"_s, u"|;"_s, QString(), shade, 0);
    else
        vp.AddTable(u"4000|4000"_s, QString(), u"|;"_s, 0, shade);
    vp.EndDoc();
    const double scale = 0.1; // pixels per twip
    QImage img(QSizeF(vp.pageSize(1) * scale).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    vp.paintPage(painter, 1, scale);
    painter.end();
    // Inside the row, away from its edges: the top margin, then half a row down.
    const QPoint inside(int((kMargin + 3000) * scale), int((vp.MarginTop() + 60) * scale));
    QCOMPARE(img.pixelColor(inside), expected);
    const QPoint beside(int((kMargin + 9000) * scale), inside.y());
    QCOMPARE(img.pixelColor(beside), QColor(Qt::white));
}

// The printer gets the pages the PDF has; the preview paints them.
void TstReportprinter::printerAndPreviewShowTheSamePages()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.setHeader(u"Izquierda||Derecha"_s);
    vp.StartDoc();
    vp.setFontSize(24);
    vp.setParagraph(u"Primera"_s);
    vp.NewPage();
    vp.setParagraph(u"Segunda"_s);
    vp.EndDoc();
    const auto exported = written(vp);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = m_tmp.filePath(u"printed.pdf"_s);
    printer.setOutputFileName(printed);
    QVERIFY(vp.printDocument(printer));
    const auto viaPrinter = testsupport::readPdf(printed);
    QCOMPARE(viaPrinter.size(), exported.size());
    for (int i = 0; i < exported.size(); ++i) {
        QCOMPARE(viaPrinter[i].lines(), exported[i].lines());
        const auto a = exported[i].words.first().box;
        const auto b = viaPrinter[i].words.first().box;
        QVERIFY(qAbs(a.left() - b.left()) < kTol && qAbs(a.top() - b.top()) < kTol);
    }
    QVERIFY(vp.printDocument(printer, 2, 2));
    const auto secondOnly = testsupport::readPdf(printed);
    QCOMPARE(secondOnly.size(), 1);
    QVERIFY(secondOnly[0].lines().contains(u"Segunda"_s));

    platform::ReportPreview preview;
    preview.resize(400, 600);
    preview.setDocument(&vp);
    preview.setZoomMode(platform::ReportPreview::zmPageWidth);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QImage shot = preview.viewport()->grab().toImage();
    int white = 0;
    int dark = 0;
    for (int yy = 0; yy < shot.height(); ++yy) {
        for (int xx = 0; xx < shot.width(); ++xx) {
            const QColor c = shot.pixelColor(xx, yy);
            white += c == Qt::white;
            dark += c.lightness() < 60;
        }
    }
    QVERIFY(white > shot.width() * shot.height() / 2); // the page
    QVERIFY(dark > 20); // its text
    preview.setPreviewPage(2);
    QCOMPARE(preview.PreviewPage(), 2);
}

void TstReportprinter::errorsOfActionsAndOutput()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.setAction(ReportPrinter::paStartDoc);
    QCOMPARE(vp.Error(), int(ReportPrinter::prNoError));
    vp.setParagraph(u"Guardado"_s);
    vp.setAction(ReportPrinter::paEndDoc);
    QCOMPARE(vp.PageCount(), 1);

    // No room between the margins: no document starts and the last one stays.
    vp.setMarginTop(9000);
    vp.setMarginBottom(9000);
    vp.setAction(ReportPrinter::paStartDoc);
    QCOMPARE(vp.Error(), int(ReportPrinter::prNoRoomOnPage));
    QVERIFY(!vp.IsDocOpen());
    QCOMPARE(vp.PageCount(), 1);
    QVERIFY_THROWS_EXCEPTION(OvError, vp.setParagraph(u"nada"_s));

    vp.EndDoc();
    QCOMPARE(vp.Error(), int(ReportPrinter::prNoDocument));

    QVERIFY(!vp.exportPdf(m_tmp.filePath(u"missing/folder/doc.pdf"_s)));
    QCOMPARE(vp.Error(), int(ReportPrinter::prOutputFailed));
    const auto pages = written(vp);
    QCOMPARE(vp.Error(), int(ReportPrinter::prNoError));
    QVERIFY(pages.value(0).lines().contains(u"Guardado"_s));
}

void TstReportprinter::badValuesRaise380_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("font size 0") << 0;
    QTest::newRow("text align 4") << 1;
    QTest::newRow("action 5") << 2;
    QTest::newRow("orientation 2") << 3;
    QTest::newRow("negative margin") << 4;
    QTest::newRow("unknown paper") << 5;
    QTest::newRow("table border 8") << 6;
    QTest::newRow("zoom 4") << 7;
}

void TstReportprinter::badValuesRaise380()
{
    QFETCH(int, which);
    ReportPrinter vp;
    const auto set = [&] {
        switch (which) {
        case 0:
            return vp.setFontSize(0);
        case 1:
            return vp.setTextAlign(4);
        case 2:
            return vp.setAction(5);
        case 3:
            return vp.setOrientation(2);
        case 4:
            return vp.setMarginLeft(-1);
        case 5:
            return vp.setPaperSize(2);
        case 7:
            return vp.setZoom(4);
        default:
            return vp.setTableBorder(8);
        }
    };
    try {
        set();
        QFAIL("no error");
    } catch (const OvError &e) {
        QCOMPARE(e.number, 380L);
    }
    QVERIFY(!vp.IsDocOpen());
}

// The devices are the system's printers; the document ends into its export file; the zoom
// mode reaches the preview showing it.
void TstReportprinter::devicesExportAndZoom()
{
    ReportPrinter vp;
    QCOMPARE(vp.NDevices(), int(QPrinterInfo::availablePrinterNames().size()));
    QCOMPARE(vp.Device(), QPrinterInfo::defaultPrinterName());
    vp.setDevice(u"no printer has this name"_s);
    QCOMPARE(vp.Device(), QPrinterInfo::defaultPrinterName());
    QVERIFY_THROWS_EXCEPTION(OvError, vp.Devices(vp.NDevices()));

    platform::ReportPreview preview;
    preview.setDocument(&vp);
    vp.setZoomMode(platform::ReportPreview::zmWholePage);
    QCOMPARE(preview.ZoomMode(), int(platform::ReportPreview::zmWholePage));
    vp.setZoomMode(4); // not one of the preview's
    QCOMPARE(preview.ZoomMode(), int(platform::ReportPreview::zmWholePage));
    QCOMPARE(vp.ZoomMode(), 4);
    vp.setZoom(75);
    QCOMPARE(preview.ZoomMode(), int(platform::ReportPreview::zmPercentage));
    QCOMPARE(preview.Zoom(), 75);
    QCOMPARE(vp.ZoomMode(), int(platform::ReportPreview::zmPercentage));

    const QString path = m_tmp.filePath(u"export.pdf"_s);
    vp.setExportFormat(4);
    vp.setExportFile(path);
    vp.StartDoc();
    vp.setHeader(ReportPrinter::literalInCodes(u"a{b}\\c"_s) + u"||"_s);
    vp.setParagraph(u"Exportado"_s);
    QVERIFY(!QFile::exists(path));
    vp.EndDoc();
    QCOMPARE(vp.Error(), int(ReportPrinter::prNoError));
    QCOMPARE(vp.ExportFormat(), 4);
    const QList<testsupport::PdfPage> pages = testsupport::readPdf(path);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.at(0).lines().contains(u"Exportado"_s));
    QVERIFY2(
        pages.at(0).lines().contains(u"a{b}\\c"_s), qPrintable(pages.at(0).lines().join(u'|')));

    vp.setExportFile(m_tmp.filePath(u"no/such/folder/x.pdf"_s));
    vp.StartDoc();
    vp.setParagraph(u"Nada"_s);
    vp.EndDoc();
    QCOMPARE(vp.Error(), int(ReportPrinter::prOutputFailed));
}

// Rich text after a paragraph: laid between the margins in the printer's font where it names
// none, its alignment and sizes kept, its lines carried over pages whole and in order.
void TstReportprinter::richTextBetweenTheMarginsAndOverPages()
{
    ReportPrinter vp;
    pageSetUp(vp);
    vp.setMarginLeft(820);
    vp.setMarginTop(860);
    vp.setFontName(u"Times New Roman"_s);
    vp.setFontSize(11);
    QString rtf = u"{\\rtf1\\ansi\\ansicpg1252{\\colortbl ;\\red255\\green0\\blue0;}"
                  u"\\pard\\qc Uno \\b dos\\b0\\par\\pard\\fs44 Grande\\fs22\\par "_s;
    const int count = 140;
    for (int i = 1; i <= count; ++i)
        rtf += u"\\cf1 Linea\\cf0  %1\\par "_s.arg(i);
    rtf += u"}"_s;
    vp.StartDoc();
    vp.setParagraph(u"Antes"_s);
    vp.setTextRTF(rtf);
    vp.setParagraph(u"Despues"_s);
    vp.EndDoc();
    const auto pages = written(vp);
    QVERIFY(pages.size() >= 3);
    QCOMPARE(vp.PageCount(), pages.size());

    const testsupport::PdfPage &first = pages.first();
    const QStringList firstLines = first.lines();
    QCOMPARE(firstLines.mid(0, 3), (QStringList { u"Antes"_s, u"Uno dos"_s, u"Grande"_s }));
    QVERIFY(qAbs(first.find(u"Antes"_s).box.left() - 820) < kTol);
    const double middle = 820 + (first.size.width() - 820 - kMargin) / 2;
    const auto uno = first.find(u"Uno"_s);
    const auto dos = first.find(u"dos"_s);
    QVERIFY(qAbs((uno.box.left() + dos.box.right()) / 2 - middle) < kTol);
    const double ratio = first.find(u"Grande"_s).box.height() / uno.box.height();
    QVERIFY2(ratio > 1.7 && ratio < 2.3, qPrintable(QString::number(ratio)));
    QVERIFY(first.find(u"Antes"_s).box.top() >= 860 - kTol);

    // The words' boxes are the font's, taller than its lines: the line pitch tells where a
    // line of the layout ends.
    const double pitch = first.find(u"Linea"_s, 1).box.top() - first.find(u"Linea"_s).box.top();
    QVERIFY(pitch > 200 && pitch < 300);
    int next = 1;
    for (const testsupport::PdfPage &page : pages) {
        int onPage = 0;
        for (const QString &line : page.lines()) {
            if (!line.startsWith(u"Linea"_s))
                continue;
            QCOMPARE(line, u"Linea %1"_s.arg(next));
            const auto word = page.find(u"Linea"_s, onPage++);
            QVERIFY(qAbs(word.box.left() - 820) < kTol);
            QVERIFY2(word.box.top() + pitch <= page.size.height() - vp.MarginBottom() + kTol,
                qPrintable(line));
            ++next;
        }
        // A page holds as many lines as fit: one more would have passed the margin.
        if (&page != &pages.last()) {
            const auto last = page.find(u"Linea"_s, onPage - 1);
            QVERIFY(last.box.top() + 2 * pitch > page.size.height() - vp.MarginBottom());
        }
        if (&page != &first)
            QVERIFY(qAbs(page.find(u"Linea"_s).box.top() - 860) < kTol);
    }
    QCOMPARE(next, count + 1);
    QCOMPARE(pages.last().lines().last(), u"Despues"_s);
}

void TstReportprinter::exportsAreForThisAccountAlone_data()
{
    QTest::addColumn<QString>("format");
    for (const char *f : { "pdf", "txt", "html", "docx" })
        QTest::newRow(f) << QString::fromLatin1(f);
}

// A report holds a practice's clients: whatever it is exported as, the new file is 0600.
void TstReportprinter::exportsAreForThisAccountAlone()
{
    QFETCH(QString, format);
    ReportPrinter vp;
    pageSetUp(vp);
    vp.StartDoc();
    vp.setParagraph(u"Toby, de Marta García"_s);
    vp.EndDoc();
    const QString path = m_tmp.filePath(u"private."_s + format);
    const bool ok = format == u"pdf"_s ? vp.exportPdf(path)
        : format == u"txt"_s           ? vp.exportText(path)
        : format == u"html"_s          ? vp.exportHtml(path)
                                       : vp.exportDocx(path);
    QVERIFY(ok);
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

QTEST_MAIN(TstReportprinter)
#include "tst_reportprinter.moc"
