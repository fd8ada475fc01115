#pragma once

#include <QString>
#include <QStringList>

class QObject;

// Files, folders and ini files. Paths may use "\" or "/"; paths handed back use "/".
namespace OvObjects::Ov_M_File {

// The root of the folder picker (the shell's special-folder numbers).
enum ShellVirtualFolders : int {
    CSIDL__NA = -1,
    CSIDL_DESKTOP = 0,
    CSIDL_INTERNET = 1,
    CSIDL_PROGRAMS = 2,
    CSIDL_CONTROLS = 3,
    CSIDL_PRINTERS = 4,
    CSIDL_PERSONAL = 5,
    CSIDL_FAVORITES = 6,
    CSIDL_STARTUP = 7,
    CSIDL_RECENT = 8,
    CSIDL_SENDTO = 9,
    CSIDL_BITBUCKET = 10,
    CSIDL_STARTMENU = 11,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
    CSIDL_NETHOOD = 19,
    CSIDL_FONTS = 20,
    CSIDL_TEMPLATES = 21,
    CSIDL_COMMON_STARTMENU = 22,
    CSIDL_COMMON_PROGRAMS = 23,
    CSIDL_COMMON_STARTUP = 24,
    CSIDL_COMMON_DESKTOPDIRECTORY = 25,
    CSIDL_APPDATA = 26,
    CSIDL_PRINTHOOD = 27,
    CSIDL_ALTSTARTUP = 29,
    CSIDL_COMMON_ALTSTARTUP = 30,
    CSIDL_COMMON_FAVORITES = 31,
    CSIDL_INTERNET_CACHE = 32,
    CSIDL_COOKIES = 33,
    CSIDL_HISTORY = 34,
};

enum BrowseFolderFlags : int {
    BIF_RETURNONLYFSDIRS = 1,
    BIF_DONTGOBELOWDOMAIN = 2,
    BIF_STATUSTEXT = 4,
    BIF_RETURNFSANCESTORS = 8,
    BIF_BROWSEFORCOMPUTER = 4096,
    BIF_BROWSEFORPRINTER = 8192,
};

// Attribute bits of the directory search.
enum FileAttribute : int {
    attrReadOnly = 1,
    attrHidden = 2,
    attrSystem = 4,
    attrDirectory = 16,
    attrArchive = 32,
};

// The key's value (at most 498 characters); a missing key or an empty value gives
// sDefaultVal, or "0" when that is empty.
QString File_IniRead(const QString &sPath, const QString &sKeySection, const QString &sKeyName,
    const QString &sDefaultVal = {});
// Non-zero on success. An empty value writes an empty value (never deletes the key).
qint16 File_IniWrite(const QString &sPath, const QString &sKeySection, const QString &sKeyName,
    const QString &sKeyVal);

// sFileName may hold * and ? in its last name. Hidden entries (a name starting with ".")
// match only with attrHidden, folders only with attrDirectory; regular files always.
// Raises only when the warning about a bad name cannot be translated.
bool File_Exists(const QString &sFileName, int sAttr = 0, bool bMessage = true);
// Deletes every regular file the name matches; False when none matched or one could not go.
bool File_Kill(const QString &sFileName);
qint32 File_Size(const QString &sFileName);
// There is no 8.3 form here: the input comes back unchanged.
QString File_GetShortPath(const QString &sFileName);

QString File_DirUp(const QString &sPath, const QString &sDir);
QString File_DirsUp(const QString &sPath, long nDirsToGoUp = 1);
QString File_FindPath(const QString &sPath);
QString File_FindName(const QString &sPath);

bool File_LineWrite(const QString &sTxtFile, const QString &sLineText);
bool File_LineRead(const QString &sTxtFile, QStringList &sLines);
QString File_GetContent(const QString &sFilePath);
void File_SetContent(const QString &sFilePath, const QString &sText);
qint32 File_SortLines(const QString &sFileIn, const QString &sFileOut, bool bAscending);
qint32 File_Last(const QString &sPath, const QString &sPrefix);

// Frm must be a window (a QWidget or QWindow): anything else raises error 13, none 91.
QString File_BrowseForFolder(QObject *Frm, const QString &Title, int TopFolder = CSIDL_DESKTOP,
    int Flags = BIF_RETURNONLYFSDIRS, const QString &DefaultFolder = {});
// Writes sText into sFilePath as an RTF document that word processors open.
void File_TextToWord(const QString &sText, const QString &sFilePath, bool bShow = false);

} // namespace OvObjects::Ov_M_File
