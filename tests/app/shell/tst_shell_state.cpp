// The program-wide state without a database: the installation root, the workstation
// settings of the start-up and the language folders.
#include "installation.h"
#include "test_helpers.h"

#include "AA_M.h"
#include "AA_M_Internal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;

class TstShellState final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void root_data();
    void root();
    void workstationSettings_data();
    void workstationSettings();
    void unreadableSettingIsLogged();
    void languageFolders_data();
    void languageFolders();
    void folders();
};

void TstShellState::cleanup()
{
    Kivora::AA_M::resetState();
}

void TstShellState::root_data()
{
    QTest::addColumn<QString>("below"); // the folders to make under the temporary folder
    QTest::addColumn<QString>("start"); // the program folder, under the temporary folder
    QTest::addColumn<QString>("root"); // the root found, empty for none
    QTest::newRow("root") << u"Kivora"_s << u"Kivora"_s << u"Kivora"_s;
    QTest::newRow("root/Exe") << u"Kivora/Exe"_s << u"Kivora/Exe"_s << u"Kivora"_s;
    QTest::newRow("deeper") << u"Kivora/Exe/tools"_s << u"Kivora/Exe/tools"_s << u"Kivora"_s;
    QTest::newRow("KIVORA") << u"KIVORA/Exe"_s << u"KIVORA/Exe"_s << u"KIVORA"_s;
    QTest::newRow("the last one") << u"Kivora/Exe/Kivora"_s << u"Kivora/Exe/Kivora"_s
                                  << u"Kivora/Exe/Kivora"_s;
    QTest::newRow("none") << u"build/bin"_s << u"build/bin"_s << QString();
    QTest::newRow("a longer name") << u"Kivora2/Exe"_s << u"Kivora2/Exe"_s << QString();
    QTest::newRow("inside a name") << u"myKivora/Exe"_s << u"myKivora/Exe"_s << QString();
}

void TstShellState::root()
{
    QFETCH(QString, below);
    QFETCH(QString, start);
    QFETCH(QString, root);
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.path() + u"/"_s + below));
    const auto found = Kivora::AA_M::findRoot(tmp.path() + u"/"_s + start);
    if (root.isEmpty())
        QVERIFY2(!found, qPrintable(found.value_or(QString())));
    else
        QCOMPARE(found.value_or(u"<none>"_s), QDir::cleanPath(tmp.path() + u"/"_s + root));
}

void TstShellState::workstationSettings_data()
{
    // Each setting's ini line (none for an absent key) and what it reads as.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("autoBackup");
    QTest::addColumn<bool>("cols");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("idexx");
    QTest::newRow("absent") << QString() << false << 0 << false << false << 0;
    QTest::newRow("empty") << QString() << false << 0 << false << false << 0;
    QTest::newRow("blank") << u" "_s << false << 0 << false << false << 0;
    QTest::newRow("0") << u"0"_s << false << 0 << false << false << 0;
    QTest::newRow("1") << u"1"_s << true << 1 << true << true << 1;
    QTest::newRow("abc") << u"abc"_s << true << 0 << false << true << 0;
    QTest::newRow("True") << u"True"_s << true << 0 << true << true << 0;
    QTest::newRow(" 7 ") << u" 7 "_s << true << 7 << true << true << 7;
}

void TstShellState::workstationSettings()
{
    QFETCH(QString, line);
    QFETCH(bool, keep);
    QFETCH(int, autoBackup);
    QFETCH(bool, cols);
    QFETCH(bool, multiple);
    QFETCH(int, idexx);
    QString ini;
    const bool absent = QString::fromLatin1(QTest::currentDataTag()) == u"absent"_s;
    if (!absent) {
        ini = u"[Database]\r\nKeepDatabaseOnExit=%1\r\nAutoBackup=%1\r\n[Console]\r\n"
              u"ColsToGdSize=%1\r\nMultipleInstances=%1\r\n[Device]\r\nIdexxPort=%1\r\n"_s.arg(
                  line);
    }
    testsupport::Installation inst(ini);
    Kivora::AA_M::setFolders(inst.root);
    Kivora::AA_M::loadWorkstationSettings();
    QCOMPARE(g().bKeepDatabaseOnExit, keep);
    QCOMPARE(int(g().nAutoBackup), autoBackup);
    QCOMPARE(g().bColsToGdSize, cols);
    QCOMPARE(g().bMultipleInstances, multiple);
    QCOMPARE(int(g().nIdexxPort), idexx);
}

// A setting that does not convert reads as its default and the log names its key; one that
// converts leaves no line.
void TstShellState::unreadableSettingIsLogged()
{
    testsupport::Installation inst(u"[Console]\r\nColsToGdSize=abc\r\n"_s);
    Kivora::AA_M::setFolders(inst.root);
    Kivora::AA_M::loadWorkstationSettings();
    QCOMPARE(g().bColsToGdSize, false);
    const QByteArray log = testsupport::readBytes(inst.path(u"Data/ErrorReport.log"_s));
    QVERIFY2(log.contains("ColsToGdSize") && log.contains("abc"), log.constData());
    QVERIFY(!log.contains("MultipleInstances"));

    testsupport::Installation good(
        u"[Console]\r\nColsToGdSize=1\r\n[Database]\r\nAutoBackup=99999\r\n"_s);
    Kivora::AA_M::setFolders(good.root);
    Kivora::AA_M::loadWorkstationSettings();
    QCOMPARE(g().bColsToGdSize, true);
    QCOMPARE(int(g().nAutoBackup), 0);
    const QByteArray goodLog = testsupport::readBytes(good.path(u"Data/ErrorReport.log"_s));
    QVERIFY(!goodLog.contains("ColsToGdSize"));
    QVERIFY(goodLog.contains("AutoBackup"));
}

void TstShellState::languageFolders_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("folder");
    QTest::newRow("es") << u"es"_s << u"es"_s;
    QTest::newRow("pt") << u"pt"_s << u"pt"_s;
    QTest::newRow("en") << u"en"_s << u"en"_s;
    QTest::newRow("ca") << u"ca"_s << u"en"_s;
    QTest::newRow("fr") << u"fr"_s << u"en"_s;
}

void TstShellState::languageFolders()
{
    QFETCH(QString, lang);
    QFETCH(QString, folder);
    Kivora::AA_M::setFolders(u"/x/Kivora"_s);
    Kivora::AA_M::setLanguageFolders(lang);
    QCOMPARE(g().sPathReports, u"/x/Kivora/Data/Reports/"_s + folder);
    QCOMPARE(g().sPathDocs, u"/x/Kivora/Data/Docs/"_s + folder);
    QCOMPARE(g().sPathMailings, u"/x/Kivora/Data/Mailings/"_s + folder);
}

void TstShellState::folders()
{
    Kivora::AA_M::setFolders(u"/x/Kivora"_s);
    QCOMPARE(g().sPathIni, u"/x/Kivora/Data/Kivora.ini"_s);
    QCOMPARE(g().sPathTemp, u"/x/Kivora/Data/Temp"_s);
    QCOMPARE(g().sPathExe, u"/x/Kivora/Exe"_s);
    QCOMPARE(g().sPathImport, u"/x/Kivora/Import"_s);
    QCOMPARE(Kivora::AA_M::programVersionText(), u"706"_s);
}

QTEST_GUILESS_MAIN(TstShellState)
#include "tst_shell_state.moc"
