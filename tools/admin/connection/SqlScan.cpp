#include "connection/SqlScan.h"

namespace Admin::SqlScan {

QList<Segment> segments(const QString &sql)
{
    QList<Segment> out;
    for (const platform::sql::Segment &seg : platform::sql::segments(sql))
        out.append({ seg.kind, sql.mid(seg.start, seg.length) });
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
