// The client record's controls: where each field sits, its column and its label.
#include "CC_F_Cliente.h"
#include "XX_M_General.h"
#include "kit/Fields.h"
#include "kit/Toolbar.h"

#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
using platform::Control;

namespace {

// Three columns of label and field, in twips within the record frame.
constexpr int kRowTop = 150;
constexpr int kRowStep = 330;
constexpr int kRowHeight = 285;
constexpr int kLabelWidth = 1050;
constexpr int kFieldWidth = 1950;
constexpr int kColumn[] = { 90, 3180, 6270 };
constexpr int kFrameWidth = 9360;
// The least of the history: its caption, a few rows and its help line.
constexpr int kHistoryFloor = 1500;

int rowTop(int row)
{
    return kRowTop + row * kRowStep;
}

int fieldLeft(int column)
{
    return kColumn[column] + kLabelWidth;
}

// A field with its label in one of the three columns of a row.
QLineEdit *field(QWidget *parent, const QString &name, const char *column, const QString &text,
    int row, int col, int maxLength, int width = kFieldWidth)
{
    Fields::caption(parent, text, { kColumn[col], rowTop(row), kLabelWidth, kRowHeight },
        u"lbl"_s + name.left(name.size() - 3).mid(3));
    return Fields::box(parent, name, QString::fromLatin1(column),
        { fieldLeft(col), rowTop(row), width, kRowHeight }, maxLength);
}

void bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// An amount kept by the billing recalculation: shown only, so it carries no column.
QLineEdit *amount(
    QWidget *parent, const QString &name, const QString &text, const QString &tip, int left)
{
    Fields::caption(
        parent, text, { left, 255, 700, kRowHeight }, u"lbl"_s + name.mid(10, name.size() - 13));
    QLineEdit *tx = Fields::box(parent, name, QString(), { left + 700, 255, 1050, kRowHeight });
    tx->setToolTip(tip);
    Control(tx).setLocked(true);
    Control(tx).setBackColor(0xE0E0E0);
    tx->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return tx;
}

} // namespace

void CC_F_Cliente::createControls()
{
    fr = new QGroupBox(this);
    fr->setObjectName(u"fr"_s);
    Control(fr).setIndex(1);

    // Row 0: the flags, the type and the tariff.
    ckActivo_TX = Fields::check(fr, u"ckActivo_TX"_s, u"bActivo"_s, u"Activo"_s,
        { fieldLeft(0), rowTop(0), 850, kRowHeight });
    ckGenerico_TX = Fields::check(fr, u"ckGenerico_TX"_s, u"bGenerico"_s, u"Genérico"_s,
        { fieldLeft(0) + 850, rowTop(0), 1100, kRowHeight });
    ckGenerico_TX->setToolTip(u"Se utiliza para clientes genéricos (ej: Cliente de Tienda)"_s);
    Fields::caption(
        fr, u" Tipo"_s, { kColumn[1], rowTop(0), kLabelWidth, kRowHeight }, u"lblTipo"_s);
    cboTipo_SN = Fields::combo(fr, u"cboTipo_SN"_s, u"nIdTipoCliente"_s, true,
        { fieldLeft(1), rowTop(0), kFieldWidth, kRowHeight });
    Fields::caption(
        fr, u" Tarifa"_s, { kColumn[2], rowTop(0), kLabelWidth, kRowHeight }, u"lblTarifa"_s);
    cboTarifa_TX = Fields::combo(fr, u"cboTarifa_TX"_s, u"nPvpUtilizado"_s, false,
        { fieldLeft(2), rowTop(0), 800, kRowHeight });

    // Rows 1 to 5: name, document, address and contact.
    const int wide = fieldLeft(1) + kFieldWidth - fieldLeft(0);
    txtCliente_TX = field(fr, u"txtCliente_TX"_s, "sCliente", u" Nombre"_s, 1, 0, 100, wide);
    bold(txtCliente_TX);
    // The record's one required field.
    txtCliente_TX->setProperty(platform::kCausesValidationProperty, false);
    txtDni_TX = field(fr, u"txtDni_TX"_s, "sDni", u" D.N.I."_s, 1, 2, 50);
    txtDomicilio_TX
        = field(fr, u"txtDomicilio_TX"_s, "sDomicilio", u" Domicilio"_s, 2, 0, 100, wide);
    txtCodigo_TX = field(fr, u"txtCodigo_TX"_s, "sCodigo", u" Código"_s, 2, 2, 50);
    txtPoblacion_TX = field(fr, u"txtPoblacion_TX"_s, "sPoblacion", u" Población"_s, 3, 0, 50);
    txtProvincia_TX = field(fr, u"txtProvincia_TX"_s, "sProvincia", u" Provincia"_s, 3, 1, 50);
    txtCP_TX = field(fr, u"txtCP_TX"_s, "sCodigoPostal", u" C.Postal"_s, 3, 2, 10);
    txtTelef1_TX = field(fr, u"txtTelef1_TX"_s, "sTelefono1", u" Teléfono"_s, 4, 0, 15);
    txtTelef2_TX = field(fr, u"txtTelef2_TX"_s, "sTelefono2", u" Móvil"_s, 4, 1, 15);
    txtFax_TX = field(fr, u"txtFax_TX"_s, "sFax", u" Fax"_s, 4, 2, 15);
    txtEMail_HM = field(fr, u"txtEMail_HM"_s, "sEMail", u" Correo-E"_s, 5, 0, 50, wide);
    txtCuenta_TX = field(fr, u"txtCuenta_TX"_s, "sCuenta", u" Cuenta"_s, 5, 2, 50);

    // Row 6: the referrer and the dates.
    Fields::caption(
        fr, u" Referente"_s, { kColumn[0], rowTop(6), kLabelWidth, kRowHeight }, u"lblReferente"_s);
    lblIdReferente = Fields::hidden(fr, u"lblIdReferente"_s, u"nIdReferente"_s);
    txtReferente_XX = Fields::box(
        fr, u"txtReferente_XX"_s, QString(), { fieldLeft(0), rowTop(6), 1680, kRowHeight });
    Control(txtReferente_XX).setLocked(true);
    cmdReferente = new QPushButton(u"..."_s, fr);
    cmdReferente->setObjectName(u"cmdReferente"_s);
    Control(cmdReferente).setIndex(0);
    Control(cmdReferente).move(fieldLeft(0) + 1700, rowTop(6), 300, kRowHeight);
    txtFechaAlta_LD = field(fr, u"txtFechaAlta_LD"_s, "dAlta", u" Fecha Alta"_s, 6, 1, 0);
    txtFechaBaja_LD = field(fr, u"txtFechaBaja_LD"_s, "dBaja", u" Fecha Baja"_s, 6, 2, 0);

    // Row 7: the payment type and the switch between the amounts and the debt banner.
    Fields::caption(
        fr, u" Cobro"_s, { kColumn[0], rowTop(7), kLabelWidth, kRowHeight }, u"lblTipoCobro"_s);
    cboTipoCobro_SN = Fields::combo(fr, u"cboTipoCobro_SN"_s, u"nIdTipoCobro"_s, true,
        { fieldLeft(0), rowTop(7), kFieldWidth, kRowHeight });
    ckFacturacion_TX = Fields::check(fr, u"ckFacturacion_TX"_s, QString(), u"Detalle"_s,
        { kColumn[1], rowTop(7), 1500, kRowHeight });
    lblnIdUsuario = Fields::hidden(fr, u"lblnIdUsuario"_s, u"nIdUsuario"_s);

    // Row 8: the amounts (hidden until "Detalle") and, in their place, the debt banner.
    const int bandTop = rowTop(8);
    frImportes = new QGroupBox(u"Importe"_s, fr);
    frImportes->setObjectName(u"frImportes"_s);
    Control(frImportes).move(kColumn[0], bandTop - 30, kFrameWidth - 180, 600);
    txtImporteEmitido_MN = amount(frImportes, u"txtImporteEmitido_MN"_s, u" Emitido"_s,
        u"Importe facturado por el cliente"_s, 90);
    txtImporteCobrado_MN = amount(frImportes, u"txtImporteCobrado_MN"_s, u" Cobrado"_s,
        u"Importe abonado por el cliente"_s, 1840);
    txtImporteSaldo_MN = amount(
        frImportes, u"txtImporteSaldo_MN"_s, u" Saldo"_s, u"Importe pendiente del cliente"_s, 3590);
    bold(txtImporteSaldo_MN);
    Fields::caption(frImportes, u" Cobro"_s, { 5340, 255, 600, kRowHeight }, u"lblCobro"_s);
    lblUltimoCobro_LD = new QLabel(frImportes);
    lblUltimoCobro_LD->setObjectName(u"lblUltimoCobro_LD"_s);
    Control(lblUltimoCobro_LD).move(5940, 255, 1100, kRowHeight);
    ckAvisoDeuda_TX = Fields::check(frImportes, u"ckAvisoDeuda_TX"_s, u"bAvisoDeuda"_s,
        u"Aviso de deuda"_s, { 7150, 255, 1900, kRowHeight });
    frImportes->hide();

    lblDeudor = new QLabel(fr);
    lblDeudor->setObjectName(u"lblDeudor"_s);
    lblDeudor->setAlignment(Qt::AlignCenter);
    Control(lblDeudor).setForeColor(0x000080);
    QFont banner(u"Times New Roman"_s);
    banner.setPointSizeF(14.25);
    banner.setBold(true);
    lblDeudor->setFont(banner);
    Control(lblDeudor).move(kColumn[0], bandTop + 30, kFrameWidth - 180, 510);
    lblDeudor->hide();

    // Below: the notes and the letters.
    const int lowerTop = bandTop + 600;
    const int lowerHeight = 1140;
    SSTab1 = new QTabWidget(fr);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *notesPage = new QWidget;
    SSTab1->addTab(notesPage, u"Notas"_s);
    txtNotas_TX = Fields::memo(notesPage, u"txtNotas_TX"_s, u"mNotas"_s);
    Control(SSTab1).move(
        kColumn[0], lowerTop, fieldLeft(1) + kFieldWidth - kColumn[0], lowerHeight);
    Control(txtNotas_TX).move(45, 45, fieldLeft(1) + kFieldWidth - kColumn[0] - 150, 690);

    frCorreo = new QGroupBox(u"Cartas"_s, fr);
    frCorreo->setObjectName(u"frCorreo"_s);
    Control(frCorreo).move(kColumn[2], lowerTop, kFrameWidth - kColumn[2] - 90, lowerHeight);
    Fields::caption(
        frCorreo, u" Ultima enviada"_s, { 60, 210, 1450, kRowHeight }, u"lblUltimaCarta"_s);
    txtUltimaCarta_LD = Fields::box(
        frCorreo, u"txtUltimaCarta_LD"_s, u"dUltimaCarta"_s, { 1530, 210, 1350, kRowHeight });
    Fields::caption(
        frCorreo, u" Enviadas"_s, { 60, 525, 1450, kRowHeight }, u"lblCartasEnviadas"_s);
    txtCartasEnviadas_NU = Fields::box(
        frCorreo, u"txtCartasEnviadas_NU"_s, u"nCartasEnviadas"_s, { 1530, 525, 700, kRowHeight });
    Fields::caption(
        frCorreo, u" Lenguaje"_s, { 60, 840, 1450, kRowHeight }, u"lblLenguajeCartas"_s);
    cboLenguajeCartas_TX = Fields::combo(frCorreo, u"cboLenguajeCartas_TX"_s, u"sLenguajeCartas"_s,
        true, { 1530, 840, 1350, kRowHeight });

    Control(fr).move(60, 0, kFrameWidth, lowerTop + lowerHeight + 90);

    // The banner a hand-over to the patient record shows while the window closes.
    frCartel = new QFrame(this);
    frCartel->setObjectName(u"frCartel"_s);
    frCartel->setFrameShape(QFrame::Box);
    frCartel->setAutoFillBackground(true);
    auto *cartel = new QLabel(u"Cargando pantalla. Espere por favor..."_s, frCartel);
    cartel->setObjectName(u"lblCartel"_s);
    cartel->setAlignment(Qt::AlignCenter);
    bold(cartel);
    Control(frCartel).move(2400, 2400, 4800, 900);
    Control(cartel).move(60, 60, 4680, 780);
    frCartel->hide();
}

void CC_F_Cliente::createToolbar()
{
    // These tools have no tip of their own.
    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda", "" },
        { "bnPrint", "Presentación Preliminar", "", {}, true },
        { "bnSave", "Guardar datos", "" },
        { "bnPatient", "Ver Paciente", "" },
        { "bnCardLabel", "Etiqueta para tarjeta de cliente", "" },
        { .name = "bnEmail", .caption = "Enviar E-Mail", .tip = "", .module = "correoe" },
        { .name = "bnSms", .caption = "Enviar sms a este cliente", .tip = "", .module = "sms" },
        { .name = "bnQuotation", .caption = "Presupuestos", .tip = "", .module = "presupuesto" },
        { .name = "bnInvoice", .caption = "Albaranes", .tip = "", .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .tip = "", .module = "factura" },
        { .name = "bnProductsServicesSelled",
            .caption = "Productos y Servicios Vendidos",
            .tip = "",
            .module = "venta" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbBasic"_s, tools,
        std::bind_front(&CC_F_Cliente::ab_ToolClick, this), u"Basic"_s);

    statusbar = XX_M_General::newStatusBar(this);
}

void CC_F_Cliente::createHistory()
{
    frHistorial = new QFrame(this);
    frHistorial->setObjectName(u"frHistorial"_s);
    Fields::caption(
        frHistorial, u" Historial"_s, { 0, 30, kLabelWidth, kRowHeight }, u"lblHistorial"_s);
    cboHistorial_SN = new QComboBox(frHistorial);
    cboHistorial_SN->setObjectName(u"cboHistorial_SN"_s);
    Control(cboHistorial_SN).move(kLabelWidth, 30, 3000, kRowHeight);
    gridHistorial = new platform::FlexGrid(frHistorial);
    gridHistorial->setObjectName(u"gridHistorial"_s);
    gridHistorial->setToolTip(u"doble-click para ir al ítem seleccionado"_s);
    lblHistorialAyuda = new QLabel(u"doble-click para ir al ítem seleccionado"_s, frHistorial);
    lblHistorialAyuda->setObjectName(u"lblHistorialAyuda"_s);
    lblHistorialAyuda->setAlignment(Qt::AlignCenter);
}

void CC_F_Cliente::placeControls()
{
    if (!fr || !frHistorial)
        return;
    // The bars take their room as the window's margins; the record frame keeps its size and
    // the history takes what is left below it.
    const QRect r = contentsRect();
    const int margin = twips::px(60);
    const QSize frame = fr->size();
    fr->move(r.left() + margin, r.top());
    const int top = fr->geometry().bottom() + margin;
    // The window shrinks as far as the record and the history's floor, and no further.
    setMinimumHeight(
        QWidget::height() - r.height() + frame.height() + margin + twips::px(kHistoryFloor));
    const int height = std::max(twips::px(kHistoryFloor), r.bottom() - top);
    frHistorial->setGeometry(
        r.left() + margin, top, std::max(frame.width(), r.width() - 2 * margin), height);
    const int row = twips::px(kRowStep) + twips::px(30);
    const int hint = twips::px(kRowHeight);
    gridHistorial->setGeometry(0, row, frHistorial->width(), height - row - hint);
    lblHistorialAyuda->setGeometry(0, height - hint, frHistorial->width(), hint);
    frCartel->move(r.left() + (r.width() - frCartel->width()) / 2,
        r.top() + (r.height() - frCartel->height()) / 2);
}

} // namespace Kivora
