#include "SqlScan.h"

namespace Admin::SqlScan {

namespace {

// "--" opens a comment only when a blank, a control character or the end follows it.
bool dashComment(const QString &s, qsizetype i)
{
    if (s.at(i) != QLatin1Char('-') || i + 1 >= s.size() || s.at(i + 1) != QLatin1Char('-'))
        return false;
    return i + 2 >= s.size() || s.at(i + 2).isSpace()
        || s.at(i + 2).category() == QChar::Other_Control;
}

qsizetype endOfQuoted(const QString &s, qsizetype i, QChar quote, bool backslash)
{
    qsizetype j = i + 1;
    while (j < s.size()) {
        const QChar c = s.at(j);
        if (backslash && c == QLatin1Char('\\')) {
            j += 2;
            continue;
        }
        if (c == quote) {
            if (j + 1 < s.size() && s.at(j + 1) == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

qsizetype endOfLine(const QString &s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && s.at(j) != QLatin1Char('\n') && s.at(j) != QLatin1Char('\r'))
        ++j;
    return j;
}

} // namespace

QList<Segment> segments(const QString &sql)
{
    QList<Segment> out;
    qsizetype codeStart = 0;
    qsizetype i = 0;
    auto flushCode = [&](qsizetype upTo) {
        if (upTo > codeStart)
            out.append({ Kind::Code, sql.mid(codeStart, upTo - codeStart) });
    };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        Kind kind = Kind::Code;
        qsizetype end = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            kind = Kind::Literal;
            end = endOfQuoted(sql, i, c, true);
        } else if (c == QLatin1Char('`')) {
            kind = Kind::Identifier;
            end = endOfQuoted(sql, i, c, false);
        } else if (c == QLatin1Char('#') || dashComment(sql, i)) {
            kind = Kind::LineComment;
            end = endOfLine(sql, i);
        } else if (c == QLatin1Char('/') && i + 1 < sql.size()
            && sql.at(i + 1) == QLatin1Char('*')) {
            kind = Kind::BlockComment;
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            end = close < 0 ? sql.size() : close + 2;
        } else {
            ++i;
            continue;
        }
        flushCode(i);
        out.append({ kind, sql.mid(i, end - i) });
        i = end;
        codeStart = end;
    }
    flushCode(sql.size());
    return out;
}

QString join(const QList<Segment> &parts)
{
    QString out;
    for (const Segment &p : parts)
        out += p.text;
    return out;
}

QStringList split(const QString &sql)
{
    QStringList pieces;
    QString current;
    for (const Segment &seg : segments(sql)) {
        if (seg.kind != Kind::Code) {
            current += seg.text;
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = seg.text.indexOf(QLatin1Char(';')); at >= 0;
             at = seg.text.indexOf(QLatin1Char(';'), from)) {
            current += seg.text.mid(from, at - from);
            pieces.append(current);
            current.clear();
            from = at + 1;
        }
        current += seg.text.mid(from);
    }
    pieces.append(current);
    return pieces;
}

QString replaceInCode(const QString &sql, const QString &find, const QString &replace)
{
    QList<Segment> parts = segments(sql);
    for (Segment &p : parts) {
        if (p.kind == Kind::Code)
            p.text.replace(find, replace, Qt::CaseInsensitive);
    }
    return join(parts);
}

bool isBlank(const QString &piece)
{
    for (const Segment &seg : segments(piece)) {
        if (seg.kind == Kind::LineComment || seg.kind == Kind::BlockComment)
            continue;
        if (seg.kind != Kind::Code || !seg.text.trimmed().isEmpty())
            return false;
    }
    return true;
}

QString stripComments(const QString &sql)
{
    QString out;
    for (const Segment &seg : segments(sql)) {
        if (seg.kind == Kind::BlockComment)
            out += QLatin1Char(' ');
        else if (seg.kind != Kind::LineComment)
            out += seg.text;
    }
    return out;
}

} // namespace Admin::SqlScan
