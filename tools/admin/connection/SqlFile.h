#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A file of MySQL statements run statement by statement, read by the text-file rule (UTF-8
// with or without a mark, else Windows-1252). The file is read, never rewritten; when every
// statement ran it gets the suffix .sqlx in place of .sql.
namespace Admin::SqlFile {

// The file's text cut into its statements as the mariadb client cuts them: line ends made
// uniform (CR LF), comments removed where they are comments (executable ones, /*!...*/, are
// statement text), the text cut at every delimiter outside quoted values, and a
// "DELIMITER x" line changing the delimiter. The pieces may be empty.
QStringList prepare(const QString &text);
// A piece that holds nothing to run.
bool isSkipped(const QString &piece);
// Text stored as UTF-8 and read as single bytes, mended where the tool knows it.
QString repaired(const QString &piece);
// The name the file gets once it ran completely: only its suffix changes.
QString completedName(const QString &path);

using Status = std::function<void(const QString &)>;
// Runs every statement on the connection as it is written (no translation), reporting on
// status. False at the first statement that fails; the statements before it stay applied.
bool Run(const QString &path, const Status &status);

} // namespace Admin::SqlFile
