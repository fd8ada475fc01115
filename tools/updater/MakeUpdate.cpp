// kivora-make-update: the publisher's tool behind scripts/make-update.
//   kivora-make-update --new-key DIR
//   kivora-make-update BUILD_DIR PRIVATE_KEY OUT_DIR DATA_DIR
#include "UpdatePackage.h"
#include "UpdateSignature.h"
#include "UpdaterRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "make-update: %s\n", qPrintable(text));
    return 1;
}

// Every file below dir (links followed), as package path below prefix.
void addTree(const QString &dir, const QString &prefix, QStringList &paths, QStringList &sources)
{
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    for (const QString &file : found) {
        paths.append(prefix + u'/' + QDir(dir).relativeFilePath(file));
        sources.append(file);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString why;
    if (args.size() == 2 && args.at(0) == u"--new-key"_s) {
        if (!Updater::Signature::makeKeyPair(args.at(1), &why))
            return fail(why);
        std::printf("%s\n%s\n", qPrintable(args.at(1) + u"/kivora-update.key"_s),
            qPrintable(args.at(1) + u"/kivora-update.pub"_s));
        return 0;
    }
    if (args.size() != 4 || args.at(0).startsWith(u'-'))
        return fail(u"usage: make-update --new-key DIR | make-update BUILD_DIR PRIVATE_KEY "
                    u"OUT_DIR"_s);
    const QString build = args.at(0);
    const QString key = args.at(1);
    const QString out = args.at(2);
    const QString data = args.at(3);
    // The version is the build's own: what its program reports, and nothing else.
    const QString version = Updater::programVersion(build + u"/bin/kivora"_s);
    if (version.isEmpty())
        return fail(build + u"/bin/kivora does not report its version"_s);

    QStringList paths;
    QStringList sources;
    const QDir bin(build + u"/bin"_s);
    for (const QString &program :
        { u"kivora"_s, u"kivora-admin"_s, u"kivora-updater"_s, u"kivora-mender"_s }) {
        if (QFileInfo(bin.filePath(program)).isFile()) {
            paths.append(u"Exe/"_s + program);
            sources.append(bin.filePath(program));
        }
    }
    const QDir lib(build + u"/lib"_s);
    for (const QString &name : lib.entryList({ u"*.so*"_s }, QDir::Files, QDir::Name)) {
        paths.append(u"Exe/"_s + name);
        sources.append(lib.filePath(name));
    }
    if (!QFileInfo(data + u"/Lang/Lang.csv"_s).isFile())
        return fail(data + u"/Lang/Lang.csv is missing"_s);
    paths.append(u"Lang/Lang.csv"_s);
    sources.append(data + u"/Lang/Lang.csv"_s);
    addTree(data + u"/Help"_s, u"Help"_s, paths, sources);
    const QDir reports(data + u"/Data/Reports"_s);
    for (const QString &lang : reports.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (lang.compare(u"Custom"_s, Qt::CaseInsensitive) != 0)
            addTree(reports.filePath(lang), u"Data/Reports/"_s + lang, paths, sources);
    }

    Updater::Manifest manifest;
    manifest.version = version;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const auto file = Updater::describeFile(sources.at(i), paths.at(i));
        if (!file || !Updater::isPackagePath(paths.at(i)))
            return fail(sources.at(i) + u": cannot be packed"_s);
        manifest.files.append(*file);
    }
    if (!QDir().mkpath(out))
        return fail(out + u": cannot be created"_s);
    const QString package = out + u'/' + Updater::packageName(version);
    if (!Updater::writePackage(package, manifest, sources, &why))
        return fail(why);
    if (!Updater::Signature::signFile(package, key, package + u".sig"_s, &why)) {
        QFile::remove(package);
        return fail(why);
    }
    std::printf("%s\n%s\n", qPrintable(package), qPrintable(package + u".sig"_s));
    return 0;
}
