#include "Ov_M_File.h"

#include "L.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace Admin::Ov_M_File {

using namespace Qt::StringLiterals;

namespace {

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
    if (!L::insideInstallation(platform::path::fromWindows(sPath)))
        return 0;
    return platform::ini::writePrivateProfileString(
               sSection, sKey, QString(), platform::path::fromWindows(sPath))
        ? 1
        : 0;
}

int File_IniDeleteSection(const QString &sPath, const QString &sSection)
{
    if (!L::insideInstallation(platform::path::fromWindows(sPath)))
        return 0;
    return platform::ini::writePrivateProfileString(
               sSection, QString(), QString(), platform::path::fromWindows(sPath))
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
    const QString path = platform::path::fromWindows(sPath);
    if (path.isEmpty() || !L::insideInstallation(path))
        return false;
    if (File_ExistsMsg(path, OvObjects::Ov_M_File::attrDirectory, true))
        return false;
    return QDir().mkdir(path);
}

bool File_Rename(const QString &sOld, const QString &sNew)
{
    const QString from = platform::path::fromWindows(sOld);
    const QString to = platform::path::fromWindows(sNew);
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

TextEncoding detectEncoding(const QByteArray &bytes)
{
    if (platform::text::isUtf8WithBom(bytes))
        return TextEncoding::Utf8WithBom;
    const bool high
        = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) > 127; });
    if (!high)
        return TextEncoding::Windows1252;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return QString::fromUtf8(bytes.mid(3));
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    return platform::text::decode1252(bytes);
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Windows1252:
        break;
    }
    return platform::text::encode(text);
}

bool replaceFile(const QString &sPath, const QByteArray &bytes)
{
    const QString path = platform::path::fromWindows(sPath);
    if (!L::insideInstallation(path))
        return false;
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (target.isEmpty() || (info.isSymLink() && !L::insideInstallation(target)))
        return false;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    QTemporaryFile tmp(
        QFileInfo(target).absolutePath() + u"/."_s + QFileInfo(target).fileName() + u".XXXXXX"_s);
    if (!tmp.open())
        return false;
    // The new file takes the old one's mode and owner before it takes its name: a run as
    // root leaves a user's settings the user's.
    const int fd = tmp.handle();
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fchmod(fd, st.st_mode & 07777) != 0)
        return false;
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return false;
    ::fsync(fd);
    if (::rename(
            QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(target).constData())
        != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

bool writePrivateFile(const QString &sPath, const QByteArray &bytes)
{
    const QString path = platform::path::fromWindows(sPath);
    const QFileInfo info(path);
    if (!L::insideInstallation(path) || info.isSymLink() || info.isDir())
        return false;
    QTemporaryFile tmp(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    if (!tmp.open())
        return false;
    if (tmp.write(bytes) != bytes.size() || !tmp.flush()
        || ::fchmod(tmp.handle(), S_IRUSR | S_IWUSR) != 0)
        return false;
    ::fsync(tmp.handle());
    if (::rename(QFile::encodeName(tmp.fileName()).constData(),
            QFile::encodeName(info.absoluteFilePath()).constData())
        != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

int File_ReplaceText(const QString &sPath, const QString &sFind, const QString &sReplace)
{
    const QString path = platform::path::fromWindows(sPath);
    if (!L::insideInstallation(path))
        throw OvError(platform::errPermissionDenied, u"Permission denied"_s);
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw OvError(platform::errFileNotFound, u"File not found"_s);
    const QByteArray before = f.readAll();
    f.close();
    const TextEncoding encoding = detectEncoding(before);
    QStringList lines = decodeText(before, encoding).split(QLatin1Char('\n'));
    int changed = 0;
    for (QString &line : lines) {
        if (sFind.isEmpty() || !line.contains(sFind, Qt::CaseSensitive))
            continue;
        line.replace(sFind, sReplace, Qt::CaseSensitive);
        ++changed;
    }
    if (changed == 0)
        return 0;
    // A file its owner made read-only stays so, whoever runs the tool.
    if (!(QFile::permissions(path) & QFileDevice::WriteOwner))
        throw OvError(platform::errPermissionDenied, u"Permission denied"_s);
    if (!replaceFile(path, encodeText(lines.join(QLatin1Char('\n')), encoding)))
        throw OvError(75, u"Path/File access error"_s);
    return changed;
}

void File_DirDelete(const QString &sPath)
{
    QString path = platform::path::fromWindows(sPath);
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
    const QString path = platform::path::fromWindows(sPath);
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
