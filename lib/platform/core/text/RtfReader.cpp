// The RTF reader's walk over the bytes: groups, control words and symbols, and the
// destinations they switch to. The text itself goes to RtfReaderContent.cpp.
#include "platform/core/text/Rtf.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/text/RtfReader.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::rtf {

namespace detail {

namespace {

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
            { "shppict", Word::Shppict },
            { "shpinst", Word::Shpinst },
            { "sn", Word::Sn },
            { "listtext", Word::Listtext },
            { "fcharset", Word::Fcharset },
            { "intbl", Word::Intbl },
            { "trowd", Word::Trowd },
            { "trleft", Word::Trleft },
            { "cellx", Word::Cellx },
            { "cell", Word::Cell },
            { "row", Word::Row },
            { "sect", Word::Sect },
            // A nested table's cell is one more paragraph of its outer cell.
            { "nestcell", Word::Par },
        };
        // Picture formats the document cannot draw: kept as they came.
        for (const char *w :
            { "wmetafile", "emfblip", "macpict", "pmmetafile", "dibitmap", "wbitmap" })
            t.insert(QByteArrayView(w), Word::KeptBlip);
        // Destinations that hold nothing of the document's text.
        for (const char *w : { "stylesheet", "info", "header", "headerl", "headerr", "headerf",
                 "footer", "footerl", "footerr", "footerf", "footnote", "object", "listtable",
                 "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "themedata",
                 "colorschememapping", "latentstyles", "datastore", "filetbl", "fldinst",
                 "nonshppict", "shprslt", "pntext", "pntxta", "pntxtb" })
            t.insert(QByteArrayView(w), Word::SkipDest);
        return t;
    }();
    return table;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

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
    if (m_table) {
        leaveTable(); // a cut file, or one that ends with its table
        return;
    }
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
    m_wordName = name;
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
        // Left out unless the word after it names a picture holder.
        top().starred = dest == Dest::Text || dest == Dest::Shape;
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
    if (g.dest == Dest::Skip) {
        if (g.starred && (w == Word::Shppict || w == Word::Shpinst)) {
            g.dest = Dest::Shape;
            g.shapeInst = w == Word::Shpinst;
        }
        g.starred = false;
        return;
    }
    const bool on = !hasParam || param != 0;

    switch (g.dest) {
    case Dest::FontTable:
        if (w == Word::F && hasParam) {
            commitFont();
            m_fontNumber = param;
            m_charset = 0;
        } else if (w == Word::Fcharset) {
            m_charset = param;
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
        case Word::KeptBlip:
            m_pict.kind = PictKind::Kept;
            m_pict.keptWord
                = m_wordName.toByteArray() + (hasParam ? QByteArray::number(param) : "");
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
    case Dest::Shape:
        // Only the pictures of a picture holder; its own words and text are no document. A
        // shape's fill and other properties may hold pictures too: only "pib" is the shape.
        if (w == Word::Sn) {
            g.dest = Dest::ShapeName;
            m_shapeProp.clear();
        } else if (w == Word::Pict && (!g.shapeInst || m_shapeProp == "pib")) {
            g.dest = Dest::Pict;
            m_pict = Pict {};
            m_pictDepth = qsizetype(m_stack.size());
        } else if (w == Word::SkipDest) {
            g.dest = Dest::Skip;
        }
        return;
    case Dest::ShapeName:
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
    case Word::Shppict:
    case Word::Shpinst:
        g.dest = Dest::Shape;
        g.shapeInst = w == Word::Shpinst;
        break;
    case Word::Listtext:
        g.listText = true;
        break;
    case Word::Intbl:
        g.inTable = true;
        break;
    case Word::Trowd:
        m_cellx.clear();
        m_trleft = 0;
        break;
    case Word::Trleft:
        m_trleft = param;
        break;
    case Word::Cellx:
        if (m_cellx.size() < kMaxColumns)
            m_cellx.append(param);
        break;
    case Word::Cell:
        tableCell();
        break;
    case Word::Row:
        tableRow();
        break;
    case Word::Sect:
        endParagraph();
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
        if (!g.listText)
            g.inTable = false;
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
                char16_t ch = char16_t(param < 0 ? param + 65536 : param);
                if (ch == kSymbolBullet)
                    ch = u'\u2022';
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

} // namespace detail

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
        detail::Reader reader(rtf, doc);
        reader.run();
    }
    doc.setUndoRedoEnabled(undo);
}

} // namespace platform::rtf
