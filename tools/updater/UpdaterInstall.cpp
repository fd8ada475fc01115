// The checks of a package and its installation by renames.
#include "UpdaterRun.h"

#include "UpdatePackage.h"
#include "UpdateSignature.h"

#include "platform/core/files/SwapJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <csignal>
#include <unistd.h>

namespace Updater {

using namespace Qt::StringLiterals;

namespace {

// Test hooks, read from the environment only by the tests' runs:
// KIVORA_UPDATER_TEST_FREE_BYTES stands for the free space of the Update folder's disk.
qint64 freeBytes(const QString &folder)
{
    bool ok = false;
    const qint64 hooked = qEnvironmentVariable("KIVORA_UPDATER_TEST_FREE_BYTES").toLongLong(&ok);
    if (ok)
        return hooked;
    return QStorageInfo(folder).bytesAvailable();
}

// KIVORA_UPDATER_TEST_UNRENAMABLE names a path below the installation that cannot be renamed.
bool hookedUnrenamable(const QString &root, const QString &target)
{
    const QString path = qEnvironmentVariable("KIVORA_UPDATER_TEST_UNRENAMABLE");
    return !path.isEmpty() && QDir::cleanPath(root + u'/' + path) == QDir::cleanPath(target);
}

// KIVORA_UPDATER_TEST_STOP_AFTER=n kills the process after its n-th rename, as a power cut
// or a kill would stop it.
void hookedStop(int done)
{
    bool ok = false;
    const int n = qEnvironmentVariable("KIVORA_UPDATER_TEST_STOP_AFTER").toInt(&ok);
    if (ok && n == done)
        ::kill(::getpid(), SIGKILL);
}

} // namespace

int UpdaterRun::install(const QString &package)
{
    const QString signature = package + u".sig"_s;
    status(tr(u"Comprobando la firma de la actualización..."_s));
    if (!Signature::verifyFile(package, signature, m_root + u"/Data/UpdateKeys"_s))
        return refuse(tr(u"La firma de la actualización no es válida: no se instala."_s),
            QDir::toNativeSeparators(package));
    PackageReader reader(package);
    if (reader.open() != PackageReader::Result::Ok)
        return refuse(tr(u"La actualización no se puede leer: no se instala."_s), reader.error());
    const Manifest &manifest = reader.manifest();
    if (manifest.version != m_version)
        return refuse(tr(u"La actualización es de la versión %1 y la base de datos de la "
                         u"versión %2: no se instala."_s)
                          .arg(dottedVersion(manifest.version), dottedVersion(m_version)));
    const QString update = m_root + u"/Update"_s;
    const qint64 need = manifest.totalSize();
    const qint64 free = freeBytes(update);
    if (free < need) {
        const auto mb = [](qint64 b) { return QString::number((b + 1048575) / 1048576); };
        return refuse(tr(u"No hay espacio suficiente en el disco: se necesitan %1 MB y hay %2 MB "
                         u"libres."_s)
                          .arg(mb(need), mb(free)));
    }

    const QString staging = update + u"/staging-"_s + m_version;
    QDir(staging).removeRecursively();
    status(tr(u"Comprobando y descomprimiendo los archivos..."_s));
    QString why;
    const PackageReader::Result extracted = reader.extractTo(
        staging, [this](qint64 done, qint64 total) { return pump(done, total); }, &why);
    if (extracted != PackageReader::Result::Ok) {
        QDir(staging).removeRecursively();
        if (extracted == PackageReader::Result::Cancelled)
            return cancelledRun();
        if (extracted == PackageReader::Result::WriteFailed)
            return refuse(tr(u"No se puede escribir en %1: no se instala."_s)
                              .arg(QDir::toNativeSeparators(why)));
        return refuse(
            tr(u"El archivo %1 de la actualización está dañado: no se instala."_s).arg(why));
    }

    // From here on the run goes to its end: a half-made swap is undone, never left.
    emit cancelAllowed(false);
    if (m_cancel)
        return cancelledRun();
    status(tr(u"Instalando la nueva versión..."_s));
    QList<platform::files::SwapItem> items;
    for (const QString &place : manifest.places())
        items.append({ m_root + u'/' + place, staging + u'/' + place });
    const QString journalFile = update + u"/swap-"_s + m_version + u".journal"_s;
    platform::files::SwapJournal journal(journalFile, m_root);
    platform::files::SwapJournal::Hooks hooks;
    hooks.refuse = [this](const QString &target) { return hookedUnrenamable(m_root, target); };
    hooks.afterSwap = hookedStop;
    if (!journal.swap(items, staging, &why, hooks)) {
        QString ignored;
        platform::files::SwapJournal::settle(journalFile, m_root, &ignored);
        QDir(staging).removeRecursively();
        const QString target = why.section(u": "_s, 0, 0);
        return refuse(tr(u"No se puede escribir en %1: no se instala."_s)
                          .arg(QDir::toNativeSeparators(target)),
            why);
    }
    const QString reported = programVersion(m_root + u"/Exe/kivora"_s);
    if (reported != manifest.version) {
        QString ignored;
        journal.undo(&ignored);
        platform::files::SwapJournal::settle(journalFile, m_root, &ignored);
        return refuse(tr(u"La nueva versión no indica la versión %1: se ha dejado la versión "
                         u"anterior."_s)
                          .arg(dottedVersion(manifest.version)),
            reported.isEmpty() ? QString() : dottedVersion(reported));
    }
    if (!journal.markDone(&why)) {
        QString ignored;
        journal.undo(&ignored);
        platform::files::SwapJournal::settle(journalFile, m_root, &ignored);
        return refuse(tr(u"No se puede escribir en %1: no se instala."_s)
                          .arg(QDir::toNativeSeparators(journalFile)),
            why);
    }
    m_message = tr(u"Kivora se ha actualizado a la versión %1."_s).arg(dottedVersion(m_version));
    log(m_message);
    emit statusChanged(m_message);
    emit progressChanged(1, 1);
    startProgram();
    return exitUpdated;
}

} // namespace Updater
