// The RTF reader: one pass over the bytes with a stack of group states, the text of one
// character format gathered and inserted at once.
#include "platform/core/text/Rtf.h"

#include "platform/core/files/TextFile.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform::rtf {

namespace {

// Deeper groups than this are counted, not kept: a file of nothing but "{" costs no memory.
constexpr qsizetype kMaxDepth = 256;
constexpr qsizetype kMaxWord = 32;
constexpr double kTwipsPerPixel = 15.0; // pictures are sized in pixels at 96 dpi

enum class Dest : quint8 { Text, FontTable, ColorTable, Pict, Skip };

struct CharState
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 0; // 0: not given
    int color = 0; // 0: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharState &) const = default;
};

struct Group
{
    CharState ch;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    Dest dest = Dest::Text;
};

enum class PictKind : quint8 { Unknown, Png, Jpeg, Other };

struct Pict
{
    PictKind kind = PictKind::Unknown;
    QByteArray data;
    int nibble = -1;
    int picw = 0;
    int pich = 0;
    int goalw = 0;
    int goalh = 0;
    int scalex = 100;
    int scaley = 100;
};

enum class Word : quint8 {
    Unknown,
    Ansicpg,
    Deff,
    Fonttbl,
    Colortbl,
    Red,
    Green,
    Blue,
    B,
    I,
    Ul,
    Ulnone,
    Plain,
    F,
    Fs,
    Cf,
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Par,
    Line,
    Tab,
    U,
    Uc,
    Pict,
    Pngblip,
    Jpegblip,
    OtherBlip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    Bin,
    SkipDest,
};

const QHash<QByteArrayView, Word> &words()
{
    static const QHash<QByteArrayView, Word> table = [] {
        QHash<QByteArrayView, Word> t {
            { "ansicpg", Word::Ansicpg },
            { "deff", Word::Deff },
            { "fonttbl", Word::Fonttbl },
            { "colortbl", Word::Colortbl },
            { "red", Word::Red },
            { "green", Word::Green },
            { "blue", Word::Blue },
            { "b", Word::B },
            { "i", Word::I },
            { "ul", Word::Ul },
            { "ulnone", Word::Ulnone },
            { "plain", Word::Plain },
            { "f", Word::F },
            { "fs", Word::Fs },
            { "cf", Word::Cf },
            { "pard", Word::Pard },
            { "ql", Word::Ql },
            { "qr", Word::Qr },
            { "qc", Word::Qc },
            { "qj", Word::Qj },
            { "par", Word::Par },
            { "line", Word::Line },
            { "tab", Word::Tab },
            { "u", Word::U },
            { "uc", Word::Uc },
            { "pict", Word::Pict },
            { "pngblip", Word::Pngblip },
            { "jpegblip", Word::Jpegblip },
            { "picw", Word::Picw },
            { "pich", Word::Pich },
            { "picwgoal", Word::Picwgoal },
            { "pichgoal", Word::Pichgoal },
            { "picscalex", Word::Picscalex },
            { "picscaley", Word::Picscaley },
            { "bin", Word::Bin },
        };
        // Picture formats that cannot be shown here.
        for (const char *w :
            { "wmetafile", "emfblip", "macpict", "pmmetafile", "dibitmap", "wbitmap" })
            t.insert(QByteArrayView(w), Word::OtherBlip);
        // Destinations that hold nothing of the document's text.
        for (const char *w :
            { "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                "footerr", "footerf", "footnote", "object", "listtable", "listoverridetable",
                "revtbl", "rsidtbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
                "datastore", "filetbl", "fldinst", "nonshppict", "pntext", "pntxta", "pntxtb" })
            t.insert(QByteArrayView(w), Word::SkipDest);
        return t;
    }();
    return table;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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

class Reader final
{
public:
    Reader(QByteArrayView in, QTextDocument &doc)
        : m_p(in.data())
        , m_end(in.data() + in.size())
        , m_doc(doc)
        , m_cursor(&doc)
    {
        m_stack.reserve(32);
        m_stack.push_back(Group {});
    }

    void run();

private:
    Group &top() { return m_stack.back(); }

    void openGroup();
    bool closeGroup(); // false when the document's own group closed
    void controlWord();
    void controlSymbol(char c);
    void word(Word w, bool hasParam, int param);
    void textRun();

    // Text of the document, in the current character format.
    void addText(QStringView text);
    void addByte(char byte);
    void ensureFormat();
    void flushBytes();
    void flushRun();
    void placePendingPar();
    void endParagraph();
    QTextCharFormat formatOf(const CharState &st) const;
    QString decode(const QByteArray &bytes);
    void setCodePage(int codePage);

    // The one step a \uN stand-in character takes; true when it was one.
    bool skipStandIn()
    {
        if (m_skip <= 0)
            return false;
        --m_skip;
        return true;
    }

    void fontText(QStringView text);
    void commitFont();
    void colorText(QByteArrayView text);
    void pictText(QByteArrayView text);
    void finishPict();

    const char *m_p;
    const char *m_end;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    std::vector<Group> m_stack;
    qsizetype m_overflow = 0; // groups opened past kMaxDepth
    int m_skip = 0; // stand-in characters still to pass over after \uN

    QString m_text; // gathered, not yet inserted
    QByteArray m_bytes; // code-page bytes after m_text, not yet decoded
    CharState m_textState;
    bool m_parPending = false; // a \par whose new paragraph waits for content
    std::optional<Qt::Alignment> m_endAlign;

    bool m_cp1252 = true;
    std::optional<QStringDecoder> m_decoder;

    QHash<int, QString> m_fonts;
    int m_deff = 0;
    int m_fontNumber = -1;
    QString m_fontName;

    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorGiven = false;

    Pict m_pict;
    qsizetype m_pictDepth = 0;
};

void Reader::run()
{
    while (m_p < m_end) {
        switch (*m_p) {
        case '{':
            ++m_p;
            openGroup();
            break;
        case '}':
            ++m_p;
            if (!closeGroup())
                m_p = m_end; // what follows the document's group is not the document
            break;
        case '\\':
            ++m_p;
            controlWord();
            break;
        case '\r':
        case '\n':
            ++m_p;
            break;
        default:
            textRun();
            break;
        }
    }
    if (m_stack.size() > 1 && top().dest == Dest::Pict && m_pictDepth == qsizetype(m_stack.size()))
        finishPict(); // a cut file: the picture so far, if it reads
    flushRun();
    if (!m_parPending) {
        QTextBlockFormat block;
        block.setAlignment(m_endAlign.value_or(top().align));
        m_cursor.setBlockFormat(block);
    }
}

void Reader::openGroup()
{
    m_skip = 0;
    if (qsizetype(m_stack.size()) >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
}

bool Reader::closeGroup()
{
    m_skip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_stack.size() <= 1)
        return true; // a "}" with no group open: nothing to close
    const Group closed = m_stack.back();
    if (closed.dest == Dest::FontTable)
        commitFont();
    if (closed.dest == Dest::Pict && m_pictDepth == qsizetype(m_stack.size()))
        finishPict();
    if (m_stack.size() == 2)
        m_endAlign = closed.align;
    m_stack.pop_back();
    return m_stack.size() > 1;
}

void Reader::controlWord()
{
    if (m_p >= m_end)
        return;
    if (!isLetter(*m_p)) {
        const char c = *m_p++;
        controlSymbol(c);
        return;
    }
    const char *start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const QByteArrayView name(start, std::min<qsizetype>(m_p - start, kMaxWord));
    bool negative = false;
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        hasParam = true;
        if (value < 100000000)
            value = value * 10 + (*m_p - '0');
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    const int param = int(negative ? -value : value);
    word(words().value(name, Word::Unknown), hasParam, param);
}

void Reader::controlSymbol(char c)
{
    const Dest dest = top().dest;
    switch (c) {
    case '\'': {
        // Two hex digits; a cut escape takes the digits it has and gives nothing.
        int byte = 0;
        int digits = 0;
        while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
            byte = byte * 16 + hexValue(*m_p++);
            ++digits;
        }
        if (digits < 2 || dest == Dest::Skip)
            return;
        if (dest == Dest::Text) {
            if (!skipStandIn())
                addByte(char(byte));
        } else if (dest == Dest::FontTable) {
            fontText(decode(QByteArray(1, char(byte))));
        }
        return;
    }
    case '\\':
    case '{':
    case '}': {
        const char16_t ch = char16_t(c);
        if (dest == Dest::Text) {
            if (!skipStandIn())
                addText(QStringView(&ch, 1));
        } else if (dest == Dest::FontTable) {
            fontText(QStringView(&ch, 1));
        }
        return;
    }
    case '*':
        top().dest = Dest::Skip;
        return;
    default:
        if (dest == Dest::Text)
            skipStandIn();
        return;
    }
}

void Reader::word(Word w, bool hasParam, int param)
{
    Group &g = top();
    if (w == Word::Bin) {
        // Raw bytes: taken into a picture, passed over anywhere else, never past the end.
        const qsizetype n = std::clamp<qsizetype>(param, 0, m_end - m_p);
        if (g.dest == Dest::Pict && m_pictDepth == qsizetype(m_stack.size()))
            m_pict.data.append(m_p, n);
        m_p += n;
        return;
    }
    if (g.dest == Dest::Skip)
        return;
    const bool on = !hasParam || param != 0;

    switch (g.dest) {
    case Dest::FontTable:
        if (w == Word::F && hasParam) {
            commitFont();
            m_fontNumber = param;
        } else if (w == Word::U && hasParam) {
            const char16_t ch = char16_t(param < 0 ? param + 65536 : param);
            fontText(QStringView(&ch, 1));
        }
        return;
    case Dest::ColorTable:
        if (w == Word::Red || w == Word::Green || w == Word::Blue) {
            const int v = std::clamp(param, 0, 255);
            (w == Word::Red ? m_red : w == Word::Green ? m_green : m_blue) = v;
            m_colorGiven = true;
        }
        return;
    case Dest::Pict:
        switch (w) {
        case Word::Pngblip:
            m_pict.kind = PictKind::Png;
            break;
        case Word::Jpegblip:
            m_pict.kind = PictKind::Jpeg;
            break;
        case Word::OtherBlip:
            m_pict.kind = PictKind::Other;
            break;
        case Word::Picw:
            m_pict.picw = std::max(0, param);
            break;
        case Word::Pich:
            m_pict.pich = std::max(0, param);
            break;
        case Word::Picwgoal:
            m_pict.goalw = std::max(0, param);
            break;
        case Word::Pichgoal:
            m_pict.goalh = std::max(0, param);
            break;
        case Word::Picscalex:
            m_pict.scalex = std::clamp(param, 1, 10000);
            break;
        case Word::Picscaley:
            m_pict.scaley = std::clamp(param, 1, 10000);
            break;
        default:
            break;
        }
        return;
    case Dest::Skip:
        return;
    case Dest::Text:
        break;
    }

    switch (w) {
    case Word::Ansicpg:
        setCodePage(param);
        break;
    case Word::Deff:
        m_deff = param;
        break;
    case Word::Fonttbl:
        g.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        break;
    case Word::Colortbl:
        g.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
        break;
    case Word::Pict:
        g.dest = Dest::Pict;
        m_pict = Pict {};
        m_pictDepth = qsizetype(m_stack.size());
        break;
    case Word::SkipDest:
        g.dest = Dest::Skip;
        break;
    case Word::B:
        g.ch.bold = on;
        break;
    case Word::I:
        g.ch.italic = on;
        break;
    case Word::Ul:
        g.ch.underline = on;
        break;
    case Word::Ulnone:
        g.ch.underline = false;
        break;
    case Word::Plain:
        g.ch = CharState {};
        break;
    case Word::F:
        if (hasParam)
            g.ch.font = param;
        break;
    case Word::Fs:
        g.ch.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Word::Cf:
        g.ch.color = std::max(0, param);
        break;
    case Word::Pard:
        g.align = Qt::AlignLeft;
        break;
    case Word::Ql:
        g.align = Qt::AlignLeft;
        break;
    case Word::Qr:
        g.align = Qt::AlignRight;
        break;
    case Word::Qc:
        g.align = Qt::AlignHCenter;
        break;
    case Word::Qj:
        g.align = Qt::AlignJustify;
        break;
    case Word::Par:
        endParagraph();
        break;
    case Word::Line:
        if (!skipStandIn())
            addText(u"\u2028");
        break;
    case Word::Tab:
        if (!skipStandIn())
            addText(u"\t");
        break;
    case Word::Uc:
        g.uc = std::clamp(param, 0, 16);
        break;
    case Word::U:
        if (hasParam && !skipStandIn()) {
            // A character past UTF-16 is no character; its stand-ins still go.
            if (param >= -32768 && param <= 65535) {
                const char16_t ch = char16_t(param < 0 ? param + 65536 : param);
                addText(QStringView(&ch, 1));
            }
            m_skip = g.uc;
        }
        break;
    default:
        skipStandIn();
        break;
    }
}

void Reader::textRun()
{
    const char *start = m_p;
    while (
        m_p < m_end && *m_p != '\\' && *m_p != '{' && *m_p != '}' && *m_p != '\r' && *m_p != '\n')
        ++m_p;
    QByteArrayView run(start, m_p - start);
    switch (top().dest) {
    case Dest::Skip:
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
    if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
        m_fonts.insert(m_fontNumber, name);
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

} // namespace

bool isRtf(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()
        && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

void read(QByteArrayView rtf, QTextDocument &doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (!isRtf(rtf)) {
        QTextCursor(&doc).insertText(text::decode1252(rtf.toByteArray()));
    } else {
        Reader reader(rtf, doc);
        reader.run();
    }
    doc.setUndoRedoEnabled(undo);
}

} // namespace platform::rtf
