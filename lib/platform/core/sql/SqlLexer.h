#pragma once

#include <QList>
#include <QString>

// Statement text read as MariaDB reads it, so that rewrites and splits of statement text touch
// the statement itself and never the inside of a quoted value, a quoted name or a comment.
// Every reader of statement text in the system goes through segments(): one reading, one set
// of rules.
namespace platform::sql {

enum class Kind {
    Code, // statement text
    Literal, // '...' or "..." with its quotes ('' and backslash escapes inside)
    Identifier, // `...` with its back-quotes (only `` inside)
    LineComment, // "-- " or "#" up to the line end (the line end is not part of it)
    BlockComment, // /* ... */
};

// A run of the text, by position, so that a caller cuts or rewrites the text it scanned.
struct Segment
{
    Kind kind;
    qsizetype start;
    qsizetype length;

    qsizetype end() const { return start + length; }
    bool isComment() const { return kind == Kind::LineComment || kind == Kind::BlockComment; }
    QString text(const QString &sql) const { return sql.mid(start, length); }
    friend bool operator==(const Segment &, const Segment &) = default;
};

// The text cut into consecutive segments covering all of it; an unclosed quote or comment
// runs to the end of the text.
QList<Segment> segments(const QString &sql);

} // namespace platform::sql
