// The main window's bar (menus, pull-downs, the main toolbar), its commands, its loading and
// activation, and its close.
#include "AA_F.h"

#include "AA_M.h"
#include "PF_F_Ventana.h"
#include "XX_F_Date.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Process.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <optional>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

struct Title
{
    const char16_t *key;
    const char16_t *caption;
    const char16_t *band;
    const char16_t *description;
};

// The menu titles, in order.
constexpr std::array kTitles {
    Title { u"mnClinica", u"Clínica", u"puClinica", u"Módulos generales de la clínica" },
    Title { u"mnAdministracion", u"Administración", u"puAdministracion",
        u"Módulos administrativos y contables" },
    Title { u"mnFacturacion", u"Facturación", u"puFacturacion", u"" },
    Title { u"mnContabilidad", u"Contabilidad", u"puContabilidad", u"" },
    Title { u"mnProveedores", u"Proveedores", u"puProveedores",
        u"Módulos de proveedores, servicios y compras" },
    Title { u"mnComunicacion", u"Comunicación", u"puComunicacion", u"Módulos de comunicación" },
    Title { u"mnUtilidades", u"Utilidades", u"puUtilidades", u"Módulos de utilidades" },
    Title { u"mnOpciones", u"Opciones", u"puOpciones", u"Módulos de configuración" },
    Title { u"mnVentanas", u"Ventanas", u"puVentanas", u"Disposición de ventanas" },
    Title { u"mnVista", u"Vista", u"puVista", u"" },
    Title { u"mnAyuda", u"Ayuda", u"puAyuda", u"Primeros pasos y manual de usuario" },
};

struct Entry
{
    const char16_t *band;
    const char16_t *key; // empty: a separator
    const char16_t *caption;
    const char16_t *shortcut;
    const char16_t *description;
    const char *icon; // a freedesktop icon name, or none
};

constexpr Entry separator(const char16_t *band)
{
    return { band, u"", u"", u"", u"", nullptr };
}

// The entries of the pull-downs, in display order.
constexpr std::array kEntries {
    Entry { u"puClinica", u"miBusquedaRapida", u"Búsqueda Rápida", u"F3",
        u"Búsqueda rápida de pacientes y clientes.", "system-search" },
    separator(u"puClinica"),
    Entry { u"puClinica", u"miClientePaciente", u"Clientes y Pacientes", u"Alt+P",
        u"Alta, baja y modificación de clientes y pacientes.", "system-users" },
    Entry { u"puClinica", u"miConsulta", u"Consultas", u"Alt+C",
        u"Consultas y atención según especialidad.", "accessories-text-editor" },
    Entry { u"puClinica", u"miVacunacion", u"Vacunaciones", u"Alt+V",
        u"Vacunaciones aplicadas a pacientes.", "security-high" },
    Entry { u"puClinica", u"miDietario", u"Dietario", u"Alt+D",
        u"Gestión del calendario de actividades.", "appointment-new" },
    Entry { u"puClinica", u"miArchivo", u"Archivo", u"Alt+X",
        u"Archivo de documentos de pacientes.", "emblem-documents" },
    Entry { u"puClinica", u"miImagenVideo", u"Imágenes y Videos", u"Alt+G",
        u"Galería de imágenes y videos de pacientes.", "camera-photo" },
    Entry { u"puClinica", u"miRecordatorio", u"Recordatorios", u"Alt+R",
        u"Recordatorios y alarmas de la aplicación.", "appointment-soon" },
    Entry { u"puClinica", u"miSalaEspera", u"Sala de Espera", u"Alt+L",
        u"Administración de clientes en recepción-consulta.", "user-available" },
    Entry { u"puClinica", u"miPeluqueria", u"Peluquería", u"Alt+Q",
        u"Gestión de sesiones de peluquería de la clínica.", "edit-cut" },

    Entry { u"puAdministracion", u"miEmpleado", u"Empleados", u"Alt+E",
        u"Administración de los empleados de la clínica.", "contact-new" },
    Entry { u"puAdministracion", u"miRemuneracion", u"Remuneraciones", u"Alt+N",
        u"Retribuciones de los empleados de la clínica.", nullptr },
    Entry { u"puAdministracion", u"miClinicaRef", u"Clínicas de Referencia", u"Alt+F",
        u"Clínicas veterinarias de referencia.", "go-home" },
    Entry { u"puAdministracion", u"miMutual", u"Mutuales", u"Alt+K",
        u"Mutuales de asistencia veterinaria.", nullptr },
    Entry { u"puAdministracion", u"miEstadistica", u"Estadísticas", u"Alt+Z",
        u"Estadísticas de contabilidad de la clínica.", nullptr },
    Entry { u"puAdministracion", u"miEvolucionSemestral", u"Evolución Semestral", u"Alt+H",
        u"Totales de medidores de la clínica.", nullptr },
    Entry { u"puAdministracion", u"miAnalisisEconomico", u"Análisis Económico", u"Alt+Y",
        u"Baremos de análisis de la clínica.", nullptr },

    Entry { u"puFacturacion", u"miPresupuesto", u"Presupuestos", u"Alt+U",
        u"Emisión de presupuestos e historial de los mismos.", nullptr },
    Entry { u"puFacturacion", u"miAlbaran", u"Albaranes", u"Alt+B",
        u"Emisión de albaranes e historial de los mismos.", nullptr },
    Entry { u"puFacturacion", u"miFactura", u"Facturas", u"Alt+I",
        u"Emisión de facturas e historial de las mismas.", nullptr },
    Entry { u"puFacturacion", u"miVenta", u"Ventas", u"Alt+W",
        u"Productos y servicios vendidos por pacientes.", nullptr },
    Entry { u"puFacturacion", u"miCajaDiaria", u"Caja Diaria", u"Alt+J",
        u"Movimientos de caja de la clínica.", nullptr },

    Entry { u"puContabilidad", u"miAsiento", u"Asientos", u"Control+Shift+A",
        u"Gestión de Asientos Contables.", nullptr },
    Entry { u"puContabilidad", u"miSubcuenta", u"Subcuentas", u"Control+Shift+U",
        u"Gestión de Asientos Contables.", nullptr },
    Entry { u"puContabilidad", u"miExportacion", u"Exportación", u"Control+Shift+X",
        u"Exportación a archivos.", "document-send" },

    Entry { u"puProveedores", u"miProveedor", u"Proveedores", u"Alt+S",
        u"Administración de los proveedores de la clínica.", nullptr },
    Entry { u"puProveedores", u"miProductoServicio", u"Productos y Servicios", u"Alt+T",
        u"Administración de productos y servicios.", nullptr },
    Entry { u"puProveedores", u"miCompra", u"Compras", u"Alt+M",
        u"Gestión de las compras de productos y servicios.", nullptr },
    Entry { u"puProveedores", u"miAlmacen", u"Almacén", u"Alt+A",
        u"Administración del stock de productos.", nullptr },
    Entry { u"puProveedores", u"miProveedorPago", u"Pagos a Proveedores", u"Alt+O",
        u"Gestión de los pagos a los proveedores.", nullptr },

    Entry { u"puComunicacion", u"miMensaje", u"Mensajes de Usuarios", u"Control+Shift+F",
        u"Envío de mensajes entre usuarios.", "mail-send-receive" },
    Entry { u"puComunicacion", u"miCorreoE", u"Correo Electrónico", u"Control+Shift+E",
        u"Envío y recepción de correo electrónico.", "mail-message-new" },
    Entry { u"puComunicacion", u"miCorreoP", u"Correo Postal", u"Control+Shift+M",
        u"Envío de correo postal a clientes y proveedores.", "emblem-mail" },
    Entry { u"puComunicacion", u"miSms", u"Mensajes Sms", u"Control+Shift+S",
        u"Envío de sms a clientes y proveedores.", "call-start" },
    Entry { u"puComunicacion", u"miInternet", u"Navegador Internet", u"Control+Shift+I",
        u"Acceso a internet a través del programa.", "web-browser" },
    Entry { u"puComunicacion", u"miGestorPaginaWeb", u"Gestor Página Web", u"Control+Shift+Z",
        u"Gestión de contenidos de su página web.", "emblem-web" },

    Entry { u"puUtilidades", u"miConsejo", u"Consejos Profesionales", u"Control+Shift+C",
        u"Consejos profesionales varios para el cliente.", "help-faq" },
    Entry { u"puUtilidades", u"miVademecum", u"Vademecum", u"Control+Shift+V",
        u"Gestión interactiva de datos sobre medicamentos.", "accessories-dictionary" },
    Entry { u"puUtilidades", u"miDosis", u"Calculador de Dosis", u"Control+Shift+O",
        u"Calculador de dosis de medicamentos.", "accessories-calculator" },
    Entry { u"puUtilidades", u"miGestacionParto", u"Gestación y Parto", u"Control+Shift+G",
        u"Control reproductivo de gestación y parto de perras y gatas.", nullptr },
    Entry { u"puUtilidades", u"miDieta", u"Dietas Balanceadas", u"Control+Shift+D",
        u"Presentaciones de alimento balanceado.", nullptr },
    Entry { u"puUtilidades", u"miAlimentacion", u"Alimentación", u"Control+Shift+N",
        u"Determinación de la ración de alimento en caninos y felinos.", nullptr },

    Entry { u"puOpciones", u"miPreferenciaLocal", u"Preferencias Locales", u"",
        u"Preferencias para este ordenador.", "preferences-desktop" },
    Entry { u"puOpciones", u"miConfiguracion", u"Configuración", u"",
        u"Configuración general de la aplicación.", "preferences-system" },
    separator(u"puOpciones"),
    Entry { u"puOpciones", u"miActualizacion", u"Actualización", u"", u"Actualización automática",
        "system-software-update" },

    Entry { u"puVentanas", u"miCentrar", u"Centrar", u"", u"Centrar Ventanas", nullptr },
    Entry { u"puVentanas", u"miCascada", u"Cascada", u"", u"Cascada Ventanas", nullptr },
    Entry { u"puVentanas", u"miCerrar", u"Cerrar", u"", u"Cerrar Ventanas", "window-close" },
    separator(u"puVentanas"),
    Entry { u"puVentanas", u"miTamano", u"Tamaño", u"", u"", nullptr },

    Entry { u"puVista", u"miFondo", u"Fondo", u"", u"Cambiar el fondo de la ventana principal",
        "preferences-desktop-wallpaper" },
    Entry { u"puVista", u"miHerramienta", u"Herramientas", u"",
        u"Mostrar/Ocultar la barra de herramientas", nullptr },

    Entry { u"puAyuda", u"miAyudaManual", u"Manual del Usuario", u"F1",
        u"Manual del usuario de Kivora Windows.", "help-contents" },
    Entry { u"puAyuda", u"miAyudaPrimerosPasos", u"Primeros Pasos", u"F2",
        u"Primeros pasos para aprender a utilizar Kivora Windows.", "help-browser" },
    separator(u"puAyuda"),
    Entry { u"puAyuda", u"miSoporteRemoto", u"Soporte Remoto", u"F4", u"Soporte Remoto",
        "preferences-desktop-remote-desktop" },
    separator(u"puAyuda"),
    Entry { u"puAyuda", u"miAcercaDe", u"Acerca de KivoraWin", u"", u"Acerca de KivoraWin",
        "help-about" },
};

// The main toolbar: groups of entries of the pull-downs, a separator line between groups.
const QList<QStringList> &toolbarGroups()
{
    static const QList<QStringList> groups {
        { u"miBusquedaRapida"_s },
        { u"miClientePaciente"_s, u"miConsulta"_s, u"miVacunacion"_s, u"miDietario"_s,
            u"miArchivo"_s, u"miImagenVideo"_s, u"miRecordatorio"_s, u"miSalaEspera"_s,
            u"miPeluqueria"_s },
        { u"miEmpleado"_s, u"miRemuneracion"_s, u"miClinicaRef"_s, u"miMutual"_s,
            u"miEstadistica"_s, u"miEvolucionSemestral"_s, u"miAnalisisEconomico"_s },
        { u"miPresupuesto"_s, u"miAlbaran"_s, u"miFactura"_s, u"miVenta"_s, u"miCajaDiaria"_s },
        { u"miAsiento"_s, u"miSubcuenta"_s, u"miExportacion"_s },
        { u"miProveedor"_s, u"miProductoServicio"_s, u"miCompra"_s, u"miAlmacen"_s,
            u"miProveedorPago"_s },
        { u"miMensaje"_s, u"miCorreoE"_s, u"miCorreoP"_s, u"miSms"_s, u"miInternet"_s,
            u"miGestorPaginaWeb"_s },
        { u"miConsejo"_s, u"miVademecum"_s, u"miDosis"_s, u"miGestacionParto"_s, u"miDieta"_s,
            u"miAlimentacion"_s },
        { u"miPreferenciaLocal"_s, u"miConfiguracion"_s },
        { u"miAyudaManual"_s, u"miAyudaPrimerosPasos"_s, u"miAcercaDe"_s },
    };
    return groups;
}

const Entry *entryOf(const QString &key)
{
    for (const Entry &e : kEntries) {
        if (key == QStringView(e.key))
            return &e;
    }
    return nullptr;
}

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// A tile with the caption's initials, for an entry the icon theme has no picture for. The
// colour follows the toolbar group, so a group reads as one.
QIcon tile(const QString &caption, int group)
{
    static const std::array<QColor, 10> colours { QColor(0x2e, 0x7d, 0x32),
        QColor(0x15, 0x65, 0xc0), QColor(0x6a, 0x1b, 0x9a), QColor(0xef, 0x6c, 0x00),
        QColor(0x45, 0x5a, 0x64), QColor(0x00, 0x83, 0x8f), QColor(0xc6, 0x28, 0x28),
        QColor(0x55, 0x8b, 0x2f), QColor(0x5d, 0x40, 0x37), QColor(0x28, 0x35, 0x93) };
    QString initials;
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (word.size() > 2 && initials.size() < 2)
            initials += word.at(0).toUpper();
    }
    if (initials.isEmpty())
        initials = caption.left(1).toUpper();
    QIcon icon;
    for (const int size : { 16, 24, 32 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[std::size_t(group) % colours.size()]);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(initials.size() > 1 ? size * 5 / 12 : size / 2);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, initials);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

int groupOf(const QString &key)
{
    const QList<QStringList> &groups = toolbarGroups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).contains(key))
            return int(i);
    }
    return int(groups.size());
}

QIcon pictureOf(const Entry &e)
{
    // Without a desktop's icon theme, the common one when it is installed.
    static const bool fallback = [] {
        const QString theme = QIcon::fallbackThemeName();
        if (theme.isEmpty() || theme == u"hicolor"_s)
            QIcon::setFallbackThemeName(u"Adwaita"_s);
        return true;
    }();
    Q_UNUSED(fallback)
    if (e.icon) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(e.icon));
        if (!themed.isNull())
            return themed;
    }
    const QString key = text(e.key);
    // The initials of the caption as the user reads it.
    return tile(AA_M::oAdo().Translate(text(e.caption)), groupOf(key));
}

// The entries the main window answers itself; every other one opens the module of its key.
bool isOwnCommand(QStringView tool)
{
    static const std::array<QStringView, 9> own { u"miCascada", u"miCerrar", u"miCentrar",
        u"miTamano", u"miFondo", u"miAyudaManual", u"miAyudaPrimerosPasos", u"miHerramienta",
        u"miActualizacion" };
    return std::find(own.begin(), own.end(), tool) != own.end();
}

QString iniRead(const QString &key, const QString &fallback)
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, u"Console"_s, key, fallback);
}

} // namespace

QString AA_F::moduleKey(const QString &tool)
{
    return tool.mid(2).toLower();
}

QStringList AA_F::launcherTools()
{
    QStringList out;
    for (const Entry &e : kEntries) {
        if (*e.key != 0 && !isOwnCommand(e.key))
            out << text(e.key);
    }
    return out;
}

void AA_F::markUnavailable()
{
    const QString tip = XX_M_Module::unavailableText();
    const platform::BarBand toolbar = m_ab->bands(u"tbMain"_s);
    for (const Entry &e : kEntries) {
        if (*e.key == 0 || isOwnCommand(e.key) || XX_M_Module::hasWindow(moduleKey(text(e.key))))
            continue;
        QList<platform::BarTool> tools { m_ab->bands(text(e.band)).tools(text(e.key)) };
        if (toolbar.toolNames().contains(text(e.key)))
            tools << toolbar.tools(text(e.key));
        for (const platform::BarTool &tool : tools) {
            tool.setEnabled(false);
            tool.setToolTipText(tip);
        }
    }
}

void AA_F::buildBar()
{
    using platform::BandKind;
    m_ab->addBand(u"Menu"_s, BandKind::Menu).setCaption(u"Menu"_s);
    m_ab->addBand(u"tbMain"_s, BandKind::Toolbar).setCaption(u"Main"_s);
    for (const Title &t : kTitles)
        m_ab->addBand(text(t.band), BandKind::Popup);
    for (const Title &t : kTitles)
        m_ab->addTool(u"Menu"_s, text(t.key), text(t.caption)).setSubBand(text(t.band));
    for (const Entry &e : kEntries) {
        if (*e.key == 0)
            m_ab->addSeparator(text(e.band));
        else
            m_ab->addTool(text(e.band), text(e.key), text(e.caption));
    }
    const QList<QStringList> &groups = toolbarGroups();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0)
            m_ab->addSeparator(u"tbMain"_s);
        for (const QString &key : groups.at(g)) {
            const QString caption = text(entryOf(key)->caption);
            m_ab->addTool(u"tbMain"_s, key, caption, caption);
        }
    }
    connect(m_ab, &platform::Bar::ToolClick, this, &AA_F::ab_ToolClick);
    connect(m_ab, &platform::Bar::BandOpen, this, &AA_F::onBandOpen, Qt::DirectConnection);
    connect(m_ab, &platform::Bar::BandClose, this, &AA_F::onBandClose);
}

void AA_F::setPictures()
{
    for (const Entry &e : kEntries) {
        if (*e.key == 0)
            continue;
        const QIcon picture = pictureOf(e);
        m_ab->bands(text(e.band)).tools(text(e.key)).setPicture(picture);
        const platform::BarBand toolbar = m_ab->bands(u"tbMain"_s);
        if (toolbar.toolNames().contains(text(e.key)))
            toolbar.tools(text(e.key)).setPicture(picture);
    }
}

void AA_F::Form_Load()
{
    // showMain gives the window its caption and maximises it.
    // A workstation without the key starts with the toolbar hidden.
    m_ab->bands(u"tbMain"_s).setVisible(vb::Val(iniRead(u"Toolbar"_s, {})) != 0);
    m_frm->setTimerInterval(10000);
    clearStaleBackups();
    setPictures();
    setStatusBar();
    loadMenu();
    markUnavailable();
}

void AA_F::loadMenu()
{
    const AA_M::State &s = AA_M::g();
    // The manual opens from the compiled help or from its pages unpacked beside it.
    const QString help = s.sPathHelp + u"/"_s + XX_M_Message::messageText(508);
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    if (!u.File_Exists(help + u".chm"_s, 0, false)
        && !u.File_Exists(help + u"/Files/Ayuda.htm"_s, 0, false))
        m_ab->bands(u"puAyuda"_s).tools(u"miAyudaManual"_s).setVisible(false);

    for (const Title &t : kTitles) {
        if (*t.description != 0)
            setMenu(u"Menu"_s, text(t.key), {}, text(t.description));
    }
    for (const Entry &e : kEntries) {
        if (*e.description != 0)
            setMenu(text(e.band), text(e.key), text(e.shortcut), text(e.description));
    }
    if (s.bSistemaUsa) {
        m_ab->bands(u"puFacturacion"_s).tools(u"miFactura"_s).setVisible(false);
        m_ab->bands(u"tbMain"_s).tools(u"miFactura"_s).setVisible(false);
        m_ab->RecalcLayout();
    }
    if (s.bResultadosLimitados) {
        m_ab->bands(u"puClinica"_s).tools(u"miBusquedaRapida"_s).setVisible(false);
        m_ab->bands(u"tbMain"_s).tools(u"miBusquedaRapida"_s).setVisible(false);
        m_ab->RecalcLayout();
    }
}

void AA_F::setMenu(const QString &sBand, const QString &sTool, const QString &sShortcut,
    const QString &sDescription)
{
    try {
        const platform::BarTool tool = m_ab->bands(sBand).tools(sTool);
        tool.setDescription(AA_M::oAdo().Translate(sDescription));
        if (!sShortcut.isEmpty())
            tool.setShortcut(sShortcut);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"AA_F::setMenu"_s);
        AA_M::endAfterError();
    }
}

void AA_F::ab_ToolClick(const QString &tool)
{
    try {
        dispatch(tool);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"AA_F::ab_ToolClick"_s, u"Tool="_s + tool);
        AA_M::endAfterError();
    }
}

void AA_F::dispatch(const QString &tool)
{
    // Menu titles only open their pull-downs.
    if (tool.startsWith(u"mn"_s))
        return;
    if (tool == u"miCascada"_s || tool == u"miCerrar"_s || tool == u"miCentrar"_s) {
        arrangeWindows(tool == u"miCascada"_s ? 0 : tool == u"miCerrar"_s ? 1 : 2);
        return;
    }
    if (tool == u"miTamano"_s) {
        m_frm->FormChild(new PF_F_Ventana());
        return;
    }
    if (tool == u"miFondo"_s) {
        chooseBackground();
        return;
    }
    if (tool == u"pnFecha"_s) {
        m_frm->FormChild(new XX_F_Date());
        return;
    }
    if (tool == u"pnNet"_s) {
        showConnections();
        return;
    }
    if (tool == u"pnInet"_s) {
        showPublicIp();
        return;
    }
    if (tool == u"miAyudaManual"_s) {
        AA_M::oUniversal().App_HtmlHelp({});
        return;
    }
    if (tool == u"miAyudaPrimerosPasos"_s) {
        AA_M::oUniversal().App_OpenFile(
            AA_M::g().sPathHelp + u"/"_s + XX_M_Message::messageText(296) + u".pdf"_s);
        return;
    }
    if (tool == u"miHerramienta"_s) {
        toggleToolbar();
        return;
    }
    if (tool == u"miActualizacion"_s) {
        startUpdater();
        return;
    }
    if (tool == u"pnDescripcion"_s || tool == u"pnSucursal"_s || tool == u"pnUsuario"_s)
        return;
    if (launcher)
        launcher(moduleKey(tool), QString());
}

void AA_F::startUpdater()
{
    const QString updater = AA_M::g().sPathExe + u"/kivora-updater"_s;
    const QFileInfo info(updater);
    std::optional<qint64> started;
    if (info.isFile() && info.isExecutable() && !updater.contains(u'"'))
        started = platform::process::startDetached(u"\""_s + updater + u"\""_s);
    if (!started) {
        // Without the updater the program goes on.
        XX_M_Message::message(4, 188, 0);
        return;
    }
    AA_M::Finish(false);
}

void AA_F::toggleToolbar()
{
    // By the value's number, as the load reads it, so the toolbar and the setting agree.
    const bool shown = vb::Val(iniRead(u"Toolbar"_s, u"0"_s)) != 0;
    AA_M::oUniversal().File_IniWrite(
        AA_M::g().sPathIni, u"Console"_s, u"Toolbar"_s, shown ? u"0"_s : u"1"_s);
    m_ab->bands(u"tbMain"_s).setVisible(!shown);
    m_ab->RecalcLayout();
}

void AA_F::onBandOpen(const QString &band, bool &cancel)
{
    if (band.compare(u"SysCustomize"_s, Qt::CaseInsensitive) == 0)
        cancel = true;
    bMenuOpen = true;
}

void AA_F::onBandClose(const QString &band)
{
    Q_UNUSED(band)
    bMenuOpen = false;
}

void AA_F::Form_Activate()
{
    if (!m_employeeChecked) {
        // Set first: the box itself takes the activation away and gives it back.
        m_employeeChecked = true;
        if (AA_M::g().nIdEmpleado == 0)
            XX_M_Message::message(4, 220, 0);
    }
    if (remindersCheck)
        remindersCheck();
}

void AA_F::waitForTimerPass()
{
    const qint64 start = platform::Clock::monotonicMs();
    while (bTimerBusy && platform::Clock::monotonicMs() - start < qint64(kTimerWaitSeconds) * 1000)
        AA_M::oUniversal().App_Wait(1);
}

bool AA_F::closeChildren()
{
    // From the last loaded down: a child closes before the window that opened it.
    const QList<platform::Form *> forms = platform::Form::loadedForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        if (*it != this && !(*it)->unloadFor(platform::vbFormMDIForm))
            return false;
    }
    return true;
}

void AA_F::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode)
    // A second close while the first one waits is the same close.
    if (m_closing) {
        Cancel = 1;
        return;
    }
    m_closing = true;
    const bool yes = XX_M_Message::message(6, 69).toBool();
    if (!yes) {
        m_closing = false;
        Cancel = 1;
        return;
    }
    waitForTimerPass();
    // A window that refuses to close keeps the program open.
    if (!closeChildren()) {
        m_closing = false;
        Cancel = 1;
        return;
    }
    AA_M::Finish(false);
}

} // namespace Kivora
