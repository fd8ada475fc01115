#include "objects/ovshared/Ov_M_System.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace OvObjects::Ov_M_System;
using namespace Qt::StringLiterals;
namespace ui = platform::ui;

namespace {

// --print-inide: prints whether it runs inside the development environment.
int printInIde(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    out.write(OS_InIDE(&platform::defaultHostApp()) ? "yes" : "no");
    return 0;
}

// --start-child <program>: starts the program with --print-inide and passes its output on.
int startChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess child;
    child.start(QString::fromLocal8Bit(argv[2]), { u"--print-inide"_s });
    if (!child.waitForFinished(10000))
        return 2;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    out.write(child.readAllStandardOutput());
    return 0;
}

int errorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OvError &e) {
        return int(e.number);
    }
    return 0;
}

} // namespace

class TstOvMSystemsettings final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ui::TestHook::enable();
    }

    void init() { ui::TestHook::clear(); }

    void cleanup() { OvObjects::librarySettings().app = nullptr; }

    // Settings of a desktop that has none of them: nothing is changed, nothing is claimed.
    void unavailableServicesAnswerAsNotAvailable()
    {
        OS_DragQuick(true);
        OS_DragQuick(false);
        QVERIFY(!OS_StartMenu(SW_HIDE).isValid());
        QVERIFY(!OS_StartMenu(SW_SHOWNORMAL).isValid());
        QVERIFY(!OS_InstallFont(u"Kivora Sans"_s, u"kivora.ttf"_s));
        QVERIFY(ui::TestHook::shown().isEmpty());
    }

    // The share name is derived and written back; a share that is not made is never reported
    // as made (0).
    void dirShareDerivesTheNameAndReportsFailure_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("name");
        QTest::newRow("backslashes") << u"C:\\Data\\Share"_s << QString() << u"Share"_s;
        QTest::newRow("slashes") << u"/srv/kivora/Export"_s << QString() << u"Export"_s;
        QTest::newRow("given name kept") << u"/srv/x"_s << u"Datos"_s << u"Datos"_s;
    }
    void dirShareDerivesTheNameAndReportsFailure()
    {
        QFETCH(QString, path);
        QFETCH(QString, givenName);
        QFETCH(QString, name);
        QString shareName = givenName;
        QCOMPARE(OS_DirShare(path, shareName, u"remark"_s, u"pw"_s), 50L);
        QCOMPARE(shareName, name);
        QVERIFY(OS_DirShare(path) != 0);
    }

    void dialShowsSetUpOrNotAvailable_data()
    {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        QTest::newRow("before set-up")
            << false
            << u"La función no puede utilizarse porque carece de las variables necesarias. "
               "Debe utilizar OvObjects.Setup"_s
            << u"U::OS_Dial"_s << int(ui::vbExclamation);
        QTest::newRow("after set-up")
            << true
            << u"Error discando número: Ninguna aplicación de telefonía windows está "
               "ejecutándose ni pudo ser iniciada."_s
            << QString() << int(ui::vbOKOnly);
    }
    void dialShowsSetUpOrNotAvailable()
    {
        QFETCH(bool, setUp);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, style);
        if (setUp)
            OvObjects::librarySettings().app = &platform::defaultHostApp();
        QVERIFY(!OS_Dial(u" 600 123 456 "_s, u"Clínica"_s).isValid());
        const auto shown = ui::TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().prompt, text);
        QCOMPARE(shown.first().title, title);
        QCOMPARE(shown.first().style, style);
    }

    void foldersEndAsTheirCallersExpect()
    {
        QVERIFY(OS_DirSystem().endsWith(u'/'));
        QVERIFY(QDir(OS_DirSystem()).exists());
        QVERIFY(OS_DirWindows().endsWith(u'/'));
        QCOMPARE(OS_DirWindows(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/');

        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
        QCOMPARE(OS_DirTemp(), m_dir.path() + u'/');
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
    }

    void programFilesComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("folder");
        QTest::newRow("unset") << QByteArray() << QByteArray() << QString();
        QTest::newRow("lower case name")
            << QByteArray("programfiles") << QByteArray("/opt/") << u"/opt"_s;
        QTest::newRow("Windows spelling")
            << QByteArray("ProgramFiles") << QByteArray("C:\\Program Files\\")
            << u"C:\\Program Files"_s;
    }
    void programFilesComesFromTheEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, folder);
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);
        const QString got = OS_DirProgramFiles();
        if (!variable.isEmpty())
            qunsetenv(variable.constData());
        QCOMPARE(got, folder);
    }

    void uniquePcNumberReadsTheVolume()
    {
        const long root = OS_UniquePcNumber();
        QVERIFY(root >= 0);
        QCOMPARE(OS_UniquePcNumber(u"c:"_s), root);
        QCOMPARE(OS_UniquePcNumber(u"/"_s), root);
        QCOMPARE(OS_UniquePcNumber(u"Z:\\"_s), 0L);
        QCOMPARE(OS_UniquePcNumber(m_dir.filePath(u"no/such/folder"_s)), 0L);
        QCOMPARE(OS_UniquePcNumber(QString()), 0L);
    }

    void processRunningCountsExactNames()
    {
        // A name of this program's own: a suite running beside this one counts its own pair.
        const QString name
            = u"kivora-counted-"_s + QString::number(QCoreApplication::applicationPid());
        const QString link = m_dir.filePath(name);
        QVERIFY(QFile::link(QStandardPaths::findExecutable(u"sleep"_s), link));
        QProcess first;
        QProcess second;
        first.start(link, { u"30"_s });
        second.start(link, { u"30"_s });
        QVERIFY(first.waitForStarted() && second.waitForStarted());
        QCOMPARE(OS_ProcessRunning(name), qint16(2));
        QCOMPARE(OS_ProcessRunning(name.toUpper()), qint16(0));
        QCOMPARE(OS_ProcessRunning(name + u"' or '1'='1"_s), qint16(0));
        first.kill();
        second.kill();
        first.waitForFinished();
        second.waitForFinished();
    }

    void inIdeLooksForTheDevelopmentEnvironment()
    {
        QCOMPARE(errorNumberOf([] { OS_InIDE(nullptr); }), 91);
        QVERIFY(!OS_InIDE(&platform::defaultHostApp()));
        // Started by a program called qtcreator, the answer changes.
        const QString ide = m_dir.filePath(u"qtcreator"_s);
        QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), ide));
        QProcess run;
        run.start(ide, { u"--start-child"_s, QCoreApplication::applicationFilePath() });
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.readAllStandardOutput(), QByteArray("yes"));
    }

    void is64bitMeansA32bitProgramOnA64bitSystem()
    {
        QCOMPARE(OS_Is64bit(),
            QSysInfo::WordSize == 32 && QSysInfo::currentCpuArchitecture().contains(u"64"));
        if (QSysInfo::WordSize == 64)
            QVERIFY(!OS_Is64bit());
    }

    void saveScreenWritesTheActiveWindow()
    {
        const QString file = m_dir.filePath(u"screen.bmp"_s);
        QCOMPARE(errorNumberOf([&] { OS_SaveScreen(file); }), 481);
        QVERIFY(!QFile::exists(file));

        QWidget window;
        window.setWindowTitle(u"Captura"_s);
        window.resize(120, 80);
        window.setStyleSheet(u"background: rgb(0, 128, 255)"_s);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        OS_SaveScreen(file);
        QImage picture;
        QVERIFY(picture.load(file, "BMP"));
        QCOMPARE(picture.size(), QSize(120, 80) * window.devicePixelRatio());
        QCOMPARE(picture.pixelColor(60, 40), QColor(0, 128, 255));

        QCOMPARE(errorNumberOf([&] { OS_SaveScreen(m_dir.filePath(u"no/folder/x.bmp"_s)); }), 75);
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--print-inide") == 0)
        return printInIde(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--start-child") == 0)
        return startChild(argc, argv);
    QApplication app(argc, argv);
    TstOvMSystemsettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ov_m_systemsettings.moc"
