// The package: its paths, scripts/make-update, the signature and the hash of every file.
#include "UpdatePackage.h"
#include "UpdateSignature.h"
#include "updater_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstUpdaterPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paths_data();
    void paths();
    void makeUpdatePacksTheBuild();
    void makeUpdateTakesNoOtherVersion_data();
    void makeUpdateTakesNoOtherVersion();
    void signature_data();
    void signature();
    void unpackChecksEveryHash();
};

void TstUpdaterPackage::initTestCase()
{
    QVERIFY(updatertest::packages().ok);
}

void TstUpdaterPackage::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("place");
    QTest::newRow("program") << u"Exe/kivora"_s << true << u"Exe"_s;
    QTest::newRow("translation") << u"Lang/Lang.csv"_s << true << u"Lang/Lang.csv"_s;
    QTest::newRow("help page") << u"Help/a/b.html"_s << true << u"Help"_s;
    QTest::newRow("report") << u"Data/Reports/pt/x.xml"_s << true << u"Data/Reports/pt"_s;
    QTest::newRow("custom report") << u"Data/Reports/Custom/es/x.xml"_s << false << QString();
    QTest::newRow("settings") << u"Data/Kivora.ini"_s << false << QString();
    QTest::newRow("keys") << u"Data/UpdateKeys/k.pub"_s << false << QString();
    QTest::newRow("other translation") << u"Lang/Other.csv"_s << false << QString();
    QTest::newRow("up and out") << u"Exe/../Data/Kivora.ini"_s << false << QString();
    QTest::newRow("absolute") << u"/Exe/kivora"_s << false << QString();
    QTest::newRow("backslash") << u"Exe\\kivora"_s << false << QString();
    QTest::newRow("folder itself") << u"Exe"_s << false << QString();
    QTest::newRow("report file at the top") << u"Data/Reports/FORMAT.md"_s << false << QString();
}

void TstUpdaterPackage::paths()
{
    QFETCH(QString, path);
    QFETCH(bool, allowed);
    QFETCH(QString, place);
    QCOMPARE(Updater::isPackagePath(path), allowed);
    if (allowed)
        QCOMPARE(Updater::placeOf(path), place);
}

// Exe from the build, the rest from the repository's data, the version from the program.
void TstUpdaterPackage::makeUpdatePacksTheBuild()
{
    const updatertest::Packages &p = updatertest::packages();
    Updater::PackageReader reader(p.package());
    QCOMPARE(reader.open(), Updater::PackageReader::Result::Ok);
    const Updater::Manifest &m = reader.manifest();
    QCOMPARE(m.version, u"707"_s);
    QCOMPARE(m.places().first(), u"Exe"_s);
    QVERIFY(m.places().contains(u"Lang/Lang.csv"_s));
    QVERIFY(m.places().contains(u"Help"_s));
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s })
        QVERIFY(m.places().contains(u"Data/Reports/"_s + lang));
    const updatertest::Snapshot files = updatertest::packageFiles(p.package());
    const auto exe = Updater::describeFile(p.build + u"/bin/kivora"_s, u"Exe/kivora"_s);
    QVERIFY(exe && exe->executable);
    QCOMPARE(files.value(u"Exe/kivora"_s), exe->sha256);
    QVERIFY(files.contains(u"Exe/libstandin.so.1"_s));
    const auto lang = Updater::describeFile(
        QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s, u"Lang/Lang.csv"_s);
    QCOMPARE(files.value(u"Lang/Lang.csv"_s), lang->sha256);
    QVERIFY(Updater::Signature::verifyFile(p.package(), p.package() + u".sig"_s, p.keyDir));
}

void TstUpdaterPackage::makeUpdateTakesNoOtherVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("output");
    const updatertest::Packages &p = updatertest::packages();
    const QString key = p.keyDir + u"/kivora-update.key"_s;
    QTest::newRow("a version given")
        << QStringList { p.build, key, p.out, u"7.0.8"_s } << u"usage"_s;
    QTest::newRow("a version as an option")
        << QStringList { u"--version=7.0.8"_s, key, p.out } << u"usage"_s;
    QTest::newRow("a build without its program")
        << QStringList { p.out, key, p.out + u"/x"_s } << u"does not report its version"_s;
    QTest::newRow("another key file")
        << QStringList { p.build, p.package(), p.out + u"/y"_s } << u"not a secret key"_s;
    QTest::newRow("a key pair over another")
        << QStringList { u"--new-key"_s, p.keyDir } << u"a key pair is there already"_s;
}

void TstUpdaterPackage::makeUpdateTakesNoOtherVersion()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QString said;
    QCOMPARE(updatertest::makeUpdate(args, &said), 1);
    QVERIFY2(said.contains(output), qPrintable(said));
    QVERIFY(!QFile::exists(updatertest::packages().out + u"/y/kivora-707.kvu"_s));
}

void TstUpdaterPackage::signature_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("valid");
    QTest::newRow("as made") << 0 << true;
    QTest::newRow("one byte changed") << 1 << false;
    QTest::newRow("signed by another key") << 2 << false;
    QTest::newRow("signature cut") << 3 << false;
}

void TstUpdaterPackage::signature()
{
    QFETCH(int, change);
    QFETCH(bool, valid);
    const updatertest::Packages &p = updatertest::packages();
    QTemporaryDir tmp;
    const QString kvu = tmp.filePath(u"kivora-707.kvu"_s);
    const QString sig = kvu + u".sig"_s;
    QVERIFY(QFile::copy(p.package(), kvu));
    QVERIFY(QFile::copy(p.package() + u".sig"_s, sig));
    QFile::setPermissions(kvu, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(sig, QFile::ReadOwner | QFile::WriteOwner);
    QString why;
    if (change == 1) {
        QFile f(kvu);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        char c = 0;
        f.getChar(&c);
        f.seek(f.size() / 2);
        f.putChar(char(c ^ 0x01));
    } else if (change == 2) {
        QVERIFY(
            Updater::Signature::signFile(kvu, p.otherKeyDir + u"/kivora-update.key"_s, sig, &why));
    } else if (change == 3) {
        QVERIFY(QFile(sig).resize(63));
    }
    QCOMPARE(Updater::Signature::verifyFile(kvu, sig, p.keyDir), valid);
    // The other key alone trusts nothing of ours.
    QVERIFY(!Updater::Signature::verifyFile(p.package(), p.package() + u".sig"_s, tmp.path()));
}

// A manifest whose hash does not match its file, and manifests that are refused.
void TstUpdaterPackage::unpackChecksEveryHash()
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath(u"a.csv"_s);
    QFile f(a);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("texts\r\n");
    f.close();
    Updater::Manifest m;
    m.version = u"707"_s;
    m.files.append(*Updater::describeFile(a, u"Lang/Lang.csv"_s));
    QString why;
    const QString good = tmp.filePath(u"good.kvu"_s);
    QVERIFY2(Updater::writePackage(good, m, { a }, &why), qPrintable(why));
    Updater::PackageReader ok(good);
    QCOMPARE(ok.open(), Updater::PackageReader::Result::Ok);
    QCOMPARE(ok.extractTo(tmp.filePath(u"ok"_s), {}, &why), Updater::PackageReader::Result::Ok);
    QCOMPARE(QFile(tmp.filePath(u"ok/Lang/Lang.csv"_s)).size(), 7);

    m.files.first().sha256[0] = m.files.first().sha256.at(0) == '0' ? '1' : '0';
    const QString bad = tmp.filePath(u"bad.kvu"_s);
    QVERIFY(Updater::writePackage(bad, m, { a }, &why));
    Updater::PackageReader differs(bad);
    QCOMPARE(differs.open(), Updater::PackageReader::Result::Ok);
    QCOMPARE(differs.extractTo(tmp.filePath(u"bad"_s), {}, &why),
        Updater::PackageReader::Result::HashDiffers);
    QCOMPARE(why, u"Lang/Lang.csv"_s);

    // Manifests that name a file badly, or a path outside the four places.
    QVERIFY(!Updater::Manifest::parse("kivora-update 1\nversion 707\nfile x 1 644 Exe/a\n", &why));
    QVERIFY(!Updater::Manifest::parse(QByteArray("kivora-update 1\nversion 707\nfile ")
            + QByteArray(64, 'a') + " 1 644 Data/Kivora.ini\n",
        &why));
    QVERIFY(why.contains(u"Data/Kivora.ini"_s));
}

QTEST_GUILESS_MAIN(TstUpdaterPackage)
#include "tst_updater_package.moc"
