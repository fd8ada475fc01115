#pragma once

#include <QString>

// Values and names written into statement text. Every server of ours runs without
// NO_BACKSLASH_ESCAPES and every connection speaks utf8mb4, so "\" escapes inside a literal
// and no other character needs a code of its own.
namespace platform::sql {

// The inside of a literal: "\" becomes "\\" and "'" becomes "''".
QString escape(const QString &value);
// The value as a literal with its quotes.
QString quote(const QString &value);
// A table or column name as a quoted name: `name`, with "`" doubled.
QString quoteName(const QString &name);
// A user's text as a LIKE pattern that matches the text itself: "\", "%" and "_" escaped
// with "\" (LIKE's own escape). The pattern still goes through quote() into statement text.
QString likePattern(const QString &text);

// What a pattern of likePattern matches.
enum class LikeMode {
    Itself, // the text itself, as above
    // A list filter as the user types it: "[" and "]" dropped; every "*" is the wildcard "%",
    // or, without one, "%" is appended (the texts that begin with it). "%" and "_" keep their
    // LIKE meaning, "\" matches itself.
    ListFilter,
};
QString likePattern(const QString &text, LikeMode mode);

} // namespace platform::sql
