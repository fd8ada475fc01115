#pragma once

#include <QString>

// Letter templates: opening one for editing, the mail merge that makes a letter of one, and
// the rules for the templates' file names.
namespace Kivora::XX_M_Docs {

// Opens the template with the desktop's program when its data twin exists; otherwise, when
// asked, says the document must be generated first (message 239).
void openDocument(const QString &sDocPath, bool bShowMessage);

// The template's data twin: its path with the ".doc" or ".rtf" extension (any case) as ".csv".
QString dataTwinPath(const QString &sDocPath);

// True for a template's extension, ".doc" or ".rtf" in any case.
bool isTemplateFile(const QString &name);

// The template stem.rtf or stem.doc in folder (the extension in any case; .rtf wins when
// both are there); empty when there is neither.
QString templateFile(const QString &folder, const QString &stem);

// The name in folder of the file stem + "." + ext, the extension matched in any case (the
// exact one first); empty when there is none.
QString existingFile(const QString &folder, const QString &stem, const QString &ext);

// Removes folder/name when it is there and may be written; false otherwise.
bool removeFile(const QString &folder, const QString &name);

// A typed template name the templates folder can hold: not empty, no "/", "\", "..",
// control character or leading ".", and none of the characters a Windows file name cannot
// hold (the folder is shared with installations there, and "*" and "?" are wildcards to the
// file helpers).
bool isValidTemplateName(const QString &sName);

// Makes a letter of the template sDocPath (created as a skeleton listing the fields when it
// is missing) and the first record of sData: an SQL statement (it begins with SELECT) run
// on the database, or tab-separated text whose first line names the fields. The letter is
// written to Export/<title> <id> <yyyymmddhhmm>.rtf (without the id when the data has no Id
// field) and opened with the desktop's program; the data goes to the template's data twin.
// A template that is no RTF (a Word 97-2003 document, a .docx) merges nothing: message 523
// says to save it as RTF, and the result is empty. Returns the letter's path; a file that
// cannot be read or written raises an error.
QString Mail_MergeLetter(const QString &sData, const QString &sDocPath);

} // namespace Kivora::XX_M_Docs
