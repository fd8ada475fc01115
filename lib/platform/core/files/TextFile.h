#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as the system keeps them: Windows-1252 with CR LF. A file that starts with a
// UTF-8 byte-order mark and is valid UTF-8 is read as UTF-8. A line read ends at CR or
// CR LF; a lone LF stays inside the line.
namespace platform::text {

// True when bytes start with the UTF-8 byte-order mark and are valid UTF-8 throughout.
bool isUtf8WithBom(const QByteArray &bytes);

// Windows-1252 or, by the rule above, UTF-8 (the mark itself is dropped).
QString decode(const QByteArray &bytes);
// Windows-1252 only, whatever the bytes start with.
QString decode1252(const QByteArray &bytes);
// Characters Windows-1252 cannot hold become "?". The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to U+0081... and encode back to themselves.
QByteArray encode(const QString &text);

// Splits decoded text into lines by the rule above (a final line end adds no empty line).
QStringList splitLines(const QString &text);

bool readAll(const QString &path, QString &text);
bool readLines(const QString &path, QStringList &lines);
// Appends line + CR LF, creating the file when missing. A file read as UTF-8 gets UTF-8.
bool appendLine(const QString &path, const QString &line);
// Appends raw text as is (encoded), creating the file when missing.
bool appendText(const QString &path, const QString &text);
// Replaces the file with text (encoded) through a new file and a rename.
bool writeAtomic(const QString &path, const QString &text);
bool writeAtomicBytes(const QString &path, const QByteArray &bytes);

} // namespace platform::text
