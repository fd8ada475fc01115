#include "objects/database/SqlText.h"

#include "platform/core/sql/SqlLexer.h"

#include <algorithm>

namespace OvObjects::SqlText {

namespace {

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
    for (const platform::sql::Segment &seg : platform::sql::segments(sql)) {
        SegmentKind kind = SegmentKind::Comment;
        switch (seg.kind) {
        case platform::sql::Kind::Code:
            kind = SegmentKind::Code;
            break;
        case platform::sql::Kind::Literal:
            kind = SegmentKind::Literal;
            break;
        case platform::sql::Kind::Identifier:
            kind = SegmentKind::Identifier;
            break;
        case platform::sql::Kind::LineComment:
        case platform::sql::Kind::BlockComment:
            break;
        }
        out.append({ kind, seg.start, seg.length });
    }
    return out;
}

QString replaceBrackets(const QString &sql)
{
    // Most statements hold no bracket at all: they need no scan.
    if (!sql.contains(QLatin1Char('[')) && !sql.contains(QLatin1Char(']')))
        return sql;
    return mapCode(sql, false, [](QString &s, qsizetype start, qsizetype length) {
        for (qsizetype k = start; k < start + length; ++k) {
            if (s.at(k) == QLatin1Char('[') || s.at(k) == QLatin1Char(']'))
                s[k] = QLatin1Char('\'');
        }
    });
}

QString lowerOutsideLiterals(const QString &sql)
{
    // Plain ASCII without a capital has nothing to lower.
    if (std::all_of(sql.cbegin(), sql.cend(),
            [](QChar c) { return c.unicode() < 0x80 && (c < u'A' || c > u'Z'); }))
        return sql;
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
