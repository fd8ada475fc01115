// The renderer on its own: pictures and barcodes land in their boxes, page breaks repeat a
// band's header, a field the rows lack prints empty and is logged once.
#include "ReportRenderer.h"
#include "ReportTemplate.h"

#include "platform/widgets/print/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kivora::Reports;

namespace {

Services plainServices(QStringList *log)
{
    Services s;
    s.translate = [](const QString &t) { return t; };
    s.amount = [](const QVariant &v, int d) { return QString::number(v.toDouble(), 'f', d); };
    s.amountInWords = [](const QVariant &v) { return v.toString(); };
    s.date = [](const QVariant &v) { return v.toString(); };
    s.log = [log](const QString &line) { *log << line; };
    return s;
}

// The page at one pixel per 15 twips (96 dpi).
QImage pageImage(platform::ReportPrinter &vp, int page)
{
    const QSizeF size = vp.pageSize(page) / 15.0;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    vp.paintPage(painter, page, 1.0 / 15.0);
    return image;
}

int darkPixels(const QImage &image, const QRect &box)
{
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

Template parse(const QByteArray &xml, QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"t.xml"_s);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(xml);
    f.close();
    Template t;
    ParseError e;
    if (!readTemplate(path, t, e))
        qWarning() << e.message << e.line << e.column;
    return t;
}

} // namespace

class TstReportsRender final : public QObject
{
    Q_OBJECT

private slots:
    void shippedTemplatesRead_data();
    void shippedTemplatesRead();
    void barcodes_data();
    void barcodes();
    void picturesInTheirBoxes();
    void bandHeaderOnEveryPage();
    void pdfTakesItsPlaceWhole();
    void statementKinds_data();
    void statementKinds();
};

void TstReportsRender::shippedTemplatesRead_data()
{
    QTest::addColumn<QString>("path");
    const QString root = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/"_s;
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s }) {
        for (const QString &f : QDir(root + lang).entryList({ u"*.xml"_s }, QDir::Files))
            QTest::addRow("%s/%s", qPrintable(lang), qPrintable(f)) << root + lang + u'/' + f;
    }
}

// Every shipped template reads, and each language ships the same set.
void TstReportsRender::shippedTemplatesRead()
{
    QFETCH(QString, path);
    Template t;
    ParseError e;
    QVERIFY2(readTemplate(path, t, e),
        qPrintable(u"%1 (%2, %3)"_s.arg(e.message).arg(e.line).arg(e.column)));
    QVERIFY(!t.sections.isEmpty());
    const QString name = QFileInfo(path).fileName();
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s }) {
        QVERIFY(QFileInfo::exists(
            QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/"_s + lang + u'/' + name));
    }
}

void TstReportsRender::statementKinds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("select") << u"SELECT a FROM t WHERE b = ?"_s << true;
    QTest::newRow("lower case, new line") << u"select\n a from t"_s << true;
    QTest::newRow("with") << u"WITH x AS (SELECT 1 AS a) SELECT a FROM x"_s << true;
    QTest::newRow("closing semicolon") << u"SELECT 1;"_s << true;
    QTest::newRow("semicolon in a value") << u"SELECT 'a;b' AS t"_s << true;
    QTest::newRow("leading comment") << u"/* list */ SELECT 1"_s << true;
    QTest::newRow("two statements") << u"SELECT 1; SELECT 2"_s << false;
    QTest::newRow("update") << u"UPDATE t SET a = 1"_s << false;
    QTest::newRow("call") << u"CALL p()"_s << false;
    QTest::newRow("quoted keyword first") << u"'SELECT' DELETE FROM t"_s << false;
    QTest::newRow("empty") << u" ; "_s << false;
}

// A template's statement: one reading, as the server would split it.
void TstReportsRender::statementKinds()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QCOMPARE(Kivora::Reports::isOneReading(sql), accepted);
}

void TstReportsRender::barcodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("ean-13 of twelve digits") << u"400638133393"_s << true;
    QTest::newRow("ean-13 with its check digit") << u"4006381333931"_s << true;
    QTest::newRow("code 128") << u"CLI-9001"_s << true;
    QTest::newRow("nothing") << u"  "_s << false;
}

void TstReportsRender::barcodes()
{
    QFETCH(QString, code);
    QFETCH(bool, drawn);
    QCOMPARE(!barcodeImage(code).isNull(), drawn);
    QCOMPARE(ean13CheckDigit(u"400638133393"_s), 1);
}

// A picture from a label and a barcode are drawn inside their boxes and nowhere else.
void TstReportsRender::picturesInTheirBoxes()
{
    QTemporaryDir dir;
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString picture = dir.filePath(u"p.png"_s);
    QVERIFY(black.save(picture));
    const Template t = parse("<report paperWidth=\"6000\" paperHeight=\"6000\" marginLeft=\"0\" "
                             "marginRight=\"0\" marginTop=\"0\" marginBottom=\"0\">"
                             "<section name=\"Main\"><body height=\"6000\">"
                             "<picture x=\"1500\" y=\"1500\" w=\"1500\" h=\"1500\" label=\"pic\"/>"
                             "<barcode x=\"0\" y=\"4500\" w=\"4500\" h=\"1200\" label=\"code\"/>"
                             "</body></section></report>",
        dir);
    QCOMPARE(t.sections.size(), 1);
    Filling filling;
    filling.labels.insert(u"pic"_s, picture);
    filling.labels.insert(u"code"_s, u"400638133393"_s);
    QStringList log;
    platform::ReportPrinter vp;
    render(vp, t, filling, plainServices(&log));
    QCOMPARE(vp.PageCount(), 1);
    const QImage page = pageImage(vp, 1);
    QVERIFY(darkPixels(page, QRect(105, 105, 90, 90)) > 90 * 90 * 9 / 10);
    QCOMPARE(darkPixels(page, QRect(0, 0, 95, 95)), 0);
    const int bars = darkPixels(page, QRect(0, 300, 300, 80));
    QVERIFY2(bars > 300 * 80 / 5, qPrintable(QString::number(bars)));
    QVERIFY(log.isEmpty());
}

// Rows that go on to the next page take the band's header with them; a missing field is
// logged once however many rows print it.
void TstReportsRender::bandHeaderOnEveryPage()
{
    QTemporaryDir dir;
    const Template t = parse("<report paperWidth=\"6000\" paperHeight=\"3000\" marginLeft=\"0\" "
                             "marginRight=\"0\" marginTop=\"300\" marginBottom=\"300\">"
                             "<section name=\"Rows\" repeat=\"1\"><header height=\"300\">"
                             "<text x=\"0\" y=\"0\" w=\"3000\">Head</text></header>"
                             "<body height=\"300\"><field x=\"0\" y=\"0\" w=\"2000\" name=\"n\"/>"
                             "<field x=\"3000\" y=\"0\" w=\"2000\" name=\"none\"/></body>"
                             "</section></report>",
        dir);
    Filling filling;
    Rows rows;
    rows.names << u"N"_s;
    for (int i = 0; i < 20; ++i)
        rows.rows << QVariantList { i };
    filling.rows.insert(u"rows"_s, rows);
    QStringList log;
    platform::ReportPrinter vp;
    render(vp, t, filling, plainServices(&log));
    // 2400 twips per page: the header and seven rows.
    QCOMPARE(vp.PageCount(), 3);
    QCOMPARE(log.size(), 1);
    QVERIFY(log[0].contains(u"none"_s));
}

// The PDF is written beside its name and takes the name only when complete: an old file
// is replaced whole, nothing is left behind, and a folder that cannot be written keeps
// nothing.
void TstReportsRender::pdfTakesItsPlaceWhole()
{
    QTemporaryDir dir;
    platform::ReportPrinter vp;
    vp.StartDoc();
    vp.setParagraph(u"Texto"_s);
    vp.EndDoc();
    const QString path = dir.filePath(u"out.pdf"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    QVERIFY(vp.exportPdf(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    QVERIFY(!written.readAll().contains("xxxxxxxx"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"out.pdf"_s });
    QVERIFY(!vp.exportPdf(dir.filePath(u"none/out.pdf"_s)));
    QCOMPARE(vp.Error(), int(platform::ReportPrinter::prOutputFailed));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"none"_s)));
}

QTEST_MAIN(TstReportsRender)
#include "tst_reports_render.moc"
