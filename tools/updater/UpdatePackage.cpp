#include "UpdatePackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

namespace Updater {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kManifestLimit = 16 * 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;

zip_t *zipOf(void *p)
{
    return static_cast<zip_t *>(p);
}

QString zipError(zip_t *z)
{
    return QString::fromUtf8(zip_strerror(z));
}

} // namespace

QByteArray Manifest::toText() const
{
    QByteArray out = "kivora-update 1\nversion " + version.toUtf8() + '\n';
    for (const PackageFile &f : files)
        out += "file " + f.sha256 + ' ' + QByteArray::number(f.size) + ' '
            + (f.executable ? "755 " : "644 ") + f.path.toUtf8() + '\n';
    return out;
}

std::optional<Manifest> Manifest::parse(const QByteArray &text, QString *why)
{
    auto fail = [&](const QString &what) -> std::optional<Manifest> {
        if (why)
            *why = what;
        return std::nullopt;
    };
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != "kivora-update 1")
        return fail(u"manifest.txt: not a Kivora update manifest"_s);
    Manifest m;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.isEmpty())
            continue;
        if (line.startsWith(u"version "_s)) {
            m.version = line.mid(8);
            continue;
        }
        const QStringList parts = line.split(u' ');
        bool sizeOk = false;
        if (parts.size() < 5 || parts.at(0) != u"file"_s || parts.at(1).size() != 64)
            return fail(u"manifest.txt, line %1: not understood"_s.arg(i + 1));
        PackageFile f;
        f.sha256 = parts.at(1).toLatin1().toLower();
        f.size = parts.at(2).toLongLong(&sizeOk);
        f.executable = parts.at(3) == u"755"_s;
        f.path = parts.mid(4).join(u' ');
        if (!sizeOk || f.size < 0 || (!f.executable && parts.at(3) != u"644"_s))
            return fail(u"manifest.txt, line %1: not understood"_s.arg(i + 1));
        if (!isPackagePath(f.path) || seen.contains(f.path))
            return fail(u"manifest.txt: path refused: "_s + f.path);
        seen.insert(f.path);
        m.files.append(f);
    }
    bool numeric = false;
    m.version.toInt(&numeric);
    if (!numeric)
        return fail(u"manifest.txt: no version"_s);
    return m;
}

bool isPackagePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u'\0'))
        return false;
    const QStringList parts = path.split(u'/');
    for (const QString &p : parts) {
        if (p.isEmpty() || p == u"."_s || p == u".."_s)
            return false;
    }
    if (path == u"Lang/Lang.csv"_s)
        return true;
    if ((parts.first() == u"Exe"_s || parts.first() == u"Help"_s) && parts.size() >= 2)
        return true;
    return parts.size() >= 4 && parts.at(0) == u"Data"_s && parts.at(1) == u"Reports"_s
        && parts.at(2).compare(u"Custom"_s, Qt::CaseInsensitive) != 0;
}

QString placeOf(const QString &path)
{
    const QStringList parts = path.split(u'/');
    if (parts.first() == u"Data"_s)
        return parts.mid(0, 3).join(u'/');
    if (parts.first() == u"Lang"_s)
        return path;
    return parts.first();
}

QStringList Manifest::places() const
{
    QStringList out;
    for (const PackageFile &f : files) {
        const QString p = placeOf(f.path);
        if (!out.contains(p))
            out.append(p);
    }
    std::stable_sort(out.begin(), out.end(),
        [](const QString &a, const QString &b) { return (a == u"Exe"_s) > (b == u"Exe"_s); });
    return out;
}

qint64 Manifest::totalSize() const
{
    qint64 total = 0;
    for (const PackageFile &f : files)
        total += f.size;
    return total;
}

QString packageName(const QString &version)
{
    return u"kivora-"_s + version + u".kvu"_s;
}

std::optional<PackageFile> describeFile(const QString &source, const QString &path)
{
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return std::nullopt;
    PackageFile out;
    out.path = path;
    out.size = f.size();
    out.sha256 = hash.result().toHex();
    out.executable = QFileInfo(source).isExecutable();
    return out;
}

bool writePackage(
    const QString &zipFile, const Manifest &manifest, const QStringList &sources, QString *why)
{
    QFile::remove(zipFile);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!z) {
        if (why)
            *why = zipFile + u": cannot be created"_s;
        return false;
    }
    auto fail = [&](const QString &what) {
        if (why)
            *why = what + u": "_s + zipError(z);
        zip_discard(z);
        QFile::remove(zipFile);
        return false;
    };
    const QByteArray text = manifest.toText();
    zip_source_t *m = zip_source_buffer(z, text.constData(), zip_uint64_t(text.size()), 0);
    if (!m || zip_file_add(z, kManifestName.toUtf8().constData(), m, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(m);
        return fail(kManifestName);
    }
    for (qsizetype i = 0; i < manifest.files.size(); ++i) {
        const PackageFile &f = manifest.files.at(i);
        zip_source_t *s
            = zip_source_file(z, QFile::encodeName(sources.value(i)).constData(), 0, -1);
        const zip_int64_t index
            = s ? zip_file_add(z, f.path.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(s);
            return fail(sources.value(i));
        }
        const zip_uint32_t mode = (f.executable ? 0100755u : 0100644u) << 16;
        zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode);
    }
    if (zip_close(z) != 0)
        return fail(zipFile);
    return true;
}

PackageReader::PackageReader(QString zipFile)
    : m_file(std::move(zipFile))
{ }

PackageReader::~PackageReader()
{
    if (m_zip)
        zip_discard(zipOf(m_zip));
}

PackageReader::Result PackageReader::open()
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(m_file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        m_error = m_file + u": not a package"_s;
        return Result::Unreadable;
    }
    zip_t *z = zipOf(m_zip);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t *mf = zip_fopen(z, kManifestName.toUtf8().constData(), 0);
    if (!mf || zip_stat(z, kManifestName.toUtf8().constData(), 0, &st) != 0
        || qint64(st.size) > kManifestLimit) {
        if (mf)
            zip_fclose(mf);
        m_error = m_file + u": no manifest.txt"_s;
        return Result::Unreadable;
    }
    QByteArray text(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(mf, text.data(), st.size);
    zip_fclose(mf);
    if (got != zip_int64_t(st.size)) {
        m_error = m_file + u": manifest.txt cannot be read"_s;
        return Result::Unreadable;
    }
    const std::optional<Manifest> m = Manifest::parse(text, &m_error);
    if (!m)
        return Result::Unreadable;
    m_manifest = *m;
    // Nothing may ride along unlisted.
    QSet<QString> listed { kManifestName };
    for (const PackageFile &f : m_manifest.files)
        listed.insert(f.path);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (!listed.contains(name)) {
            m_error = m_file + u": not in the manifest: "_s + name;
            return Result::Unreadable;
        }
    }
    return Result::Ok;
}

PackageReader::Result PackageReader::extractTo(
    const QString &dir, const Progress &progress, QString *why)
{
    zip_t *z = zipOf(m_zip);
    const qint64 total = m_manifest.totalSize();
    qint64 done = 0;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (const PackageFile &f : m_manifest.files) {
        const QString target = dir + u'/' + f.path;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            *why = target;
            return Result::WriteFailed;
        }
        zip_file_t *in = zip_fopen(z, f.path.toUtf8().constData(), 0);
        QFile out(target);
        if (!in) {
            *why = f.path;
            return Result::HashDiffers;
        }
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(in);
            *why = target;
            return Result::WriteFailed;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 size = 0;
        Result result = Result::Ok;
        for (;;) {
            const zip_int64_t got = zip_fread(in, buffer.data(), zip_uint64_t(kChunk));
            if (got < 0) {
                result = Result::HashDiffers;
                break;
            }
            if (got == 0)
                break;
            size += got;
            if (size > f.size) {
                result = Result::HashDiffers;
                break;
            }
            hash.addData(QByteArrayView(buffer.constData(), got));
            if (out.write(buffer.constData(), got) != got) {
                result = Result::WriteFailed;
                break;
            }
            done += got;
            if (progress && !progress(done, total)) {
                result = Result::Cancelled;
                break;
            }
        }
        zip_fclose(in);
        if (result == Result::Ok && !out.flush())
            result = Result::WriteFailed;
        out.close();
        if (result == Result::Ok && (size != f.size || hash.result().toHex() != f.sha256))
            result = Result::HashDiffers;
        if (result != Result::Ok) {
            *why = result == Result::WriteFailed ? target : f.path;
            return result;
        }
        out.setPermissions(f.executable ? QFile::Permissions::fromInt(0x7755)
                                        : QFile::Permissions::fromInt(0x6644));
    }
    return Result::Ok;
}

} // namespace Updater
