#include "platform/core/sql/SqlLexer.h"

namespace platform::sql {

namespace {

// End (one past) of a quoted run that opens at i with quote q. Inside '...' and "..." a
// doubled quote and a backslash escape do not close it; inside `...` only a doubled `.
qsizetype quotedEnd(const QString &s, qsizetype i, QChar q)
{
    const bool escapes = q != QLatin1Char('`');
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar c = s.at(j);
        if (escapes && c == QLatin1Char('\\')) {
            j += 2;
            continue;
        }
        if (c == q) {
            if (j + 1 < n && s.at(j + 1) == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

qsizetype lineEnd(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
        ++i;
    return i;
}

// "--" starts a comment only when a blank or a control character (or the end) follows.
bool dashComment(const QString &s, qsizetype i)
{
    if (i + 1 >= s.size() || s.at(i) != QLatin1Char('-') || s.at(i + 1) != QLatin1Char('-'))
        return false;
    if (i + 2 >= s.size())
        return true;
    const QChar next = s.at(i + 2);
    return next.isSpace() || next.category() == QChar::Other_Control;
}

} // namespace

QList<Segment> segments(const QString &sql)
{
    QList<Segment> out;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    qsizetype i = 0;
    auto push = [&](Kind kind, qsizetype start, qsizetype end) {
        if (codeStart < start)
            out.append({ Kind::Code, codeStart, start - codeStart });
        out.append({ kind, start, end - start });
        codeStart = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        qsizetype end = -1;
        Kind kind = Kind::Code;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            kind = Kind::Literal;
            end = quotedEnd(sql, i, c);
        } else if (c == QLatin1Char('`')) {
            kind = Kind::Identifier;
            end = quotedEnd(sql, i, c);
        } else if (c == QLatin1Char('#') || dashComment(sql, i)) {
            kind = Kind::LineComment;
            end = lineEnd(sql, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            kind = Kind::BlockComment;
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            end = close < 0 ? n : close + 2;
        }
        if (end < 0) {
            ++i;
            continue;
        }
        push(kind, i, end);
        i = end;
    }
    if (codeStart < n)
        out.append({ Kind::Code, codeStart, n - codeStart });
    return out;
}

} // namespace platform::sql
