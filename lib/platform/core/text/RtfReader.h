#pragma once

// Internal to the RTF reader's sources: the reader's state and its steps.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>

#include <optional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace platform::rtf::detail {

// Deeper groups than this are counted, not kept: a file of nothing but "{" costs no memory.
constexpr qsizetype kMaxDepth = 256;
constexpr qsizetype kMaxWord = 32;
constexpr double kTwipsPerPixel = 15.0; // pictures are sized in pixels at 96 dpi
constexpr qsizetype kMaxColumns = 64; // cells of a row past this are one more of the last
// The Symbol font's bullet as a private-use character, and as its byte in that font.
constexpr char16_t kSymbolBullet = 0xF0B7;
constexpr uchar kSymbolBulletByte = 0xB7;
constexpr int kSymbolCharset = 2;

// Shape: a picture holder ({\*\shppict}, {\*\shpinst}): its pictures are read, its text is
// not; ShapeName: the name of a shape's property ({\sn pib}), whose value may be its picture.
enum class Dest : quint8 { Text, FontTable, ColorTable, Pict, Shape, ShapeName, Skip };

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
    bool inTable = false; // \intbl: the paragraph is in a table cell
    bool starred = false; // after \*: the next word names the destination
    bool listText = false; // a list item's bullet, whose \pard leaves the table alone
    bool shapeInst = false; // in \shpinst: only the picture of the property "pib" is the shape's
};

// Pictures the document cannot draw (metafiles, device bitmaps) are kept as they came and
// shown as a frame of their size.
enum class PictKind : quint8 { Unknown, Png, Jpeg, Kept };

// Where a kept picture's bytes and words ride on its image format.
constexpr int kKeptBytes = 0x100100; // QTextFormat::UserProperty + 0x100
constexpr int kKeptWords = kKeptBytes + 1;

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
    QByteArray keptWord; // "wmetafile8", "emfblip", "dibitmap0" ...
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
    KeptBlip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    Bin,
    SkipDest,
    Shppict,
    Shpinst,
    Sn,
    Listtext,
    Fcharset,
    Intbl,
    Trowd,
    Trleft,
    Cellx,
    Cell,
    Row,
    Sect,
};

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
    void insertKeptPict(const Pict &pict);

    // Tables: the cursor follows \intbl, \cell and \row into and out of a QTextTable.
    void syncTable();
    void tableCell();
    void tableRow();
    void leaveTable();
    void startTable();

    const char *m_p;
    const char *m_end;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    std::vector<Group> m_stack;
    QByteArrayView m_wordName; // the control word being read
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

    QByteArray m_shapeProp; // the last shape property's name

    QHash<int, int> m_fontCharset;
    int m_charset = 0;

    QTextTable *m_table = nullptr;
    QList<int> m_cellx; // right edges of the current row's cells, in twips
    int m_trleft = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_cellEnded = false; // a \cell was read: the next content goes to the next cell
    bool m_rowEnded = false; // a \row was read: the next cell content opens a new row
};

} // namespace platform::rtf::detail
