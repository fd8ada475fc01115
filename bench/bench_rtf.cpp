// Rich text read and written as RTF, against Qt's own HTML of the same document in the same
// run: a document of about 1 MB of RTF as the rich text box writes it (paragraphs of plain,
// bold, italic, underlined and coloured runs in three fonts and sizes, accented letters,
// tabs and line breaks, some centred), read with platform::rtf::read against setHtml of its
// HTML, and written with platform::rtf::write against toHtml.
//
// usage: kivora-bench-rtf    (prints the figures and their ratios; no server needed)

#include "bench_support.h"

#include "platform/core/text/Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kTarget = 1024 * 1024;

// Paragraphs until the RTF holds kTarget bytes.
void fill(QTextDocument &doc)
{
    const QStringList fonts { u"Arial"_s, u"Times New Roman"_s, u"Courier New"_s };
    const QList<QColor> colours { QColor(), QColor(200, 0, 0), QColor(0, 0, 128) };
    QTextCursor c(&doc);
    int n = 0;
    for (;;) {
        for (int block = 0; block < 200; ++block, ++n) {
            if (n > 0) {
                QTextBlockFormat bf;
                bf.setAlignment(n % 7 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
                c.insertBlock(bf);
            }
            QTextCharFormat plain;
            plain.setFontFamilies({ fonts.at(n % 3) });
            plain.setFontPointSize(n % 3 == 2 ? 9 : 10 + n % 2);
            QTextCharFormat bold = plain;
            bold.setFontWeight(QFont::Bold);
            QTextCharFormat italic = plain;
            italic.setFontItalic(true);
            QTextCharFormat coloured = plain;
            if (colours.at(n % 3).isValid())
                coloured.setForeground(colours.at(n % 3));
            coloured.setFontUnderline(n % 2 == 0);
            c.insertText(u"Consulta %1: "_s.arg(n), bold);
            c.insertText(u"paciente con otitis externa, tratamiento con gotas óticas "
                         u"cada 12 horas durante "_s,
                plain);
            c.insertText(u"siete días"_s, italic);
            c.insertText(u"; revisión en dos semanas.\u2028Peso:\t24,5 kg\tTemperatura: "
                         u"38,5 ºC. "_s,
                plain);
            c.insertText(u"Vacuna anual pendiente."_s, coloured);
        }
        if (platform::rtf::write(doc).size() >= kTarget)
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    fill(doc);
    const QByteArray rtf = platform::rtf::write(doc);
    const QString html = doc.toHtml();

    QByteArray written;
    QString writtenHtml;
    const double writeRtf = bench::bestOf([&] { written = platform::rtf::write(doc); });
    const double writeHtml = bench::bestOf([&] { writtenHtml = doc.toHtml(); });
    const double readRtf = bench::bestOf([&] {
        QTextDocument back;
        platform::rtf::read(rtf, back);
    });
    const double readHtml = bench::bestOf([&] {
        QTextDocument back;
        back.setHtml(html);
    });
    QTextDocument check;
    platform::rtf::read(rtf, check);
    const bool same = check.toPlainText() == doc.toPlainText() && written == rtf;

    std::printf("Rich text of %d paragraphs: RTF %.2f MB, HTML %.2f MB (best of %d runs)\n",
        doc.blockCount(), rtf.size() / 1048576.0, html.toUtf8().size() / 1048576.0, bench::kRuns);
    std::printf("  read  rtf::read %9.1f ms   setHtml %9.1f ms   ratio %5.2f\n", readRtf, readHtml,
        readRtf / readHtml);
    std::printf("  write rtf::write%9.1f ms   toHtml  %9.1f ms   ratio %5.2f\n", writeRtf,
        writeHtml, writeRtf / writeHtml);
    std::printf("  read back as written: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
