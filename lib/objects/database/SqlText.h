#pragma once

#include "objects/OvObjectsExport.h"

#include <QList>
#include <QString>

// Reading a statement as MariaDB does, so that rewrites of statement text touch only the
// statement itself: never the inside of a quoted value, a quoted name or a comment.
namespace OvObjects::SqlText {

enum class SegmentKind {
    Code, // statement text
    Literal, // '...' or "..." with its quotes ('' and \ escapes inside)
    Identifier, // `...` with its back-quotes
    Comment, // -- ... / # ... up to the line end, /* ... */
};

struct Segment
{
    SegmentKind kind;
    qsizetype start;
    qsizetype length;
};

// The statement cut into consecutive segments covering all of it. An unclosed quote or
// comment runs to the end of the text.
OVOBJECTS_EXPORT QList<Segment> segments(const QString &sql);

// Every "[" and "]" of the statement text becomes "'".
OVOBJECTS_EXPORT QString replaceBrackets(const QString &sql);
// The statement text and quoted names lower-cased; values and comments kept as written.
OVOBJECTS_EXPORT QString lowerOutsideLiterals(const QString &sql);

// The one escaping of a value written into statement text: "\" becomes "\\" and "'" becomes
// "''". escape() gives the inside of a literal, quote() the literal with its quotes.
OVOBJECTS_EXPORT QString escape(const QString &value);
OVOBJECTS_EXPORT QString quote(const QString &value);

} // namespace OvObjects::SqlText
