// Start-up: the command line, the installation folder, the connection type and the status line.
#include "AdminMain.h"
#include "L.h"
#include "connection/L_Ado.h"
#include "repairs/PostConnFixes.h"

#include "tool_fixture.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Admin::AdminMain::Mode;

Q_DECLARE_METATYPE(Admin::AdminMain::Mode)

class TstAdminStartup final : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void basePath_data();
    void basePath();
    void connectionType_data();
    void connectionType();
    void clientPcWindow_data();
    void clientPcWindow();
    void insideInstallation_data();
    void insideInstallation();
    void statusLine_data();
    void statusLine();
    void languageFolders();
};

void TstAdminStartup::commandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("lang");

    QTest::newRow("empty") << QString() << Mode::Window << QString();
    QTest::newRow("blanks only") << u"   "_s << Mode::Window << QString();
    QTest::newRow("update") << u"U:"_s << Mode::Update << QString();
    QTest::newRow("update with more") << u"U: anything"_s << Mode::Update << QString();
    QTest::newRow("blank before update") << u" U:"_s << Mode::Refused << QString();
    QTest::newRow("lower-case update") << u"u:"_s << Mode::Refused << QString();
    QTest::newRow("demo data") << u"S:es"_s << Mode::DemoData << u"es"_s;
    QTest::newRow("demo data, rest ignored") << u"S:ptXYZ"_s << Mode::DemoData << u"pt"_s;
    QTest::newRow("demo data, no language") << u"S:"_s << Mode::DemoData << QString();
    QTest::newRow("lower-case demo data") << u"s:es"_s << Mode::Refused << QString();
    QTest::newRow("anything else") << u"/silent"_s << Mode::Refused << QString();
}

void TstAdminStartup::commandLine()
{
    QFETCH(QString, line);
    QFETCH(Mode, mode);
    QFETCH(QString, lang);
    const Admin::AdminMain::Command c = Admin::AdminMain::parseCommandLine(line);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.lang, lang);
}

void TstAdminStartup::basePath_data()
{
    QTest::addColumn<QString>("programFolder"); // below the temporary folder
    QTest::addColumn<QString>("base"); // empty: none found

    QTest::newRow("Exe of an installation") << u"Kivora/Exe"_s << u"Kivora"_s;
    QTest::newRow("the nearest one") << u"Kivora/old/kivora/Exe"_s << u"Kivora/old/kivora"_s;
    QTest::newRow("the installation itself") << u"KIVORA"_s << u"KIVORA"_s;
    QTest::newRow("a name that only begins with it") << u"Kivora2/Exe"_s << QString();
    QTest::newRow("none") << u"programs/bin"_s << QString();
}

void TstAdminStartup::basePath()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, base);
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath(programFolder)));
    const std::optional<QString> found = Admin::L::findBasePath(tmp.filePath(programFolder));
    if (base.isEmpty())
        QVERIFY2(!found, qPrintable(found.value_or(QString())));
    else
        QCOMPARE(found.value_or(QString()), QDir::cleanPath(tmp.filePath(base)));
}

void TstAdminStartup::connectionType_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("type");

    QTest::newRow("localhost") << u"[Database]\r\nServer=localhost\r\n"_s << 2;
    QTest::newRow("localhost in capitals") << u"[database]\r\nSERVER=LocalHost\r\n"_s << 2;
    QTest::newRow("loopback address") << u"[Database]\r\nServer=127.0.0.1\r\n"_s << 2;
    QTest::newRow("another loopback address") << u"[Database]\r\nServer=127.0.0.2\r\n"_s << 1;
    QTest::newRow("remote server") << u"[Database]\r\nServer=srv01\r\n"_s << 1;
    QTest::newRow("no server key") << u"[Console]\r\nDebug=0\r\n"_s << 1;
    QTest::newRow("network share")
        << u"[Database]\r\nServer=srv01\r\nDataPath=\\\\srv01\\kivora\\Data\r\n"_s << 3;
    QTest::newRow("network share with slashes")
        << u"[Database]\r\nDataPath=//srv01/kivora/Data\r\n"_s << 3;
}

void TstAdminStartup::connectionType()
{
    QFETCH(QString, ini);
    QFETCH(int, type);
    QTemporaryDir tmp;
    const QString file = tmp.filePath(u"Kivora.ini"_s);
    QVERIFY(platform::text::writeAtomic(file, ini));
    QCOMPARE(Admin::L_Ado::ConnectionType(file), type);
}

void TstAdminStartup::clientPcWindow_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("named"); // empty: the server PC, nothing said

    QTest::newRow("remote server") << u"[Database]\r\nServer=srv01\r\n"_s << u"srv01"_s;
    QTest::newRow("network share")
        << u"[Database]\r\nDataPath=\\\\srv01\\kivora\\Data\r\n"_s << u"srv01"_s;
    QTest::newRow("server PC") << u"[Database]\r\nServer=localhost\r\n"_s << QString();
}

// The window on a client PC says so at once, in one box, and goes no further: nothing of the
// installation's database folder is made.
void TstAdminStartup::clientPcWindow()
{
    QFETCH(QString, ini);
    QFETCH(QString, named);
    const auto inst = admintest::installation(false, ini);
    admintest::useInstallation(*inst);
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
    const bool refused = Admin::AdminMain::refusedAsClientPc(false);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    platform::ui::TestHook::disable();
    Admin::L::setPaths({});
    QCOMPARE(refused, !named.isEmpty());
    QCOMPARE(shown.size(), named.isEmpty() ? 0 : 1);
    if (!named.isEmpty()) {
        QCOMPARE(shown.at(0).title, u"Admin"_s);
        QVERIFY2(shown.at(0).prompt.contains(named), qPrintable(shown.at(0).prompt));
    }
    QVERIFY(QDir(inst->path(u"Data/Database"_s)).isEmpty());
}

void TstAdminStartup::insideInstallation_data()
{
    QTest::addColumn<QString>("path"); // below the temporary folder
    QTest::addColumn<bool>("inside");

    QTest::newRow("data folder") << u"Kivora/Data"_s << true;
    QTest::newRow("a file yet to be made") << u"Kivora/Data/new/file.txt"_s << true;
    QTest::newRow("the installation itself") << u"Kivora"_s << false;
    QTest::newRow("beside it") << u"outside/file.txt"_s << false;
    QTest::newRow("climbing out") << u"Kivora/Data/../../outside"_s << false;
    QTest::newRow("a link standing inside") << u"Kivora/Data/link"_s << true;
    QTest::newRow("through a link") << u"Kivora/Data/link/file.txt"_s << false;
}

void TstAdminStartup::insideInstallation()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath(u"Kivora/Data"_s)));
    QVERIFY(QDir().mkpath(tmp.filePath(u"outside"_s)));
    QVERIFY(QFile::link(tmp.filePath(u"outside"_s), tmp.filePath(u"Kivora/Data/link"_s)));
    Admin::L::setPaths(Admin::L::pathsFor(tmp.filePath(u"Kivora"_s)));
    QCOMPARE(Admin::L::insideInstallation(tmp.filePath(path)), inside);
    Admin::L::setPaths({});
}

void TstAdminStartup::statusLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("label");

    QTest::newRow("window run") << QString() << u" Updating to version... 400"_s;
    // A command line of blanks shows the window, but the status line looks at it untrimmed.
    QTest::newRow("blanks only") << u"  "_s << u"before"_s;
    QTest::newRow("silent run") << u"U:"_s << u"before"_s;
}

void TstAdminStartup::statusLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, label);
    QLabel lbl(u"before"_s);
    Admin::L::setStatusLabel(&lbl);
    Admin::L::setCommandLine(commandLine);
    Admin::L::ShowStatus(u"  Updating to version... 400  "_s);
    QCOMPARE(lbl.text(), label);
    Admin::L::setStatusLabel(nullptr);
}

// Every start of the tool (the update "U:" too) leaves the language folders the programs use,
// an old installation's named ones renamed with what they hold.
void TstAdminStartup::languageFolders()
{
    const auto inst = admintest::installation(false);
    for (const QString &kind : { u"Docs"_s, u"Mailings"_s, u"Reports"_s })
        QDir(inst->path(u"Data/"_s + kind)).removeRecursively();
    QVERIFY(QDir().mkpath(inst->path(u"Data/Docs/Español"_s)));
    QVERIFY(platform::text::writeAtomic(inst->path(u"Data/Docs/Español/carta.p.rtf"_s), u"x"_s));
    admintest::useInstallation(*inst);
    Admin::L_FixOps::PostConn_CarpetasIdioma();
    Admin::L::setPaths({});
    for (const QString &kind : { u"Docs"_s, u"Mailings"_s, u"Reports"_s }) {
        for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s }) {
            const QString folder = inst->path(u"Data/"_s + kind + u'/' + lang);
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        }
    }
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Docs/es/carta.p.rtf"_s)));
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Docs/Español"_s)));
}

QTEST_MAIN(TstAdminStartup)
#include "tst_admin_startup.moc"
