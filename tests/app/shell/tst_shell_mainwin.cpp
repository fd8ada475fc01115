// The main window's bar as the window is designed, its commands, and its close.
#include "installation.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
using Kivora::AA_F;
using Kivora::AA_M::g;

namespace {

QString shippedLang()
{
    return QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s;
}

// A child window as the modules open theirs: an MDI child with its form manager, activated.
class Child final : public platform::Form
{
public:
    explicit Child(const QString &name)
    {
        setObjectName(name);
        setMDIChild(true);
        frm = new OvControls::Frm(this);
    }
    OvControls::Frm *frm = nullptr;
    std::function<void()> onQueryUnload;

protected:
    void Form_QueryUnload(int &, int) override
    {
        if (onQueryUnload)
            onQueryUnload();
    }
};

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

} // namespace

class TstShellMainwin final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyEntryActs_data();
    void everyEntryActs();
    void branchFlagsHide_data();
    void branchFlagsHide();
    void manualOnlyWithHelp_data();
    void manualOnlyWithHelp();
    void toolbarSetting_data();
    void toolbarSetting();
    void ownCommands_data();
    void ownCommands();
    void keysAndClicksReachTheLauncher();
    void updater();
    void pullDownMarksTheMenuOpen();
    void employeeWarningOnce_data();
    void employeeWarningOnce();
    void noToTheCloseKeepsEveryChild();
    void closeWaitsForTheTimerPass_data();
    void closeWaitsForTheTimerPass();

private:
    // The main window shown on a fresh installation: console lines go to [Console], setup
    // changes the program's state before the window loads.
    AA_F &startMain(const QString &console = {},
        const std::function<void(Kivora::AA_M::State &)> &setup = {},
        const QString &lang = u"es"_s);
    QString ini(const QString &key) const
    {
        return OvObjects::Ov_M_File::File_IniRead(
            m_inst->iniPath(), u"Console"_s, key, u"<absent>"_s);
    }
    platform::BarTool tool(const QString &band, const QString &name) const
    {
        return Kivora::AA_M::mainWindow().ab()->bands(band).tools(name);
    }

    std::unique_ptr<testsupport::Installation> m_inst;
    QStringList m_launched;
    QList<int> m_ends;
    QStringList m_opened;
    bool m_active = false;
};

void TstShellMainwin::initTestCase()
{
    ui::installWidgetDialogs();
    ui::TestHook::enable();
    OvObjects::Ov_M_Application::setOpenUrlHandler([this](const QUrl &url) {
        m_opened << url.toString();
        return true;
    });
}

void TstShellMainwin::cleanupTestCase()
{
    OvObjects::Ov_M_Application::setOpenUrlHandler({});
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellMainwin::cleanup()
{
    platform::Clock::reset();
    Kivora::AA_M::resetState();
    m_inst.reset();
}

AA_F &TstShellMainwin::startMain(const QString &console,
    const std::function<void(Kivora::AA_M::State &)> &setup, const QString &lang)
{
    Kivora::AA_M::resetState();
    m_launched.clear();
    m_ends.clear();
    m_opened.clear();
    Kivora::AA_M::setEndHandler([this](int status) { m_ends << status; });
    // Every entry with a window, so the bar is the one designed (the keys without one are
    // another test's).
    for (const QString &t : AA_F::launcherTools())
        Kivora::XX_M_Module::registerWindow(AA_F::moduleKey(t), [] { return nullptr; });
    ui::TestHook::clear();
    m_inst = std::make_unique<testsupport::Installation>(
        u"[Console]\r\nLang="_s + lang + u"\r\n"_s + console);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QFile::copy(shippedLang(), m_inst->path(u"Lang/Lang.csv"_s));
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    Kivora::AA_M::State &s = g();
    s.sPathApp = m_inst->root;
    s.sPathIni = m_inst->iniPath();
    s.sPathHelp = m_inst->path(u"Help"_s);
    s.sPathExe = m_inst->path(u"Exe"_s);
    s.sNombreEmpresa = u"Clínica Kivora"_s;
    s.nIdEmpleado = 1;
    if (setup)
        setup(s);
    AA_F &main = Kivora::AA_M::mainWindow();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &main);
    main.launcher
        = [this](const QString &key, const QString &param) { m_launched << key + u"|"_s + param; };
    main.showMain();
    m_active = QTest::qWaitForWindowActive(&main);
    return main;
}

// Every entry of the menus and of the toolbar acts when the user clicks it: it opens the
// module of its key through the launcher, or it is one of the window's own commands and runs
// in place (a window or a box of its own, the help handed to the desktop, the toolbar shown
// or hidden, the child windows arranged or closed).
void TstShellMainwin::everyEntryActs_data()
{
    QTest::addColumn<QString>("band");
    QTest::newRow("menus") << u"Menu"_s;
    QTest::newRow("toolbar") << u"tbMain"_s;
}

void TstShellMainwin::everyEntryActs()
{
    QFETCH(QString, band);
    // With the manual, on the server PC (which alone offers the update), so that every entry
    // shows.
    AA_F &main = startMain(u"Toolbar=1\r\n"_s, [](Kivora::AA_M::State &s) {
        touch(s.sPathHelp + u"/Ayuda.chm"_s);
        touch(s.sPathHelp + u"/Primeros Pasos.pdf"_s);
        s.bServerPc = true;
    });
    // The entries as the bar holds them: a menu title stands for its pull-down's entries.
    QList<QAction *> entries;
    for (QAction *a : main.ab()->bands(band).widget()->actions()) {
        const QString pullDown = a->isSeparator() ? QString() : platform::BarTool(a).subBand();
        if (pullDown.isEmpty())
            entries << a;
        else
            entries << main.ab()->bands(pullDown).widget()->actions();
    }
    int modules = 0;
    int commands = 0;
    for (QAction *a : std::as_const(entries)) {
        if (a->isSeparator())
            continue;
        const QString name = platform::BarTool(a).name();
        QVERIFY2(a->isVisible(), qPrintable(name));
        // The manual goes to the desktop through the objects library's own handler, which a
        // test cannot stand in for.
        if (name == u"miAyudaManual"_s)
            continue;
        // A child window away from where an arrangement puts it.
        QPointer<Child> child = new Child(u"frmEntry"_s);
        main.frm()->FormChild(child);
        child->Move(1234, 987);
        const QPoint where(child->Left(), child->Top());
        const int windows = int(platform::Form::loadedForms().size());
        const QString toolbar = ini(u"Toolbar"_s);
        m_launched.clear();
        m_opened.clear();
        ui::TestHook::clear();
        a->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!m_launched.isEmpty()) {
            QCOMPARE(m_launched, QStringList({ AA_F::moduleKey(name) + u"|"_s }));
            ++modules;
        } else {
            const bool acted = !m_opened.isEmpty() || !ui::TestHook::shown().isEmpty()
                || int(platform::Form::loadedForms().size()) != windows
                || ini(u"Toolbar"_s) != toolbar || !child || !child->isLoaded()
                || QPoint(child->Left(), child->Top()) != where;
            QVERIFY2(acted, qPrintable(name));
            ++commands;
        }
        QVERIFY2(m_ends.isEmpty(), qPrintable(name));
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (f != &main)
                f->unloadFor(platform::vbFormMDIForm);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(modules > 0);
    QVERIFY(band != u"Menu"_s || commands > 0);
}

void TstShellMainwin::branchFlagsHide_data()
{
    QTest::addColumn<bool>("sistemaUsa");
    QTest::addColumn<bool>("resultadosLimitados");
    QTest::newRow("neither") << false << false;
    QTest::newRow("bSistemaUsa") << true << false;
    QTest::newRow("bResultadosLimitados") << false << true;
    QTest::newRow("both") << true << true;
}

void TstShellMainwin::branchFlagsHide()
{
    QFETCH(bool, sistemaUsa);
    QFETCH(bool, resultadosLimitados);
    AA_F &main = startMain(u"Toolbar=1\r\n"_s, [&](Kivora::AA_M::State &s) {
        s.bSistemaUsa = sistemaUsa;
        s.bResultadosLimitados = resultadosLimitados;
    });
    QCOMPARE(tool(u"puFacturacion"_s, u"miFactura"_s).visible(), !sistemaUsa);
    QCOMPARE(tool(u"tbMain"_s, u"miFactura"_s).visible(), !sistemaUsa);
    QCOMPARE(tool(u"puClinica"_s, u"miBusquedaRapida"_s).visible(), !resultadosLimitados);
    QCOMPARE(tool(u"tbMain"_s, u"miBusquedaRapida"_s).visible(), !resultadosLimitados);
    // Their neighbours stay, and the toolbar does not start with a line.
    QVERIFY(tool(u"tbMain"_s, u"miAlbaran"_s).visible());
    QVERIFY(tool(u"puClinica"_s, u"miClientePaciente"_s).visible());
    auto *toolbar = qobject_cast<QToolBar *>(main.ab()->bands(u"tbMain"_s).widget());
    QAction *first = nullptr;
    for (QAction *a : toolbar->actions()) {
        if (a->isVisible()) {
            first = a;
            break;
        }
    }
    QVERIFY(first && !first->isSeparator());
    // The hidden key does not work from the keyboard either.
    QTest::keyClick(&main, Qt::Key_F3);
    QCOMPARE(
        m_launched, resultadosLimitados ? QStringList() : QStringList({ u"busquedarapida|"_s }));
}

void TstShellMainwin::manualOnlyWithHelp_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("file"); // below Help; empty: none
    QTest::addColumn<bool>("shown");
    QTest::newRow("no help") << u"es"_s << QString() << false;
    QTest::newRow("compiled help") << u"es"_s << u"Ayuda.chm"_s << true;
    QTest::newRow("unpacked help") << u"es"_s << u"Ayuda/Files/Ayuda.htm"_s << true;
    QTest::newRow("unpacked, no start page") << u"es"_s << u"Ayuda/Files/Otro.htm"_s << false;
    QTest::newRow("English help") << u"en"_s << u"Help.chm"_s << true;
    QTest::newRow("Spanish help only") << u"en"_s << u"Ayuda.chm"_s << false;
}

void TstShellMainwin::manualOnlyWithHelp()
{
    QFETCH(QString, lang);
    QFETCH(QString, file);
    QFETCH(bool, shown);
    startMain(
        u"Toolbar=1\r\n"_s,
        [&](Kivora::AA_M::State &s) {
            if (!file.isEmpty())
                touch(s.sPathHelp + u"/"_s + file);
        },
        lang);
    QCOMPARE(tool(u"puAyuda"_s, u"miAyudaManual"_s).visible(), shown);
    if (lang == u"en"_s) {
        // The whole bar in the user's language, pull-downs and descriptions included.
        QCOMPARE(tool(u"Menu"_s, u"mnAyuda"_s).caption(), u"Help"_s);
        QCOMPARE(tool(u"puAyuda"_s, u"miAyudaManual"_s).caption(), u"User Manual"_s);
        QCOMPARE(tool(u"puAyuda"_s, u"miAyudaManual"_s).description(),
            u"User manual of Kivora Windows."_s);
        QCOMPARE(tool(u"tbMain"_s, u"miAyudaManual"_s).toolTipText(), u"User Manual"_s);
    }
    // The toolbar keeps its entry, and the other help entries stay.
    QVERIFY(tool(u"tbMain"_s, u"miAyudaManual"_s).visible());
    QVERIFY(tool(u"puAyuda"_s, u"miAyudaPrimerosPasos"_s).visible());
}

void TstShellMainwin::toolbarSetting_data()
{
    QTest::addColumn<QString>("console");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("first"); // the value the first click writes
    QTest::newRow("absent") << QString() << false << u"1"_s;
    QTest::newRow("1") << u"Toolbar=1\r\n"_s << true << u"0"_s;
    QTest::newRow("0") << u"Toolbar=0\r\n"_s << false << u"1"_s;
    QTest::newRow("empty") << u"Toolbar=\r\n"_s << false << u"1"_s;
    QTest::newRow("not a number") << u"Toolbar=abc\r\n"_s << false << u"1"_s;
}

void TstShellMainwin::toolbarSetting()
{
    QFETCH(QString, console);
    QFETCH(bool, shown);
    QFETCH(QString, first);
    AA_F &main = startMain(console);
    QWidget *toolbar = main.ab()->bands(u"tbMain"_s).widget();
    QCOMPARE(toolbar->isVisible(), shown);
    const int top = main.contentsMargins().top();
    // "Herramientas" from its menu, then again: the setting and the toolbar agree each time.
    tool(u"puVista"_s, u"miHerramienta"_s).action()->trigger();
    QCOMPARE(ini(u"Toolbar"_s), first);
    QCOMPARE(toolbar->isVisible(), !shown);
    QVERIFY(main.contentsMargins().top() != top);
    tool(u"puVista"_s, u"miHerramienta"_s).action()->trigger();
    QCOMPARE(ini(u"Toolbar"_s), first == u"1"_s ? u"0"_s : u"1"_s);
    QCOMPARE(toolbar->isVisible(), shown);
    QCOMPARE(main.contentsMargins().top(), top);
    QVERIFY(m_launched.isEmpty());
}

void TstShellMainwin::ownCommands_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("opened"); // the end of the address handed to the desktop
    QTest::newRow("menu title") << u"Menu"_s << u"mnClinica"_s << QString();
    QTest::newRow("description panel") << u"Status"_s << u"pnDescripcion"_s << QString();
    QTest::newRow("branch panel") << u"Status"_s << u"pnSucursal"_s << QString();
    QTest::newRow("user panel") << u"Status"_s << u"pnUsuario"_s << QString();
    QTest::newRow("first steps") << u"puAyuda"_s << u"miAyudaPrimerosPasos"_s
                                 << u"/Help/Primeros Pasos.pdf"_s;
    QTest::newRow("first steps, toolbar")
        << u"tbMain"_s << u"miAyudaPrimerosPasos"_s << u"/Help/Primeros Pasos.pdf"_s;
}

void TstShellMainwin::ownCommands()
{
    QFETCH(QString, band);
    QFETCH(QString, tool);
    QFETCH(QString, opened);
    AA_F &main = startMain(u"Toolbar=1\r\n"_s, [](Kivora::AA_M::State &s) {
        touch(s.sPathHelp + u"/Ayuda.chm"_s);
        touch(s.sPathHelp + u"/Primeros Pasos.pdf"_s);
    });
    this->tool(band, tool).action()->trigger();
    QVERIFY(m_launched.isEmpty());
    QVERIFY(ui::TestHook::shown().isEmpty());
    QVERIFY(m_ends.isEmpty());
    QVERIFY(main.isLoaded());
    if (opened.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
    } else {
        QCOMPARE(m_opened.size(), 1);
        QVERIFY2(m_opened.at(0).endsWith(opened), qPrintable(m_opened.at(0)));
    }
}

void TstShellMainwin::keysAndClicksReachTheLauncher()
{
    AA_F &main = startMain(u"Toolbar=1\r\n"_s);
    QTest::keyClick(&main, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(&main, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&main, Qt::Key_F4);
    auto *toolbar = qobject_cast<QToolBar *>(main.ab()->bands(u"tbMain"_s).widget());
    QTest::mouseClick(
        toolbar->widgetForAction(tool(u"tbMain"_s, u"miDietario"_s).action()), Qt::LeftButton);
    QCOMPARE(m_launched,
        QStringList(
            { u"clientepaciente|"_s, u"subcuenta|"_s, u"soporteremoto|"_s, u"dietario|"_s }));
    // Before the program sets the launcher, an entry opens nothing and nothing fails.
    main.launcher = nullptr;
    tool(u"puClinica"_s, u"miConsulta"_s).action()->trigger();
    QCOMPARE(m_launched.size(), 4);
    QVERIFY(ui::TestHook::shown().isEmpty());
}

void TstShellMainwin::updater()
{
    startMain();
    // Without the updater: message 188, and the program goes on.
    tool(u"puOpciones"_s, u"miActualizacion"_s).action()->trigger();
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(ui::TestHook::shown().at(0).prompt, Kivora::XX_M_Message::messageText(188));
    QVERIFY(m_ends.isEmpty());

    // With it: started without arguments, and the program ends.
    const QString marker = m_inst->path(u"Data/updater.txt"_s);
    QFile f(m_inst->path(u"Exe/kivora-updater"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"$#\" > \"" + marker.toUtf8() + "\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tool(u"puOpciones"_s, u"miActualizacion"_s).action()->trigger();
    QCOMPARE(m_ends, QList<int>({ 0 }));
    auto arguments = [&] {
        QFile m(marker);
        return m.open(QIODevice::ReadOnly) ? m.readAll().trimmed() : QByteArray();
    };
    QTRY_COMPARE(arguments(), QByteArray("0"));
    QVERIFY(m_launched.isEmpty());
}

void TstShellMainwin::pullDownMarksTheMenuOpen()
{
    AA_F &main = startMain();
    QVERIFY(!main.bMenuOpen);
    const platform::BarBand clinic = main.ab()->bands(u"puClinica"_s);
    clinic.setVisible(true);
    QTRY_VERIFY(clinic.widget()->isVisible());
    QVERIFY(main.bMenuOpen);
    clinic.setVisible(false);
    QVERIFY(!main.bMenuOpen);
    // An entry's description shows in the first panel while the pointer rests on it.
    clinic.setVisible(true);
    QTRY_VERIFY(clinic.widget()->isVisible());
    auto *menu = qobject_cast<QMenu *>(clinic.widget());
    menu->setActiveAction(tool(u"puClinica"_s, u"miVacunacion"_s).action());
    auto *panel
        = main.ab()->bands(u"Status"_s).widget()->findChild<QLabel *>(u"qt_panel_pnDescripcion"_s);
    QVERIFY(panel);
    QCOMPARE(panel->text(), u"Vacunaciones aplicadas a pacientes."_s);
    menu->hide();
    QCOMPARE(panel->text(), QString());
    QVERIFY(!main.bMenuOpen);
}

void TstShellMainwin::employeeWarningOnce_data()
{
    QTest::addColumn<int>("employee");
    QTest::addColumn<int>("warnings");
    QTest::newRow("no employee") << 0 << 1;
    QTest::newRow("an employee") << 7 << 0;
}

void TstShellMainwin::employeeWarningOnce()
{
    QFETCH(int, employee);
    int checks = 0;
    AA_F &main = startMain({}, [&](Kivora::AA_M::State &s) { s.nIdEmpleado = employee; });
    main.remindersCheck = [&] { ++checks; };
    QTRY_COMPARE(int(ui::TestHook::shown().size()), employee == 0 ? 1 : 0);
    // Another window takes the activation, and the main window gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTRY_COMPARE(checks, 1);
    int shown = 0;
    for (const ui::Shown &box : ui::TestHook::shown()) {
        if (box.prompt == Kivora::XX_M_Message::messageText(220))
            ++shown;
    }
    QCOMPARE(shown, int(ui::TestHook::shown().size()));
    QTEST(shown, "warnings");
}

void TstShellMainwin::noToTheCloseKeepsEveryChild()
{
    AA_F &main = startMain();
    QList<QPointer<Child>> children;
    for (const QString &name : { u"frmA"_s, u"frmB"_s }) {
        auto *child = new Child(name);
        main.frm()->FormChild(child);
        children << child;
    }
    // One of them never activated: the main window's close takes it all the same.
    auto *fresh = new Child(u"frmC"_s);
    fresh->Show();
    children << fresh;
    for (const QPointer<Child> &c : children)
        QVERIFY(c && c->isLoaded());

    ui::TestHook::pushAnswer(ui::vbNo);
    QVERIFY(!main.close());
    QCOMPARE(ui::TestHook::shown().size(), 1);
    QCOMPARE(ui::TestHook::shown().at(0).prompt, Kivora::XX_M_Message::messageText(69));
    for (const QPointer<Child> &c : children)
        QVERIFY(c && c->isLoaded() && c->isVisible());
    QVERIFY(main.isLoaded());
    QVERIFY(m_ends.isEmpty());

    // Yes: every child closes, then the program ends.
    ui::TestHook::pushAnswer(ui::vbYes);
    QVERIFY(main.close());
    for (const QPointer<Child> &c : children)
        QVERIFY(!c || !c->isLoaded());
    QCOMPARE(m_ends, QList<int>({ 0 }));
}

void TstShellMainwin::closeWaitsForTheTimerPass_data()
{
    QTest::addColumn<int>("passMs"); // how long the pass runs on after the close; -1: for ever
    QTest::newRow("pass ends") << 3000;
    QTest::newRow("pass never ends") << -1;
}

void TstShellMainwin::closeWaitsForTheTimerPass()
{
    QFETCH(int, passMs);
    AA_F &main = startMain();
    auto *child = new Child(u"frmA"_s);
    main.frm()->FormChild(child);
    const qint64 start = platform::Clock::monotonicMs();
    qint64 closedAt = -1;
    bool busyAtChildClose = true;
    child->onQueryUnload = [&] {
        closedAt = platform::Clock::monotonicMs() - start;
        busyAtChildClose = main.bTimerBusy;
    };
    // The clock runs fast: each 5 ms of the loop are a quarter of a second of it.
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&] {
        platform::Clock::advanceMonotonicMs(250);
        if (passMs >= 0 && platform::Clock::monotonicMs() - start >= passMs)
            main.bTimerBusy = false;
    });
    ticks.start(5);
    main.bTimerBusy = true;
    ui::TestHook::pushAnswer(ui::vbYes);
    QVERIFY(main.close());
    ticks.stop();
    QCOMPARE(m_ends, QList<int>({ 0 }));
    if (passMs >= 0) {
        QVERIFY(!busyAtChildClose);
        QVERIFY2(closedAt >= passMs && closedAt < AA_F::kTimerWaitSeconds * 1000,
            qPrintable(QString::number(closedAt)));
    } else {
        // At most the bound, then the close goes on.
        QVERIFY(busyAtChildClose);
        QVERIFY2(closedAt >= AA_F::kTimerWaitSeconds * 1000
                && closedAt < (AA_F::kTimerWaitSeconds + 10) * 1000,
            qPrintable(QString::number(closedAt)));
    }
}

QTEST_MAIN(TstShellMainwin)
#include "tst_shell_mainwin.moc"
