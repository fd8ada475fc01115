#include "platform/widgets/print/ReportCodes.h"

#include "platform/core/files/TextFile.h"

namespace platform::report {

namespace {

class Reader final
{
public:
    Reader(const QString &text, const TextFont &base)
        : m_text(text)
    {
        m_stack.append(base);
        m_lines.append(RunLine());
    }

    QList<RunLine> read()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == QLatin1Char('{')) {
                ++m_pos;
                m_stack.append(m_stack.back());
            } else if (c == QLatin1Char('}')) {
                ++m_pos;
                if (m_stack.size() > 1)
                    m_stack.removeLast();
            } else if (c == QLatin1Char('\\')) {
                control();
            } else {
                ++m_pos;
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    append(QString(c));
            }
        }
        return m_lines;
    }

private:
    TextFont &font() { return m_stack.back(); }

    void append(const QString &s)
    {
        RunLine &line = m_lines.back();
        if (!line.isEmpty() && line.back().font == font())
            line.back().text += s;
        else
            line.append(Run { font(), s });
    }

    void control()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            ++m_pos;
            append(QString(c));
            return;
        }
        if (c == QLatin1Char('\'')) {
            bool ok = false;
            const int code = m_text.mid(m_pos + 1, 2).toInt(&ok, 16);
            m_pos += 3;
            if (ok) {
                const char byte = char(code);
                append(platform::text::decode1252(QByteArray(&byte, 1)));
            }
            return;
        }
        if (!c.isLetter()) {
            ++m_pos; // a control symbol we do not know
            return;
        }
        QString word;
        while (m_pos < m_text.size() && m_text[m_pos].isLetter() && m_text[m_pos].unicode() < 128)
            word += m_text[m_pos++];
        QString digits;
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('-'))
            digits += m_text[m_pos++];
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            digits += m_text[m_pos++];
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char(' '))
            ++m_pos; // the blank that ends a control word belongs to it
        apply(word, digits);
    }

    void apply(const QString &word, const QString &digits)
    {
        const bool hasParam = !digits.isEmpty() && digits != QLatin1String("-");
        const int param = hasParam ? digits.toInt() : 1;
        if (word == QLatin1String("fs")) {
            if (hasParam && param > 0)
                font().size = param / 2.0;
        } else if (word == QLatin1String("b")) {
            font().bold = param != 0;
        } else if (word == QLatin1String("i")) {
            font().italic = param != 0;
        } else if (word == QLatin1String("ul")) {
            font().underline = param != 0;
        } else if (word == QLatin1String("ulnone")) {
            font().underline = false;
        } else if (word == QLatin1String("line") || word == QLatin1String("par")) {
            m_lines.append(RunLine());
        } else if (word == QLatin1String("tab")) {
            append(QStringLiteral("    "));
        } else if (word == QLatin1String("u") && hasParam) {
            append(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('?'))
                ++m_pos;
        } else if (word.size() > 1 && word.front() == QLatin1Char('f') && !hasParam) {
            font().family = word.mid(1); // "\farial": a font by its name
        }
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    QList<TextFont> m_stack;
    QList<RunLine> m_lines;
};

} // namespace

QList<RunLine> parseInlineCodes(const QString &text, const TextFont &base)
{
    return Reader(text, base).read();
}

} // namespace platform::report
