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
#include <QTextTable>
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

// The document as paragraphs and tables: a paragraph's text, "table RxC", then each row as
// "| cell | cell" (a cell's paragraphs joined by "/").
QStringList structure(const QTextDocument &doc)
{
    QStringList out;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            out << u"table %1x%2"_s.arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r) {
                QString row;
                for (int c = 0; c < table->columns(); ++c) {
                    QStringList paragraphs;
                    const QTextTableCell cell = table->cellAt(r, c);
                    for (auto b = cell.begin(); !b.atEnd(); ++b)
                        paragraphs << b.currentBlock().text();
                    row += u"| "_s + paragraphs.join(u'/') + u' ';
                }
                out << row.trimmed();
            }
        } else if (!it.currentFrame()) {
            out << it.currentBlock().text();
        }
    }
    return out;
}

// The bytes of every picture, in the document's order.
QList<QByteArray> pictureBytes(const QTextDocument &doc)
{
    QList<QByteArray> stored;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                stored << doc.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray();
            }
        }
    }
    return stored;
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
    void officeDocument();
    void tablesPicturesAndBullets_data();
    void tablesPicturesAndBullets();
    void metafileKeptAsItCame();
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
                              << u"Consulta de Rex:\nvacuna\n\uFFFCfin"_s;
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
                                     u"picture 4x3"_s,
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
    QCOMPARE(pictureBytes(doc),
        (QList<QByteArray> { fixture(u"picture.png"_s), fixture(u"picture.jpg"_s) }));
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

// What LibreOffice writes: a picture in {\*\shppict} with its metafile twin, a floating one in
// {\*\shpinst} beside a fill picture of its own, a bullet list and a 3 x 3 table; read, then
// written and read again.
void TstRtf::officeDocument()
{
    const QStringList expected {
        u"Informe de Ñoño: año 2026, 12,50 € pagado."_s,
        u"Foto en línea: \uFFFC fin."_s,
        u"•\tVacuna rabia"_s,
        u"•\tDesparasitación"_s,
        u"table 3x3"_s,
        u"| Paciente | Especie | Peso"_s,
        u"| Ñoño | Perro | 12,5 kg"_s,
        u"| Misu | Gato | 4 kg"_s,
        u"Después de la tabla."_s,
        u"\uFFFCFoto flotante."_s,
    };
    const QList<QByteArray> pictures { fixture(u"office-inline.png"_s),
        fixture(u"office-floating.png"_s) };
    QTextDocument doc;
    platform::rtf::read(fixture(u"office.rtf"_s), doc);
    QCOMPARE(structure(doc), expected);
    QCOMPARE(pictureBytes(doc), pictures);
    const QTextTable *table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(table);
    QCOMPARE(table->format().columnWidthConstraints().value(1).rawValue(), (6425 - 3213) / 15.0);

    const QByteArray rtf = platform::rtf::write(doc);
    QCOMPARE(rtf.count("\\row"), 3);
    QCOMPARE(rtf.count("\\cell "), 0); // every \cell is followed by a word or a line end
    QVERIFY(rtf.contains("\\cellx3213") && rtf.contains("\\cellx6425"));
    QTextDocument back;
    platform::rtf::read(rtf, back);
    QCOMPARE(structure(back), expected);
    QCOMPARE(pictureBytes(back), pictures);
    QCOMPARE(platform::rtf::write(back), rtf);
}

void TstRtf::tablesPicturesAndBullets_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("pictures");

    const QByteArray png = fixture(u"picture.png"_s).toHex();
    QTest::newRow("paragraph after a table")
        << QByteArray("{\\rtf1 Antes\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell"
                      "\\row\\pard Despu\\'e9s\\par}")
        << QStringList { u"Antes"_s, u"table 1x2"_s, u"| A | B"_s, u"Después"_s } << 0;
    QTest::newRow("empty cells and a wider row")
        << QByteArray(
               "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl\\cell B\\cell\\row"
               "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl 1\\cell 2\\cell 3\\cell\\row}")
        << QStringList { QString(), u"table 2x3"_s, u"|  | B |"_s, u"| 1 | 2 | 3"_s, QString() }
        << 0;
    QTest::newRow("two paragraphs in a cell")
        << QByteArray("{\\rtf1 x\\par\\trowd\\cellx1000\\intbl uno\\par dos\\cell\\row\\pard fin}")
        << QStringList { u"x"_s, u"table 1x1"_s, u"| uno/dos"_s, u"fin"_s } << 0;
    QTest::newRow("a list item's bullet inside a cell")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\intbl{\\listtext\\pard \\'95\\tab}A\\cell\\row}")
        << QStringList { QString(), u"table 1x1"_s, u"| •\tA"_s, QString() } << 0;
    QTest::newRow("nested cell is a paragraph")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\intbl a\\nestcell{\\*\\nesttableprops\\nestrow}b"
                      "\\cell\\row}")
        << QStringList { QString(), u"table 1x1"_s, u"| a/b"_s, QString() } << 0;
    QTest::newRow("Symbol bullets")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "{\\listtext\\f1 \\'b7\\tab}Uno\\par{\\listtext\\f1 \\u61623 ?\\tab}Dos\\par"
                      "\\f0 \\'b7 punto}")
        << QStringList { u"•\tUno"_s, u"•\tDos"_s, u"· punto"_s } << 0;
    QTest::newRow("a section ends its paragraph")
        << QByteArray("{\\rtf1 uno\\sect dos}") << QStringList { u"uno"_s, u"dos"_s } << 0;
    QTest::newRow("shppict: the picture, not its twin") << QByteArray(
        "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv x}}}\\pngblip " + png
        + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}") << QStringList { u"a\uFFFCb"_s }
                                                        << 1;
    QTest::newRow("shpinst: the shape's picture, not its fill")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 75}}"
                      "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip "
               + png + "}}}{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " + png
               + "}}}{\\shptxt texto}}{\\shprslt{\\pict\\pngblip " + png + "}}}fin}")
        << QStringList { u"\uFFFCfin"_s } << 1;
    QTest::newRow("unknown starred group still left out")
        << QByteArray("{\\rtf1 a{\\*\\foo{\\pict\\pngblip " + png + "}}b}")
        << QStringList { u"ab"_s } << 0;
}

void TstRtf::tablesPicturesAndBullets()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QFETCH(int, pictures);
    QTextDocument doc;
    platform::rtf::read(rtf, doc);
    QCOMPARE(structure(doc).join(u'\n'), expected.join(u'\n'));
    QCOMPARE(pictureBytes(doc).size(), pictures);
    // Written and read again, the same paragraphs and cells.
    QTextDocument again;
    platform::rtf::read(platform::rtf::write(doc), again);
    QCOMPARE(structure(again).join(u'\n'), expected.join(u'\n'));
}

// A metafile cannot be drawn here: it shows as a frame of its size and is written back as
// it came.
void TstRtf::metafileKeptAsItCame()
{
    const QByteArray in
        = "{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 0102ab}b"
          "{\\pict\\emfblip\\picw5080\\pich2540 01000000}}";
    QTextDocument doc;
    platform::rtf::read(in, doc);
    QCOMPARE(describe(doc).filter(u"picture"_s),
        (QStringList { u"picture 96x48"_s, u"picture 192x96"_s }));
    const QByteArray out = platform::rtf::write(doc);
    QVERIFY2(out.contains("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n"
                          "0102ab\r\n}"),
        out.constData());
    QVERIFY2(
        out.contains("{\\pict\\emfblip\\picw5080\\pich2540\r\n01000000\r\n}"), out.constData());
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
    // A metafile cannot be drawn, but it is kept.
    QTest::newRow("bad picture") << QByteArray(
        "{\\rtf1{\\pict\\pngblip zz0011}a{\\pict\\wmetafile8 0102}b}")
                                 << u"a\uFFFCb"_s;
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
