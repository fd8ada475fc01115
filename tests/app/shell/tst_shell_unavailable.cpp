// Keys this version has no window for: their menu entries and tools are disabled and say so,
// and the launcher says so too, never "a similar window is open".
#include "installation.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "CC_F_Paciente.h"
#include "CN_F.h"
#include "CN_F_TAnalisis.h"
#include "CN_F_TGeneral.h"
#include "CN_F_THosp.h"
#include "DI_F_Evento.h"
#include "PR_F.h"
#include "PR_F_Proveedor.h"
#include "PS_F.h"
#include "PS_F_ProductoServicio.h"
#include "VC_F.h"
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

#include <QHash>

#include <functional>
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
    void windowToolsWithoutWindow_data();
    void windowToolsWithoutWindow();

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

namespace {

using WindowMaker = std::function<platform::Form *()>;

const QHash<QString, WindowMaker> &windowMakers()
{
    using namespace Kivora;
    static const QHash<QString, WindowMaker> makers {
        { u"CC_F"_s, [] { return new CC_F(); } },
        { u"CC_F_Cliente"_s, [] { return new CC_F_Cliente(); } },
        { u"CC_F_Paciente"_s, [] { return new CC_F_Paciente(); } },
        { u"VC_F"_s, [] { return new VC_F(); } },
        { u"CN_F"_s, [] { return new CN_F(); } },
        { u"CN_F_TGeneral"_s, [] { return new CN_F_TGeneral(nullptr); } },
        { u"CN_F_THosp"_s, [] { return new CN_F_THosp(nullptr); } },
        { u"CN_F_TAnalisis"_s, [] { return new CN_F_TAnalisis(nullptr); } },
        { u"PR_F"_s, [] { return new PR_F(); } },
        { u"PR_F_Proveedor"_s, [] { return new PR_F_Proveedor(nullptr); } },
        { u"PS_F"_s, [] { return new PS_F(); } },
        { u"PS_F_ProductoServicio"_s, [] { return new PS_F_ProductoServicio(); } },
        { u"DI_F_Evento"_s, [] { return new DI_F_Evento(); } },
    };
    return makers;
}

} // namespace

void TstShellUnavailable::windowToolsWithoutWindow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("key");
    struct Row
    {
        const char *window;
        const char *bar;
        const char *tool;
        const char *key;
    };
    // Every window tool that opens a module by its key.
    static const Row rows[] = {
        { "CC_F", "ab", "bnQuotation", "presupuesto" },
        { "CC_F", "ab", "bnInvoice", "albaran" },
        { "CC_F", "ab", "bnReceipt", "factura" },
        { "CC_F", "ab", "bnEmail", "correoe" },
        { "CC_F", "ab", "bnSms", "sms" },
        { "CC_F_Cliente", "ab", "bnEmail", "correoe" },
        { "CC_F_Cliente", "ab", "bnSms", "sms" },
        { "CC_F_Cliente", "ab", "bnQuotation", "presupuesto" },
        { "CC_F_Cliente", "ab", "bnInvoice", "albaran" },
        { "CC_F_Cliente", "ab", "bnReceipt", "factura" },
        { "CC_F_Cliente", "ab", "bnProductsServicesSelled", "venta" },
        { "CC_F_Paciente", "ab", "bnAgenda", "dietario" },
        { "CC_F_Paciente", "ab", "bnConsultations", "consulta" },
        { "CC_F_Paciente", "ab", "bnArchive", "archivo" },
        { "CC_F_Paciente", "ab", "bnImagesVideos", "imagenvideo" },
        { "CC_F_Paciente", "ab", "bnQuotation", "presupuesto" },
        { "CC_F_Paciente", "ab", "bnInvoice", "albaran" },
        { "CC_F_Paciente", "ab", "bnReceipt", "factura" },
        { "CC_F_Paciente", "ab", "bnVaccinations", "vacunacion" },
        { "CC_F_Paciente", "ab", "bnDosage", "dosis" },
        { "VC_F", "ab", "bnInvoice", "albaran" },
        { "VC_F", "ab", "bnReceipt", "factura" },
        { "CN_F", "ab", "bnPatient", "clientepaciente" },
        { "CN_F", "ab", "bnImagesVideos", "imagenvideo" },
        { "CN_F_TGeneral", "ab", "bnInvoice", "albaran" },
        { "CN_F_TGeneral", "ab", "bnReceipt", "factura" },
        { "CN_F_TGeneral", "ab", "bnImagesVideos", "imagenvideo" },
        { "CN_F_THosp", "ab", "bnInvoice", "albaran" },
        { "CN_F_THosp", "ab", "bnReceipt", "factura" },
        { "CN_F_THosp", "ab", "bnPets", "clientepaciente" },
        { "CN_F_THosp", "ab", "bnVaccinations", "vacunacion" },
        { "CN_F_THosp", "ab", "bnImagesVideos", "imagenvideo" },
        { "CN_F_TAnalisis", "ab", "bnInvoice", "albaran" },
        { "CN_F_TAnalisis", "ab", "bnReceipt", "factura" },
        { "PR_F", "abGrid", "bnSms", "sms" },
        { "PR_F", "abGrid", "bnEmail", "correoe" },
        { "PR_F_Proveedor", "abDetail", "bnSms", "sms" },
        { "PR_F_Proveedor", "abDetail", "bnEmail", "correoe" },
        { "PS_F", "ab", "bnStock", "almacen" },
        { "PS_F_ProductoServicio", "abDetail", "bnStock", "almacen" },
        { "DI_F_Evento", "ab", "bnClient", "clientepaciente" },
        { "DI_F_Evento", "ab", "bnPet", "clientepaciente" },
    };
    for (const char *lang : { "es", "en" }) {
        for (const Row &r : rows) {
            QTest::addRow("%s %s %s", lang, r.window, r.tool)
                << QString::fromUtf8(lang) << QString::fromUtf8(r.window)
                << QString::fromUtf8(r.bar) << QString::fromUtf8(r.tool)
                << QString::fromUtf8(r.key);
        }
    }
}

// A window's tool that opens a key this version has no window for is disabled and says so,
// in the text the form manager translates when the window loads; a tool of a registered key
// is left as it was.
void TstShellUnavailable::windowToolsWithoutWindow()
{
    QFETCH(QString, lang);
    QFETCH(QString, window);
    QFETCH(QString, bar);
    QFETCH(QString, tool);
    QFETCH(QString, key);
    startMain(lang);
    Module::registerWindow(u"sms"_s, [] { return new Window(); });
    Module::registerWindow(u"vacunacion"_s, [] { return new Window(); });
    const std::unique_ptr<platform::Form> form(windowMakers().value(window)());
    auto *ab = form->findChild<platform::Bar *>(bar);
    QVERIFY(ab);
    QList<platform::BarTool> found;
    for (const QString &band : ab->bandNames()) {
        if (ab->bands(band).toolNames().contains(tool))
            found << ab->bands(band).tools(tool);
    }
    QCOMPARE(found.size(), 1);
    const platform::BarTool t = found.at(0);
    const bool has = Module::hasWindow(key);
    const QString tip = Module::unavailableText();
    QCOMPARE(tip,
        lang == u"es"_s ? u"No disponible en esta versión"_s : u"Not available in this version"_s);
    // What the window shows once the form manager has translated it.
    const QString shown = Kivora::AA_M::oAdo().Translate(t.toolTipText());
    QCOMPARE(t.enabled(), has);
    if (has)
        QVERIFY(shown != tip);
    else
        QCOMPARE(shown, tip);
}

QTEST_MAIN(TstShellUnavailable)
#include "tst_shell_unavailable.moc"
