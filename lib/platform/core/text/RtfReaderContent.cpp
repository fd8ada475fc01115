// The RTF reader's content: text gathered by format and inserted, paragraphs, the code
// page, the font and colour tables, and pictures.
#include "platform/core/text/RtfReader.h"

#include "platform/core/files/TextFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace platform::rtf::detail {

namespace {

const char *codecName(int codePage)
{
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 65001:
        return "UTF-8";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    default:
        return nullptr;
    }
}

} // namespace

void Reader::textRun()
{
    const char *start = m_p;
    while (
        m_p < m_end && *m_p != '\\' && *m_p != '{' && *m_p != '}' && *m_p != '\r' && *m_p != '\n')
        ++m_p;
    QByteArrayView run(start, m_p - start);
    switch (top().dest) {
    case Dest::Skip:
    case Dest::Shape:
        return;
    case Dest::ShapeName:
        if (m_shapeProp.size() < kMaxWord)
            m_shapeProp += run.trimmed().toByteArray();
        return;
    case Dest::ColorTable:
        colorText(run);
        return;
    case Dest::Pict:
        if (m_pictDepth == qsizetype(m_stack.size()))
            pictText(run);
        return;
    case Dest::FontTable:
        fontText(decode(run.toByteArray()));
        return;
    case Dest::Text:
        break;
    }
    while (m_skip > 0 && !run.isEmpty()) {
        --m_skip;
        run = run.sliced(1);
    }
    // A list item's label: the bullet and its tab, without the blanks written before them.
    if (top().listText && run.trimmed().isEmpty())
        return;
    // Plain ASCII goes in as it stands; other bytes through the code page; control
    // characters other than the tab are no text.
    qsizetype i = 0;
    while (i < run.size()) {
        qsizetype j = i;
        while (j < run.size() && uchar(run[j]) >= 0x20 && uchar(run[j]) < 0x7F)
            ++j;
        if (j > i) {
            flushBytes();
            addText(QString::fromLatin1(run.sliced(i, j - i)));
            i = j;
            continue;
        }
        const uchar c = uchar(run[i]);
        if (c >= 0x80)
            addByte(char(c));
        else if (c == '\t')
            addText(u"\t");
        ++i;
    }
}

void Reader::ensureFormat()
{
    placePendingPar();
    if (top().ch == m_textState)
        return;
    flushRun();
    m_textState = top().ch;
}

void Reader::addText(QStringView text)
{
    ensureFormat();
    flushBytes();
    m_text += text;
}

void Reader::addByte(char byte)
{
    // The Symbol font's bullet byte is no middle dot.
    if (uchar(byte) == kSymbolBulletByte) {
        const int font = top().ch.font >= 0 ? top().ch.font : m_deff;
        if (m_fontCharset.value(font) == kSymbolCharset) {
            addText(u"\u2022");
            return;
        }
    }
    ensureFormat();
    m_bytes.append(byte);
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_text += decode(m_bytes);
    m_bytes.clear();
}

void Reader::flushRun()
{
    flushBytes();
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, formatOf(m_textState));
    m_text.clear();
}

void Reader::placePendingPar()
{
    syncTable();
    if (!m_parPending)
        return;
    m_parPending = false;
    flushRun();
    m_cursor.insertBlock();
}

void Reader::endParagraph()
{
    placePendingPar();
    flushRun();
    QTextBlockFormat block;
    block.setAlignment(top().align);
    m_cursor.setBlockFormat(block);
    // The new paragraph is made only when something comes into it: the \par that ends the
    // last paragraph of a document opens none.
    m_parPending = true;
}

QTextCharFormat Reader::formatOf(const CharState &st) const
{
    QTextCharFormat f;
    const QString family = m_fonts.value(st.font >= 0 ? st.font : m_deff);
    if (!family.isEmpty())
        f.setFontFamilies(QStringList { family });
    if (st.halfPoints > 0)
        f.setFontPointSize(st.halfPoints / 2.0);
    f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(st.italic);
    f.setFontUnderline(st.underline);
    if (st.color > 0 && st.color < m_colors.size() && m_colors.at(st.color).isValid())
        f.setForeground(m_colors.at(st.color));
    return f;
}

QString Reader::decode(const QByteArray &bytes)
{
    if (m_cp1252 || !m_decoder)
        return text::decode1252(bytes);
    return m_decoder->decode(bytes);
}

void Reader::setCodePage(int codePage)
{
    m_cp1252 = true;
    m_decoder.reset();
    if (codePage == 1252 || codePage <= 0)
        return;
    const QByteArray name = codecName(codePage)
        ? QByteArray(codecName(codePage))
        : QByteArray("windows-") + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return; // a code page this system does not know reads as Windows-1252
    m_decoder.emplace(std::move(decoder));
    m_cp1252 = false;
}

void Reader::fontText(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(';'))
            commitFont();
        else
            m_fontName += c;
    }
}

void Reader::commitFont()
{
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber)) {
        m_fonts.insert(m_fontNumber, name);
        m_fontCharset.insert(m_fontNumber, m_charset);
    }
}

void Reader::colorText(QByteArrayView text)
{
    for (const char c : text) {
        if (c != ';')
            continue;
        m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
    }
}

void Reader::pictText(QByteArrayView text)
{
    if (m_pict.data.isEmpty())
        m_pict.data.reserve(text.size() / 2);
    for (const char c : text) {
        const int v = hexValue(c);
        if (v < 0)
            continue;
        if (m_pict.nibble < 0) {
            m_pict.nibble = v;
        } else {
            m_pict.data.append(char(m_pict.nibble * 16 + v));
            m_pict.nibble = -1;
        }
    }
}

void Reader::finishPict()
{
    Pict pict = std::move(m_pict);
    m_pict = Pict {};
    m_pictDepth = 0;
    if (pict.kind == PictKind::Kept) {
        insertKeptPict(pict);
        return;
    }
    if (pict.kind != PictKind::Png && pict.kind != PictKind::Jpeg)
        return;
    QBuffer buffer(&pict.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pict.kind == PictKind::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return; // no picture that can be shown
    double w = pict.goalw > 0 ? pict.goalw / kTwipsPerPixel
        : pict.picw > 0       ? pict.picw
                              : size.width();
    double h = pict.goalh > 0 ? pict.goalh / kTwipsPerPixel
        : pict.pich > 0       ? pict.pich
                              : size.height();
    w = w * pict.scalex / 100.0;
    h = h * pict.scaley / 100.0;

    static std::atomic<quint64> counter { 0 };
    const QString name = u"rtfpict:"_s + QString::number(++counter)
        + (pict.kind == PictKind::Png ? u".png"_s : u".jpg"_s);
    // The bytes as they came, so the picture is written back unchanged.
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(pict.data));
    placePendingPar();
    flushRun();
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(w);
    image.setHeight(h);
    m_cursor.insertImage(image);
}

void Reader::insertKeptPict(const Pict &pict)
{
    if (pict.data.isEmpty())
        return;
    // Metafiles give their size in hundredths of a millimetre, bitmaps in pixels.
    const bool metafile
        = !pict.keptWord.startsWith("dibitmap") && !pict.keptWord.startsWith("wbitmap");
    const double fromPicw = metafile ? 96.0 / 2540.0 : 1.0;
    double w = pict.goalw > 0 ? pict.goalw / kTwipsPerPixel : pict.picw * fromPicw;
    double h = pict.goalh > 0 ? pict.goalh / kTwipsPerPixel : pict.pich * fromPicw;
    w = std::clamp(w * pict.scalex / 100.0, 8.0, 4000.0);
    h = std::clamp(h * pict.scaley / 100.0, 8.0, 4000.0);

    // A device-independent bitmap reads once it has a file header; a metafile shows as a
    // frame of its size.
    QImage shown;
    if (pict.keptWord.startsWith("dibitmap") && pict.data.size() > 40) {
        // Byte by byte: the compiler cannot see that the size was checked above.
        const auto at = [&pict](int offset, int bytes) {
            quint32 v = 0;
            for (int i = 0; i < bytes; ++i)
                v |= quint32(uchar(pict.data.at(offset + i))) << (8 * i);
            return v;
        };
        const quint32 header = at(0, 4);
        const quint16 bits = quint16(at(14, 2));
        const quint32 used = at(32, 4);
        const quint32 colours = used ? used : (bits <= 8 ? 1u << bits : 0u);
        QByteArray file("BM");
        const auto le32 = [&file](quint32 v) {
            for (int i = 0; i < 4; ++i)
                file.append(char((v >> (8 * i)) & 0xFF));
        };
        le32(quint32(14 + pict.data.size()));
        le32(0);
        le32(14 + header + colours * 4);
        file += pict.data;
        shown.loadFromData(file, "BMP");
    }
    if (shown.isNull()) {
        shown = QImage(int(w), int(h), QImage::Format_RGB32);
        shown.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter painter(&shown);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawRect(0, 0, shown.width() - 1, shown.height() - 1);
        painter.drawLine(0, 0, shown.width() - 1, shown.height() - 1);
        painter.drawLine(0, shown.height() - 1, shown.width() - 1, 0);
    }

    QByteArray words = "\\" + pict.keptWord;
    const auto add = [&words](const char *name, int v, int omit) {
        if (v != omit)
            words += QByteArray("\\") + name + QByteArray::number(v);
    };
    add("picw", pict.picw, 0);
    add("pich", pict.pich, 0);
    add("picwgoal", pict.goalw, 0);
    add("pichgoal", pict.goalh, 0);
    add("picscalex", pict.scalex, 100);
    add("picscaley", pict.scaley, 100);

    static std::atomic<quint64> counter { 0 };
    const QString name = u"rtfpict:"_s + QString::number(++counter) + u".kept"_s;
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(shown));
    placePendingPar();
    flushRun();
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(w);
    image.setHeight(h);
    image.setProperty(kKeptBytes, pict.data);
    image.setProperty(kKeptWords, words);
    m_cursor.insertImage(image);
}

} // namespace platform::rtf::detail
