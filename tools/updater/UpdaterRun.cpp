#include "UpdaterRun.h"

#include "UpdateDownload.h"
#include "UpdatePackage.h"
#include "UpdaterDatabase.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/files/SwapJournal.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Process.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>

namespace Updater {

using namespace Qt::StringLiterals;

QString findRoot(const QString &folder)
{
    QDir dir(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        if (dir.dirName().compare(u"Kivora"_s, Qt::CaseInsensitive) == 0)
            return dir.absolutePath();
        if (!dir.cdUp())
            return {};
    }
}

QString programVersion(const QString &program)
{
    if (!QFileInfo(program).isExecutable())
        return {};
    QProcess p;
    p.setProgram(program);
    p.setArguments({ u"--version"_s });
    p.start();
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(u"(\\d+)\\.(\\d+)\\.(\\d+)"_s).match(out);
    if (p.exitCode() != 0 || !m.hasMatch())
        return {};
    return m.captured(1) + m.captured(2) + m.captured(3);
}

QString dottedVersion(const QString &version)
{
    if (version.size() < 3)
        return version;
    return version.left(1) + u'.' + version.mid(1, 1) + u'.' + version.mid(2);
}

UpdaterRun::UpdaterRun(QString root, QObject *parent)
    : QObject(parent)
    , m_root(std::move(root))
{
    if (m_root.isEmpty())
        return;
    // The library reads the installation's settings; the window's captions come from its
    // translation table.
    static platform::HostApp host;
    try {
        OvObjects::Ov_C::Setup(
            &host, &platform::defaultHostScreen(), m_root, m_root + u"/Data/Kivora.ini"_s);
        m_texts = std::make_unique<OvObjects::Ov_C_Ado>();
        m_texts->Translate_Setup();
    } catch (const OvError &) {
        m_texts.reset();
    }
}

UpdaterRun::~UpdaterRun() = default;

QString UpdaterRun::tr(const QString &spanish) const
{
    if (m_texts) {
        try {
            return m_texts->Translate(spanish);
        } catch (const OvError &) {
            // no table: the Spanish text
        }
    }
    return spanish;
}

void UpdaterRun::log(const QString &text) const
{
    QString line = text;
    line.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
    platform::text::appendLine(m_root + u"/Data/Update.log"_s,
        QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"  "_s + line);
}

void UpdaterRun::status(const QString &text)
{
    emit statusChanged(text);
    QCoreApplication::processEvents();
}

bool UpdaterRun::pump(qint64 done, qint64 total)
{
    emit progressChanged(done, total);
    QCoreApplication::processEvents();
    return !m_cancel;
}

int UpdaterRun::refuse(const QString &text, const QString &detail)
{
    m_message = detail.isEmpty() ? text : text + u"\n"_s + detail;
    log(m_message);
    emit cancelAllowed(false);
    emit statusChanged(m_message);
    return exitRefused;
}

int UpdaterRun::cancelledRun()
{
    m_message = tr(u"Actualización cancelada: no se ha cambiado nada."_s);
    log(m_message);
    emit cancelAllowed(false);
    emit statusChanged(m_message);
    return exitCancelled;
}

void UpdaterRun::startProgram()
{
    // The workstation is free for the next run before the program starts.
    m_lock.reset();
    const QString program = m_root + u"/Exe/kivora"_s;
    QString why;
    if (!platform::process::startDetached(u"\""_s + program + u"\""_s, &why))
        log(program + u": "_s + why);
}

int UpdaterRun::exec()
{
    try {
        return run();
    } catch (const OvError &e) {
        return refuse(tr(u"No se puede actualizar Kivora."_s), e.description);
    }
}

int UpdaterRun::run()
{
    emit cancelAllowed(true);
    if (m_root.isEmpty())
        return refuse(u"No se encuentra la carpeta de instalación Kivora."_s);
    const QString ini = m_root + u"/Data/Kivora.ini"_s;
    const QString update = m_root + u"/Update"_s;
    QDir().mkpath(update);
    m_lock = std::make_unique<QLockFile>(update + u"/kivora-updater.lock"_s);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return refuse(tr(u"Kivora ya se está actualizando en este ordenador."_s));
    }
    // A swap a kill interrupted is undone first; a finished one leaves no copies behind.
    QString settleWhy;
    if (platform::files::SwapJournal::settleAll(update, u"swap-*.journal"_s, m_root, &settleWhy))
        log(u"Se ha deshecho una actualización interrumpida."_s);
    if (!settleWhy.isEmpty())
        log(settleWhy);

    status(tr(u"Leyendo la versión de la base de datos..."_s));
    const DatabaseVersion db
        = readDatabaseVersion(m_root, [] { QCoreApplication::processEvents(); });
    if (!db.ok)
        return refuse(tr(u"No se puede conectar a la base de datos."_s), db.error);
    m_version = db.version;
    const QString exe = programVersion(m_root + u"/Exe/kivora"_s);
    if (exe == m_version) {
        m_message
            = tr(u"Kivora ya está actualizado."_s) + u" ("_s + dottedVersion(m_version) + u")"_s;
        log(m_message);
        emit cancelAllowed(false);
        emit statusChanged(m_message);
        startProgram();
        return exitUpdated;
    }
    const QString package = update + u'/' + packageName(m_version);
    const QString signature = package + u".sig"_s;
    if (!QFileInfo::exists(package) || !QFileInfo::exists(signature)) {
        const QString url
            = OvObjects::Ov_M_File::File_IniRead(ini, u"Update"_s, u"Url"_s, QString()).trimmed();
        if (url.isEmpty() || url == u"0"_s) {
            return refuse(
                tr(u"No se encuentra la actualización a la versión %1 (este ordenador "
                   u"tiene la versión %2). Copie %3 y %4 en la carpeta %5 o indique "
                   u"la dirección de las actualizaciones en [Update] Url de "
                   u"Kivora.ini."_s)
                    .arg(dottedVersion(m_version), exe.isEmpty() ? u"?"_s : dottedVersion(exe),
                        packageName(m_version), packageName(m_version) + u".sig"_s,
                        QDir::toNativeSeparators(update)));
        }
        const int fetched = fetchPackage(package, signature);
        if (fetched != exitUpdated)
            return fetched;
        // What the download brought and was refused goes, so the next try fetches it anew.
        const int installed = install(package);
        if (installed == exitRefused) {
            QFile::remove(package);
            QFile::remove(signature);
        }
        return installed;
    }
    return install(package);
}

int UpdaterRun::fetchPackage(const QString &package, const QString &signature)
{
    const QString ini = m_root + u"/Data/Kivora.ini"_s;
    QString url = OvObjects::Ov_M_File::File_IniRead(ini, u"Update"_s, u"Url"_s, {}).trimmed();
    const QString caFile
        = OvObjects::Ov_M_File::File_IniRead(ini, u"Update"_s, u"CaFile"_s, {}).trimmed();
    if (!isHttpsUrl(url))
        return refuse(tr(u"Las actualizaciones solo se descargan por https:"_s), url);
    if (!url.endsWith(u'/'))
        url += u'/';
    status(tr(u"Descargando la actualización..."_s));
    auto progress = [this](qint64 done, qint64 total) { return pump(done, total); };
    for (const QString &file : { signature, package }) {
        const QString name = QFileInfo(file).fileName();
        const DownloadResult r
            = download(url + name, caFile == u"0"_s ? QString() : caFile, file, progress);
        if (r.kind == DownloadResult::Ok)
            continue;
        if (r.kind == DownloadResult::Cancelled)
            return cancelledRun();
        if (r.kind == DownloadResult::WriteFailed)
            return refuse(tr(u"No se puede escribir en %1: no se instala."_s)
                              .arg(QDir::toNativeSeparators(r.error)));
        return refuse(tr(u"La descarga de la actualización se ha interrumpido: no se instala."_s),
            url + name + u": "_s + r.error);
    }
    return exitUpdated;
}

} // namespace Updater
