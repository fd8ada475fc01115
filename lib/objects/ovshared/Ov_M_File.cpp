#include "objects/ovshared/Ov_M_File.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace OvObjects::Ov_M_File {

namespace {

using platform::path::fromWindows;

bool hasWildcards(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool globMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A trailing ".*" also matches names without an extension ("*.*" is every name).
bool wildcardMatch(const QString &pattern, const QString &name)
{
    if (globMatch(pattern, name))
        return true;
    return pattern.endsWith(QLatin1String(".*"))
        && globMatch(QStringView(pattern).chopped(2), name);
}

bool matchesMask(const QFileInfo &info, int mask)
{
    const bool hidden = info.fileName().startsWith(QLatin1Char('.'));
    if (hidden && !(mask & attrHidden))
        return false;
    if (info.isDir() && !(mask & attrDirectory))
        return false;
    return info.isDir() || info.isFile();
}

// "//server/share": the root of a network share, which the search refuses as a bad name.
bool isShareRoot(const QString &p)
{
    if (!p.startsWith(QLatin1String("//")))
        return false;
    return p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts).size() <= 2
        && !p.endsWith(QLatin1Char('/'));
}

// The directory search: every entry that the name (wildcards in its last name) and the
// attribute mask match. Throws error 52 for a name the search cannot take.
QList<QFileInfo> search(const QString &fileName, int mask, bool firstOnly)
{
    const QString p = fromWindows(fileName);
    if (p.contains(QChar(0)) || isShareRoot(p))
        throw OvError(platform::errBadFileNameOrNumber, QStringLiteral("Bad file name or number"));
    QList<QFileInfo> found;
    if (p.isEmpty())
        return found;
    const qsizetype cut = p.lastIndexOf(QLatin1Char('/'));
    const QString dir
        = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QStringLiteral("/") : p.left(cut));
    QString pattern = p.mid(cut + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    if (!hasWildcards(pattern)) {
        const QFileInfo info(dir + QLatin1Char('/') + pattern);
        if (info.exists() && matchesMask(info, mask))
            found.append(info);
        return found;
    }
    const QDir folder(dir);
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (wildcardMatch(pattern, info.fileName()) && matchesMask(info, mask)) {
            found.append(info);
            if (firstOnly)
                break;
        }
    }
    return found;
}

QString startFolder(int topFolder)
{
    auto where
        = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    switch (topFolder) {
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return where(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return where(QStandardPaths::DocumentsLocation);
    case CSIDL_DRIVES:
        return QStringLiteral("/");
    case CSIDL_APPDATA:
        return where(QStandardPaths::GenericDataLocation);
    case CSIDL_FONTS:
        return where(QStandardPaths::FontsLocation);
    case CSIDL_PROGRAMS:
    case CSIDL_STARTMENU:
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
        return where(QStandardPaths::ApplicationsLocation);
    case CSIDL_INTERNET_CACHE:
        return where(QStandardPaths::GenericCacheLocation);
    default:
        return where(QStandardPaths::HomeLocation);
    }
}

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\\par\r\n";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number; "?" is the fallback for older readers.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

QString File_IniRead(const QString &sPath, const QString &sKeySection, const QString &sKeyName,
    const QString &sDefaultVal)
{
    QString value;
    const int n = platform::ini::getPrivateProfileString(
        sKeySection, sKeyName, QString(), value, 499, fromWindows(sPath));
    if (n != 0)
        return value.left(n);
    return sDefaultVal.isEmpty() ? QStringLiteral("0") : sDefaultVal;
}

qint16 File_IniWrite(const QString &sPath, const QString &sKeySection, const QString &sKeyName,
    const QString &sKeyVal)
{
    // A null text would delete the key or the section; this procedure only ever writes.
    const auto text = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    return platform::ini::writePrivateProfileString(
               text(sKeySection), text(sKeyName), text(sKeyVal), fromWindows(sPath))
        ? 1
        : 0;
}

bool File_Exists(const QString &sFileName, int sAttr, bool bMessage)
{
    try {
        return !search(sFileName, sAttr, true).isEmpty();
    } catch (const OvError &e) {
        if (e.number != platform::errBadFileNameOrNumber || !bMessage)
            return false;
    } catch (...) {
        return false;
    }
    const QString text = sFileName + QLatin1String("\r\n")
        + libTranslate(QStringLiteral("es una unidad conectada directamente a red, por favor "
                                      "elija una subcarpeta dentro de la misma. Gracias."));
    const QString title = libTranslate(QStringLiteral("Aviso"));
    platform::ui::MsgBox(text, platform::ui::vbCritical | platform::ui::vbOKOnly, title);
    return false;
}

bool File_Kill(const QString &sFileName)
{
    try {
        const QList<QFileInfo> files = search(sFileName, attrArchive, false);
        if (files.isEmpty())
            return false;
        bool all = true;
        for (const QFileInfo &info : files) {
            // A file without its write permission is read-only: it stays, as it would there.
            if (!(info.permissions() & QFileDevice::WriteOwner) || !QFile::remove(info.filePath()))
                all = false;
        }
        return all;
    } catch (...) {
        return false;
    }
}

qint32 File_Size(const QString &sFileName)
{
    if (!File_Exists(sFileName, attrArchive, true))
        return -1;
    const QFileInfo info(fromWindows(sFileName));
    if (!info.isFile())
        throw OvError(platform::errFileNotFound, QStringLiteral("File not found"));
    if (info.size() > std::numeric_limits<qint32>::max())
        throw OvError(platform::errOverflow, QStringLiteral("Overflow"));
    return qint32(info.size());
}

QString File_GetShortPath(const QString &sFileName)
{
    return sFileName;
}

QString File_DirUp(const QString &sPath, const QString &sDir)
{
    const QString path = fromWindows(sPath);
    const QString dir = fromWindows(sDir);
    const qsizetype at = dir.isEmpty() ? -1 : path.lastIndexOf(dir, -1, Qt::CaseInsensitive);
    QString result = path.left((at < 0 ? 0 : at + 1) + dir.size());
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString File_DirsUp(const QString &sPath, long nDirsToGoUp)
{
    QString path = fromWindows(sPath);
    long count = 0;
    for (;;) {
        const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
        if (at < 0)
            break;
        path.truncate(at);
        if (++count == nDirsToGoUp)
            break;
    }
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString File_FindPath(const QString &sPath)
{
    const QString path = fromWindows(sPath);
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? QString() : path.left(at);
}

QString File_FindName(const QString &sPath)
{
    const QString path = fromWindows(sPath);
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? QString() : path.mid(at + 1);
}

bool File_LineWrite(const QString &sTxtFile, const QString &sLineText)
{
    if (!platform::text::appendLine(fromWindows(sTxtFile), sLineText))
        return false;
    QCoreApplication::processEvents();
    return true;
}

bool File_LineRead(const QString &sTxtFile, QStringList &sLines)
{
    QStringList lines;
    if (!platform::text::readLines(fromWindows(sTxtFile), lines))
        return false;
    if (lines.isEmpty())
        return true;
    for (QString &line : lines)
        line = vb::Trim(line);
    sLines = lines;
    return true;
}

QString File_GetContent(const QString &sFilePath)
{
    QStringList lines;
    if (!platform::text::readLines(fromWindows(sFilePath), lines))
        return {};
    return lines.join(QString());
}

void File_SetContent(const QString &sFilePath, const QString &sText)
{
    platform::text::writeAtomic(fromWindows(sFilePath), sText + QLatin1String("\r\n"));
}

qint32 File_SortLines(const QString &sFileIn, const QString &sFileOut, bool bAscending)
{
    QCoreApplication::processEvents();
    QStringList lines;
    if (!platform::text::readLines(fromWindows(sFileIn), lines))
        throw OvError(platform::errFileNotFound, QStringLiteral("File not found"));
    if (lines.size() > 32767)
        throw OvError(platform::errOverflow, QStringLiteral("Overflow"));
    for (QString &line : lines)
        line = vb::Trim(line);
    const int n = int(lines.size());

    // The selection sort's own order, in n log n: rank the lines (equal texts share a rank),
    // then at each position take the first smallest rank at or after it and swap.
    const auto count = static_cast<size_t>(n);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return vb::StrCompText(lines.at(a), lines.at(b)) < 0; });
    std::vector<int> rank(count);
    for (int i = 0; i < n; ++i) {
        const bool same = i > 0
            && vb::StrCompText(lines.at(order[size_t(i)]), lines.at(order[size_t(i - 1)])) == 0;
        rank[size_t(order[size_t(i)])] = same ? rank[size_t(order[size_t(i - 1)])] : i;
    }
    int size = 1;
    while (size < n)
        size *= 2;
    // Each leaf holds a position; an inner node the position of its subtree's first minimum.
    std::vector<int> tree(size_t(2 * size), -1);
    auto better = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return rank[size_t(b)] < rank[size_t(a)] ? b : a;
    };
    auto update = [&](int pos, int value) {
        size_t node = size_t(size + pos);
        tree[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    for (int i = 0; i < n; ++i)
        tree[size_t(size + i)] = i;
    for (int node = size - 1; node >= 1; --node)
        tree[size_t(node)] = better(tree[size_t(2 * node)], tree[size_t(2 * node + 1)]);
    for (int i = 0; i + 1 < n; ++i) {
        const int best = tree[1];
        if (best != i) {
            std::swap(lines[i], lines[best]);
            std::swap(rank[size_t(i)], rank[size_t(best)]);
            update(best, best);
        }
        update(i, -1);
    }

    QString out;
    for (int k = 0; k < n; ++k)
        out += lines.at(bAscending ? k : n - 1 - k) + QLatin1String("\r\n");
    if (!platform::text::writeAtomic(fromWindows(sFileOut), out))
        throw OvError(75, QStringLiteral("Path/File access error"));
    return n;
}

qint32 File_Last(const QString &sPath, const QString &sPrefix)
{
    try {
        const QDir folder(fromWindows(sPath));
        if (!folder.exists())
            return 0;
        qint64 last = 0;
        for (const QFileInfo &info : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            const QString name = info.fileName();
            if (name.left(1) != sPrefix)
                continue;
            const double number = vb::RoundHalfEven(vb::Val(name.mid(1)));
            if (!std::isfinite(number) || number > 2147483647.0 || number < -2147483648.0)
                return 0;
            last = std::max(last, qint64(number));
            if (last < 101011200)
                last = 0;
        }
        return qint32(last);
    } catch (...) {
        return 0;
    }
}

QString File_BrowseForFolder(
    QObject *Frm, const QString &Title, int TopFolder, int Flags, const QString &DefaultFolder)
{
    Q_UNUSED(Flags)
    Q_UNUSED(DefaultFolder)
    if (!Frm)
        throw OvError(91, QStringLiteral("Object variable or With block variable not set"));
    if (!Frm->isWidgetType() && !Frm->isWindowType())
        throw OvError(platform::errTypeMismatch, QStringLiteral("Type mismatch"));
    return fromWindows(platform::ui::BrowseForFolder(Title, startFolder(TopFolder), Frm));
}

void File_TextToWord(const QString &sText, const QString &sFilePath, bool bShow)
{
    // Nothing is shown while writing: the document is finished when the call returns.
    Q_UNUSED(bShow)
    const QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                           "\\f0\\fs24 "
        + rtfEscape(sText) + "}\r\n";
    platform::text::writeAtomicBytes(fromWindows(sFilePath), doc);
}

} // namespace OvObjects::Ov_M_File
