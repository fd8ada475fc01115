#pragma once

#include "objects/ovshared/Ov_M_File.h"

#include <QString>

// The tool's own file module: the shared routines, and those that exist only in the tool.
// Every routine that writes or deletes stays inside the installation folder.
namespace Admin::Ov_M_File {

using OvObjects::Ov_M_File::File_DirUp;
using OvObjects::Ov_M_File::File_Exists;
using OvObjects::Ov_M_File::File_GetContent;
using OvObjects::Ov_M_File::File_GetShortPath;
using OvObjects::Ov_M_File::File_IniRead;
using OvObjects::Ov_M_File::File_IniWrite;
using OvObjects::Ov_M_File::File_Kill;
using OvObjects::Ov_M_File::File_LineWrite;
using OvObjects::Ov_M_File::File_SetContent;
using OvObjects::Ov_M_File::FileAttribute;

// How a text file is read and written back: valid UTF-8 with a byte-order mark, valid UTF-8
// without one that holds bytes above 127, else Windows-1252.
enum class TextEncoding {
    Windows1252,
    Utf8,
    Utf8WithBom,
};
TextEncoding detectEncoding(const QByteArray &bytes);
QString decodeText(const QByteArray &bytes, TextEncoding encoding); // the mark dropped
QByteArray encodeText(const QString &text, TextEncoding encoding); // the mark put back
// Replaces the file's bytes through a new file and a rename, with the file's mode and owner.
// A link is written through to its target, but only when that lies inside the installation.
bool replaceFile(const QString &sPath, const QByteArray &bytes);
// Writes the file whole through a new file and a rename, readable by its owner only (0600):
// for files that hold the database's contents. False outside the installation.
bool writePrivateFile(const QString &sPath, const QByteArray &bytes);

// Non-zero on success; a missing file, section or key is no failure.
int File_IniDeleteKey(const QString &sPath, const QString &sSection, const QString &sKey);
int File_IniDeleteSection(const QString &sPath, const QString &sSection);
// A directory search for the path with those attributes (16: folders too). Shows nothing.
bool File_ExistsMsg(const QString &sPath, int nAttributes, bool bMessage);
// Creates the last level of the folder. False when it exists, its parent does not, or it
// lies outside the installation.
bool File_MkDir(const QString &sPath);
// False when sOld is empty or missing, sNew exists, or either lies outside the installation.
bool File_Rename(const QString &sOld, const QString &sNew);
// Replaces sFind (exact case) in every line and returns the number of lines that changed.
// Only a file that changes is written, in the encoding it was read in, with its line ends,
// mode and owner (replaceFile); one without its owner's write permission is not, whoever
// runs the tool. Raises every failure.
int File_ReplaceText(const QString &sPath, const QString &sFind, const QString &sReplace);
// Deletes the folder with everything in it, depth first. A link is removed, never followed;
// a folder outside the installation (or the installation itself) is left alone. Silent.
void File_DirDelete(const QString &sPath);
// Removes every line holding one of the markers (separated by ","), without regard to case.
void File_LinesRemove(const QString &sPath, const QString &sMarkers);

} // namespace Admin::Ov_M_File
