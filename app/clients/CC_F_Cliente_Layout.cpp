// The client record's controls: where each field sits, its column and its label.
#include "CC_F_Cliente.h"
#include "XX_M_General.h"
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

int rowTop(int row)
{
    return kRowTop + row * kRowStep;
}

int fieldLeft(int column)
{
    return kColumn[column] + kLabelWidth;
}

void tagged(QWidget *w, const char *column)
{
    if (column)
        w->setProperty(platform::kTagProperty, QString::fromLatin1(column));
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, int left, int top,
    int width = kLabelWidth)
{
    auto *lbl = new QLabel(text, parent);
    lbl->setObjectName(name);
    Control(lbl).move(left, top, width, kRowHeight);
    return lbl;
}

QLineEdit *box(QWidget *parent, const QString &name, const char *column, int left, int top,
    int width, int maxLength)
{
    auto *tx = new QLineEdit(parent);
    tx->setObjectName(name);
    tagged(tx, column);
    if (maxLength > 0)
        tx->setMaxLength(maxLength);
    Control(tx).move(left, top, width, kRowHeight);
    return tx;
}

// A field with its label in one of the three columns of a row.
QLineEdit *field(QWidget *parent, const QString &name, const char *column, const QString &text,
    int row, int col, int maxLength, int width = kFieldWidth)
{
    caption(parent, u"lbl"_s + name.left(name.size() - 3).mid(3), text, kColumn[col], rowTop(row));
    return box(parent, name, column, fieldLeft(col), rowTop(row), width, maxLength);
}

QComboBox *combo(QWidget *parent, const QString &name, const char *column, bool editable, int left,
    int top, int width)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    tagged(cb, column);
    cb->setEditable(editable);
    if (editable)
        cb->setInsertPolicy(QComboBox::NoInsert);
    Control(cb).move(left, top, width, kRowHeight);
    return cb;
}

QCheckBox *check(QWidget *parent, const QString &name, const char *column, const QString &text,
    int left, int top, int width)
{
    auto *ck = new QCheckBox(text, parent);
    ck->setObjectName(name);
    tagged(ck, column);
    Control(ck).move(left, top, width, kRowHeight);
    return ck;
}

QLabel *hiddenLabel(QWidget *parent, const QString &name, const char *column)
{
    auto *lbl = new QLabel(parent);
    lbl->setObjectName(name);
    tagged(lbl, column);
    lbl->hide();
    return lbl;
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
    caption(parent, u"lbl"_s + name.mid(10, name.size() - 13), text, left, 255, 700);
    QLineEdit *tx = box(parent, name, nullptr, left + 700, 255, 1050, 0);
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
    ckActivo_TX = check(fr, u"ckActivo_TX"_s, "bActivo", u"Activo"_s, fieldLeft(0), rowTop(0), 850);
    ckGenerico_TX = check(
        fr, u"ckGenerico_TX"_s, "bGenerico", u"Genérico"_s, fieldLeft(0) + 850, rowTop(0), 1100);
    ckGenerico_TX->setToolTip(u"Se utiliza para clientes genéricos (ej: Cliente de Tienda)"_s);
    caption(fr, u"lblTipo"_s, u" Tipo"_s, kColumn[1], rowTop(0));
    cboTipo_SN
        = combo(fr, u"cboTipo_SN"_s, "nIdTipoCliente", true, fieldLeft(1), rowTop(0), kFieldWidth);
    caption(fr, u"lblTarifa"_s, u" Tarifa"_s, kColumn[2], rowTop(0));
    cboTarifa_TX
        = combo(fr, u"cboTarifa_TX"_s, "nPvpUtilizado", false, fieldLeft(2), rowTop(0), 800);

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
    caption(fr, u"lblReferente"_s, u" Referente"_s, kColumn[0], rowTop(6));
    lblIdReferente = hiddenLabel(fr, u"lblIdReferente"_s, "nIdReferente");
    txtReferente_XX = box(fr, u"txtReferente_XX"_s, nullptr, fieldLeft(0), rowTop(6), 1680, 0);
    Control(txtReferente_XX).setLocked(true);
    cmdReferente = new QPushButton(u"..."_s, fr);
    cmdReferente->setObjectName(u"cmdReferente"_s);
    Control(cmdReferente).setIndex(0);
    Control(cmdReferente).move(fieldLeft(0) + 1700, rowTop(6), 300, kRowHeight);
    txtFechaAlta_LD = field(fr, u"txtFechaAlta_LD"_s, "dAlta", u" Fecha Alta"_s, 6, 1, 0);
    txtFechaBaja_LD = field(fr, u"txtFechaBaja_LD"_s, "dBaja", u" Fecha Baja"_s, 6, 2, 0);

    // Row 7: the payment type and the switch between the amounts and the debt banner.
    caption(fr, u"lblTipoCobro"_s, u" Cobro"_s, kColumn[0], rowTop(7));
    cboTipoCobro_SN = combo(
        fr, u"cboTipoCobro_SN"_s, "nIdTipoCobro", true, fieldLeft(0), rowTop(7), kFieldWidth);
    ckFacturacion_TX
        = check(fr, u"ckFacturacion_TX"_s, nullptr, u"Detalle"_s, kColumn[1], rowTop(7), 1500);
    lblnIdUsuario = hiddenLabel(fr, u"lblnIdUsuario"_s, "nIdUsuario");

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
    caption(frImportes, u"lblCobro"_s, u" Cobro"_s, 5340, 255, 600);
    lblUltimoCobro_LD = new QLabel(frImportes);
    lblUltimoCobro_LD->setObjectName(u"lblUltimoCobro_LD"_s);
    Control(lblUltimoCobro_LD).move(5940, 255, 1100, kRowHeight);
    ckAvisoDeuda_TX = check(
        frImportes, u"ckAvisoDeuda_TX"_s, "bAvisoDeuda", u"Aviso de deuda"_s, 7150, 255, 1900);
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
    txtNotas_TX = new QPlainTextEdit(notesPage);
    txtNotas_TX->setObjectName(u"txtNotas_TX"_s);
    tagged(txtNotas_TX, "mNotas");
    Control(SSTab1).move(
        kColumn[0], lowerTop, fieldLeft(1) + kFieldWidth - kColumn[0], lowerHeight);
    Control(txtNotas_TX).move(45, 45, fieldLeft(1) + kFieldWidth - kColumn[0] - 150, 690);

    frCorreo = new QGroupBox(u"Cartas"_s, fr);
    frCorreo->setObjectName(u"frCorreo"_s);
    Control(frCorreo).move(kColumn[2], lowerTop, kFrameWidth - kColumn[2] - 90, lowerHeight);
    caption(frCorreo, u"lblUltimaCarta"_s, u" Ultima enviada"_s, 60, 210, 1450);
    txtUltimaCarta_LD = box(frCorreo, u"txtUltimaCarta_LD"_s, "dUltimaCarta", 1530, 210, 1350, 0);
    caption(frCorreo, u"lblCartasEnviadas"_s, u" Enviadas"_s, 60, 525, 1450);
    txtCartasEnviadas_NU
        = box(frCorreo, u"txtCartasEnviadas_NU"_s, "nCartasEnviadas", 1530, 525, 700, 0);
    caption(frCorreo, u"lblLenguajeCartas"_s, u" Lenguaje"_s, 60, 840, 1450);
    cboLenguajeCartas_TX
        = combo(frCorreo, u"cboLenguajeCartas_TX"_s, "sLenguajeCartas", true, 1530, 840, 1350);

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
        { "bnEmail", "Enviar E-Mail", "" },
        { "bnSms", "Enviar sms a este cliente", "" },
        { "bnQuotation", "Presupuestos", "" },
        { "bnInvoice", "Albaranes", "" },
        { "bnReceipt", "Facturas", "" },
        { "bnProductsServicesSelled", "Productos y Servicios Vendidos", "" },
    };
    ab = kit::toolbar(this, u"ab"_s, u"tbBasic"_s, tools,
        std::bind_front(&CC_F_Cliente::ab_ToolClick, this), u"Basic"_s);

    statusbar = XX_M_General::newStatusBar(this);
}

void CC_F_Cliente::createHistory()
{
    frHistorial = new QFrame(this);
    frHistorial->setObjectName(u"frHistorial"_s);
    caption(frHistorial, u"lblHistorial"_s, u" Historial"_s, 0, 30);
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
    const int height = std::max(twips::px(1500), r.bottom() - top);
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
