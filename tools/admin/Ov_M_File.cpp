#include "Ov_M_File.h"

#include "L.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Admin::Ov_M_File {

using namespace Qt::StringLiterals;

namespace {

QString slashes(const QString &path)
{
    return platform::path::fromWindows(path);
}

bool present(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

constexpr QFileDevice::Permissions kOwnerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

// Depth first; false at the first entry that cannot go.
bool deleteTree(const QString &folder)
{
    QFile::setPermissions(folder, QFile::permissions(folder) | kOwnerAll);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink()) {
            if (!QFile::remove(path))
                return false;
        } else if (entry.isDir()) {
            if (!deleteTree(path))
                return false;
        } else {
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
            if (!QFile::remove(path))
                return false;
        }
    }
    return QDir().rmdir(folder);
}

} // namespace

int File_IniDeleteKey(const QString &sPath, const QString &sSection, const QString &sKey)
{
    if (!L::insideInstallation(slashes(sPath)))
        return 0;
    return platform::ini::writePrivateProfileString(sSection, sKey, QString(), slashes(sPath)) ? 1
                                                                                               : 0;
}

int File_IniDeleteSection(const QString &sPath, const QString &sSection)
{
    if (!L::insideInstallation(slashes(sPath)))
        return 0;
    return platform::ini::writePrivateProfileString(sSection, QString(), QString(), slashes(sPath))
        ? 1
        : 0;
}

bool File_ExistsMsg(const QString &sPath, int nAttributes, bool bMessage)
{
    Q_UNUSED(bMessage) // the tool has no translation table: nothing is shown
    return OvObjects::Ov_M_File::File_Exists(sPath, nAttributes, false);
}

bool File_MkDir(const QString &sPath)
{
    const QString path = slashes(sPath);
    if (path.isEmpty() || !L::insideInstallation(path))
        return false;
    if (File_ExistsMsg(path, OvObjects::Ov_M_File::attrDirectory, true))
        return false;
    return QDir().mkdir(path);
}

bool File_Rename(const QString &sOld, const QString &sNew)
{
    const QString from = slashes(sOld);
    const QString to = slashes(sNew);
    if (from.isEmpty() || to.isEmpty() || !L::insideInstallation(from)
        || !L::insideInstallation(to))
        return false;
    const QFileInfo source(from);
    if (!present(source) || present(QFileInfo(to)))
        return false;
    if (source.isDir() && !source.isSymLink())
        return QDir().rename(from, to);
    return QFile::rename(from, to);
}

int File_ReplaceText(const QString &sPath, const QString &sFind, const QString &sReplace)
{
    const QString path = slashes(sPath);
    if (!L::insideInstallation(path))
        throw OvError(platform::errPermissionDenied, u"Permission denied"_s);
    QStringList lines;
    if (!QFileInfo(path).isFile() || !platform::text::readLines(path, lines))
        throw OvError(platform::errFileNotFound, u"File not found"_s);
    int changed = 0;
    QString text;
    for (QString line : std::as_const(lines)) {
        const QString before = line;
        if (!sFind.isEmpty())
            line.replace(sFind, sReplace, Qt::CaseSensitive);
        if (line != before)
            ++changed;
        text += line + u"\r\n"_s;
    }
    if (!platform::text::writeAtomic(path, text))
        throw OvError(75, u"Path/File access error"_s);
    return changed;
}

void File_DirDelete(const QString &sPath)
{
    QString path = slashes(sPath);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!L::insideInstallation(path))
        return;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        QFile::remove(path);
        return;
    }
    if (!info.isDir())
        return;
    deleteTree(info.absoluteFilePath());
}

void File_LinesRemove(const QString &sPath, const QString &sMarkers)
{
    const QString path = slashes(sPath);
    const QString title = u"Ov_M_File::File_LinesRemove"_s;
    QStringList markers;
    for (const QString &m : sMarkers.split(QLatin1Char(','))) {
        if (!m.trimmed().isEmpty())
            markers.append(m.trimmed().toUpper());
    }
    QStringList lines;
    if (!L::insideInstallation(path) || !platform::text::readLines(path, lines)) {
        platform::ui::MsgBox(u"File not found\r\nPaso: 1"_s, platform::ui::vbCritical, title);
        return;
    }
    if (lines.isEmpty())
        return;
    QString kept;
    for (const QString &line : std::as_const(lines)) {
        const QString upper = line.toUpper();
        bool keep = true;
        for (const QString &m : std::as_const(markers))
            keep = keep && !upper.contains(m);
        if (keep)
            kept += line + u"\r\n"_s;
    }
    if (!platform::text::writeAtomic(path, kept))
        platform::ui::MsgBox(
            u"Path/File access error\r\nPaso: 2"_s, platform::ui::vbCritical, title);
}

} // namespace Admin::Ov_M_File
