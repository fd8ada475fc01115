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
    void barAsDesigned_data();
    void barAsDesigned();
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

// Every band as designed: tools and separators in order, with their captions, pull-downs,
// shortcuts and descriptions; and the module each pull-down entry opens (blank: the window's
// own command).
void TstShellMainwin::barAsDesigned_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("tools");
    QTest::newRow("Menu")
        << u"Menu"_s
        << QStringList {
               u"mnClinica|Clínica|puClinica|Módulos generales de la clínica"_s,
               u"mnAdministracion|Administración|puAdministracion|Módulos administrativos y contables"_s,
               u"mnFacturacion|Facturación|puFacturacion|"_s,
               u"mnContabilidad|Contabilidad|puContabilidad|"_s,
               u"mnProveedores|Proveedores|puProveedores|Módulos de proveedores, servicios y compras"_s,
               u"mnComunicacion|Comunicación|puComunicacion|Módulos de comunicación"_s,
               u"mnUtilidades|Utilidades|puUtilidades|Módulos de utilidades"_s,
               u"mnOpciones|Opciones|puOpciones|Módulos de configuración"_s,
               u"mnVentanas|Ventanas|puVentanas|Disposición de ventanas"_s,
               u"mnVista|Vista|puVista|"_s,
               u"mnAyuda|Ayuda|puAyuda|Primeros pasos y manual de usuario"_s,
           };
    QTest::newRow("puClinica")
        << u"puClinica"_s
        << QStringList {
               u"miBusquedaRapida|Búsqueda Rápida|F3|Búsqueda rápida de pacientes y clientes.|busquedarapida"_s,
               u"-"_s,
               u"miClientePaciente|Clientes y Pacientes|Alt+P|Alta, baja y modificación de clientes y pacientes.|clientepaciente"_s,
               u"miConsulta|Consultas|Alt+C|Consultas y atención según especialidad.|consulta"_s,
               u"miVacunacion|Vacunaciones|Alt+V|Vacunaciones aplicadas a pacientes.|vacunacion"_s,
               u"miDietario|Dietario|Alt+D|Gestión del calendario de actividades.|dietario"_s,
               u"miArchivo|Archivo|Alt+X|Archivo de documentos de pacientes.|archivo"_s,
               u"miImagenVideo|Imágenes y Videos|Alt+G|Galería de imágenes y videos de pacientes.|imagenvideo"_s,
               u"miRecordatorio|Recordatorios|Alt+R|Recordatorios y alarmas de la aplicación.|recordatorio"_s,
               u"miSalaEspera|Sala de Espera|Alt+L|Administración de clientes en recepción-consulta.|salaespera"_s,
               u"miPeluqueria|Peluquería|Alt+Q|Gestión de sesiones de peluquería de la clínica.|peluqueria"_s,
           };
    QTest::newRow("puAdministracion")
        << u"puAdministracion"_s
        << QStringList {
               u"miEmpleado|Empleados|Alt+E|Administración de los empleados de la clínica.|empleado"_s,
               u"miRemuneracion|Remuneraciones|Alt+N|Retribuciones de los empleados de la clínica.|remuneracion"_s,
               u"miClinicaRef|Clínicas de Referencia|Alt+F|Clínicas veterinarias de referencia.|clinicaref"_s,
               u"miMutual|Mutuales|Alt+K|Mutuales de asistencia veterinaria.|mutual"_s,
               u"miEstadistica|Estadísticas|Alt+Z|Estadísticas de contabilidad de la clínica.|estadistica"_s,
               u"miEvolucionSemestral|Evolución Semestral|Alt+H|Totales de medidores de la clínica.|evolucionsemestral"_s,
               u"miAnalisisEconomico|Análisis Económico|Alt+Y|Baremos de análisis de la clínica.|analisiseconomico"_s,
           };
    QTest::newRow("puFacturacion")
        << u"puFacturacion"_s
        << QStringList {
               u"miPresupuesto|Presupuestos|Alt+U|Emisión de presupuestos e historial de los mismos.|presupuesto"_s,
               u"miAlbaran|Albaranes|Alt+B|Emisión de albaranes e historial de los mismos.|albaran"_s,
               u"miFactura|Facturas|Alt+I|Emisión de facturas e historial de las mismas.|factura"_s,
               u"miVenta|Ventas|Alt+W|Productos y servicios vendidos por pacientes.|venta"_s,
               u"miCajaDiaria|Caja Diaria|Alt+J|Movimientos de caja de la clínica.|cajadiaria"_s,
           };
    QTest::newRow("puContabilidad")
        << u"puContabilidad"_s
        << QStringList {
               u"miAsiento|Asientos|Control+Shift+A|Gestión de Asientos Contables.|asiento"_s,
               u"miSubcuenta|Subcuentas|Control+Shift+U|Gestión de Asientos Contables.|subcuenta"_s,
               u"miExportacion|Exportación|Control+Shift+X|Exportación a archivos.|exportacion"_s,
           };
    QTest::newRow("puProveedores")
        << u"puProveedores"_s
        << QStringList {
               u"miProveedor|Proveedores|Alt+S|Administración de los proveedores de la clínica.|proveedor"_s,
               u"miProductoServicio|Productos y Servicios|Alt+T|Administración de productos y servicios.|productoservicio"_s,
               u"miCompra|Compras|Alt+M|Gestión de las compras de productos y servicios.|compra"_s,
               u"miAlmacen|Almacén|Alt+A|Administración del stock de productos.|almacen"_s,
               u"miProveedorPago|Pagos a Proveedores|Alt+O|Gestión de los pagos a los proveedores.|proveedorpago"_s,
           };
    QTest::newRow("puComunicacion")
        << u"puComunicacion"_s
        << QStringList {
               u"miMensaje|Mensajes de Usuarios|Control+Shift+F|Envío de mensajes entre usuarios.|mensaje"_s,
               u"miCorreoE|Correo Electrónico|Control+Shift+E|Envío y recepción de correo electrónico.|correoe"_s,
               u"miCorreoP|Correo Postal|Control+Shift+M|Envío de correo postal a clientes y proveedores.|correop"_s,
               u"miSms|Mensajes Sms|Control+Shift+S|Envío de sms a clientes y proveedores.|sms"_s,
               u"miInternet|Navegador Internet|Control+Shift+I|Acceso a internet a través del programa.|internet"_s,
               u"miGestorPaginaWeb|Gestor Página Web|Control+Shift+Z|Gestión de contenidos de su página web.|gestorpaginaweb"_s,
           };
    QTest::newRow("puUtilidades")
        << u"puUtilidades"_s
        << QStringList {
               u"miConsejo|Consejos Profesionales|Control+Shift+C|Consejos profesionales varios para el cliente.|consejo"_s,
               u"miVademecum|Vademecum|Control+Shift+V|Gestión interactiva de datos sobre medicamentos.|vademecum"_s,
               u"miDosis|Calculador de Dosis|Control+Shift+O|Calculador de dosis de medicamentos.|dosis"_s,
               u"miGestacionParto|Gestación y Parto|Control+Shift+G|Control reproductivo de gestación y parto de perras y gatas.|gestacionparto"_s,
               u"miDieta|Dietas Balanceadas|Control+Shift+D|Presentaciones de alimento balanceado.|dieta"_s,
               u"miAlimentacion|Alimentación|Control+Shift+N|Determinación de la ración de alimento en caninos y felinos.|alimentacion"_s,
           };
    QTest::newRow("puOpciones")
        << u"puOpciones"_s
        << QStringList {
               u"miPreferenciaLocal|Preferencias Locales||Preferencias para este ordenador.|preferencialocal"_s,
               u"miConfiguracion|Configuración||Configuración general de la aplicación.|configuracion"_s,
               u"-"_s,
               u"miActualizacion|Actualización||Actualización automática|"_s,
           };
    QTest::newRow("puVentanas") << u"puVentanas"_s
                                << QStringList {
                                       u"miCentrar|Centrar||Centrar Ventanas|"_s,
                                       u"miCascada|Cascada||Cascada Ventanas|"_s,
                                       u"miCerrar|Cerrar||Cerrar Ventanas|"_s,
                                       u"-"_s,
                                       u"miTamano|Tamaño|||"_s,
                                   };
    QTest::newRow("puVista")
        << u"puVista"_s
        << QStringList {
               u"miFondo|Fondo||Cambiar el fondo de la ventana principal|"_s,
               u"miHerramienta|Herramientas||Mostrar/Ocultar la barra de herramientas|"_s,
           };
    QTest::newRow("puAyuda")
        << u"puAyuda"_s
        << QStringList {
               u"miAyudaManual|Manual del Usuario|F1|Manual del usuario de Kivora Windows.|"_s,
               u"miAyudaPrimerosPasos|Primeros Pasos|F2|Primeros pasos para aprender a utilizar Kivora Windows.|"_s,
               u"-"_s,
               u"miSoporteRemoto|Soporte Remoto|F4|Soporte Remoto|soporteremoto"_s,
               u"-"_s,
               u"miAcercaDe|Acerca de KivoraWin||Acerca de KivoraWin|acercade"_s,
           };
    QTest::newRow("tbMain") << u"tbMain"_s
                            << QStringList {
                                   u"miBusquedaRapida|Búsqueda Rápida"_s,
                                   u"-"_s,
                                   u"miClientePaciente|Clientes y Pacientes"_s,
                                   u"miConsulta|Consultas"_s,
                                   u"miVacunacion|Vacunaciones"_s,
                                   u"miDietario|Dietario"_s,
                                   u"miArchivo|Archivo"_s,
                                   u"miImagenVideo|Imágenes y Videos"_s,
                                   u"miRecordatorio|Recordatorios"_s,
                                   u"miSalaEspera|Sala de Espera"_s,
                                   u"miPeluqueria|Peluquería"_s,
                                   u"-"_s,
                                   u"miEmpleado|Empleados"_s,
                                   u"miRemuneracion|Remuneraciones"_s,
                                   u"miClinicaRef|Clínicas de Referencia"_s,
                                   u"miMutual|Mutuales"_s,
                                   u"miEstadistica|Estadísticas"_s,
                                   u"miEvolucionSemestral|Evolución Semestral"_s,
                                   u"miAnalisisEconomico|Análisis Económico"_s,
                                   u"-"_s,
                                   u"miPresupuesto|Presupuestos"_s,
                                   u"miAlbaran|Albaranes"_s,
                                   u"miFactura|Facturas"_s,
                                   u"miVenta|Ventas"_s,
                                   u"miCajaDiaria|Caja Diaria"_s,
                                   u"-"_s,
                                   u"miAsiento|Asientos"_s,
                                   u"miSubcuenta|Subcuentas"_s,
                                   u"miExportacion|Exportación"_s,
                                   u"-"_s,
                                   u"miProveedor|Proveedores"_s,
                                   u"miProductoServicio|Productos y Servicios"_s,
                                   u"miCompra|Compras"_s,
                                   u"miAlmacen|Almacén"_s,
                                   u"miProveedorPago|Pagos a Proveedores"_s,
                                   u"-"_s,
                                   u"miMensaje|Mensajes de Usuarios"_s,
                                   u"miCorreoE|Correo Electrónico"_s,
                                   u"miCorreoP|Correo Postal"_s,
                                   u"miSms|Mensajes Sms"_s,
                                   u"miInternet|Navegador Internet"_s,
                                   u"miGestorPaginaWeb|Gestor Página Web"_s,
                                   u"-"_s,
                                   u"miConsejo|Consejos Profesionales"_s,
                                   u"miVademecum|Vademecum"_s,
                                   u"miDosis|Calculador de Dosis"_s,
                                   u"miGestacionParto|Gestación y Parto"_s,
                                   u"miDieta|Dietas Balanceadas"_s,
                                   u"miAlimentacion|Alimentación"_s,
                                   u"-"_s,
                                   u"miPreferenciaLocal|Preferencias Locales"_s,
                                   u"miConfiguracion|Configuración"_s,
                                   u"-"_s,
                                   u"miAyudaManual|Manual del Usuario"_s,
                                   u"miAyudaPrimerosPasos|Primeros Pasos"_s,
                                   u"miAcercaDe|Acerca de KivoraWin"_s,
                               };
}

void TstShellMainwin::barAsDesigned()
{
    QFETCH(QString, band);
    QFETCH(QStringList, tools);
    // With the manual, on the server PC (which alone offers the update), so that every entry
    // shows.
    AA_F &main = startMain({}, [](Kivora::AA_M::State &s) {
        touch(s.sPathHelp + u"/Ayuda.chm"_s);
        s.bServerPc = true;
    });
    const platform::BarBand b = main.ab()->bands(band);
    QStringList shown;
    const QList<QAction *> actions = b.widget()->actions();
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            shown << u"-"_s;
            continue;
        }
        QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
        const platform::BarTool t(a);
        QStringList fields { t.name(), t.caption() };
        if (band == u"Menu"_s) {
            fields << t.subBand() << t.description();
        } else if (band == u"tbMain"_s) {
            // The caption is also the tooltip; the keys belong to the menus.
            QCOMPARE(t.toolTipText(), t.caption());
            QVERIFY(t.shortcut().isEmpty());
        } else {
            fields << t.shortcut() << t.description();
            const QString expected = tools.value(int(shown.size())).section(u'|', 4);
            // The module of an entry, through a click as the user makes it.
            if (!expected.isEmpty()) {
                m_launched.clear();
                a->trigger();
                QCOMPARE(m_launched, QStringList({ expected + u"|"_s }));
            }
            fields << expected;
        }
        shown << fields.join(u'|');
    }
    QCOMPARE(shown, tools);
    if (band == u"Menu"_s)
        QCOMPARE(b.caption(), u"Menu"_s);
    if (band == u"tbMain"_s)
        QCOMPARE(b.caption(), u"Main"_s);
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
