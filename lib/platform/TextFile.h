#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as the system keeps them: Windows-1252 with CR LF. A file that starts with a
// UTF-8 byte-order mark is read as UTF-8. A line read ends at CR or CR LF; a lone LF stays
// inside the line.
namespace platform::text {

QString decode(const QByteArray &bytes);
// Characters Windows-1252 cannot hold become "?".
QByteArray encode(const QString &text);

// Splits decoded text into lines by the rule above (a final line end adds no empty line).
QStringList splitLines(const QString &text);

bool readAll(const QString &path, QString &text);
bool readLines(const QString &path, QStringList &lines);
// Appends line + CR LF, creating the file when missing.
bool appendLine(const QString &path, const QString &line);
// Appends raw text as is (encoded), creating the file when missing.
bool appendText(const QString &path, const QString &text);
// Replaces the file with text (encoded) through a new file and a rename.
bool writeAtomic(const QString &path, const QString &text);
bool writeAtomicBytes(const QString &path, const QByteArray &bytes);

} // namespace platform::text
