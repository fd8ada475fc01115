#pragma once

#include "platform/core/sql/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringList>

// Statement text read as MariaDB reads it, so that rewrites and splits touch the statement
// itself and never a quoted value, a quoted name or a comment.
namespace Admin::SqlScan {

using Kind = platform::sql::Kind;

struct Segment
{
    Kind kind;
    QString text;
};

// The text cut into consecutive segments; an unclosed quote or comment runs to the end.
QList<Segment> segments(const QString &sql);
QString join(const QList<Segment> &parts);

// The text cut at every ";" of the statement text; the pieces keep everything else as
// written. A text ending in ";" gives an empty last piece.
QStringList split(const QString &sql);

// Every occurrence of find in the statement text, without regard to case, replaced.
QString replaceInCode(const QString &sql, const QString &find, const QString &replace);

// True when the piece holds nothing to run: blanks, line breaks and comments only.
bool isBlank(const QString &piece);

// Comments removed: a line comment up to its line end, a block comment replaced by a blank
// so that the words on both sides stay apart.
QString stripComments(const QString &sql);

} // namespace Admin::SqlScan
