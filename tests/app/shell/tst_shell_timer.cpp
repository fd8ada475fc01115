// The main window's status bar and 10-second pass on a fixed clock, without a database: the
// work date's roll-over, the nightly backup's rules with a fake backup, the pruning of old
// archives and the offer to import shop sales with a fake import.
#include "installation.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"

#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;
using Kivora::AA_F;
using Kivora::AA_M::g;
namespace ui = platform::ui;

Q_DECLARE_METATYPE(AA_F::ShopImport)

namespace {

QDateTime at(const QString &when)
{
    return QDateTime::fromString(when, u"yyyy-MM-dd HH:mm"_s);
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QString boxes()
{
    QStringList lines;
    for (const ui::Shown &s : ui::TestHook::shown())
        lines << s.prompt;
    return lines.join(u"\n"_s);
}

} // namespace

class TstShellTimer final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void statusBar();
    void rollOver_data();
    void rollOver();
    void backupRules_data();
    void backupRules();
    void pruning();
    void failingBackupOncePerNight();
    void closingCancelsBackup();
    void shopImport_data();
    void shopImport();
    void passInsidePassImportsOnce();
    void renameRefusedIsReportedOnce();
    void noBoxOverAnOpenBox();

private:
    QString backupFolder() const { return m_inst->path(u"Backup"_s); }
    QString importFolder() const { return m_inst->path(u"Import"_s); }
    // A fake backup that writes the archive, or fails with failWith.
    void fakeBackup(const QString &failWith = {});

    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<AA_F> m_win;
    QStringList m_backups; // the archives the fake was asked for
    int m_imports = 0;
};

void TstShellTimer::initTestCase()
{
    ui::installWidgetDialogs();
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &Kivora::AA_M::mainWindow());
    ui::TestHook::enable();
}

void TstShellTimer::cleanupTestCase()
{
    ui::TestHook::disable();
    AA_F::services() = {};
    Kivora::AA_M::resetState();
    platform::Clock::reset();
}

void TstShellTimer::init()
{
    ui::TestHook::clear();
    Kivora::AA_M::setFolders(m_inst->root);
    g().bServerPc = true;
    g().bManualDate = false;
    g().nAutoBackup = 7;
    g().sUsuario = u"Administrador"_s;
    g().sNombreSucursal = u"Central"_s;
    QDir(backupFolder()).removeRecursively();
    QDir(importFolder()).removeRecursively();
    QDir().mkpath(backupFolder());
    QDir().mkpath(importFolder());
    QFile::remove(m_inst->path(u"Data/ErrorReport.log"_s));
    m_backups.clear();
    m_imports = 0;
    AA_F::services() = {};
    AA_F::services().genericClient = [] { return qint64(1); };
    m_win = std::make_unique<AA_F>();
}

void TstShellTimer::cleanup()
{
    if (m_win)
        m_win->stopPeriodicTasks();
    m_win.reset();
    platform::Clock::reset();
}

void TstShellTimer::fakeBackup(const QString &failWith)
{
    AA_F::services().createBackup = [this, failWith](const QString &zip) {
        m_backups << QFileInfo(zip).fileName();
        return AA_F::PeriodicServices::BackupJob(
            [zip, failWith](std::stop_token, QString *failure) {
                if (!failWith.isEmpty()) {
                    *failure = failWith;
                    return false;
                }
                QFile f(zip);
                return f.open(QIODevice::WriteOnly) && f.write("zip") == 3;
            });
    };
}

void TstShellTimer::statusBar()
{
    platform::Clock::setFixed(at(u"2024-03-10 10:00"_s));
    g().dWorkDate = 20240309;
    m_win->setStatusBar();
    platform::Bar &ab = *m_win->ab();
    QCOMPARE(ab.tools(u"pnFecha"_s).caption(), u"Auto: 10/03/2024"_s);
    QCOMPARE(ab.tools(u"pnUsuario"_s).caption(), u"Administra"_s);
    QCOMPARE(ab.tools(u"pnSucursal"_s).caption(), u"Central"_s);
    auto panelImage = [](AA_F &w, const char *tool) {
        auto *panel = w.findChild<QLabel *>(u"qt_panel_"_s + QLatin1String(tool));
        return panel ? panel->pixmap().toImage() : QImage();
    };
    const QImage server = panelImage(*m_win, "pnNet");
    QVERIFY(!server.isNull());
    QVERIFY(!panelImage(*m_win, "pnInet").isNull());
    // The picture keeps its place when the panel's other properties change.
    ab.tools(u"pnNet"_s).setToolTipText(u"Servidor"_s);
    QCOMPARE(panelImage(*m_win, "pnNet"), server);

    AA_F client;
    g().bServerPc = false;
    g().dWorkDate = 20240301;
    client.setStatusBar();
    QCOMPARE(client.ab()->tools(u"pnFecha"_s).caption(), u"01/03/2024"_s);
    QCOMPARE(g().dWorkDate, 20240301);
    QVERIFY(panelImage(client, "pnNet") != server);
}

void TstShellTimer::rollOver_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<qint32>("workDate");
    QTest::addColumn<qint32>("afterPass"); // the work date after a pass
    QTest::addColumn<qint32>("afterClose"); // after the next pass once the menu closed
    // today is 2024-03-10
    QTest::newRow("server, midnight") << true << false << false << 20240309 << 20240310 << 20240310;
    QTest::newRow("server, backwards")
        << true << false << false << 20240311 << 20240310 << 20240310;
    QTest::newRow("server, same day") << true << false << false << 20240310 << 20240310 << 20240310;
    QTest::newRow("server, manual") << true << true << false << 20240301 << 20240301 << 20240301;
    QTest::newRow("server, menu open") << true << false << true << 20240309 << 20240309 << 20240310;
    QTest::newRow("server, manual, menu open")
        << true << true << true << 20240301 << 20240301 << 20240301;
    QTest::newRow("client") << false << false << false << 20240309 << 20240309 << 20240309;
    QTest::newRow("client, manual") << false << true << false << 20240301 << 20240301 << 20240301;
    QTest::newRow("client, menu open")
        << false << false << true << 20240309 << 20240309 << 20240309;
}

void TstShellTimer::rollOver()
{
    QFETCH(bool, server);
    QFETCH(bool, manual);
    QFETCH(bool, menuOpen);
    QFETCH(qint32, workDate);
    QFETCH(qint32, afterPass);
    QFETCH(qint32, afterClose);
    platform::Clock::setFixed(at(u"2024-03-10 00:00"_s));
    g().bServerPc = server;
    g().bManualDate = manual;
    g().dWorkDate = workDate;
    const QString before = u"before"_s;
    m_win->ab()->tools(u"pnFecha"_s).setCaption(before);
    m_win->bMenuOpen = menuOpen;
    m_win->Frm_evtTimer();
    QCOMPARE(g().dWorkDate, afterPass);
    const QString shown = afterPass != workDate ? u"Auto: "_s
            + QDate::fromString(QString::number(afterPass), u"yyyyMMdd"_s).toString(u"dd/MM/yyyy"_s)
                                                : before;
    QCOMPARE(m_win->ab()->tools(u"pnFecha"_s).caption(), shown);
    QVERIFY(!m_win->timerBusy());
    m_win->bMenuOpen = false;
    m_win->Frm_evtTimer();
    QCOMPARE(g().dWorkDate, afterClose);
}

void TstShellTimer::backupRules_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("archiveExists");
    QTest::addColumn<bool>("made");
    QTest::newRow("23:00") << u"2024-03-10 23:00"_s << true << 7 << false << false;
    QTest::newRow("23:01") << u"2024-03-10 23:01"_s << true << 7 << false << true;
    QTest::newRow("23:59") << u"2024-03-10 23:59"_s << true << 7 << false << true;
    QTest::newRow("00:05") << u"2024-03-11 00:05"_s << true << 7 << false << false;
    QTest::newRow("archive exists") << u"2024-03-10 23:30"_s << true << 7 << true << false;
    QTest::newRow("n 0") << u"2024-03-10 23:30"_s << true << 0 << false << false;
    QTest::newRow("n -1") << u"2024-03-10 23:30"_s << true << -1 << false << false;
    QTest::newRow("client PC") << u"2024-03-10 23:30"_s << false << 7 << false << false;
}

void TstShellTimer::backupRules()
{
    QFETCH(QString, when);
    QFETCH(bool, server);
    QFETCH(int, days);
    QFETCH(bool, archiveExists);
    QFETCH(bool, made);
    const QDateTime moment = at(when);
    platform::Clock::setFixed(moment);
    g().bServerPc = server;
    g().nAutoBackup = qint16(days);
    const QString today = u"auto"_s + moment.date().toString(u"yyyyMMdd"_s) + u".zip"_s;
    if (archiveExists)
        touch(backupFolder() + u"/"_s + today);
    touch(backupFolder() + u"/auto20240101.zip"_s);
    fakeBackup();
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(m_backups, made ? QStringList { today } : QStringList());
    // Old archives go only after a backup of that night.
    QCOMPARE(QFile::exists(backupFolder() + u"/auto20240101.zip"_s), !made);
    QCOMPARE(QFile::exists(backupFolder() + u"/"_s + today), made || archiveExists);
    // The next pass finds tonight's archive.
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(m_backups.size(), made ? 1 : 0);
    QCOMPARE(boxes(), QString());
}

void TstShellTimer::pruning()
{
    platform::Clock::setFixed(at(u"2024-03-10 23:30"_s));
    g().nAutoBackup = 7;
    for (const QString &name : { u"auto20240301.zip"_s, u"auto20240302.zip"_s,
             u"auto20240303.zip"_s, u"auto20240309.zip"_s, u"auto.zip"_s, u"auto-copia.zip"_s,
             u"auto20240230.zip"_s, u"auto2024030.zip"_s, u"AUTO20240101.zip"_s,
             u"B202403011200.zip"_s, u"auto20240301.zip.x"_s })
        touch(backupFolder() + u"/"_s + name);
    QDir().mkpath(backupFolder() + u"/auto20240201.zip"_s);
    fakeBackup();
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(entries(backupFolder()),
        QStringList({ u"AUTO20240101.zip"_s, u"B202403011200.zip"_s, u"auto-copia.zip"_s,
            u"auto.zip"_s, u"auto20240201.zip"_s, u"auto20240230.zip"_s, u"auto2024030.zip"_s,
            u"auto20240301.zip.x"_s, u"auto20240303.zip"_s, u"auto20240309.zip"_s,
            u"auto20240310.zip"_s }));
}

void TstShellTimer::failingBackupOncePerNight()
{
    platform::Clock::setFixed(at(u"2024-03-10 23:30"_s));
    touch(backupFolder() + u"/auto20240101.zip"_s);
    fakeBackup(u"No space left on device"_s);
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(m_backups.size(), 1);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QVERIFY(boxes().contains(u"No space left on device"_s));
    QVERIFY(QFile::exists(backupFolder() + u"/auto20240101.zip"_s));
    const QString log
        = QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)));
    QVERIFY2(log.contains(u"No space left on device"_s), qPrintable(log));
    QVERIFY(log.contains(u"auto20240310.zip"_s));

    platform::Clock::setFixed(at(u"2024-03-10 23:50"_s));
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(m_backups.size(), 1);
    QCOMPARE(ui::TestHook::shown().size(), 1);

    // The next night tries again.
    platform::Clock::setFixed(at(u"2024-03-11 23:10"_s));
    m_win->Frm_evtTimer();
    QVERIFY(m_win->waitForBackup(10000));
    QCOMPARE(m_backups, QStringList({ u"auto20240310.zip"_s, u"auto20240311.zip"_s }));
}

void TstShellTimer::closingCancelsBackup()
{
    platform::Clock::setFixed(at(u"2024-03-10 23:30"_s));
    touch(backupFolder() + u"/auto20240101.zip"_s);
    std::atomic<bool> sawStop { false };
    AA_F::services().createBackup = [&sawStop](const QString &) {
        return AA_F::PeriodicServices::BackupJob([&sawStop](std::stop_token stop, QString *) {
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock lock(m);
            cv.wait(lock, stop, [] { return false; });
            sawStop = stop.stop_requested();
            return true;
        });
    };
    m_win->Frm_evtTimer();
    QVERIFY(m_win->backupRunning());
    QVERIFY(!m_win->timerBusy()); // the pass does not wait for the backup
    m_win->stopPeriodicTasks();
    QVERIFY(!m_win->backupRunning());
    QVERIFY(sawStop);
    QCoreApplication::processEvents();
    // A cancelled backup prunes nothing and shows nothing; no pass follows.
    QVERIFY(QFile::exists(backupFolder() + u"/auto20240101.zip"_s));
    QCOMPARE(boxes(), QString());
    g().dWorkDate = 20240101;
    m_win->Frm_evtTimer();
    QCOMPARE(g().dWorkDate, 20240101);
}

void TstShellTimer::shopImport_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("movs"); // "folder", "file" or "none"
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("generic");
    QTest::addColumn<AA_F::ShopImport>("result");
    QTest::addColumn<int>("imports");
    QTest::addColumn<QString>("shown"); // the boxes' prompts
    QTest::addColumn<QString>("after"); // the Import folder's entries
    const QString ask = u"Existen nuevos datos para importar. ¿Desea hacerlo?"_s;
    const auto ok = AA_F::ShopImport::Imported;
    QTest::newRow("yes, imported") << true << u"folder"_s << int(ui::vbYes) << qint64(5) << ok << 1
                                   << ask << u"movs_202403101530_Y"_s;
    QTest::newRow("yes, import failed")
        << true << u"folder"_s << int(ui::vbYes) << qint64(5) << AA_F::ShopImport::Failed << 1
        << ask << u"movs_202403101530_N"_s;
    QTest::newRow("yes, another workstation imports")
        << true << u"folder"_s << int(ui::vbYes) << qint64(5) << AA_F::ShopImport::Busy << 1 << ask
        << u"movs"_s;
    QTest::newRow("yes, no generic client")
        << true << u"folder"_s << int(ui::vbYes) << qint64(0) << ok << 0
        << ask + u"\nNo existe un cliente genérico"_s << u"movs_202403101530_N"_s;
    QTest::newRow("no") << true << u"folder"_s << int(ui::vbNo) << qint64(5) << ok << 0 << ask
                        << u"movs_202403101530_N"_s;
    QTest::newRow("client PC") << false << u"folder"_s << int(ui::vbYes) << qint64(5) << ok << 0
                               << QString() << u"movs"_s;
    QTest::newRow("movs is a file")
        << true << u"file"_s << int(ui::vbYes) << qint64(5) << ok << 0 << QString() << u"movs"_s;
    QTest::newRow("no movs") << true << u"none"_s << int(ui::vbYes) << qint64(5) << ok << 0
                             << QString() << QString();
}

void TstShellTimer::shopImport()
{
    QFETCH(bool, server);
    QFETCH(QString, movs);
    QFETCH(int, answer);
    QFETCH(qint64, generic);
    QFETCH(AA_F::ShopImport, result);
    QFETCH(int, imports);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    platform::Clock::setFixed(at(u"2024-03-10 15:30"_s));
    g().bServerPc = server;
    if (movs == u"folder"_s)
        touch(importFolder() + u"/movs/ventas.csv"_s);
    else if (movs == u"file"_s)
        touch(importFolder() + u"/movs"_s);
    AA_F::services().genericClient = [generic] { return generic; };
    AA_F::services().importMovements = [this, result] {
        ++m_imports;
        return result;
    };
    ui::TestHook::pushAnswer(answer);
    m_win->Frm_evtTimer();
    QCOMPARE(m_imports, imports);
    QCOMPARE(boxes(), shown);
    QCOMPARE(entries(importFolder()).join(u","_s), after);
}

void TstShellTimer::passInsidePassImportsOnce()
{
    platform::Clock::setFixed(at(u"2024-03-10 15:30"_s));
    touch(importFolder() + u"/movs/ventas.csv"_s);
    // The import lets window messages run: a tick then would start a pass of its own.
    AA_F::services().importMovements = [this] {
        ++m_imports;
        ui::TestHook::pushAnswer(ui::vbYes);
        m_win->Frm_evtTimer();
        return AA_F::ShopImport::Imported;
    };
    ui::TestHook::pushAnswer(ui::vbYes);
    m_win->Frm_evtTimer();
    QCOMPARE(m_imports, 1);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(entries(importFolder()), QStringList { u"movs_202403101530_Y"_s });
    QVERIFY(!m_win->timerBusy());
}

void TstShellTimer::renameRefusedIsReportedOnce()
{
    platform::Clock::setFixed(at(u"2024-03-10 15:30"_s));
    touch(importFolder() + u"/movs/ventas.csv"_s);
    // An empty folder of the target's name, which a plain rename would replace.
    QVERIFY(QDir().mkpath(importFolder() + u"/movs_202403101530_N"_s));
    ui::TestHook::pushAnswer(ui::vbNo);
    m_win->Frm_evtTimer();
    QCOMPARE(ui::TestHook::shown().size(), 2);
    QVERIFY(boxes().contains(u"movs_202403101530_N"_s));
    QCOMPARE(entries(importFolder()), QStringList({ u"movs"_s, u"movs_202403101530_N"_s }));
    QVERIFY(QFile::exists(importFolder() + u"/movs/ventas.csv"_s));
    // Not offered again in this run.
    platform::Clock::setFixed(at(u"2024-03-10 15:40"_s));
    m_win->Frm_evtTimer();
    QCOMPARE(ui::TestHook::shown().size(), 2);
    QVERIFY(QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)))
                .contains(u"movs_202403101530_N"_s));
}

// While a modal box is open the pass asks nothing; the tick after it closes does.
void TstShellTimer::noBoxOverAnOpenBox()
{
    platform::Clock::setFixed(at(u"2024-03-10 15:30"_s));
    touch(importFolder() + u"/movs/ventas.csv"_s);
    AA_F::services().genericClient = [] { return qint64(5); };
    AA_F::services().importMovements = [this] {
        ++m_imports;
        return AA_F::ShopImport::Imported;
    };
    auto *box = new QDialog(m_win.get());
    box->setModal(true);
    box->show();
    QTRY_VERIFY(QApplication::activeModalWidget() == box);
    ui::TestHook::pushAnswer(ui::vbYes);
    m_win->Frm_evtTimer();
    QCOMPARE(boxes(), QString());
    QCOMPARE(m_imports, 0);
    delete box;
    QVERIFY(!QApplication::activeModalWidget());
    m_win->Frm_evtTimer();
    QCOMPARE(m_imports, 1);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(entries(importFolder()), QStringList { u"movs_202403101530_Y"_s });
}

QTEST_MAIN(TstShellTimer)
#include "tst_shell_timer.moc"
