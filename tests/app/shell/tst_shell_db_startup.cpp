// The start-up on the restored demo database: the version check, the updater, one copy per
// workstation, and a killed copy's lock.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F_Conexion.h"
#include "AA_M.h"

#include "controls/forms/Frm.h"

#include "platform/core/os/InstanceLock.h"
#include "platform/core/ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool waitForFile(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 20000)
        QTest::qWait(50);
    return QFile::exists(path);
}

// The test program run again as a second copy of the program on an installation: it prints
// each box and "login" when it reaches the login, which it then closes.
int runCopy(const QString &root)
{
    shelltest::prepare();
    shelltest::resetProgram();
    bool login = false;
    shelltest::onLogin([&login](Kivora::AA_F_Conexion &dialog) {
        login = true;
        dialog.Unload();
    });
    Kivora::AA_M::setProgramFolder(root + u"/Exe"_s);
    Kivora::AA_M::Main();
    std::printf("%s\n%s\n", qPrintable(shelltest::shownBoxes()), login ? "login" : "no login");
    std::fflush(stdout);
    const int status = shelltest::ends().value(0, -1);
    // The program's windows and connection go before the application does.
    shelltest::resetProgram();
    return status;
}

// Holds the lock until it is killed.
int holdLock(const QString &lockFile)
{
    platform::InstanceLock lock(lockFile);
    std::printf(lock.tryLock() ? "held\n" : "refused\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

} // namespace

class TstShellDbStartup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void versions_data();
    void versions();
    void secondCopy_data();
    void secondCopy();
    void unwritableDataFolderIsNamed();
    void killedCopyLockIsTakenOver();
    void missingFiles_data();
    void missingFiles();
};

void TstShellDbStartup::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
}

void TstShellDbStartup::cleanupTestCase()
{
    shelltest::resetProgram();
}

void TstShellDbStartup::init()
{
    shelltest::resetProgram();
}

void TstShellDbStartup::versions_data()
{
    QTest::addColumn<QString>("change"); // a statement on the demo database, or none
    QTest::addColumn<QString>("head"); // [Console] lines
    QTest::addColumn<bool>("updater");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("boxes");
    const QString app = u"Kivora Windows | Debe actualizar la aplicación a la versión 7.0.7!"_s;
    const QString server = u"Kivora Windows | Debe actualizar el servidor a la versión 7.0.6!"_s;
    QTest::newRow("the restored demo starts")
        << QString() << QString() << true << true << QString();
    QTest::newRow("706 starts") << u"INSERT INTO _actualizacion (nVersion) VALUES (706)"_s
                                << QString() << true << true << QString();
    QTest::newRow("707 starts the updater")
        << u"INSERT INTO _actualizacion (nVersion) VALUES (707)"_s << QString() << true << false
        << app;
    QTest::newRow("707 without an updater")
        << u"INSERT INTO _actualizacion (nVersion) VALUES (707)"_s << QString() << false << false
        << app + u"\nAviso | El módulo externo no está disponible."_s;
    QTest::newRow("705 asks for the server")
        << u"INSERT INTO _actualizacion (nVersion) VALUES (705)"_s << QString() << true << false
        << server;
    QTest::newRow("empty table") << u"DELETE FROM _actualizacion"_s << QString() << true << false
                                 << server;
    QTest::newRow("version NULL") << u"INSERT INTO _actualizacion (nVersion) VALUES (NULL)"_s
                                  << QString() << true << false << server;
    QTest::newRow("Debug 1 skips the check")
        << u"INSERT INTO _actualizacion (nVersion) VALUES (707)"_s << u"Debug=1\r\n"_s << true
        << true << QString();
}

void TstShellDbStartup::versions()
{
    QFETCH(QString, change);
    QFETCH(QString, head);
    QFETCH(bool, updater);
    QFETCH(bool, login);
    QFETCH(QString, boxes);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    if (!change.isEmpty())
        demo.db.exec(change);
    auto inst = shelltest::installation(demo.db.name, head);
    if (updater)
        shelltest::markerProgram(*inst, u"kivora-updater"_s, u"updater-ran"_s);
    bool reached = false;
    shelltest::onLogin([&reached](Kivora::AA_F_Conexion &dialog) {
        reached = true;
        dialog.Unload();
    });
    shelltest::startProgram(*inst);
    QCOMPARE(reached, login);
    QCOMPARE(shelltest::shownBoxes(), boxes);
    // Each start ends once: at the login's close, or after the version's box.
    QCOMPARE(shelltest::ends(),
        QList<int> { login ? int(Kivora::AA_M::exitOk) : int(Kivora::AA_M::exitVersion) });
    const QString marker = inst->path(u"Data/updater-ran"_s);
    if (updater && boxes.startsWith(u"Kivora Windows | Debe actualizar la aplicación"_s)) {
        QVERIFY(waitForFile(marker));
        QCOMPARE(QString::fromLatin1(testsupport::readBytes(marker)).trimmed(), u"0"_s);
    } else {
        QVERIFY(!QFile::exists(marker));
    }
}

void TstShellDbStartup::secondCopy_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::newRow("refused") << QString() << int(Kivora::AA_M::exitOtherCopy)
                             << u"Kivora Windows | Kivora ya está ejecutándose\nno login"_s;
    QTest::newRow("MultipleInstances=x")
        << u"MultipleInstances=x\r\n"_s << int(Kivora::AA_M::exitOk) << u"\nlogin"_s;
}

void TstShellDbStartup::secondCopy()
{
    QFETCH(QString, head);
    QFETCH(int, status);
    QFETCH(QString, output);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name, head);
    // The first copy holds the workstation.
    platform::InstanceLock first(inst->path(u"Data/kivora.lock"_s));
    QVERIFY(first.tryLock());
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(), { u"--copy"_s, inst->root });
    QVERIFY(copy.waitForFinished(90000));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(copy.readAllStandardOutput()).trimmed(), output.trimmed());
    QCOMPARE(copy.exitCode(), status);
    QVERIFY(first.isLocked());
}

// A Data folder the program cannot write is named as such, not taken for another copy. The
// copy runs with its Data folder mounted read-only, which holds for root too.
void TstShellDbStartup::unwritableDataFolderIsNamed()
{
    QProcess probe;
    probe.start(u"unshare"_s, { u"-rm"_s, u"true"_s });
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0)
        QSKIP("no mount namespace for a read-only folder on this machine");
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    const QString data = inst->path(u"Data"_s);
    QProcess copy;
    copy.start(u"unshare"_s,
        { u"-rm"_s, u"sh"_s, u"-c"_s,
            u"mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\""
            u" && exec \"$2\" --copy \"$3\""_s,
            u"sh"_s, data, QCoreApplication::applicationFilePath(), inst->root });
    QVERIFY(copy.waitForFinished(90000));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(copy.readAllStandardOutput()).trimmed(),
        u"Kivora Windows | No se puede escribir en la carpeta de datos. Compruebe sus permisos."
        u"\r\n"_s
            + QDir::toNativeSeparators(data) + u"\nno login"_s);
    QCOMPARE(copy.exitCode(), int(Kivora::AA_M::exitFailed));
}

void TstShellDbStartup::killedCopyLockIsTakenOver()
{
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
        { u"--hold"_s, inst->path(u"Data/kivora.lock"_s) });
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    bool reached = false;
    shelltest::onLogin([&reached](Kivora::AA_F_Conexion &dialog) {
        reached = true;
        dialog.Unload();
    });
    shelltest::startProgram(*inst);
    QVERIFY2(reached, qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstShellDbStartup::missingFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<int>("status");
    const QString noConnection
        = u"Kivora Windows | No se puede conectar a la base de datos.\r\nVerifique si el acceso "
          u"al servidor está bloqueado o ha cambiado su ip."_s;
    QTest::newRow("Kivora.ini") << u"Data/Kivora.ini"_s
                                << u"File Missing | Cannot find %1/Data/Kivora.ini\n"_s
            + noConnection << int(Kivora::AA_M::exitNoConnection);
    QTest::newRow("Lang.csv") << u"Lang/Lang.csv"_s
                              << u"File Missing | Cannot find %1/Lang/Lang.csv\n"_s + noConnection
                              << int(Kivora::AA_M::exitNoConnection);
    QTest::newRow("Lang.custom.csv")
        << u"Data/Lang.custom.csv"_s << u"Kivora Windows | AA_M::Init\r\n"_s
        << int(Kivora::AA_M::exitFailed);
}

// A missing settings file or translation table opens the connection settings; a missing
// overlay is a start-up failure with its box.
void TstShellDbStartup::missingFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, boxes);
    QFETCH(int, status);
    shelltest::DemoDatabase demo;
    QVERIFY(demo.restored);
    auto inst = shelltest::installation(demo.db.name);
    QVERIFY(QFile::remove(inst->path(file)));
    int frame = -1;
    shelltest::onLogin([&frame](Kivora::AA_F_Conexion &dialog) {
        frame = dialog.frm()->GetFrame();
        dialog.Unload();
    });
    shelltest::startProgram(*inst);
    const QString shown = shelltest::shownBoxes();
    QVERIFY2(shown.startsWith(QString(boxes).replace(u"%1"_s, inst->root)), qPrintable(shown));
    QCOMPARE(frame, status == Kivora::AA_M::exitNoConnection ? 2 : -1);
    QCOMPARE(shelltest::ends(), QList<int> { status });
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--copy") == 0) {
        QApplication app(argc, argv);
        return runCopy(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TstShellDbStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_db_startup.moc"
