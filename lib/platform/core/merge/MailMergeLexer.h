#pragma once

#include <QByteArray>

#include <algorithm>

// The tokens of an RTF document as the mail merge reads them: groups, control words and
// symbols, \'xx bytes and plain bytes, each with its place in the document so that what
// the merge does not replace is copied byte for byte.
namespace platform::mailmerge {

struct Token
{
    enum Kind { End, Open, Close, Word, Symbol, Hex, Text, Newline, Bin };
    Kind kind = End;
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray word;
    int param = 0;
    bool hasParam = false;
    char ch = 0; // Symbol: the character after "\"; Hex: the byte; Text: the byte
};

// Reads the document's tokens, never past its end; \binN data is one token.
class Lexer final
{
public:
    explicit Lexer(const QByteArray &src)
        : m_src(src)
    { }

    qsizetype pos() const { return m_pos; }
    void setPos(qsizetype p) { m_pos = p; }

    Token next()
    {
        Token t;
        t.begin = m_pos;
        const qsizetype n = m_src.size();
        if (m_pos >= n) {
            t.end = m_pos;
            return t;
        }
        const char c = m_src.at(m_pos);
        if (c == '{' || c == '}') {
            t.kind = c == '{' ? Token::Open : Token::Close;
            t.end = ++m_pos;
        } else if (c == '\r' || c == '\n') {
            t.kind = Token::Newline;
            t.end = ++m_pos;
        } else if (c != '\\') {
            t.kind = Token::Text;
            t.ch = c;
            t.end = ++m_pos;
        } else if (m_pos + 1 >= n) {
            t.kind = Token::Symbol; // a lone "\" at the end of a cut file
            t.end = ++m_pos;
        } else {
            readControl(t);
        }
        return t;
    }

    // After a group's "{": the position just after its "}", or the end of a cut document.
    qsizetype skipGroup()
    {
        int depth = 1;
        for (;;) {
            const Token t = next();
            if (t.kind == Token::End)
                return m_pos;
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && --depth == 0)
                return m_pos;
        }
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void readControl(Token &t)
    {
        const qsizetype n = m_src.size();
        const char d = m_src.at(m_pos + 1);
        if (isLetter(d)) {
            qsizetype p = m_pos + 1;
            while (p < n && isLetter(m_src.at(p)))
                ++p;
            t.kind = Token::Word;
            t.word = m_src.mid(m_pos + 1, p - m_pos - 1);
            const qsizetype numberStart = p;
            if (p < n && m_src.at(p) == '-' && p + 1 < n && isDigit(m_src.at(p + 1)))
                ++p;
            qint64 value = 0;
            while (p < n && isDigit(m_src.at(p))) {
                value = std::min<qint64>(value * 10 + (m_src.at(p) - '0'), 1LL << 40);
                ++p;
            }
            if (p > numberStart) {
                t.hasParam = true;
                if (m_src.at(numberStart) == '-')
                    value = -value;
                t.param = int(std::clamp<qint64>(value, -2147483647LL, 2147483647LL));
            }
            if (p < n && m_src.at(p) == ' ')
                ++p;
            m_pos = p;
            if (t.word == "bin" && t.hasParam && t.param > 0) {
                t.kind = Token::Bin;
                m_pos += std::min<qsizetype>(t.param, n - m_pos);
            }
        } else if (d == '\'' && m_pos + 3 < n && hexValue(m_src.at(m_pos + 2)) >= 0
            && hexValue(m_src.at(m_pos + 3)) >= 0) {
            t.kind = Token::Hex;
            t.ch = char(hexValue(m_src.at(m_pos + 2)) * 16 + hexValue(m_src.at(m_pos + 3)));
            m_pos += 4;
        } else {
            t.kind = Token::Symbol;
            t.ch = d;
            m_pos += 2;
        }
        t.end = m_pos;
    }

    const QByteArray &m_src;
    qsizetype m_pos = 0;
};

} // namespace platform::mailmerge
