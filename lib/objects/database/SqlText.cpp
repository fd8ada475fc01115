#include "objects/database/SqlText.h"

namespace OvObjects::SqlText {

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
    return i + 2 >= s.size() || s.at(i + 2).isSpace() || s.at(i + 2).unicode() < 32;
}

template <typename F> QString mapCode(const QString &sql, bool identifiersToo, F change)
{
    // Last segment first: lower-casing may change a segment's length.
    QString out = sql;
    const QList<Segment> segs = segments(sql);
    for (auto it = segs.crbegin(); it != segs.crend(); ++it) {
        const Segment &seg = *it;
        if (seg.kind == SegmentKind::Code
            || (identifiersToo && seg.kind == SegmentKind::Identifier))
            change(out, seg.start, seg.length);
    }
    return out;
}

} // namespace

QList<Segment> segments(const QString &sql)
{
    QList<Segment> out;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    qsizetype i = 0;
    auto push = [&](SegmentKind kind, qsizetype start, qsizetype end) {
        if (codeStart < start)
            out.append({ SegmentKind::Code, codeStart, start - codeStart });
        out.append({ kind, start, end - start });
        codeStart = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = quotedEnd(sql, i, c);
            push(SegmentKind::Literal, i, end);
            i = end;
        } else if (c == QLatin1Char('`')) {
            const qsizetype end = quotedEnd(sql, i, c);
            push(SegmentKind::Identifier, i, end);
            i = end;
        } else if (c == QLatin1Char('#') || dashComment(sql, i)) {
            const qsizetype end = lineEnd(sql, i);
            push(SegmentKind::Comment, i, end);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            push(SegmentKind::Comment, i, end);
            i = end;
        } else {
            ++i;
        }
    }
    if (codeStart < n)
        out.append({ SegmentKind::Code, codeStart, n - codeStart });
    return out;
}

QString replaceBrackets(const QString &sql)
{
    return mapCode(sql, false, [](QString &s, qsizetype start, qsizetype length) {
        for (qsizetype k = start; k < start + length; ++k) {
            if (s.at(k) == QLatin1Char('[') || s.at(k) == QLatin1Char(']'))
                s[k] = QLatin1Char('\'');
        }
    });
}

QString lowerOutsideLiterals(const QString &sql)
{
    return mapCode(sql, true, [](QString &s, qsizetype start, qsizetype length) {
        s.replace(start, length, s.mid(start, length).toLower());
    });
}

QString escape(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return v;
}

QString quote(const QString &value)
{
    return QLatin1Char('\'') + escape(value) + QLatin1Char('\'');
}

} // namespace OvObjects::SqlText
