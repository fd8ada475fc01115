#pragma once

// What the updater's tests share: a test key pair, a build of a version made of a stand-in
// program, packages made by scripts/make-update from it, an installation of the previous
// version, and the state of the places an update replaces.

#include "installation.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace updatertest {

// The installation's places an update replaces, with the settings and custom reports it
// never touches: relative path -> SHA-256 (hex) of the file, or "link:" and its target.
using Snapshot = QMap<QString, QByteArray>;
Snapshot snapshot(const QString &root);
// Only the places a package replaces (Exe/, Lang/Lang.csv, Help/, Data/Reports/<lang>/).
Snapshot replacedPlaces(const Snapshot &all);
// The package's files, as the manifest lists them.
Snapshot packageFiles(const QString &package);

// Runs scripts/make-update with the built tool; its exit status, its output in *output.
int makeUpdate(const QStringList &args, QString *output = nullptr);

// A package of 7.0.7 signed with a test key, and a second key pair, made once per program.
class Packages
{
public:
    Packages();
    bool ok = false;
    QString keyDir; // kivora-update.key / .pub
    QString otherKeyDir;
    QString build; // bin/kivora: the 7.0.7 stand-in; lib/libstandin.so.1
    QString out; // kivora-707.kvu and .sig
    QString package() const { return out + QStringLiteral("/kivora-707.kvu"); }

private:
    QTemporaryDir m_tmp;
};
Packages &packages();

// An installation of 7.0.6 on database of the test server (the engine's programs linked): the old
// stand-in as Exe/kivora, the updater linked as Exe/kivora-updater, old texts, help and reports, a
// custom report, the test key trusted; ini holds the settings after [Database].
std::unique_ptr<testsupport::Installation> oldInstallation(const QString &database,
    const QString &lang = QStringLiteral("es"), const QString &extraIni = {});
// What oldInstallation adds to an installation: everything but its settings.
void addOldVersion(const testsupport::Installation &inst);
// Copies the test package (or the given files) into the installation's Update/.
void placePackage(const testsupport::Installation &inst, const QString &package = {},
    const QString &signature = {});
// The lines of Data/standin.log: the stand-ins' starts.
QStringList standinStarts(const testsupport::Installation &inst);
// A table _actualizacion with the versions given, last one last.
void makeVersionTable(const QString &database, const QStringList &versions);

} // namespace updatertest
