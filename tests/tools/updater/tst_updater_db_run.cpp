// Runs of the updater on an installation of 7.0.6 whose database is at 7.0.7: the package
// from Update/ and from an https server, the refusals, a stop between the renames, and the
// installation already up to date.
#include "AA_M_Update.h"
#include "U_F_Updater.h"
#include "UpdatePackage.h"
#include "UpdateSignature.h"
#include "UpdaterRun.h"
#include "port_server.h"
#include "test_server.h"
#include "updater_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using updatertest::Snapshot;

namespace {

// The tests' https server of packages, on the files of dir.
class PackageServer
{
public:
    explicit PackageServer(const QString &dir, const QString &cut = {}, const QString &slow = {})
    {
        if (!m_tmp.isValid()
            || !testsupport::makeTestCertificate(m_tmp.path(), {}, u"DNS:localhost,IP:127.0.0.1"_s))
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"UPDATE_TEST_CUT"_s, cut);
        env.insert(u"UPDATE_TEST_SLOW"_s, slow);
        m_process.setProcessEnvironment(env);
        port = testsupport::startPortServer(m_process,
            { QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/updater/update_server.py"_s,
                m_tmp.filePath(u"cert.pem"_s), m_tmp.filePath(u"key.pem"_s), dir });
    }
    ~PackageServer() { testsupport::stopPortServer(m_process); }
    // [Update] settings for this server.
    QString ini() const
    {
        return u"[Update]\r\nUrl=https://127.0.0.1:%1/\r\nCaFile=%2\r\n"_s.arg(port).arg(
            m_tmp.filePath(u"cert.pem"_s));
    }
    int port = 0;

private:
    QTemporaryDir m_tmp;
    QProcess m_process;
};

int runUpdater(const QString &root, QString *message = nullptr)
{
    Updater::UpdaterRun run(root);
    const int status = run.exec();
    if (message)
        *message = run.message();
    return status;
}

QString logOf(const testsupport::Installation &inst)
{
    QFile f(inst.path(u"Data/Update.log"_s));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Forged packages, signed with the trusted test key: the manifest's version or one hash
// changed, or the 7.0.6 program under a 7.0.7 manifest.
QString forgedPackage(const QString &dir, int kind)
{
    const updatertest::Packages &p = updatertest::packages();
    Updater::PackageReader reader(p.package());
    if (reader.open() != Updater::PackageReader::Result::Ok)
        return {};
    Updater::Manifest m = reader.manifest();
    const QString unpacked = dir + u"/unpacked"_s;
    QString why;
    if (reader.extractTo(unpacked, {}, &why) != Updater::PackageReader::Result::Ok)
        return {};
    QStringList sources;
    for (Updater::PackageFile &f : m.files) {
        sources.append(unpacked + u'/' + f.path);
        if (kind == 1 && f.path == u"Lang/Lang.csv"_s)
            f.sha256[5] = f.sha256.at(5) == 'a' ? 'b' : 'a';
        if (kind == 2 && f.path == u"Exe/kivora"_s) {
            sources.last() = QStringLiteral(UPDATER_STANDIN_OLD);
            f = *Updater::describeFile(sources.last(), f.path);
        }
    }
    if (kind == 0)
        m.version = u"708"_s;
    const QString kvu = dir + u"/kivora-707.kvu"_s;
    if (!Updater::writePackage(kvu, m, sources, &why)
        || !Updater::Signature::signFile(
            kvu, p.keyDir + u"/kivora-update.key"_s, kvu + u".sig"_s, &why))
        return {};
    return kvu;
}

} // namespace

class TstUpdaterDbRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromUpdateFolder();
    void fromHttpsServerResumingACutDownload();
    void upToDate();
    void refusals_data();
    void refusals();
    void cancelInTheWindow();
    void stopBetweenRenames_data();
    void stopBetweenRenames();
};

void TstUpdaterDbRun::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server");
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    QVERIFY(updatertest::packages().ok);
}

void TstUpdaterDbRun::fromUpdateFolder()
{
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"706"_s, u"707"_s });
    auto inst = updatertest::oldInstallation(db.name);
    updatertest::placePackage(*inst);
    const Snapshot before = updatertest::snapshot(inst->root);
    QString message;
    QCOMPARE(runUpdater(inst->root, &message), int(Updater::exitUpdated));
    QCOMPARE(message, u"Kivora se ha actualizado a la versión 7.0.7."_s);
    const Snapshot after = updatertest::snapshot(inst->root);
    QCOMPARE(updatertest::replacedPlaces(after),
        updatertest::packageFiles(updatertest::packages().package()));
    // The settings, the custom reports and the keys stay as they were.
    for (const QString &kept : { u"Data/Kivora.ini"_s, u"Data/Reports/Custom/es/mine.xml"_s,
             u"Data/UpdateKeys/test.pub"_s })
        QCOMPARE(after.value(kept), before.value(kept));
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.7 0"_s }, 15000);
    QVERIFY(logOf(*inst).contains(message));
    // The previous copies stay until the program's next start removes them.
    QVERIFY(QFile::exists(inst->path(u"Update/staging-707/Exe/kivora"_s)));
    QVERIFY(!Kivora::AA_M::settleUpdate(inst->root));
    QVERIFY(!QFile::exists(inst->path(u"Update/staging-707"_s)));
    QVERIFY(!QFile::exists(inst->path(u"Update/swap-707.journal"_s)));
    QCOMPARE(updatertest::replacedPlaces(updatertest::snapshot(inst->root)),
        updatertest::replacedPlaces(after));
}

void TstUpdaterDbRun::fromHttpsServerResumingACutDownload()
{
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"707"_s });
    const QString served = updatertest::packages().out;
    const qint64 size = QFileInfo(updatertest::packages().package()).size();
    QString message;
    std::unique_ptr<testsupport::Installation> inst;
    Snapshot before;
    {
        PackageServer cut(served, QString::number(size / 2));
        QVERIFY(cut.port > 0);
        inst = updatertest::oldInstallation(db.name, u"es"_s, cut.ini());
        before = updatertest::snapshot(inst->root);
        QCOMPARE(runUpdater(inst->root, &message), int(Updater::exitRefused));
        QVERIFY2(message.startsWith(
                     u"La descarga de la actualización se ha interrumpido: no se instala."_s),
            qPrintable(message));
        QCOMPARE(updatertest::snapshot(inst->root), before);
        QCOMPARE(QFileInfo(inst->path(u"Update/kivora-707.kvu.part"_s)).size(), size / 2);
    }
    PackageServer whole(served);
    QVERIFY(whole.port > 0);
    inst->writeIni(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s) + whole.ini());
    QCOMPARE(runUpdater(inst->root, &message), int(Updater::exitUpdated));
    QCOMPARE(updatertest::replacedPlaces(updatertest::snapshot(inst->root)),
        updatertest::packageFiles(updatertest::packages().package()));
    QVERIFY(!QFile::exists(inst->path(u"Update/kivora-707.kvu.part"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.7 0"_s }, 15000);
}

// The main menu's update on an installation of the database's version.
void TstUpdaterDbRun::upToDate()
{
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"706"_s });
    auto inst = updatertest::oldInstallation(db.name, u"en"_s);
    const Snapshot before = updatertest::snapshot(inst->root);
    QString message;
    QCOMPARE(runUpdater(inst->root, &message), int(Updater::exitUpdated));
    QCOMPARE(message, u"Kivora is already up to date. (7.0.6)"_s);
    QCOMPARE(updatertest::snapshot(inst->root), before);
    QTRY_COMPARE_WITH_TIMEOUT(
        updatertest::standinStarts(*inst), QStringList { u"started 7.0.6 0"_s }, 15000);
}

void TstUpdaterDbRun::refusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("hook");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    const QString signature = u"La firma de la actualización no es válida: no se instala."_s;
    const QString unwritable = u"No se puede escribir en %1/Exe: no se instala."_s;
    QTest::newRow("one byte changed") << u"byte"_s << QString() << signature << 1;
    QTest::newRow("signed by another key") << u"otherkey"_s << QString() << signature << 1;
    QTest::newRow("downloaded, signed by another key")
        << u"served"_s << QString() << signature << 1;
    QTest::newRow("a manifest of another version")
        << u"version"_s << QString()
        << u"La actualización es de la versión 7.0.8 y la base de datos de la versión 7.0.7: no "
           u"se instala."_s
        << 1;
    QTest::newRow("a file whose hash differs")
        << u"hash"_s << QString()
        << u"El archivo Lang/Lang.csv de la actualización está dañado: no se instala."_s << 1;
    QTest::newRow("the new program reports another version")
        << u"program"_s << QString()
        << u"La nueva versión no indica la versión 7.0.7: se ha dejado la versión anterior."_s << 1;
    QTest::newRow("no package and no address")
        << u"none"_s << QString()
        << u"No se encuentra la actualización a la versión 7.0.7 (este ordenador tiene la "
           u"versión 7.0.6). Copie kivora-707.kvu y kivora-707.kvu.sig en la carpeta %1/Update"_s
        << 1;
    QTest::newRow("an address that is not https")
        << u"http"_s << QString() << u"Las actualizaciones solo se descargan por https:"_s << 1;
    QTest::newRow("no room on the disk")
        << QString() << u"KIVORA_UPDATER_TEST_FREE_BYTES=1000"_s
        << u"No hay espacio suficiente en el disco: se necesitan"_s << 1;
    QTest::newRow("the program folder cannot be renamed")
        << QString() << u"KIVORA_UPDATER_TEST_UNRENAMABLE=Exe"_s << unwritable << 1;
    // The same refusal reached after three places were swapped: they go back first.
    QTest::newRow("a report folder cannot be renamed")
        << QString() << u"KIVORA_UPDATER_TEST_UNRENAMABLE=Data/Reports/pt"_s
        << u"No se puede escribir en %1/Data/Reports/pt: no se instala."_s << 1;
}

// Every refusal leaves the four places byte for byte as they were.
void TstUpdaterDbRun::refusals()
{
    QFETCH(QString, change);
    QFETCH(QString, hook);
    QFETCH(QString, message);
    QFETCH(int, status);
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"707"_s });
    const updatertest::Packages &p = updatertest::packages();
    QTemporaryDir tmp;
    QString why;
    // A served package whose signature is another key's.
    std::unique_ptr<PackageServer> server;
    QString ini = change == u"http"_s ? u"[Update]\r\nUrl=http://127.0.0.1:1/\r\n"_s : QString();
    if (change == u"served"_s) {
        QVERIFY(QFile::copy(p.package(), tmp.filePath(u"kivora-707.kvu"_s)));
        QVERIFY(Updater::Signature::signFile(tmp.filePath(u"kivora-707.kvu"_s),
            p.otherKeyDir + u"/kivora-update.key"_s, tmp.filePath(u"kivora-707.kvu.sig"_s), &why));
        server = std::make_unique<PackageServer>(tmp.path());
        QVERIFY(server->port > 0);
        ini = server->ini();
    }
    auto inst = updatertest::oldInstallation(db.name, u"es"_s, ini);
    const QString kvu = inst->path(u"Update/kivora-707.kvu"_s);
    if (change == u"version"_s || change == u"hash"_s || change == u"program"_s) {
        const QString forged = forgedPackage(tmp.path(),
            change == u"version"_s    ? 0
                : change == u"hash"_s ? 1
                                      : 2);
        QVERIFY(!forged.isEmpty());
        updatertest::placePackage(*inst, forged);
    } else if (change != u"none"_s && change != u"http"_s && change != u"served"_s) {
        updatertest::placePackage(*inst);
    }
    QFile::setPermissions(kvu, QFile::ReadOwner | QFile::WriteOwner);
    if (change == u"byte"_s) {
        QFile f(kvu);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(100);
        char c = 0;
        f.getChar(&c);
        f.seek(100);
        f.putChar(char(c ^ 0x20));
    } else if (change == u"otherkey"_s) {
        QFile::remove(kvu + u".sig"_s);
        QVERIFY(Updater::Signature::signFile(
            kvu, p.otherKeyDir + u"/kivora-update.key"_s, kvu + u".sig"_s, &why));
    }
    const Snapshot before = updatertest::snapshot(inst->root);
    const QByteArray hookName = hook.section(u'=', 0, 0).toLatin1();
    if (!hook.isEmpty())
        qputenv(hookName.constData(), hook.section(u'=', 1).toLatin1());
    QString said;
    const int got = runUpdater(inst->root, &said);
    if (!hook.isEmpty())
        qunsetenv(hookName.constData());
    QCOMPARE(got, status);
    const QString expected = message.contains(u"%1"_s) ? message.arg(inst->root) : message;
    QVERIFY2(said.startsWith(expected), qPrintable(said));
    QCOMPARE(updatertest::snapshot(inst->root), before);
    QVERIFY(logOf(*inst).contains(expected));
    QVERIFY(!QFile::exists(inst->path(u"Update/staging-707"_s)));
    QVERIFY(updatertest::standinStarts(*inst).isEmpty());
    // What was downloaded and refused is not kept for the next try.
    if (change == u"served"_s)
        QVERIFY(!QFile::exists(kvu) && !QFile::exists(kvu + u".sig"_s));
}

// Cancel in the window during a slow download: status 2, nothing changed.
void TstUpdaterDbRun::cancelInTheWindow()
{
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"707"_s });
    PackageServer slow(updatertest::packages().out, {}, u"0.05"_s);
    QVERIFY(slow.port > 0);
    auto inst = updatertest::oldInstallation(db.name, u"pt"_s, slow.ini());
    const Snapshot before = updatertest::snapshot(inst->root);
    Updater::UpdaterRun run(inst->root);
    Updater::U_F_Updater window(run);
    window.show();
    bool clicked = false;
    connect(&run, &Updater::UpdaterRun::progressChanged, &window, [&](qint64 done, qint64) {
        if (done > 0 && !clicked && window.button()->isEnabled()) {
            clicked = true;
            QTest::mouseClick(window.button(), Qt::LeftButton);
        }
    });
    const int status = run.exec();
    window.finished(status);
    QVERIFY(clicked);
    QCOMPARE(status, int(Updater::exitCancelled));
    QCOMPARE(window.statusLabel()->text(), u"Atualização cancelada: nada foi alterado."_s);
    QCOMPARE(window.button()->text(), u"Fechar"_s);
    QCOMPARE(updatertest::snapshot(inst->root), before);
}

void TstUpdaterDbRun::stopBetweenRenames_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<bool>("byKivora");
    // Exe, Lang/Lang.csv, Help and the three report folders: six renames.
    for (int n = 1; n <= 6; ++n) {
        QTest::addRow("after %d, the updater again", n) << n << false;
        QTest::addRow("after %d, kivora", n) << n << true;
    }
}

// The process is killed after a rename; the next run finds all the places old or all new.
void TstUpdaterDbRun::stopBetweenRenames()
{
    QFETCH(int, stopAfter);
    QFETCH(bool, byKivora);
    testsupport::ScratchDatabase db(u"kvu_"_s);
    updatertest::makeVersionTable(db.name, { u"707"_s });
    auto inst = updatertest::oldInstallation(db.name);
    updatertest::placePackage(*inst);
    const Snapshot old = updatertest::replacedPlaces(updatertest::snapshot(inst->root));
    const Snapshot fresh = updatertest::packageFiles(updatertest::packages().package());

    QProcess updater;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KIVORA_UPDATER_TEST_STOP_AFTER"_s, QString::number(stopAfter));
    updater.setProcessEnvironment(env);
    updater.start(inst->path(u"Exe/kivora-updater"_s), {});
    QVERIFY(updater.waitForFinished(120000));
    QCOMPARE(updater.exitStatus(), QProcess::CrashExit);
    const Snapshot between = updatertest::replacedPlaces(updatertest::snapshot(inst->root));
    QVERIFY(between != old);
    QVERIFY(updatertest::standinStarts(*inst).isEmpty());

    if (byKivora) {
        QVERIFY(Kivora::AA_M::settleUpdate(inst->root));
        QCOMPARE(updatertest::replacedPlaces(updatertest::snapshot(inst->root)), old);
    } else {
        QCOMPARE(runUpdater(inst->root), int(Updater::exitUpdated));
        QCOMPARE(updatertest::replacedPlaces(updatertest::snapshot(inst->root)), fresh);
        QVERIFY(logOf(*inst).contains(u"Se ha deshecho una actualización interrumpida."_s));
    }
    QVERIFY(!QFile::exists(inst->path(u"Update/swap-707.journal"_s)) || !byKivora);
}

QTEST_MAIN(TstUpdaterDbRun)
#include "tst_updater_db_run.moc"
