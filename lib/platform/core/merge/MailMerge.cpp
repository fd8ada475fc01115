#include "platform/core/merge/MailMerge.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/merge/MailMergeLexer.h"
#include "platform/core/text/Rtf.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <vector>

namespace platform {

using namespace Qt::StringLiterals;

using mailmerge::Lexer;
using mailmerge::Token;

namespace {

constexpr char16_t kOpenQuote = u'\u00AB'; // «
constexpr char16_t kCloseQuote = u'\u00BB'; // »
// A placeholder name longer than this is ordinary quoted text.
constexpr int kMaxNameLength = 64;

// Groups whose content is no text of the letter: copied as they stand.
bool isNonTextDestination(const QByteArray &word)
{
    static const QByteArray names[] = { "fonttbl", "colortbl", "stylesheet", "info", "pict",
        "object", "objdata", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl",
        "fldinst", "shppict", "nonshppict", "mmathPr", "pgdsctbl" };
    for (const QByteArray &n : names) {
        if (word == n)
            return true;
    }
    return false;
}

// The document's single-byte code page, both ways.
class CodePage final
{
public:
    explicit CodePage(int cp)
        : m_cp(cp)
    {
        if (cp != 1252) {
            const QByteArray name = "windows-" + QByteArray::number(cp);
            m_encoder = QStringEncoder(name.constData());
            m_decoder = QStringDecoder(name.constData());
        }
    }

    // The bytes of c in the code page; none when it cannot hold it.
    std::optional<QByteArray> encode(const QString &c)
    {
        QByteArray bytes;
        QString back;
        if (m_cp == 1252) {
            bytes = text::encode(c);
            back = text::decode1252(bytes);
        } else if (m_encoder.isValid() && m_decoder.isValid()) {
            bytes = m_encoder.encode(c);
            back = m_decoder.decode(bytes);
        } else {
            return std::nullopt;
        }
        if (back != c || bytes.isEmpty())
            return std::nullopt;
        return bytes;
    }

    QString decode(char byte)
    {
        const QByteArray one(1, byte);
        if (m_cp == 1252)
            return text::decode1252(one);
        if (m_decoder.isValid())
            return m_decoder.decode(one);
        return QString::fromLatin1(one);
    }

private:
    int m_cp;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

// A word that changes how the text looks and nothing else: it may stand inside a placeholder.
bool isFormattingWord(const QByteArray &word)
{
    static const QByteArray names[] = { "b", "i", "ul", "ulnone", "ulw", "uld", "uldb", "strike",
        "plain", "f", "fs", "cf", "cb", "highlight", "chcbpat", "lang", "langfe", "langnp", "loch",
        "hich", "dbch", "af", "afs", "alang", "rtlch", "ltrch", "kerning", "expnd", "expndtw",
        "caps", "scaps", "super", "sub", "nosupersub", "insrsid", "charrsid", "cs", "noproof" };
    for (const QByteArray &n : names) {
        if (word == n)
            return true;
    }
    return false;
}

// A control symbol that stands for a character of the text.
bool isTextSymbol(char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '~' || c == '_';
}

class Merger final
{
public:
    Merger(const QByteArray &src, const QStringList &fields, const QStringList &values)
        : m_src(src)
        , m_lex(src)
        , m_cp(MailMerge::codePage(src))
        , m_codePage(MailMerge::codePage(src))
        , m_fields(fields)
        , m_values(values)
    { }

    MailMerge::Result run()
    {
        m_uc.push_back(1);
        for (;;) {
            const Token t = m_lex.next();
            if (t.kind == Token::End)
                break;
            body(t);
        }
        m_result.rtf = m_out;
        return m_result;
    }

private:
    void copy(const Token &t)
    {
        m_out.append(m_src.constData() + t.begin, t.end - t.begin);
        m_bareWord = t.kind == Token::Word && t.end > t.begin && m_src.at(t.end - 1) != ' ';
    }
    void copySpan(qsizetype begin, qsizetype end)
    {
        m_out.append(m_src.constData() + begin, end - begin);
        m_bareWord = false;
    }
    void insertValue(int index)
    {
        const QByteArray v = MailMerge::escape(m_values.value(index), m_codePage);
        if (m_bareWord && !v.isEmpty())
            m_out.append(' ');
        m_out.append(v);
        m_bareWord = false;
        ++m_result.replaced;
    }
    int fieldIndex(const QString &name) const
    {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    int uc() const { return m_uc.empty() ? 1 : m_uc.back(); }

    // What follows an Open: its first token, the lexer left where it was.
    Token peek()
    {
        const qsizetype p = m_lex.pos();
        const Token t = m_lex.next();
        m_lex.setPos(p);
        return t;
    }
    bool opensNonTextGroup()
    {
        const Token t = peek();
        return (t.kind == Token::Symbol && t.ch == '*')
            || (t.kind == Token::Word && isNonTextDestination(t.word));
    }

    // A token of the letter's body, outside any field result being rewritten.
    void body(const Token &t)
    {
        switch (t.kind) {
        case Token::Open:
            if (opensNonTextGroup()) {
                copySpan(t.begin, m_lex.skipGroup());
            } else if (const Token w = peek(); w.kind == Token::Word && w.word == "field") {
                field(t.begin);
            } else {
                m_uc.push_back(uc());
                copy(t);
            }
            return;
        case Token::Close:
            if (m_uc.size() > 1)
                m_uc.pop_back();
            copy(t);
            return;
        case Token::Word:
            if (t.word == "uc" && t.hasParam)
                m_uc.back() = std::max(0, t.param);
            if (t.word == "u" && t.hasParam) {
                unicodeOrPlaceholder(t);
                return;
            }
            copy(t);
            return;
        case Token::Text:
        case Token::Hex:
            if (m_cp.decode(t.ch) == QChar(kOpenQuote) && placeholder(t.end))
                return;
            copy(t);
            return;
        default:
            copy(t);
        }
    }

    // \uN and the fallback characters that follow it.
    void unicodeOrPlaceholder(const Token &t)
    {
        const qsizetype fallbackEnd = skipFallback(m_lex.pos());
        if (char16_t(t.param) == kOpenQuote && placeholder(fallbackEnd))
            return;
        copy(t);
        copySpan(t.end, fallbackEnd);
        m_lex.setPos(fallbackEnd);
    }

    // The end of the uc fallback characters starting at from.
    qsizetype skipFallback(qsizetype from)
    {
        Lexer l(m_src);
        l.setPos(from);
        qsizetype end = from;
        for (int i = 0; i < uc(); ++i) {
            const Token f = l.next();
            if (f.kind != Token::Text && f.kind != Token::Hex)
                break;
            end = f.end;
        }
        return end;
    }

    // A «Name» placeholder whose name starts at from: replaced when it names a field. The
    // name may be split by formatting («{\b Name}», «Na}{\cf1 me»): the groups and words
    // between the guillemets are kept, so the document's groups still match, and the value
    // takes the place of the name's first character.
    bool placeholder(qsizetype from)
    {
        Lexer l(m_src);
        l.setPos(from);
        QString name;
        std::vector<Token> kept;
        qsizetype valueAt = -1;
        qsizetype depth = 0;
        for (;;) {
            const Token t = l.next();
            QString c;
            if (t.kind == Token::Text || t.kind == Token::Hex) {
                c = m_cp.decode(t.ch);
            } else if (t.kind == Token::Word && t.word == "u" && t.hasParam) {
                c = QChar(char16_t(t.param));
                l.setPos(skipFallback(l.pos()));
            } else if (t.kind == Token::Symbol && isTextSymbol(t.ch)) {
                c = QChar::fromLatin1(t.ch);
            } else if (t.kind == Token::Open) {
                const Token w = [&l] {
                    const qsizetype p = l.pos();
                    const Token n = l.next();
                    l.setPos(p);
                    return n;
                }();
                if ((w.kind == Token::Symbol && w.ch == '*')
                    || (w.kind == Token::Word
                        && (isNonTextDestination(w.word) || w.word == "field")))
                    return false;
                ++depth;
                kept.push_back(t);
                continue;
            } else if (t.kind == Token::Close) {
                // Never past the group the document is.
                if (qsizetype(m_uc.size()) + --depth <= 1)
                    return false;
                kept.push_back(t);
                continue;
            } else if (t.kind == Token::Newline
                || (t.kind == Token::Word && isFormattingWord(t.word))) {
                kept.push_back(t);
                continue;
            } else {
                return false; // a paragraph, a tab, a field: no placeholder
            }
            if (c == QChar(kCloseQuote)) {
                if (name.isEmpty())
                    return false;
                const int index = fieldIndex(name);
                if (index < 0) {
                    m_result.unknown << name;
                    return false;
                }
                for (qsizetype i = 0; i <= qsizetype(kept.size()); ++i) {
                    if (i == valueAt)
                        insertValue(index);
                    if (i == qsizetype(kept.size()))
                        break;
                    const Token &k = kept[size_t(i)];
                    if (k.kind == Token::Open)
                        m_uc.push_back(uc());
                    else if (k.kind == Token::Close && m_uc.size() > 1)
                        m_uc.pop_back();
                    copy(k);
                }
                m_lex.setPos(l.pos());
                return true;
            }
            if (c == QChar(kOpenQuote) || name.size() >= kMaxNameLength)
                return false;
            if (valueAt < 0)
                valueAt = qsizetype(kept.size());
            name += c;
        }
    }

    // A {\field ...} group starting at begin, the lexer just after its "{".
    void field(qsizetype begin)
    {
        const qsizetype end = m_lex.skipGroup();
        Lexer l(m_src);
        l.setPos(begin + 1);
        qsizetype resultBegin = -1;
        qsizetype resultEnd = -1;
        QString instruction;
        for (;;) {
            const Token t = l.next();
            if (t.kind == Token::End || t.begin >= end || t.kind == Token::Close)
                break;
            if (t.kind != Token::Open)
                continue;
            const qsizetype inner = l.pos();
            Token w = l.next();
            if (w.kind == Token::Symbol && w.ch == '*')
                w = l.next();
            l.setPos(inner);
            const qsizetype groupEnd = l.skipGroup();
            if (w.kind == Token::Word && w.word == "fldinst")
                instruction = plainText(inner, groupEnd);
            else if (w.kind == Token::Word && w.word == "fldrslt") {
                resultBegin = t.begin;
                resultEnd = groupEnd;
            }
        }
        const QString name = mergeFieldName(instruction);
        const int index = name.isEmpty() ? -1 : fieldIndex(name);
        if (index < 0) {
            if (!name.isEmpty())
                m_result.unknown << name;
            copySpan(begin, end);
            return;
        }
        m_out.append('{');
        m_bareWord = false;
        if (resultBegin >= 0)
            result(resultBegin, resultEnd, index);
        else
            insertValue(index);
        m_out.append('}');
        m_bareWord = false;
    }

    // The field's shown result with its text replaced by the value: formatting kept, the
    // value where its first character stood.
    void result(qsizetype begin, qsizetype end, int index)
    {
        Lexer l(m_src);
        l.setPos(begin + 1);
        l.next(); // \fldrslt
        bool inserted = false;
        int depth = 0;
        for (;;) {
            const Token t = l.next();
            if (t.kind == Token::End || t.begin >= end)
                break;
            if (t.kind == Token::Open) {
                const qsizetype inner = l.pos();
                const Token w = l.next();
                l.setPos(inner);
                if ((w.kind == Token::Symbol && w.ch == '*')
                    || (w.kind == Token::Word && isNonTextDestination(w.word))) {
                    copySpan(t.begin, l.skipGroup());
                    continue;
                }
                ++depth;
                copy(t);
                continue;
            }
            if (t.kind == Token::Close) {
                if (depth-- == 0)
                    break;
                copy(t);
                continue;
            }
            const bool isText = t.kind == Token::Text || t.kind == Token::Hex
                || (t.kind == Token::Symbol && isTextSymbol(t.ch))
                || (t.kind == Token::Word && t.word == "u" && t.hasParam);
            if (!isText) {
                copy(t);
                continue;
            }
            if (t.kind == Token::Word)
                l.setPos(skipFallback(l.pos()));
            if (!inserted) {
                insertValue(index);
                inserted = true;
            }
        }
        if (!inserted)
            insertValue(index);
    }

    // The text of the span's tokens, nested non-text groups left out.
    QString plainText(qsizetype begin, qsizetype end)
    {
        Lexer l(m_src);
        l.setPos(begin);
        l.next(); // the destination's word
        QString text;
        for (;;) {
            const Token t = l.next();
            if (t.kind == Token::End || t.begin >= end)
                break;
            if (t.kind == Token::Open) {
                const qsizetype inner = l.pos();
                const Token w = l.next();
                l.setPos(inner);
                if (w.kind == Token::Symbol && w.ch == '*')
                    l.skipGroup();
            } else if (t.kind == Token::Text || t.kind == Token::Hex) {
                text += m_cp.decode(t.ch);
            } else if (t.kind == Token::Symbol && isTextSymbol(t.ch)) {
                text += QChar::fromLatin1(t.ch);
            } else if (t.kind == Token::Word && t.word == "u" && t.hasParam) {
                text += QChar(char16_t(t.param));
                l.setPos(skipFallback(l.pos()));
            }
        }
        return text;
    }

    // "MERGEFIELD Name \* MERGEFORMAT" or MERGEFIELD "Name": the name; empty for any other
    // field.
    static QString mergeFieldName(const QString &instruction)
    {
        static const QRegularExpression re(uR"re(^\s*MERGEFIELD\s+(?:"([^"]*)"|([^\s\\"]+)))re"_s,
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(instruction);
        if (!m.hasMatch())
            return {};
        return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).trimmed();
    }

    const QByteArray &m_src;
    Lexer m_lex;
    CodePage m_cp;
    int m_codePage;
    const QStringList &m_fields;
    const QStringList &m_values;
    QByteArray m_out;
    bool m_bareWord = false;
    std::vector<int> m_uc;
    MailMerge::Result m_result;
};

QString csvValue(const QString &value)
{
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\r')
        && !value.contains(u'\n'))
        return value;
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

MailMerge::Data MailMerge::fromTabText(const QString &text)
{
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    Data data;
    const QStringList lines = text.split(lineEnd);
    if (lines.isEmpty() || (lines.size() == 1 && lines.at(0).isEmpty()))
        return data;
    data.fields = lines.at(0).split(u'\t');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        QStringList values = lines.at(i).split(u'\t');
        values.resize(data.fields.size());
        data.records << values;
    }
    return data;
}

QString MailMerge::csvText(const Data &data)
{
    QString text;
    const auto line = [&text](const QStringList &values) {
        QStringList cells;
        for (const QString &v : values)
            cells << csvValue(v);
        text += cells.join(u';') + u"\r\n"_s;
    };
    line(data.fields);
    for (const QStringList &record : data.records)
        line(record);
    return text;
}

MailMerge::Kind MailMerge::kind(const QByteArray &bytes)
{
    if (rtf::isRtf(bytes))
        return Kind::Rtf;
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Kind::WordBinary;
    if (bytes.startsWith("PK\x03\x04"))
        return Kind::Zip;
    return Kind::Other;
}

int MailMerge::codePage(const QByteArray &rtf)
{
    const qsizetype at = rtf.indexOf("\\ansicpg");
    if (at < 0)
        return 1252;
    qsizetype p = at + 8;
    int cp = 0;
    while (p < rtf.size() && rtf.at(p) >= '0' && rtf.at(p) <= '9' && cp < 100000)
        cp = cp * 10 + (rtf.at(p++) - '0');
    return cp > 0 ? cp : 1252;
}

QByteArray MailMerge::escape(const QString &value, int cp)
{
    CodePage page(cp);
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u == 0x7F) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else if (const std::optional<QByteArray> bytes
            = c.isSurrogate() ? std::nullopt : page.encode(QString(c))) {
            for (const char b : *bytes)
                out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
        } else {
            out += "{\\uc1\\u" + QByteArray::number(qint16(u)) + "?}";
        }
    }
    return out;
}

MailMerge::Result MailMerge::merge(
    const QByteArray &rtf, const QStringList &fields, const QStringList &values)
{
    return Merger(rtf, fields, values).run();
}

QByteArray MailMerge::skeleton(const QString &title, const QStringList &fields)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                     "Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs22{\\b "
        + escape(title) + "}\\par\r\n\\par\r\n";
    for (const QString &f : fields)
        rtf += "\\'ab" + escape(f) + "\\'bb\\par\r\n";
    rtf += "}\r\n";
    return rtf;
}

} // namespace platform
