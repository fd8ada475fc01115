#include "updater_fixture.h"

#include "UpdatePackage.h"
#include "UpdateSignature.h"
#include "test_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace updatertest {

using namespace Qt::StringLiterals;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void copyExecutable(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    QFile::copy(from, to);
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

} // namespace

Snapshot snapshot(const QString &root)
{
    Snapshot out;
    const QDir base(root);
    for (const QString &top :
        { u"Exe"_s, u"Lang"_s, u"Help"_s, u"Data/Reports"_s, u"Data/UpdateKeys"_s }) {
        QDirIterator it(root + u'/' + top, QDir::Files | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QFileInfo info(file);
            out.insert(base.relativeFilePath(file),
                info.isSymLink() ? "link:" + info.symLinkTarget().toUtf8() : fileHash(file));
        }
    }
    out.insert(u"Data/Kivora.ini"_s, fileHash(root + u"/Data/Kivora.ini"_s));
    return out;
}

Snapshot replacedPlaces(const Snapshot &all)
{
    Snapshot out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (Updater::isPackagePath(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

Snapshot packageFiles(const QString &package)
{
    Updater::PackageReader reader(package);
    Snapshot out;
    if (reader.open() != Updater::PackageReader::Result::Ok)
        return out;
    for (const Updater::PackageFile &f : reader.manifest().files)
        out.insert(f.path, f.sha256);
    return out;
}

int makeUpdate(const QStringList &args, QString *output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KIVORA_MAKE_UPDATE"_s, QStringLiteral(UPDATER_MAKE_TOOL));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"/bin/bash"_s,
        QStringList { QStringLiteral(KIVORA_SOURCE_DIR) + u"/scripts/make-update"_s } + args);
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

Packages::Packages()
{
    if (!m_tmp.isValid())
        return;
    keyDir = m_tmp.filePath(u"keys"_s);
    otherKeyDir = m_tmp.filePath(u"other"_s);
    build = m_tmp.filePath(u"build"_s);
    out = m_tmp.filePath(u"out"_s);
    copyExecutable(QStringLiteral(UPDATER_STANDIN_NEW), build + u"/bin/kivora"_s);
    writeFile(build + u"/lib/libstandin.so.1"_s, "a library of 7.0.7\n");
    ok = makeUpdate({ u"--new-key"_s, keyDir }) == 0
        && makeUpdate({ u"--new-key"_s, otherKeyDir }) == 0
        && makeUpdate({ build, keyDir + u"/kivora-update.key"_s, out }) == 0
        && QFile::exists(package());
}

Packages &packages()
{
    static Packages p;
    return p;
}

void addOldVersion(const testsupport::Installation &inst)
{
    // Its settings name this machine and the server's port: the server PC, whose server runs.
    inst.linkEngine();
    const QString lang_csv = inst.path(u"Lang/Lang.csv"_s);
    QFile::remove(lang_csv);
    QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s, lang_csv);
    // The old one differs from the shipped table by one line.
    QFile f(lang_csv);
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (f.open(QIODevice::Append))
        f.write("Vieja;Old;Velha;Vella\r\n");
    f.close();
    copyExecutable(QStringLiteral(UPDATER_STANDIN_OLD), inst.path(u"Exe/kivora"_s));
    QFile::link(QStringLiteral(UPDATER_PROGRAM), inst.path(u"Exe/kivora-updater"_s));
    writeFile(inst.path(u"Exe/libstandin.so.1"_s), "a library of 7.0.6\n");
    writeFile(inst.path(u"Help/old.html"_s), "<p>old help</p>\n");
    for (const QString &l : { u"es"_s, u"en"_s, u"pt"_s })
        writeFile(inst.path(u"Data/Reports/"_s + l + u"/old.xml"_s), "<report/>\n");
    writeFile(inst.path(u"Data/Reports/Custom/es/mine.xml"_s), "<report mine=\"1\"/>\n");
    QDir().mkpath(inst.path(u"Update"_s));
    QDir().mkpath(inst.path(u"Data/UpdateKeys"_s));
    QFile::copy(
        packages().keyDir + u"/kivora-update.pub"_s, inst.path(u"Data/UpdateKeys/test.pub"_s));
}

std::unique_ptr<testsupport::Installation> oldInstallation(
    const QString &database, const QString &lang, const QString &extraIni)
{
    auto inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(database, u"[Console]\r\nLang="_s + lang + u"\r\n"_s) + extraIni);
    addOldVersion(*inst);
    return inst;
}

void placePackage(
    const testsupport::Installation &inst, const QString &package, const QString &signature)
{
    const QString kvu = package.isEmpty() ? packages().package() : package;
    const QString sig = signature.isEmpty() ? kvu + u".sig"_s : signature;
    QFile::remove(inst.path(u"Update/kivora-707.kvu"_s));
    QFile::remove(inst.path(u"Update/kivora-707.kvu.sig"_s));
    QFile::copy(kvu, inst.path(u"Update/kivora-707.kvu"_s));
    QFile::copy(sig, inst.path(u"Update/kivora-707.kvu.sig"_s));
}

QStringList standinStarts(const testsupport::Installation &inst)
{
    QFile f(inst.path(u"Data/standin.log"_s));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void makeVersionTable(const QString &database, const QStringList &versions)
{
    auto root = testsupport::rootSession(database);
    root->executeNoRecords(u"CREATE TABLE _actualizacion (nIdActualizacion INT AUTO_INCREMENT "
                           u"PRIMARY KEY, nVersion INT)"_s);
    for (const QString &v : versions)
        root->executeNoRecords(u"INSERT INTO _actualizacion (nVersion) VALUES ("_s + v + u")"_s);
}

} // namespace updatertest
