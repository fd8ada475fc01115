// Keys this version has no window for: their menu entries and tools are disabled and say so,
// and the launcher says so too, never "a similar window is open".
#include "installation.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
namespace Module = Kivora::XX_M_Module;
using Kivora::AA_F;

namespace {

// The windows this test's registry holds: some of the program's own, and nothing more.
const QStringList kRegistered { u"clientepaciente"_s, u"consulta"_s, u"dietario"_s,
    u"productoservicio"_s, u"acercade"_s };

class Window final : public platform::Form
{
public:
    Window() { setMDIChild(true); }
};

} // namespace

class TstShellUnavailable final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void entriesWithoutWindow_data();
    void entriesWithoutWindow();
    void launcherSaysUnavailable_data();
    void launcherSaysUnavailable();

private:
    AA_F &startMain(const QString &lang);
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellUnavailable::initTestCase()
{
    ui::installWidgetDialogs();
    ui::TestHook::enable();
}

void TstShellUnavailable::cleanupTestCase()
{
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
    Module::clearWindows();
}

void TstShellUnavailable::cleanup()
{
    Kivora::AA_M::resetState();
    Module::clearWindows();
    m_inst.reset();
}

AA_F &TstShellUnavailable::startMain(const QString &lang)
{
    Kivora::AA_M::resetState();
    Module::clearWindows();
    for (const QString &key : kRegistered)
        Module::registerWindow(key, [] { return new Window(); });
    ui::TestHook::clear();
    m_inst = std::make_unique<testsupport::Installation>(
        u"[Console]\r\nToolbar=1\r\nLang="_s + lang + u"\r\n"_s);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s));
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    Kivora::AA_M::State &s = Kivora::AA_M::g();
    s.sPathApp = m_inst->root;
    s.sPathIni = m_inst->iniPath();
    s.sPathHelp = m_inst->path(u"Help"_s);
    s.sNombreEmpresa = u"Clínica Kivora"_s;
    s.nIdEmpleado = 1;
    AA_F &main = Kivora::AA_M::mainWindow();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &main);
    main.showMain();
    return main;
}

void TstShellUnavailable::entriesWithoutWindow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("tip");
    QTest::newRow("es") << u"es"_s << u"No disponible en esta versión"_s;
    QTest::newRow("en") << u"en"_s << u"Not available in this version"_s;
    QTest::newRow("pt") << u"pt"_s << u"Não disponível nesta versão"_s;
}

// Over every entry that opens a module: disabled with the tip exactly when the registry has
// no window for its key, in the pull-down and on the toolbar alike.
void TstShellUnavailable::entriesWithoutWindow()
{
    QFETCH(QString, lang);
    QFETCH(QString, tip);
    AA_F &main = startMain(lang);
    QCOMPARE(Module::unavailableText(), tip);
    const platform::BarBand toolbar = main.ab()->bands(u"tbMain"_s);
    int unavailable = 0;
    for (const QString &name : AA_F::launcherTools()) {
        const QString key = AA_F::moduleKey(name);
        const bool has = Module::hasWindow(key);
        QCOMPARE(has, kRegistered.contains(key) || key == u"soporteremoto"_s);
        QList<platform::BarTool> tools;
        for (const QString &band : main.ab()->bandNames()) {
            const platform::BarBand b = main.ab()->bands(band);
            if (b.kind() == platform::BandKind::Popup && b.toolNames().contains(name))
                tools << b.tools(name);
        }
        QCOMPARE(tools.size(), 1);
        if (toolbar.toolNames().contains(name))
            tools << toolbar.tools(name);
        for (const platform::BarTool &t : tools) {
            QVERIFY2(t.enabled() == has, qPrintable(name));
            if (has)
                QVERIFY2(t.toolTipText() != tip, qPrintable(name));
            else
                QVERIFY2(t.toolTipText() == tip, qPrintable(name));
        }
        unavailable += has ? 0 : 1;
    }
    QCOMPARE(unavailable, AA_F::launcherTools().size() - kRegistered.size() - 1);
}

void TstShellUnavailable::launcherSaysUnavailable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("registered");
    QTest::newRow("factura") << u"factura"_s << false;
    QTest::newRow("albaran") << u"albaran"_s << false;
    QTest::newRow("a key no menu has") << u"nada"_s << false;
    // The same window already open: that is what 187 is for.
    QTest::newRow("open twice") << u"dietario"_s << true;
}

void TstShellUnavailable::launcherSaysUnavailable()
{
    QFETCH(QString, key);
    QFETCH(bool, registered);
    startMain(u"es"_s);
    platform::Form *open = nullptr;
    if (registered) {
        // Its one window, already loaded: the factory hands it again.
        open = new Window();
        open->Load();
        Module::registerWindow(key, [open] { return open; });
    }
    ui::TestHook::clear();
    Module::shellMod_Launch(key, 2);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    const QString said187 = Kivora::XX_M_Message::messageText(187);
    if (registered) {
        QCOMPARE(shown.at(0).prompt, said187);
    } else {
        QCOMPARE(shown.at(0).prompt, u"No disponible en esta versión"_s);
    }
    delete open;
}

QTEST_MAIN(TstShellUnavailable)
#include "tst_shell_unavailable.moc"
