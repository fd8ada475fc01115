// The RTF writer: the document's paragraphs and runs as the rich text box writes them, a
// control word only where the format changes.
#include "platform/core/text/Rtf.h"

#include "platform/core/text/RtfReader.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace platform::rtf {

namespace {

using detail::kKeptBytes;
using detail::kKeptWords;
using detail::kTwipsPerPixel;
constexpr qsizetype kHexLine = 128;
constexpr int kDefaultCellTwips = 1800; // a column without a width of its own

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined stand for themselves.
constexpr char16_t kHigh1252[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

int byte1252(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh1252[i] == c)
            return 0x80 + i;
    }
    return -1;
}

struct Props
{
    int font = -1;
    int halfPoints = -1;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class Writer final
{
public:
    explicit Writer(const QTextDocument &doc)
        : m_doc(doc)
        , m_default(doc.defaultFont())
    { }

    QByteArray run();

private:
    void collect();
    Props propsOf(const QTextCharFormat &f) const;
    QString familyOf(const QTextCharFormat &f) const;
    int fontIndex(const QString &family) const { return m_fontIndex.value(family, 0); }

    void word(const char *w);
    void word(const char *w, qint64 n);
    void text(QStringView s);
    void changeTo(const Props &p);
    void picture(const QTextImageFormat &image);
    bool keptPicture(const QTextImageFormat &image);
    void frame(const QTextFrame *frame);
    void block(const QTextBlock &block, bool inTable);
    void table(const QTextTable *table);

    const QTextDocument &m_doc;
    const QFont m_default;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;

    QByteArray m_out;
    bool m_needSpace = false; // a control word was the last thing written
    Props m_state;
    int m_lastAlign = -1; // -1: the next paragraph starts with \pard
};

QString Writer::familyOf(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    QString family = !families.isEmpty() && !families.first().isEmpty() ? families.first()
                                                                        : m_default.family();
    // A ";" would end the name in the font table.
    return family.remove(QLatin1Char(';'));
}

Props Writer::propsOf(const QTextCharFormat &f) const
{
    Props p;
    p.font = fontIndex(familyOf(f));
    double points
        = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : m_default.pointSizeF();
    if (points <= 0)
        points = 12;
    p.halfPoints = int(std::lround(points * 2));
    p.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : m_default.bold();
    p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_default.italic();
    p.underline = f.hasProperty(QTextFormat::TextUnderlineStyle)
            || f.hasProperty(QTextFormat::FontUnderline)
        ? f.fontUnderline()
        : m_default.underline();
    if (f.foreground().style() != Qt::NoBrush)
        p.color = m_colorIndex.value(f.foreground().color().rgb(), 0);
    return p;
}

void Writer::collect()
{
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (f.isImageFormat())
                continue;
            const QString family = familyOf(f);
            if (!m_fontIndex.contains(family)) {
                m_fontIndex.insert(family, int(m_fonts.size()));
                m_fonts.append(family);
            }
            if (f.foreground().style() != Qt::NoBrush) {
                const QRgb rgb = f.foreground().color().rgb();
                if (!m_colorIndex.contains(rgb)) {
                    m_colors.append(f.foreground().color());
                    m_colorIndex.insert(rgb, int(m_colors.size())); // 0 is the automatic one
                }
            }
        }
    }
    if (m_fonts.isEmpty())
        m_fonts.append(m_default.family());
}

void Writer::word(const char *w)
{
    m_out += '\\';
    m_out += w;
    m_needSpace = true;
}

void Writer::word(const char *w, qint64 n)
{
    m_out += '\\';
    m_out += w;
    m_out += QByteArray::number(n);
    m_needSpace = true;
}

void Writer::text(QStringView s)
{
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (m_needSpace) {
                m_out += ' ';
                m_needSpace = false;
            }
            if (c == '\\' || c == '{' || c == '}')
                m_out += '\\';
            m_out += char(c);
            continue;
        }
        if (c == '\t') {
            word("tab");
            continue;
        }
        if (c == 0x2028) {
            word("line");
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == 0x2029 || c == 0xFFFC)
            continue;
        const int b = byte1252(c);
        if (b >= 0) {
            static const char hex[] = "0123456789abcdef";
            m_out += "\\'";
            m_out += hex[b >> 4];
            m_out += hex[b & 15];
        } else {
            m_out += "\\u";
            m_out += QByteArray::number(c > 32767 ? int(c) - 65536 : int(c));
            m_out += '?';
        }
        m_needSpace = false;
    }
}

void Writer::changeTo(const Props &p)
{
    if (p.color != m_state.color)
        word("cf", p.color);
    if (p.bold != m_state.bold)
        word(p.bold ? "b" : "b0");
    if (p.italic != m_state.italic)
        word(p.italic ? "i" : "i0");
    if (p.underline != m_state.underline)
        word(p.underline ? "ul" : "ulnone");
    if (p.font != m_state.font)
        word("f", p.font);
    if (p.halfPoints != m_state.halfPoints)
        word("fs", p.halfPoints);
    m_state = p;
}

// A picture the reader kept as it came (a metafile): its own words and bytes again.
bool Writer::keptPicture(const QTextImageFormat &image)
{
    const QByteArray bytes = image.property(kKeptBytes).toByteArray();
    const QByteArray words = image.property(kKeptWords).toByteArray();
    if (bytes.isEmpty() || !words.startsWith('\\'))
        return false;
    m_out += "{\\pict";
    m_out += words;
    m_out += "\r\n";
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += kHexLine) {
        m_out += QByteArrayView(hex).sliced(i, std::min(kHexLine, hex.size() - i));
        m_out += "\r\n";
    }
    m_out += '}';
    m_needSpace = false;
    return true;
}

void Writer::picture(const QTextImageFormat &image)
{
    if (keptPicture(image))
        return;
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QByteArray bytes;
    const char *blip = "pngblip";
    if (resource.userType() == QMetaType::QByteArray) {
        bytes = resource.toByteArray();
        if (bytes.startsWith("\xFF\xD8"))
            blip = "jpegblip";
        else if (!bytes.startsWith("\x89PNG"))
            bytes.clear(); // another format: written as PNG below
    }
    if (bytes.isEmpty()) {
        QImage picture;
        if (resource.userType() == QMetaType::QImage)
            picture = resource.value<QImage>();
        else if (resource.userType() == QMetaType::QPixmap)
            picture = resource.value<QPixmap>().toImage();
        else if (resource.userType() == QMetaType::QByteArray)
            picture.loadFromData(resource.toByteArray());
        if (picture.isNull())
            return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        blip = "pngblip";
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&in).size();
    if (!size.isValid() || size.isEmpty())
        return;
    double w = image.width();
    double h = image.height();
    if (w <= 0 && h <= 0) {
        w = size.width();
        h = size.height();
    } else if (w <= 0) {
        w = h * size.width() / size.height();
    } else if (h <= 0) {
        h = w * size.height() / size.width();
    }

    m_out += "{\\pict\\";
    m_out += blip;
    m_out += "\\picw" + QByteArray::number(size.width());
    m_out += "\\pich" + QByteArray::number(size.height());
    m_out += "\\picwgoal" + QByteArray::number(std::lround(w * kTwipsPerPixel));
    m_out += "\\pichgoal" + QByteArray::number(std::lround(h * kTwipsPerPixel));
    m_out += "\r\n";
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += kHexLine) {
        m_out += QByteArrayView(hex).sliced(i, std::min(kHexLine, hex.size() - i));
        m_out += "\r\n";
    }
    m_out += '}';
    m_needSpace = false;
}

void Writer::block(const QTextBlock &b, bool inTable)
{
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const int align = a == Qt::AlignHCenter               ? 1
        : (a == Qt::AlignRight || a == Qt::AlignTrailing) ? 2
        : a == Qt::AlignJustify                           ? 3
                                                          : 0;
    if (align != m_lastAlign) {
        word("pard");
        if (inTable)
            word("intbl");
        if (align != 0)
            word(align == 1 ? "qc" : align == 2 ? "qr" : "qj");
        m_lastAlign = align;
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            const QString t = fragment.text();
            for (const QChar c : t) {
                if (c.unicode() == 0xFFFC)
                    picture(image);
            }
            continue;
        }
        changeTo(propsOf(f));
        text(fragment.text());
    }
}

// The frame's paragraphs, each ending in \par, and its tables; a frame inside a table's
// cell (a nested table) gives its paragraphs to the cell.
void Writer::frame(const QTextFrame *f)
{
    const bool inTable = qobject_cast<const QTextTable *>(f) != nullptr;
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *t = qobject_cast<const QTextTable *>(child); t && !inTable)
                table(t);
            else
                frame(child);
            continue;
        }
        // The empty paragraph the document keeps before a table it starts with is not the
        // text's own.
        const QTextBlock b = it.currentBlock();
        if (f == m_doc.rootFrame() && b == m_doc.begin() && b.length() == 1) {
            auto next = it;
            ++next;
            if (!next.atEnd() && qobject_cast<const QTextTable *>(next.currentFrame()))
                continue;
        }
        block(b, inTable);
        word("par");
        m_out += "\r\n";
        m_needSpace = false;
    }
}

void Writer::table(const QTextTable *t)
{
    const QTextTableFormat format = t->format();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    const bool border = format.border() > 0;
    for (int r = 0; r < t->rows(); ++r) {
        word("trowd");
        word("trgaph", 108);
        int edge = 0;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextLength w = c < widths.size() ? widths.at(c) : QTextLength();
            const int twips = w.type() == QTextLength::FixedLength
                ? int(std::lround(w.rawValue() * kTwipsPerPixel))
                : kDefaultCellTwips;
            edge += std::max(twips, 1);
            if (border) {
                for (const char *side : { "clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr" }) {
                    word(side);
                    word("brdrs");
                    word("brdrw", 10);
                }
            }
            word("cellx", edge);
        }
        m_out += "\r\n";
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            m_lastAlign = -1;
            // A merged cell's text is written once, at its first row and column.
            if (cell.row() == r && cell.column() == c) {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (const QTextFrame *child = it.currentFrame()) {
                        frame(child);
                        continue;
                    }
                    if (!first) {
                        word("par");
                        m_out += "\r\n";
                        m_needSpace = false;
                    }
                    block(it.currentBlock(), true);
                    first = false;
                }
            } else {
                word("pard");
                word("intbl");
            }
            word("cell");
        }
        word("row");
        m_out += "\r\n";
        m_needSpace = false;
    }
    m_lastAlign = -1;
}

QByteArray Writer::run()
{
    collect();
    m_out.reserve(m_doc.characterCount() * 11 / 10 + 256);
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i);
        m_needSpace = true;
        text(m_fonts.at(i));
        m_out += ";}";
    }
    m_out += "}\r\n";
    if (!m_colors.isEmpty()) {
        m_out += "{\\colortbl ;";
        for (const QColor &c : std::as_const(m_colors)) {
            m_out += "\\red" + QByteArray::number(c.red()) + "\\green"
                + QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        m_out += "}\r\n";
    }
    word("uc", 1);

    frame(m_doc.rootFrame());
    m_out += "}\r\n";
    return m_out;
}

} // namespace

QByteArray write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

} // namespace platform::rtf
