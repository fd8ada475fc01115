// The module launcher on the restored demo database, logged in as cnavarro (group
// "Consultorio"): the group's rights, the refusals in their order, the rights a window gets,
// the outside programs, the about window and the main window's child-window questions.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AB_F.h"
#include "XX_M_General.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace Module = Kivora::XX_M_Module;
namespace ui = platform::ui;

namespace {

const QString kNoRight = u"Aviso | No tiene permiso para realizar esta operación."_s;
const QString kSimilar = u"Operación Cancelada | No puede abrir esta ventana si hay una similar "
                         u"abierta."_s;
const QString kPreview = u"Operación Cancelada | No puede abrir esta ventana si hay una "
                         u"presentación preliminar abierta."_s;
const QString kMissing = u"Aviso | El módulo externo no está disponible."_s;
const QString kUnavailable = u"Aviso | No disponible en esta versión"_s;

constexpr int kGroup = 2; // cnavarro's

// A window of a module: it keeps what its load found, as the windows read it.
class FakeWindow final : public platform::Form
{
public:
    explicit FakeWindow(const QString &name)
    {
        setObjectName(name);
        setCaption(name);
        setMDIChild(true);
        frm = new OvControls::Frm(this);
    }

    OvControls::Frm *frm = nullptr;
    int permissionAtLoad = -1;
    QString paramAtLoad;
    QString statusAtLoad; // the main window's message line

protected:
    void Form_Load() override
    {
        permissionAtLoad = frm->nUserPermission;
        paramAtLoad = g().sModuleParam;
        statusAtLoad = Kivora::AA_M::mainWindow().frm()->Status_Panel_Get(0);
    }
};

FakeWindow *openFake(const QString &name)
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f->Name() == name)
            return dynamic_cast<FakeWindow *>(f);
    }
    return nullptr;
}

} // namespace

class TstShellDbModule final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void userPermission_data();
    void userPermission();
    void groupReadAtEachCall();
    void windowRight_data();
    void windowRight();
    void deniedKeepsTheParameter();
    void refusals_data();
    void refusals();
    void launchFailure();
    void runProgram();
    void outsidePrograms();
    void aboutWindow();

private:
    void registerFake(const QString &key, const QString &name);
    int childWindows() const;

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellDbModule::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    auto &db = m_demo->db;
    db.exec(u"DELETE FROM accesogrupo"_s);
    db.exec(u"DELETE FROM acceso"_s);
    // Stored capitalised, as the security window writes them.
    db.exec(u"INSERT INTO acceso (nIdAcceso, sAcceso) VALUES (1, 'ClientePaciente'), "
            u"(2, 'Consulta'), (3, 'Dietario'), (4, 'Factura_abonos'), (5, 'Denegado'), "
            u"(6, 'SoloMaster'), (7, 'Empleado')"_s);
    db.exec(u"INSERT INTO accesogrupo (nIdUsuarioGrupo, nIdAcceso, nPermiso) VALUES "
            u"(2, 1, 1), (2, 2, 2), (2, 3, NULL), (2, 5, 0), (1, 6, 2), (3, 7, 2), (2, 7, 1)"_s);
}

void TstShellDbModule::cleanupTestCase()
{
    shelltest::resetProgram();
    Module::clearWindows();
    m_demo.reset();
}

void TstShellDbModule::init()
{
    shelltest::resetProgram();
    Module::clearWindows();
    m_demo->db.exec(u"UPDATE usuario SET nIdUsuarioGrupo = 2 WHERE nIdUsuario = 3"_s);
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    QCOMPARE(g().nIdUsuarioGrupo, kGroup);
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
}

void TstShellDbModule::cleanup()
{
    // Children close as they would with the main window, so their slots of the window
    // stack are free for the next test's main window.
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    shelltest::resetProgram();
    Module::clearWindows();
    m_inst.reset();
}

void TstShellDbModule::registerFake(const QString &key, const QString &name)
{
    Module::registerWindow(key, [name] { return new FakeWindow(name); });
}

int TstShellDbModule::childWindows() const
{
    return Kivora::AA_M::mainWindow().getChildQuantity();
}

void TstShellDbModule::userPermission_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("right");
    QTest::newRow("no acceso row") << u"acercade"_s << 2;
    QTest::newRow("stored capitalised, asked in lower case") << u"clientepaciente"_s << 1;
    QTest::newRow("full") << u"consulta"_s << 2;
    QTest::newRow("NULL") << u"dietario"_s << 0;
    QTest::newRow("denied") << u"denegado"_s << 0;
    QTest::newRow("a row without the group's") << u"factura_abonos"_s << 0;
    QTest::newRow("only another group's row") << u"solomaster"_s << 0;
    QTest::newRow("the group's row among others") << u"empleado"_s << 1;
    // A key is a value: it cannot pick another key's row.
    QTest::newRow("quote in the key") << u"x' OR sAcceso = 'Denegado"_s << 2;
}

void TstShellDbModule::userPermission()
{
    QFETCH(QString, key);
    QFETCH(int, right);
    QCOMPARE(int(Module::shellMod_UserPermission(key)), right);
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbModule::groupReadAtEachCall()
{
    QCOMPARE(int(Module::shellMod_UserPermission(u"solomaster"_s)), 0);
    // The security window moves the user to the master group: the next call knows.
    m_demo->db.exec(u"UPDATE usuario SET nIdUsuarioGrupo = 1 WHERE nIdUsuario = 3"_s);
    QCOMPARE(int(Module::shellMod_UserPermission(u"solomaster"_s)), 2);
    QCOMPARE(int(Module::shellMod_UserPermission(u"clientepaciente"_s)), 0);
}

void TstShellDbModule::windowRight_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("permission");
    QTest::newRow("right 1: read-only") << u"clientepaciente"_s << int(OvControls::up_readonly);
    QTest::newRow("right 2: all") << u"consulta"_s << int(OvControls::up_all);
    QTest::newRow("no rights row: all") << u"acercade"_s << int(OvControls::up_all);
}

// The window has its right and its parameter when its load runs, and opens as a child of
// the main window with the loading text shown.
void TstShellDbModule::windowRight()
{
    QFETCH(QString, key);
    QFETCH(int, permission);
    registerFake(key, u"CC_F"_s);
    Module::ShellMod(key, u"12|34"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    FakeWindow *w = openFake(u"CC_F"_s);
    QVERIFY(w);
    QCOMPARE(w->permissionAtLoad, permission);
    QCOMPARE(int(w->frm->nUserPermission), permission);
    QCOMPARE(w->paramAtLoad, u"12|34"_s);
    QCOMPARE(g().sModuleParam, u"12|34"_s);
    QVERIFY(w->subWindow());
    QCOMPARE(w->frm->FormOwner.data(), &Kivora::AA_M::mainWindow());
    QCOMPARE(w->statusAtLoad, u"Cargando pantalla. Espere por favor..."_s);
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbModule::deniedKeepsTheParameter()
{
    registerFake(u"factura_abonos"_s, u"FA_F"_s);
    g().sModuleParam = u"old"_s;
    Module::ShellMod(u"factura_abonos"_s, u"new"_s);
    QCOMPARE(shelltest::shownBoxes(), kNoRight);
    QCOMPARE(g().sModuleParam, u"old"_s);
    QCOMPARE(childWindows(), 0);
}

void TstShellDbModule::refusals_data()
{
    QTest::addColumn<QStringList>("opened"); // keys opened first
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::newRow("a window of the name is open")
        << QStringList { u"consulta"_s } << u"consulta"_s << kSimilar;
    QTest::newRow("another key, the same window")
        << QStringList { u"consulta"_s } << u"consulta2"_s << kSimilar;
    QTest::newRow("a key without a window") << QStringList {} << u"factura"_s << kUnavailable;
    QTest::newRow("preview open, before the open window")
        << QStringList { u"consulta"_s, u"visor"_s } << u"consulta"_s << kPreview;
    QTest::newRow("preview open, a key without a window")
        << QStringList { u"visor"_s } << u"factura"_s << kPreview;
    QTest::newRow("preview open, a window not open")
        << QStringList { u"visor"_s } << u"acercade"_s << kPreview;
}

// The refusals in their order: the preview's first, then the missing target. The parameter
// is taken all the same, and nothing else opens.
void TstShellDbModule::refusals()
{
    QFETCH(QStringList, opened);
    QFETCH(QString, key);
    QFETCH(QString, box);
    registerFake(u"consulta"_s, u"CN_F"_s);
    registerFake(u"consulta2"_s, u"CN_F"_s);
    registerFake(u"acercade"_s, u"AB_F"_s);
    registerFake(u"visor"_s, u"XX_F_Viewer"_s);
    for (const QString &k : opened)
        Module::ShellMod(k, u"first"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    const int before = childWindows();
    QCOMPARE(before, int(opened.size()));
    FakeWindow *consulta = openFake(u"CN_F"_s);
    Module::ShellMod(key, u"second"_s);
    QCOMPARE(shelltest::shownBoxes(), box);
    QCOMPARE(g().sModuleParam, u"second"_s);
    QCOMPARE(childWindows(), before);
    QCOMPARE(openFake(u"CN_F"_s), consulta);
    if (consulta)
        QCOMPARE(consulta->paramAtLoad, u"first"_s);
    QVERIFY(shelltest::ends().isEmpty());
}

// A failure while a window is made is reported under the launcher's name and ends the
// program.
void TstShellDbModule::launchFailure()
{
    Module::registerWindow(u"consulta"_s, []() -> platform::Form * {
        throw OvError(5, u"Invalid procedure call or argument"_s, u"CN_F"_s);
    });
    Module::ShellMod(u"consulta"_s, {});
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitFailed });
    QCOMPARE(childWindows(), 0);
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY2(log.contains("XX_M_Module::shellMod_Launch"), log.constData());
}

void TstShellDbModule::runProgram()
{
    const QString program = m_inst->path(u"Exe/marker"_s);
    // Missing: the message, and nothing started.
    QVERIFY(!Module::runProgram(program));
    QCOMPARE(shelltest::shownBoxes(), kMissing);
    ui::TestHook::clear();

    // Present: started without arguments, not through a shell (its metacharacters stay
    // plain characters of the path).
    QTemporaryDir folder(m_inst->path(u"Exe/a b;$(x)XXXXXX"_s));
    QVERIFY(folder.isValid());
    shelltest::markerProgram(*m_inst,
        QDir(m_inst->path(u"Exe"_s)).relativeFilePath(folder.filePath(u"marker"_s)), u"started"_s);
    QVERIFY(Module::runProgram(folder.filePath(u"marker"_s)));
    QCOMPARE(shelltest::shownBoxes(), QString());
    const QString marker = m_inst->path(u"Data/started"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFile(marker).size() > 0, 10000);
    QCOMPARE(testsupport::readBytes(marker), QByteArray("0\n"));

    // A bare name would be looked up in the current folder: refused, though one is there.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const bool bare = Module::runProgram(u"marker"_s);
    QDir::setCurrent(current);
    QVERIFY(!bare);
    QCOMPARE(shelltest::shownBoxes(), kMissing);
}

// migracion and soporteremoto start the installation's own programs, even while a preview
// is open; without them, message 188.
void TstShellDbModule::outsidePrograms()
{
    Module::ShellMod(u"migracion"_s, {});
    Module::ShellMod(u"soporteremoto"_s, {});
    QCOMPARE(shelltest::shownBoxes(), kMissing + u"\n"_s + kMissing);
    ui::TestHook::clear();

    registerFake(u"visor"_s, u"XX_F_Viewer"_s);
    Module::ShellMod(u"visor"_s, {});
    QVERIFY(QDir().mkpath(m_inst->path(u"Utilities"_s)));
    shelltest::markerProgram(*m_inst, u"../Utilities/Migration"_s, u"migration"_s);
    shelltest::markerProgram(*m_inst, u"../Utilities/RemoteSupport"_s, u"support"_s);
    Module::ShellMod(u"migracion"_s, {});
    Module::ShellMod(u"soporteremoto"_s, {});
    QCOMPARE(shelltest::shownBoxes(), QString());
    for (const QString &name : { u"migration"_s, u"support"_s }) {
        const QString marker = m_inst->path(u"Data/"_s + name);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFile(marker).size() > 0, 10000);
        QCOMPARE(testsupport::readBytes(marker), QByteArray("0\n"));
    }
    QVERIFY(shelltest::ends().isEmpty());
}

void TstShellDbModule::aboutWindow()
{
    Module::registerWindow(u"acercade"_s, [] { return new Kivora::AB_F(); });
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    QVERIFY(!main.isOpenedChild(u"AB_F"_s));
    QVERIFY(main.isOpenedChild(u"AA_F"_s));
    QCOMPARE(childWindows(), 0);
    Module::ShellMod(u"acercade"_s, {});
    QCOMPARE(shelltest::shownBoxes(), QString());
    Kivora::AB_F *about = shelltest::loadedForm<Kivora::AB_F>();
    QVERIFY2(about, qPrintable(platform::Form::loadedForms().constLast()->Name()));
    QVERIFY(main.isOpenedChild(u"AB_F"_s));
    QVERIFY(!main.isOpenedChild(u"ab_f"_s));
    QVERIFY(Kivora::XX_M_General::isOpenedForm(u"AB_F"_s));
    QVERIFY(!Kivora::XX_M_General::isOpenedForm(u"Ab_F"_s));
    QCOMPARE(childWindows(), 1);
    QMdiSubWindow *sub = about->subWindow();
    QVERIFY(sub);
    QTRY_COMPARE(about->frm()->FormCurrentState(), OvControls::fcs_Activated);

    QCOMPARE(about->Caption(), u"Acerca de KivoraWin"_s);
    QCOMPARE(about->lblTitle->text(), u"Kivora Windows"_s);
    QCOMPARE(about->lblVersion->text(), u"Versión 7.0.6"_s);
    QCOMPARE(about->lblCompany->text(), u"Clínica Kivora"_s);
    QCOMPARE(about->frm()->TimerInterval(), 0);
    QCOMPARE(int(about->frm()->nUserPermission), int(OvControls::up_all));
    // A small fixed window, centred over the main window, without minimise or maximise.
    QCOMPARE(about->Width(), 4305);
    QCOMPARE(about->Height(), 4305);
    QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(qAbs(about->Left() - (main.Width() - about->Width()) / 2) <= 15);
    // The loading text went with the activation, and so did the hourglass.
    QCOMPARE(main.frm()->Status_Panel_Get(0), QString());
    QVERIFY(!QApplication::overrideCursor());

    // Open already: the second key refuses.
    Module::ShellMod(u"acercade"_s, {});
    QCOMPARE(shelltest::shownBoxes(), kSimilar);
    QCOMPARE(childWindows(), 1);
}

QTEST_MAIN(TstShellDbModule)
#include "tst_shell_db_module.moc"
