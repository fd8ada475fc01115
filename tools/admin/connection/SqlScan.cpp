#include "connection/SqlScan.h"

namespace Admin::SqlScan {

namespace {

bool isBlankIn(const QString &text, const QList<Segment> &segments)
{
    for (const Segment &seg : segments) {
        if (seg.isComment())
            continue;
        if (seg.kind != Kind::Code || !seg.text(text).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

QList<Piece> pieces(const QString &sql)
{
    QList<Piece> out;
    Piece current;
    qsizetype pieceStart = 0;
    const auto add = [&](Kind kind, qsizetype from, qsizetype to) {
        if (to > from)
            current.segments.append({ kind, from - pieceStart, to - from });
    };
    for (const Segment &seg : platform::sql::segments(sql)) {
        if (seg.kind != Kind::Code) {
            add(seg.kind, seg.start, seg.end());
            continue;
        }
        qsizetype from = seg.start;
        for (qsizetype at = seg.start; at < seg.end(); ++at) {
            if (sql.at(at) != QLatin1Char(';'))
                continue;
            // "--" before the ";" was no comment in the whole text, but it ends the piece:
            // read alone, as the server reads the statement, it is one.
            const bool dashes = at - from >= 2 && sql.at(at - 1) == QLatin1Char('-')
                && sql.at(at - 2) == QLatin1Char('-');
            add(Kind::Code, from, dashes ? at - 2 : at);
            if (dashes)
                add(Kind::LineComment, at - 2, at);
            current.text = sql.mid(pieceStart, at - pieceStart);
            out.append(std::move(current));
            current = Piece();
            from = at + 1;
            pieceStart = from;
        }
        add(Kind::Code, from, seg.end());
    }
    current.text = sql.mid(pieceStart);
    out.append(std::move(current));
    return out;
}

QStringList split(const QString &sql)
{
    QStringList out;
    for (const Piece &p : pieces(sql))
        out.append(p.text);
    return out;
}

QString replaceInCode(const QString &sql, const QString &find, const QString &replace)
{
    QString out;
    for (const Segment &seg : platform::sql::segments(sql)) {
        QString run = seg.text(sql);
        if (seg.kind == Kind::Code)
            run.replace(find, replace, Qt::CaseInsensitive);
        out += run;
    }
    return out;
}

bool isBlank(const QString &piece)
{
    return isBlankIn(piece, platform::sql::segments(piece));
}

bool isBlank(const Piece &piece)
{
    return isBlankIn(piece.text, piece.segments);
}

QString stripComments(const QString &sql)
{
    QString out;
    for (const Segment &seg : platform::sql::segments(sql)) {
        if (seg.kind == Kind::BlockComment)
            out += QLatin1Char(' ');
        else if (seg.kind != Kind::LineComment)
            out += seg.text(sql);
    }
    return out;
}

} // namespace Admin::SqlScan
