#pragma once

#include "platform/core/sql/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tool's own work on statement text, on platform::sql's reading of it: the split at ";"
// and the removal of comments touch the statement itself and never a quoted value, a quoted
// name or a comment.
namespace Admin::SqlScan {

using platform::sql::Kind;
using platform::sql::Segment;

// One statement of a text cut at ";", with its segments (positions in text). They are the
// segments a scan of text alone would give, so the runner never scans a statement again.
struct Piece
{
    QString text;
    QList<Segment> segments;
};

// The text cut at every ";" of the statement text, in one scan; the pieces keep everything
// else as written. A text ending in ";" gives an empty last piece.
QList<Piece> pieces(const QString &sql);
// The same, the pieces' text only.
QStringList split(const QString &sql);

// Every occurrence of find in the statement text, without regard to case, replaced.
QString replaceInCode(const QString &sql, const QString &find, const QString &replace);

// True when the piece holds nothing to run: blanks, line breaks and comments only.
bool isBlank(const QString &piece);
bool isBlank(const Piece &piece);

// Comments removed: a line comment up to its line end, a block comment replaced by a blank
// so that the words on both sides stay apart.
QString stripComments(const QString &sql);

} // namespace Admin::SqlScan
