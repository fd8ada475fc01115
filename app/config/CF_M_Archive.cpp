// The nightly archive: the database dump streamed straight into the archive, the document
// folders beside it, everything read back before the archive gets its name.
#include "CF_M.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/files/PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <zip.h>

#include <ctime>
#include <memory>

namespace Kivora::CF_M {

using namespace Qt::StringLiterals;

namespace {

// The dump of a large practice takes minutes; one that stops answering gives up.
constexpr int kDumpTimeoutMs = 2 * 3600 * 1000;
constexpr int kSilenceTimeoutMs = 10 * 60 * 1000;
const QByteArray kDumpEnd = "-- Dump completed";
const QStringList kFolders = { u"Docs"_s, u"Mailings"_s, u"Reports"_s };

// mariadb-dump's output, read by libzip as the dump entry's data while the dump runs. The
// process lives in the backup's thread.
class DumpStream final
{
public:
    DumpStream(const BackupSource &source, const QString &optionFile, std::stop_token stop)
        : m_source(source)
        , m_optionFile(optionFile)
        , m_stop(std::move(stop))
    {
        zip_error_init(&m_error);
    }
    ~DumpStream()
    {
        finish();
        zip_error_fini(&m_error);
    }

    QString failure() const { return m_failure; }
    bool complete() const { return m_complete; }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        return static_cast<DumpStream *>(state)->command(data, len, cmd);
    }

private:
    zip_int64_t command(void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            return open() ? 0 : fail(ZIP_ER_OPEN);
        case ZIP_SOURCE_READ:
            return read(static_cast<char *>(data), len);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &m_error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->mtime = std::time(nullptr);
            st->valid |= ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, len);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t fail(int code, const QString &why = {})
    {
        if (!why.isEmpty() && m_failure.isEmpty())
            m_failure = why;
        zip_error_set(&m_error, code, 0);
        return -1;
    }

    bool open()
    {
        if (m_proc)
            return false; // the stream is read once
        m_proc = std::make_unique<QProcess>();
        m_proc->setProcessEnvironment(OvObjects::MariaDbServer::programEnvironment());
        // Its complaints go to a file beside the option file: an unread pipe could stop it.
        m_errors = std::make_unique<QTemporaryFile>(
            QFileInfo(m_optionFile).absolutePath() + u"/dump-XXXXXX.err"_s);
        if (m_errors->open())
            m_proc->setStandardErrorFile(m_errors->fileName());
        else
            m_proc->setStandardErrorFile(QProcess::nullDevice());
        m_proc->setReadChannel(QProcess::StandardOutput);
        // Every table is InnoDB: one consistent snapshot, no locks held on the practice.
        m_proc->start(m_source.dumpProgram,
            { u"--defaults-extra-file="_s + m_optionFile, u"--protocol=tcp"_s,
                u"--host="_s + m_source.host, u"--port="_s + QString::number(m_source.port),
                u"--quick"_s, u"--single-transaction"_s, u"--"_s, m_source.database });
        if (!m_proc->waitForStarted(10000)) {
            m_failure = u"cannot run "_s + m_source.dumpProgram + u": "_s + m_proc->errorString();
            return false;
        }
        m_started.start();
        m_lastData.start();
        return true;
    }

    zip_int64_t read(char *data, zip_uint64_t len)
    {
        for (;;) {
            if (m_stop.stop_requested())
                return fail(ZIP_ER_CANCELLED, u"cancelled"_s);
            const qint64 got = m_proc->read(data, qint64(qMin<zip_uint64_t>(len, 1 << 20)));
            if (got > 0) {
                m_tail = QByteArray(m_tail + QByteArray(data, got)).right(256);
                m_lastData.restart();
                return got;
            }
            if (got < 0 || m_proc->state() == QProcess::NotRunning) {
                if (m_proc->bytesAvailable() > 0)
                    continue;
                return ended();
            }
            if (m_started.elapsed() > kDumpTimeoutMs || m_lastData.elapsed() > kSilenceTimeoutMs)
                return fail(ZIP_ER_READ, u"mariadb-dump did not finish in time"_s);
            m_proc->waitForReadyRead(100);
        }
    }

    // The end of the output: a complete dump or a failure.
    zip_int64_t ended()
    {
        m_proc->waitForFinished(10000);
        if (m_proc->exitStatus() != QProcess::NormalExit)
            return fail(ZIP_ER_READ, u"mariadb-dump ended abnormally"_s);
        if (m_proc->exitCode() != 0)
            return fail(ZIP_ER_READ,
                u"mariadb-dump failed with status %1"_s.arg(m_proc->exitCode()) + complaints());
        if (!m_tail.contains(kDumpEnd))
            return fail(ZIP_ER_READ, u"mariadb-dump wrote no complete dump"_s);
        m_complete = true;
        return 0;
    }

    // The dump program's last words, without the password should it ever repeat it.
    QString complaints() const
    {
        if (!m_errors)
            return {};
        QFile f(m_errors->fileName());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLocal8Bit(f.readAll()).trimmed().right(1000);
        if (!m_source.password.isEmpty())
            text.replace(m_source.password, u"****"_s);
        return text.isEmpty() ? QString() : u": "_s + text;
    }

    void finish()
    {
        if (m_proc && m_proc->state() != QProcess::NotRunning) {
            m_proc->kill();
            m_proc->waitForFinished(5000);
        }
    }

    const BackupSource &m_source;
    QString m_optionFile;
    std::stop_token m_stop;
    std::unique_ptr<QProcess> m_proc;
    std::unique_ptr<QTemporaryFile> m_errors;
    QElapsedTimer m_started;
    QElapsedTimer m_lastData;
    QByteArray m_tail;
    QString m_failure;
    bool m_complete = false;
    zip_error_t m_error;
};

QString zipError(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

QString zipError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// An entry unpacks readable by its owner only, as the archive itself is.
void ownerOnly(zip_t *za, zip_int64_t index)
{
    constexpr zip_uint32_t kRegularFile0600 = 0100600;
    zip_file_set_external_attributes(
        za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, kRegularFile0600 << 16);
}

// Adds every regular file below Data/<folder> under that relative name.
bool addFolder(
    zip_t *za, const QString &dataFolder, const QString &folder, int &entries, QString *why)
{
    const QDir data(dataFolder);
    const QString root = data.filePath(folder);
    if (!QFileInfo(root).isDir())
        return true;
    QDirIterator it(
        root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray name = data.relativeFilePath(path).toUtf8();
        zip_source_t *src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
        if (!src) {
            *why = u"cannot read "_s + path + u": "_s + zipError(za);
            return false;
        }
        const zip_int64_t index = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            *why = u"cannot add "_s + path + u": "_s + zipError(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        ownerOnly(za, index);
        ++entries;
    }
    return true;
}

// Reads the archive back: the entries expected, each read to its end (libzip checks the CRC
// there), the dump ending with its closing line.
bool verify(const QString &path, const QByteArray &dumpName, int entries, std::stop_token stop,
    QString *why)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &code);
    if (!za) {
        *why = u"the archive cannot be opened again: "_s + zipError(code);
        return false;
    }
    std::unique_ptr<zip_t, decltype(&zip_discard)> guard(za, &zip_discard);
    if (zip_get_num_entries(za, 0) != entries) {
        *why = u"the archive does not hold every entry"_s;
        return false;
    }
    bool dumpSeen = false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < entries; ++i) {
        if (stop.stop_requested()) {
            *why = u"cancelled"_s;
            return false;
        }
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            *why = u"entry %1 cannot be read: "_s.arg(i) + zipError(za);
            return false;
        }
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            *why = u"entry %1 cannot be read: "_s.arg(i) + zipError(za);
            return false;
        }
        const bool isDump = dumpName == st.name;
        QByteArray tail;
        zip_uint64_t total = 0;
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
            total += zip_uint64_t(got);
            if (isDump)
                tail = QByteArray(tail + buffer.left(got)).right(256);
        }
        const QString failed = got < 0 ? QString::fromLocal8Bit(zip_file_strerror(f)) : QString();
        zip_fclose(f);
        if (got < 0 || total != st.size) {
            *why = QString::fromUtf8(st.name) + u" reads back wrong: "_s + failed;
            return false;
        }
        if (isDump) {
            if (!tail.contains(kDumpEnd)) {
                *why = u"the archived dump is not complete"_s;
                return false;
            }
            dumpSeen = true;
        }
    }
    if (!dumpSeen) {
        *why = u"the archive holds no dump"_s;
        return false;
    }
    return true;
}

} // namespace

void removeStaleParts(const QString &folder)
{
    // <archive>.zip.XXXXXX.part, and libzip's own <that>.XXXXXX while it writes it.
    static const QRegularExpression part(
        u"^.+\\.zip\\.[A-Za-z0-9]{6}\\.part(\\.[A-Za-z0-9]{6})?$"_s);
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ u"*.zip.*"_s }, QDir::Files | QDir::Hidden)) {
        if (part.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

bool createBackup(
    const BackupSource &source, const QString &sZipFile, std::stop_token stop, QString *failure)
{
    QString why;
    QString pending;
    auto done = [&](bool ok) {
        if (!ok) {
            if (!pending.isEmpty())
                QFile::remove(pending);
            if (failure)
                *failure = why;
        }
        return ok;
    };
    const QFileInfo target(sZipFile);
    if (target.exists()) {
        why = u"the archive exists already: "_s + sZipFile;
        return done(false);
    }
    const QString folder = target.absolutePath();
    // The archives hold the whole database: their folder is for this account alone.
    if (!platform::files::makePrivateFolder(folder)) {
        why = u"cannot make the folder "_s + folder;
        return done(false);
    }
    // A name of its own beside the archive, so a half-written archive never has the name.
    {
        QTemporaryFile part(folder + u"/"_s + target.fileName() + u".XXXXXX.part"_s);
        part.setAutoRemove(false);
        if (!part.open()) {
            why = u"cannot write in "_s + folder + u": "_s + part.errorString();
            return done(false);
        }
        pending = part.fileName();
    }
    const std::unique_ptr<QTemporaryFile> cnf = OvObjects::MariaDbServer::writeOptionFile(
        source.optionFolder, { source.user, source.password }, &why);
    if (!cnf)
        return done(false);

    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(pending).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        why = u"cannot write "_s + pending + u": "_s + zipError(code);
        return done(false);
    }
    DumpStream dump(source, cnf->fileName(), stop);
    const QByteArray dumpName = (u"Database/"_s + source.database + u".sql"_s).toUtf8();
    int entries = 0;
    bool added = false;
    zip_source_t *src = zip_source_function(za, &DumpStream::callback, &dump);
    if (src) {
        const zip_int64_t index = zip_file_add(za, dumpName.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            why = u"cannot add the dump: "_s + zipError(za);
        } else {
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
            ownerOnly(za, index);
            entries = 1;
            added = true;
        }
    } else {
        why = u"cannot add the dump: "_s + zipError(za);
    }
    for (const QString &f : kFolders) {
        if (!added)
            break;
        added = addFolder(za, source.dataFolder, f, entries, &why);
    }
    if (!added) {
        zip_discard(za);
        return done(false);
    }
    // The dump runs and everything is compressed here.
    if (zip_close(za) != 0) {
        why = dump.failure().isEmpty() ? u"cannot write "_s + pending + u": "_s + zipError(za)
                                       : dump.failure();
        zip_discard(za);
        return done(false);
    }
    if (!dump.complete()) {
        why = dump.failure().isEmpty() ? u"the dump did not complete"_s : dump.failure();
        return done(false);
    }
    if (stop.stop_requested()) {
        why = u"cancelled"_s;
        return done(false);
    }
    if (!verify(pending, dumpName, entries, stop, &why))
        return done(false);
    // rename() would replace an archive that appeared meanwhile; QFile::rename never does.
    if (!QFile::rename(pending, sZipFile)) {
        why = u"cannot name the archive "_s + sZipFile;
        return done(false);
    }
    pending.clear();
    return done(true);
}

} // namespace Kivora::CF_M
