#include "objects/ovshared/Ov_M_System.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/files/Paths.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Process.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>

#include <sys/statvfs.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace OvObjects::Ov_M_System {

namespace {

const QLatin1String kSource("OvObjects");

// The development environment's program.
const QLatin1String kIdeExeName("QTCREATOR");

// Error of a folder share that cannot be made: the request is not supported.
constexpr long kShareNotSupported = 50;

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

void OS_DragQuick(bool bTurnOn)
{
    Q_UNUSED(bTurnOn)
}

QVariant OS_Dial(const QString &sNumber, const QString &sCalledParty)
{
    Q_UNUSED(sNumber)
    Q_UNUSED(sCalledParty)
    if (!librarySettings().app) {
        platform::ui::MsgBox(
            QStringLiteral("La función no puede utilizarse porque carece de las variables "
                           "necesarias. Debe utilizar OvObjects.Setup"),
            platform::ui::vbExclamation | platform::ui::vbOKOnly, QStringLiteral("U::OS_Dial"));
        return {};
    }
    // No telephony program takes dialling requests here.
    platform::ui::MsgBox(QStringLiteral("Error discando número: ")
            + QStringLiteral("Ninguna aplicación de telefonía windows está "
                             "ejecutándose ni pudo ser iniciada."),
        platform::ui::vbOKOnly);
    return {};
}

QString OS_DirSystem()
{
    return QStringLiteral("/usr/lib/");
}

QString OS_DirProgramFiles()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name.compare(QLatin1String("programfiles"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = env.value(name);
        while (value.size() > 1
            && (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))))
            value.chop(1);
        return value;
    }
    return {};
}

QString OS_DirWindows()
{
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString OS_DirTemp()
{
    return withSeparator(QDir::tempPath());
}

bool OS_InIDE(platform::HostApp *oApp)
{
    if (!oApp)
        throw OvError(
            91, QStringLiteral("Object variable or With block variable not set"), kSource);
    const auto processes = platform::process::snapshot();
    if (!processes)
        return false;
    QHash<qint64, platform::ProcessEntry> byPid;
    for (const platform::ProcessEntry &entry : *processes)
        byPid.insert(entry.pid, entry);
    qint64 pid = byPid.value(QCoreApplication::applicationPid()).parentPid;
    // The chain ends at the first process; the bound guards against a loop in a changing list.
    for (int depth = 0; pid > 0 && depth < 64; ++depth) {
        const auto it = byPid.constFind(pid);
        if (it == byPid.cend())
            break;
        if (it->exeName.toUpper().endsWith(kIdeExeName)
            || it->startName.toUpper().endsWith(kIdeExeName))
            return true;
        pid = it->parentPid;
    }
    return false;
}

bool OS_Is64bit()
{
    return QSysInfo::WordSize == 32 && QSysInfo::currentCpuArchitecture().contains(u"64");
}

long OS_DirShare(const QString &sSharePath, QString &sShareName, const QString &sShareRemark,
    const QString &sSharePw)
{
    Q_UNUSED(sShareRemark)
    Q_UNUSED(sSharePw)
    if (sShareName.isEmpty()) {
        const QString path = platform::path::fromWindows(sSharePath);
        sShareName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // Reported as a failure, never as the success the caller would take a 0 for.
    return kShareNotSupported;
}

long OS_DirShare(const QString &sSharePath)
{
    QString name;
    return OS_DirShare(sSharePath, name);
}

long OS_UniquePcNumber(const QString &sUnidad)
{
    QString root = sUnidad.trimmed();
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):[\\\\/]?$"));
    const QRegularExpressionMatch m = drive.match(root);
    if (m.hasMatch()) {
        if (m.captured(1).compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
            return 0;
        root = QStringLiteral("/");
    }
    root = platform::path::fromWindows(root);
    if (root.isEmpty())
        return 0;
    struct statvfs info;
    std::memset(&info, 0, sizeof info);
    if (::statvfs(QFile::encodeName(root).constData(), &info) != 0)
        return 0;
    const quint64 fsid = info.f_fsid;
    const qint32 serial = static_cast<qint32>(quint32(fsid) ^ quint32(fsid >> 32));
    if (serial == INT_MIN)
        throw OvError(platform::errOverflow, QStringLiteral("Overflow"), kSource);
    return serial < 0 ? -serial : serial;
}

void OS_SaveScreen(const QString &sPath)
{
    QWindow *window = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::focusWindow()
        : nullptr;
    QImage picture;
    if (window && window->screen())
        picture = window->screen()->grabWindow(window->winId()).toImage();
    if (picture.isNull())
        throw OvError(481, QStringLiteral("Invalid picture"), kSource);
    if (!picture.save(sPath, "BMP"))
        throw OvError(75, QStringLiteral("Path/File access error"), kSource);
}

QVariant OS_StartMenu(eStartMenu ShowHide)
{
    Q_UNUSED(ShowHide)
    return {};
}

bool OS_InstallFont(const QString &sFontName, const QString &sFileName)
{
    Q_UNUSED(sFontName)
    Q_UNUSED(sFileName)
    return false;
}

qint16 OS_ProcessRunning(const QString &sAppName)
{
    const auto processes = platform::process::snapshot();
    if (!processes)
        throw OvError(429, QStringLiteral("The process list cannot be read"), kSource);
    int count = 0;
    for (const platform::ProcessEntry &entry : *processes) {
        if (platform::process::hasName(entry, sAppName))
            ++count;
    }
    return static_cast<qint16>(std::min(count, 32767));
}

} // namespace OvObjects::Ov_M_System
