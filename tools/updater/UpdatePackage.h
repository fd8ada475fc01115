#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The update package kivora-<version>.kvu: a zip whose first entry, manifest.txt, lists the
// version and every file with its size, mode and SHA-256; the files follow under their
// installation paths (Exe/..., Lang/Lang.csv, Help/..., Data/Reports/<language>/...).
//
//   kivora-update 1
//   version 707
//   file <sha256 hex> <size> <755|644> <path>
namespace Updater {

struct PackageFile
{
    QString path;
    qint64 size = 0;
    QByteArray sha256; // hex, lower case
    bool executable = false;
};

struct Manifest
{
    QString version; // the version text: 707 for 7.0.7
    QList<PackageFile> files;

    QByteArray toText() const;
    static std::optional<Manifest> parse(const QByteArray &text, QString *why);
    // The places the package replaces, in the order they are swapped: Exe first, so a
    // program that stands in it finds the rest either old or new.
    QStringList places() const;
    qint64 totalSize() const;
};

inline const QString kManifestName = QStringLiteral("manifest.txt");

// A path a package may carry: relative, no "." or ".." part, below Exe/, Help/ or
// Data/Reports/<language>/ (never Custom), or Lang/Lang.csv itself.
bool isPackagePath(const QString &path);
// The place a package path belongs to: "Exe", "Lang/Lang.csv", "Help", "Data/Reports/es".
QString placeOf(const QString &path);

// The package file name of a version text.
QString packageName(const QString &version);

// A file's size, mode and SHA-256 for the manifest.
std::optional<PackageFile> describeFile(const QString &source, const QString &path);

// Writes the package: the manifest first, then each file from its source (same order as
// manifest.files). False with *why when anything fails; no partial package is left.
bool writePackage(
    const QString &zipFile, const Manifest &manifest, const QStringList &sources, QString *why);

// Progress of a long step: bytes done of total; returns false to cancel.
using Progress = std::function<bool(qint64 done, qint64 total)>;

class PackageReader final
{
public:
    enum class Result { Ok, Unreadable, HashDiffers, Cancelled, WriteFailed };

    explicit PackageReader(QString zipFile);
    ~PackageReader();
    PackageReader(const PackageReader &) = delete;
    PackageReader &operator=(const PackageReader &) = delete;

    // Opens the zip and reads its manifest; every entry must be listed in it.
    Result open();
    const Manifest &manifest() const { return m_manifest; }
    // Unpacks every file below dir, checking each size and hash as it goes; the file whose
    // hash differs is named in *why.
    Result extractTo(const QString &dir, const Progress &progress, QString *why);
    QString error() const { return m_error; }

private:
    QString m_file;
    void *m_zip = nullptr;
    Manifest m_manifest;
    QString m_error;
};

} // namespace Updater
