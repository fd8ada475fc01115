#include "objects/database/SqlText.h"

#include "platform/core/sql/SqlLexer.h"

#include <algorithm>

namespace OvObjects::SqlText {

namespace {

template <typename F> QString mapCode(const QString &sql, bool identifiersToo, F change)
{
    // Last segment first: lower-casing may change a segment's length.
    using platform::sql::Kind;
    QString out = sql;
    const QList<platform::sql::Segment> segs = platform::sql::segments(sql);
    for (auto it = segs.crbegin(); it != segs.crend(); ++it) {
        const platform::sql::Segment &seg = *it;
        if (seg.kind == Kind::Code || (identifiersToo && seg.kind == Kind::Identifier))
            change(out, seg.start, seg.length);
    }
    return out;
}

} // namespace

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

} // namespace OvObjects::SqlText
