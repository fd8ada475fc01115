// Rich text read from and written to RTF: the rich text box's own files read and written
// back byte for byte, the formats they carry, a document made in the editor kept through a
// write and a read, and damaged files read as far as they go.
#include "platform/core/text/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/rtf/"_s + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The blocks' texts, one line each (line breaks inside a paragraph stay U+2028).
QString blockTexts(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(u'\n');
}

QString alignName(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    return a == Qt::AlignHCenter ? u"centre"_s
        : a == Qt::AlignRight    ? u"right"_s
        : a == Qt::AlignJustify  ? u"justify"_s
                                 : u"left"_s;
}

// Each paragraph as "= alignment", each run as "text|family|points|biu|colour", each
// picture as "picture WxH" (its shown size), as the editor would show them.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    const QFont def = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        out << u"= "_s + alignName(b.blockFormat().alignment());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(img.name()));
                const QImage pixels = res.userType() == QMetaType::QImage
                    ? res.value<QImage>()
                    : QImage::fromData(res.toByteArray());
                out << u"picture %1x%2"_s.arg(img.width() > 0 ? img.width() : pixels.width())
                           .arg(img.height() > 0 ? img.height() : pixels.height());
                continue;
            }
            const QStringList fam = f.fontFamilies().toStringList();
            const double pt
                = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : def.pointSizeF();
            QString flags;
            flags += f.fontWeight() >= QFont::Bold ? u'b' : u'-';
            flags += f.fontItalic() ? u'i' : u'-';
            flags += f.fontUnderline() ? u'u' : u'-';
            const QString colour
                = f.foreground().style() == Qt::NoBrush ? u"auto"_s : f.foreground().color().name();
            out << fr.text() + u'|' + (fam.isEmpty() ? def.family() : fam.first()) + u'|'
                    + QString::number(pt) + u'|' + flags + u'|' + colour;
        }
    }
    return out;
}

} // namespace

class TstRtf final : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void runsAndParagraphs_data();
    void runsAndParagraphs();
    void picturesKeepTheirBytes();
    void editorDocumentSurvivesWriteAndRead();
    void damagedInput_data();
    void damagedInput();
};

void TstRtf::roundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text");

    QTest::newRow("runs") << u"runs.rtf"_s << u"runs.rtf"_s
                          << u"Plain bold italic underlined all three end\nred navy auto\n"
                             u"Times eleven Courier fourteen"_s;
    QTest::newRow("paragraphs")
        << u"paragraphs.rtf"_s << u"paragraphs.rtf"_s
        << u"Left\nCentred\nRight\nJustified text\nFirst line\u2028second line\n\n"
           u"Name:\tRex\t4"_s;
    QTest::newRow("characters") << u"characters.rtf"_s << u"characters.rtf"_s
                                << u"Café € 5, España, «comillas»\nΩmega あ 😀\n"
                                   u"Back\\slash {braces}"_s;
    QTest::newRow("pictures") << u"pictures.rtf"_s << u"pictures.rtf"_s
                              << u"Logo: \uFFFC\n\uFFFC photo"_s;
    // What the rich text box of the desktop writes, with words of its own: read for its
    // text and formats, written back in the words this system writes.
    QTest::newRow("richedit") << u"richedit.rtf"_s << u"richedit-written.rtf"_s
                              << u"Consulta de Rex:\nvacuna\nfin"_s;
}

void TstRtf::roundTrip()
{
    QFETCH(QString, input);
    QFETCH(QString, written);
    QFETCH(QString, text);
    const QByteArray in = fixture(input);
    QVERIFY(!in.isEmpty());
    QTextDocument doc;
    platform::rtf::read(in, doc);
    QCOMPARE(blockTexts(doc), text);
    QCOMPARE(platform::rtf::write(doc), fixture(written));
}

void TstRtf::runsAndParagraphs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("runs") << u"runs.rtf"_s
                          << QStringList {
                                 u"= left"_s,
                                 u"Plain |Arial|10|---|auto"_s,
                                 u"bold|Arial|10|b--|auto"_s,
                                 u" |Arial|10|---|auto"_s,
                                 u"italic|Arial|10|-i-|auto"_s,
                                 u" |Arial|10|---|auto"_s,
                                 u"underlined|Arial|10|--u|auto"_s,
                                 u" |Arial|10|---|auto"_s,
                                 u"all three|Arial|10|biu|auto"_s,
                                 u" end|Arial|10|---|auto"_s,
                                 u"= left"_s,
                                 u"red|Arial|10|---|#ff0000"_s,
                                 u" navy|Arial|10|---|#000080"_s,
                                 u" auto|Arial|10|---|auto"_s,
                                 u"= left"_s,
                                 u"Times eleven |Times New Roman|11|---|auto"_s,
                                 u"Courier fourteen|Courier New|14|---|auto"_s,
                             };
    QTest::newRow("alignments") << u"paragraphs.rtf"_s
                                << QStringList {
                                       u"= left"_s,
                                       u"Left|Arial|10|---|auto"_s,
                                       u"= centre"_s,
                                       u"Centred|Arial|10|---|auto"_s,
                                       u"= right"_s,
                                       u"Right|Arial|10|---|auto"_s,
                                       u"= justify"_s,
                                       u"Justified text|Arial|10|---|auto"_s,
                                       u"= left"_s,
                                       u"First line\u2028second line|Arial|10|---|auto"_s,
                                       u"= left"_s,
                                       u"= left"_s,
                                       u"Name:\tRex\t4|Arial|10|---|auto"_s,
                                   };
    QTest::newRow("richedit") << u"richedit.rtf"_s
                              << QStringList {
                                     u"= left"_s,
                                     u"Consulta de |Arial|10|---|auto"_s,
                                     u"Rex|Arial|10|b--|auto"_s,
                                     u":|Arial|10|---|auto"_s,
                                     u"= centre"_s,
                                     u"vacuna|Arial|10|-i-|#ff0000"_s,
                                     u"= left"_s,
                                     u"fin|Calibri|11|---|auto"_s,
                                 };
}

void TstRtf::runsAndParagraphs()
{
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    platform::rtf::read(fixture(input), doc);
    QCOMPARE(describe(doc), expected);
}

void TstRtf::picturesKeepTheirBytes()
{
    QTextDocument doc;
    platform::rtf::read(fixture(u"pictures.rtf"_s), doc);
    QCOMPARE(describe(doc),
        (QStringList { u"= left"_s, u"Logo: |Arial|10|---|auto"_s, u"picture 40x30"_s,
            u"= centre"_s, u"picture 8x8"_s, u" photo|Arial|10|---|auto"_s }));
    QList<QByteArray> stored;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                stored << doc.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray();
            }
        }
    }
    QCOMPARE(stored, (QList<QByteArray> { fixture(u"picture.png"_s), fixture(u"picture.jpg"_s) }));
    // The document draws the pictures from those bytes.
    QImage page(300, 120, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    doc.drawContents(&painter);
    painter.end();
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            red += page.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    }
    QVERIFY2(red > 600, qPrintable(QString::number(red))); // most of 40 x 30
}

void TstRtf::editorDocumentSurvivesWriteAndRead()
{
    // As the editor leaves it: its own font as the default, formats merged in by the tools,
    // a picture pasted as an image.
    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Times New Roman"_s, 11));
    QTextCursor c(&doc);
    c.insertText(u"Sin formato "_s);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(u"negrita "_s, bold);
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    blue.setFontPointSize(16);
    blue.setFontFamilies({ u"Arial"_s });
    c.insertText(u"azul € Ω \\{}"_s, blue);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    doc.addResource(QTextDocument::ImageResource, QUrl(u"pasted"_s), image);
    c.insertImage(u"pasted"_s);
    c.insertText(u"\ttab\u2028line"_s, QTextCharFormat());

    const QByteArray rtf = platform::rtf::write(doc);
    QTextDocument back;
    back.setDefaultFont(QFont(u"Arial"_s, 8)); // nothing may hang on the reader's default
    platform::rtf::read(rtf, back);

    QCOMPARE(describe(back), describe(doc));
    // Written again, the document reads as the first writing did.
    QCOMPARE(platform::rtf::write(back), rtf);
}

void TstRtf::damagedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    const QByteArray deep = QByteArray(5000, '{') + "deep" + QByteArray(5000, '}');
    QTest::newRow("group left open") << QByteArray("{\\rtf1 abc{\\b def") << u"abcdef"_s;
    QTest::newRow("extra closing brace") << QByteArray("{\\rtf1 abc}} def}") << u"abc"_s;
    QTest::newRow("cut after a paragraph") << QByteArray("{\\rtf1 abc\\par de\\b") << u"abc\nde"_s;
    QTest::newRow("cut in a hex escape") << QByteArray("{\\rtf1 abc\\'e") << u"abc"_s;
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 abc\\") << u"abc"_s;
    QTest::newRow("cut in a picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47") << u"a"_s;
    QTest::newRow("bin past the end") << QByteArray("{\\rtf1 abc\\bin999999 xyz}") << u"abc"_s;
    QTest::newRow("bin passed over") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << u"ab"_s;
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << u"ab"_s;
    QTest::newRow("unknown words")
        << QByteArray("{\\rtf1 \\foo\\bar12 x\\zz-5 y\\qwerty  z}") << u"xy z"_s;
    QTest::newRow("starred group")
        << QByteArray("{\\rtf1 a{\\*\\generator Riched20;}{\\*\\x{nested}}b}") << u"ab"_s;
    QTest::newRow("style sheet and information")
        << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}a}") << u"a"_s;
    QTest::newRow("stand-in of two") << QByteArray("{\\rtf1\\uc2 \\u233 xxY}") << u"éY"_s;
    QTest::newRow("no stand-in") << QByteArray("{\\rtf1\\uc0\\u233 Y}") << u"éY"_s;
    QTest::newRow("stand-in cut by the group") << QByteArray("{\\rtf1 {\\u233}x}") << u"éx"_s;
    QTest::newRow("stand-in as an escape") << QByteArray("{\\rtf1 \\u8364\\'80x}") << u"€x"_s;
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + deep + "!}") << u"deep!"_s;
    QTest::newRow("huge numbers") << QByteArray(
        "{\\rtf1\\fs99999999999999 a\\cf99999 b\\f-5 c\\uc999999 \\u99999999 d}")
                                  << u"abc"_s;
    QTest::newRow("bad picture") << QByteArray(
        "{\\rtf1{\\pict\\pngblip zz0011}a{\\pict\\wmetafile8 0102}b}")
                                 << u"ab"_s;
    QTest::newRow("colour and font out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf7\\f9 a}") << u"a"_s;
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1\\" + QByteArray(1000, 'a') + " x}") << u"x"_s;
    QTest::newRow("raw high bytes") << QByteArray("{\\rtf1 caf\xe9}") << u"café"_s;
    QTest::newRow("other code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'c1}") << u"АБ"_s;
    QTest::newRow("unknown code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9}") << u"é"_s;
    QTest::newRow("not rtf") << QByteArray("plain caf\xe9") << u"plain café"_s;
    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("only a brace") << QByteArray("{\\rtf") << QString();
}

void TstRtf::damagedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    // A copy of exactly the bytes given, so a read past the end would show under the
    // sanitizers.
    QByteArray exact(rtf.constData(), rtf.size());
    QTextDocument doc;
    platform::rtf::read(QByteArrayView(exact.constData(), exact.size()), doc);
    QCOMPARE(blockTexts(doc), text);
    // Whatever was read can be written and read again.
    QTextDocument again;
    platform::rtf::read(platform::rtf::write(doc), again);
    QCOMPARE(blockTexts(again), text);
}

QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
