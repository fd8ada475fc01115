#pragma once

#include "platform/core/vb/OvError.h"

#include <QString>
#include <QVariant>

// What the recordset exports share: the target file, the text of a value, quoting, the wait
// pointer and the Escape key that stops a long export.
namespace OvObjects::exportsupport {

// Raises error 75 (path/file access error) when path cannot be written: an empty name, a
// folder, a missing folder, or a file or folder without write permission.
void checkTarget(const QString &path);
// Replaces path with text (Windows-1252, as given) or appends text to it; error 75 on failure.
void writeText(const QString &path, const QString &text);
void appendText(const QString &path, const QString &text);

// The handler of a file export: error 75 (and, for the spreadsheet, 3021: no record) shows
// its message box and gives False; any other error goes on through the error trail.
bool exportFailed(const OvError &e, const QString &procName, bool emptyTableMessage = false);

// A field value as the exports write it: Null the empty text, bytes as hexadecimal digits,
// anything else in its VB text form (the locale's decimal separator and dates).
QString valueText(const QVariant &value);

// A field of a delimited line: quoted with "" for an inner quote when it holds the
// separator, a quote or a line break, so that a reader finds the same fields again.
QString delimitedField(const QString &text, const QString &separator);

// HTML text: markup characters as entities.
QString htmlText(const QString &text);
// Appends html to path as UTF-8; a new or empty file first gets the doctype and the charset
// declaration. Error 75 on failure.
void appendUtf8Html(const QString &path, const QString &html);

// Watches the Escape key from its creation on: pressed() is true while the key is down or
// when it was pressed since the previous call.
// The key state is the program's one key filter's.
class EscapeWatch final
{
public:
    EscapeWatch();
    bool pressed();
};

} // namespace OvObjects::exportsupport
