// The patient record's controls: the toolbars, the header with the photo and the four pages.
#include "CC_F_Paciente.h"
#include "XX_M_General.h"
#include "kit/Fields.h"
#include "kit/Toolbar.h"

#include "controls/grid/Ov_C_Grid.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/PictureBox.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;

namespace {

void tagOf(QWidget *w, const char *column)
{
    w->setProperty(platform::kTagProperty, QString::fromUtf8(column));
}

QGridLayout *gridOf(QWidget *w)
{
    auto *layout = new QGridLayout(w);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    return layout;
}

QLineEdit *lineBox(QWidget *parent, QGridLayout *layout, const QString &name,
    const QString &caption, const char *column, int maxLength, int row, int col, int span = 1)
{
    QLineEdit *tx = Fields::box(parent, name, QString::fromUtf8(column), maxLength);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, parent), row, col);
    layout->addWidget(tx, row, col + 1, 1, span);
    return tx;
}

QComboBox *comboBox(QWidget *parent, QGridLayout *layout, const QString &name,
    const QString &caption, const char *column, bool editable, int row, int col)
{
    QComboBox *cb = Fields::combo(parent, name, QString::fromUtf8(column), editable);
    // Long lookup texts must not widen the window's columns.
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(8);
    layout->addWidget(new QLabel(caption, parent), row, col);
    layout->addWidget(cb, row, col + 1);
    return cb;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int index = -1)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (index >= 0)
        b->setProperty(platform::kIndexProperty, index);
    b->setAutoDefault(false);
    return b;
}

} // namespace

void CC_F_Paciente::buildToolbars()
{
    // These tools have no tip of their own.
    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda", "" },
        { "bnPrint", "Presentación Preliminar", "" },
        { "bnSave", "Guardar datos", "" },
        { "bnClient", "Ver Cliente", "" },
        { .name = "bnAgenda", .caption = "Dietario", .tip = "", .module = "dietario" },
        { .name = "bnConsultations", .caption = "Consultas", .tip = "", .module = "consulta" },
        { "bnPrescriptionLabel", "Etiqueta de Prescripción", "" },
        { "bnCrematoryDeliveryLabel", "Etiqueta de Envío", "" },
        { "bnDocuments", "Documentos", "" },
        { .name = "bnArchive", .caption = "Archivo", .tip = "", .module = "archivo" },
        { .name = "bnImagesVideos",
            .caption = "Imágenes y Videos",
            .tip = "",
            .module = "imagenvideo" },
        { .name = "bnQuotation", .caption = "Presupuestos", .tip = "", .module = "presupuesto" },
        { .name = "bnInvoice", .caption = "Albaranes", .tip = "", .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .tip = "", .module = "factura" },
        { .name = "bnVaccinations", .caption = "Vacunaciones", .tip = "", .module = "vacunacion" },
        { .name = "bnDosage", .caption = "Calculador de Dosis", .tip = "", .module = "dosis" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbBasic"_s, tools, std::bind_front(&CC_F_Paciente::ab_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);
}

void CC_F_Paciente::buildHeader()
{
    fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    fr->setProperty(platform::kIndexProperty, 1);
    fr->setFrameShape(QFrame::StyledPanel);
    QGridLayout *l = gridOf(fr);
    for (int c : { 1, 4 })
        l->setColumnStretch(c, 1);

    lblIdPaciente = Fields::hidden(fr, u"lblIdPaciente"_s, u"nIdPaciente"_s);
    lblIdCliente = Fields::hidden(fr, u"lblIdCliente"_s, u"nIdCliente"_s);
    lblSexo = Fields::hidden(fr, u"lblSexo"_s, u"sSexo"_s);

    txtPaciente_TX = lineBox(fr, l, u"txtPaciente_TX"_s, u" Paciente"_s, "sPaciente", 50, 0, 0);
    // The record's one required field.
    txtPaciente_TX->setProperty(platform::kCausesValidationProperty, false);

    l->addWidget(new QLabel(u" Cliente"_s, fr), 0, 3);
    {
        auto *row = new QHBoxLayout;
        txtNombreCliente_XX = new QLineEdit(fr);
        txtNombreCliente_XX->setObjectName(u"txtNombreCliente_XX"_s);
        txtNombreCliente_XX->setReadOnly(true);
        cmdClientePaciente = button(fr, u"cmdClientePaciente"_s, u"..."_s, 0);
        cmdClientePaciente->setFixedWidth(28);
        row->addWidget(txtNombreCliente_XX, 1);
        row->addWidget(cmdClientePaciente);
        l->addLayout(row, 0, 4);
    }

    l->addWidget(new QLabel(u" Sexo"_s, fr), 1, 0);
    {
        auto *row = new QHBoxLayout;
        opSexo1_TX = new QRadioButton(u"Macho"_s, fr);
        opSexo1_TX->setObjectName(u"opSexo1_TX"_s);
        opSexo2_TX = new QRadioButton(u"Hembra"_s, fr);
        opSexo2_TX->setObjectName(u"opSexo2_TX"_s);
        row->addWidget(opSexo1_TX);
        row->addWidget(opSexo2_TX);
        row->addStretch(1);
        l->addLayout(row, 1, 1);
    }
    l->addWidget(new QLabel(u" Fecha Nac"_s, fr), 1, 3);
    {
        auto *row = new QHBoxLayout;
        txtNacimiento_LD = new QLineEdit(fr);
        txtNacimiento_LD->setObjectName(u"txtNacimiento_LD"_s);
        tagOf(txtNacimiento_LD, "dNacimiento");
        txtNacimiento_LD->setMaxLength(10);
        txtNacimiento_LD->setFixedWidth(90);
        lblEdad = new QLabel(fr);
        lblEdad->setObjectName(u"lblEdad"_s);
        row->addWidget(txtNacimiento_LD);
        row->addWidget(lblEdad, 1);
        l->addLayout(row, 1, 4);
    }
    cboEspecie_SR
        = comboBox(fr, l, u"cboEspecie_SR"_s, u" Especie"_s, "nIdTipoEspecie", true, 2, 0);
    cboRaza_SR = comboBox(fr, l, u"cboRaza_SR"_s, u" Raza"_s, "nIdTipoRaza", true, 2, 3);
    {
        auto *row = new QHBoxLayout;
        ckActivo_TX = Fields::check(fr, u"ckActivo_TX"_s, u"bActivo"_s, u"Activo"_s);
        ckRecibeCorreo_TX
            = Fields::check(fr, u"ckRecibeCorreo_TX"_s, u"bRecibeCorreo"_s, u"Recibe correo"_s);
        ckPedigree_TX = Fields::check(fr, u"ckPedigree_TX"_s, u"bPedigree"_s, u"Pedigree"_s);
        row->addWidget(ckActivo_TX);
        row->addWidget(ckRecibeCorreo_TX);
        row->addWidget(ckPedigree_TX);
        row->addStretch(1);
        l->addLayout(row, 3, 0, 1, 5);
    }
    txtReferencia_TX = lineBox(fr, l, u"txtReferencia_TX"_s, u" Ref1"_s, "sReferencia", 50, 4, 0);
    txtReferencia2_TX
        = lineBox(fr, l, u"txtReferencia2_TX"_s, u" Ref2"_s, "sReferencia2", 50, 4, 3);
    Text2 = lineBox(fr, l, u"Text2"_s, u" Ref3"_s, "sReferencia3", 50, 5, 0);
    Text1 = lineBox(fr, l, u"Text1"_s, u" Ref4"_s, "sReferencia4", 50, 5, 3);

    // The photo frame "Imagen", at the header's right, its buttons below the picture.
    frImagen = new QGroupBox(u"Imagen"_s, fr);
    frImagen->setObjectName(u"frImagen"_s);
    auto *photo = new QVBoxLayout(frImagen);
    photo->setContentsMargins(4, 2, 4, 4);
    photo->setSpacing(3);
    imgFoto = new QLabel(frImagen);
    imgFoto->setObjectName(u"imgFoto"_s);
    imgFoto->setProperty(platform::kTypeNameProperty, u"Image"_s);
    imgFoto->setFixedSize(twips::size(kPhotoWidthTwips, kPhotoHeightTwips));
    imgFoto->setScaledContents(true);
    imgFoto->setFrameShape(QFrame::Box);
    photo->addWidget(imgFoto, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    cmdFotoAdquirir = button(frImagen, u"cmdFotoAdquirir"_s, u"Adquirir foto"_s);
    cmdFotoBorrar = button(frImagen, u"cmdFotoBorrar"_s, u"Borrar foto"_s);
    buttons->addWidget(cmdFotoAdquirir);
    buttons->addWidget(cmdFotoBorrar);
    photo->addLayout(buttons);
    frImagen->setMinimumWidth(
        cmdFotoAdquirir->sizeHint().width() + cmdFotoBorrar->sizeHint().width() + 16);
    l->addWidget(frImagen, 0, 6, 6, 1);
}

void CC_F_Paciente::buildPageGeneral(QWidget *page)
{
    // Three fields a row, so the page fits the standard window.
    QGridLayout *l = gridOf(page);
    for (int c : { 1, 3, 5 })
        l->setColumnStretch(c, 1);
    txtChip_TX = lineBox(page, l, u"txtChip_TX"_s, u" Microchip"_s, "sChip", 50, 0, 0);
    txtPasaporte_TX
        = lineBox(page, l, u"txtPasaporte_TX"_s, u" Pasaporte"_s, "sPasaporte", 30, 0, 2);
    cboRemitido_SR
        = comboBox(page, l, u"cboRemitido_SR"_s, u" Remitido"_s, "nIdClinicaRef", true, 0, 4);
    l->addWidget(new QLabel(u" Entre Fechas"_s, page), 1, 0);
    {
        auto *row = new QHBoxLayout;
        txtFechaAlta_LD = new QLineEdit(page);
        txtFechaAlta_LD->setObjectName(u"txtFechaAlta_LD"_s);
        tagOf(txtFechaAlta_LD, "dAlta");
        txtFechaBaja_LD = new QLineEdit(page);
        txtFechaBaja_LD->setObjectName(u"txtFechaBaja_LD"_s);
        tagOf(txtFechaBaja_LD, "dBaja");
        for (QLineEdit *tx : { txtFechaAlta_LD, txtFechaBaja_LD }) {
            tx->setMaxLength(10);
            tx->setMinimumWidth(78);
            row->addWidget(tx);
        }
        l->addLayout(row, 1, 1);
    }
    txtCausaBaja_TX
        = lineBox(page, l, u"txtCausaBaja_TX"_s, u" Causa Baja"_s, "sCausaBaja", 30, 1, 2);
    l->addWidget(new QLabel(u" Ultima visita"_s, page), 1, 4);
    lblUltimaVisita_LD = new QLabel(page);
    lblUltimaVisita_LD->setObjectName(u"lblUltimaVisita_LD"_s);
    tagOf(lblUltimaVisita_LD, "dUltimaVisita");
    lblUltimaVisita_LD->setFrameShape(QFrame::StyledPanel);
    l->addWidget(lblUltimaVisita_LD, 1, 5);
    cboEmpleado_TX
        = comboBox(page, l, u"cboEmpleado_TX"_s, u" Atendido por"_s, "nIdEmpleado", false, 2, 0);
    cboMutual_TX = comboBox(page, l, u"cboMutual_TX"_s, u" Mutual"_s, "nIdMutual", false, 2, 2);
    txtAltaMutual_LD
        = lineBox(page, l, u"txtAltaMutual_LD"_s, u" Alta Mutual"_s, "dMutual", 10, 2, 4);
    cboHabitat_SR
        = comboBox(page, l, u"cboHabitat_SR"_s, u" Hábitat"_s, "nIdTipoHabitat", true, 3, 0);
    cboAlimentacion_SR = comboBox(
        page, l, u"cboAlimentacion_SR"_s, u" Alimentación"_s, "nIdTipoAlimentacion", true, 3, 2);
    cboCaracter_SR
        = comboBox(page, l, u"cboCaracter_SR"_s, u" Carácter"_s, "nIdTipoCaracter", true, 3, 4);
    txtColor_TX = lineBox(page, l, u"txtColor_TX"_s, u" Color"_s, "sColor", 50, 4, 0);
    {
        auto *row = new QHBoxLayout;
        ckReproduccion_TX
            = Fields::check(page, u"ckReproduccion_TX"_s, u"bReproduccion"_s, u"Reproducción"_s);
        ckEsterilizado_TX
            = Fields::check(page, u"ckEsterilizado_TX"_s, u"bEsterilizado"_s, u"Esterilizado"_s);
        row->addWidget(ckReproduccion_TX);
        row->addWidget(ckEsterilizado_TX);
        row->addStretch(1);
        l->addLayout(row, 4, 2, 1, 4);
    }
    auto memo
        = [page, l](const QString &name, const QString &caption, const char *column, int col) {
              auto *tx = new QPlainTextEdit(page);
              tx->setObjectName(name);
              tagOf(tx, column);
              l->addWidget(new QLabel(caption, page), 5, col, Qt::AlignTop);
              l->addWidget(tx, 5, col + 1, 1, 2);
              return tx;
          };
    l->setRowStretch(5, 1);
    txtAlerta_TX = memo(u"txtAlerta_TX"_s, u" Alerta"_s, "mAlerta", 0);
    QPalette red = txtAlerta_TX->palette();
    red.setColor(QPalette::Text, Qt::red);
    txtAlerta_TX->setPalette(red);
    txtNotas_TX = memo(u"txtNotas_TX"_s, u" Notas"_s, "mNotas", 3);
}

void CC_F_Paciente::buildPageWeights(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);
    frPeso = new QFrame(page);
    frPeso->setObjectName(u"FrGral"_s);
    frPeso->setProperty(platform::kIndexProperty, 3);
    outer->addWidget(frPeso);
    static const kit::Tool weightTools[] = {
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones de despliegue", "Opciones" },
        { "bnList", "Listado para impresión", "Listar" },
        { "bnConsult", "Consulta", nullptr, {}, true },
        { "bnEdit", "Modificación" },
        { "bnNew", "Nuevo", "Alta" },
        { "bnDelete", "Eliminar", "Baja" },
        { "bnLeft", "Moverse hacia la Izquierda", "Izquierda", {}, true },
        { "bnRight", "Moverse hacia la Derecha", "Derecha" },
        { "bnDown", "Moverse hacia abajo", "Abajo" },
        { "bnUp", "Moverse hacia arriba", "Arriba" },
    };
    abPeso = kit::toolbar(frPeso, u"abPeso"_s, u"tbGrid"_s, weightTools,
        std::bind_front(&CC_F_Paciente::abPeso_ToolClick, this), u"Tabla"_s);
    gridPeso = new platform::FlexGrid(frPeso);
    gridPeso->setObjectName(u"gridPeso"_s);
    auto *inner = new QVBoxLayout(frPeso);
    inner->addWidget(gridPeso);
}

void CC_F_Paciente::buildPageCrematory(QWidget *page)
{
    QGridLayout *l = gridOf(page);
    for (int c : { 1, 3, 5 })
        l->setColumnStretch(c, 1);
    cboBillTo_TX
        = comboBox(page, l, u"cboBillTo_TX"_s, u" Facturar Al"_s, "sCeFacturarAl", false, 0, 0);
    cboCeEmpleado_TX
        = comboBox(page, l, u"cboCeEmpleado_TX"_s, u" Empleado"_s, "nIdCeEmpleado", false, 0, 2);
    lblIdReferente = Fields::hidden(page, u"lblIdReferente"_s, u"nIdCeCliente"_s);
    l->addWidget(new QLabel(u" Centro"_s, page), 0, 4);
    {
        auto *row = new QHBoxLayout;
        txtCentro_XX = new QLineEdit(page);
        txtCentro_XX->setObjectName(u"txtCentro_XX"_s);
        txtCentro_XX->setReadOnly(true);
        cmdCentro = button(page, u"cmdCentro"_s, u"..."_s, 0);
        cmdCentro->setFixedWidth(28);
        row->addWidget(txtCentro_XX, 1);
        row->addWidget(cmdCentro);
        l->addLayout(row, 0, 5);
    }
    txtLlegada_LD
        = lineBox(page, l, u"txtLlegada_LD"_s, u" Fecha Llegada"_s, "dCeLlegada", 10, 1, 0);
    txtCremado_LD
        = lineBox(page, l, u"txtCremado_LD"_s, u" Fecha Cremado"_s, "dCeCremado", 10, 1, 2);
    txtEnvuelto_LD
        = lineBox(page, l, u"txtEnvuelto_LD"_s, u" Fecha Envuelto"_s, "dCeEnvuelto", 10, 1, 4);
    txtEnvioEntrega_LD
        = lineBox(page, l, u"txtEnvioEntrega_LD"_s, u" Fecha Envío"_s, "dCeEnvioEntrega", 10, 2, 0);
    txtCeOrigen_TX = lineBox(page, l, u"txtCeOrigen_TX"_s, u" Origen"_s, "sCeOrigen", 20, 2, 2);
    txtCeDisposicion_TX
        = lineBox(page, l, u"txtCeDisposicion_TX"_s, u" Disposición"_s, "sCeDisposicion", 20, 2, 4);
    txtUrna_TX = lineBox(page, l, u"txtUrna_TX"_s, u" Urna"_s, "sCeUrna", 100, 3, 0, 5);
    auto *envio = new QGroupBox(u"Envío"_s, page);
    envio->setObjectName(u"frEnvio"_s);
    // One row: the address, the postcode, the town and the province.
    QGridLayout *e = gridOf(envio);
    e->setColumnStretch(1, 3);
    e->setColumnStretch(5, 2);
    e->setColumnStretch(7, 2);
    // The boxes hold no more than their columns.
    txtDomicilio_TX
        = lineBox(envio, e, u"txtDomicilio_TX"_s, u" Domicilio"_s, "sCeDomicilio", 35, 0, 0);
    txtCP_TX = lineBox(envio, e, u"txtCP_TX"_s, u" C.Postal"_s, "sCeCodigoPostal", 5, 0, 2);
    txtCP_TX->setFixedWidth(52);
    txtPoblacion_TX
        = lineBox(envio, e, u"txtPoblacion_TX"_s, u" Población"_s, "sCePoblacion", 25, 0, 4);
    txtProvincia_TX
        = lineBox(envio, e, u"txtProvincia_TX"_s, u" Provincia"_s, "sCeProvincia", 20, 0, 6);
    for (QLineEdit *tx : { txtDomicilio_TX, txtPoblacion_TX, txtProvincia_TX })
        tx->setMinimumWidth(50);
    l->addWidget(envio, 4, 0, 1, 6);
    l->setRowStretch(5, 1);
}

void CC_F_Paciente::buildPageEquine(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);
    tabEquina = new QTabWidget(page);
    tabEquina->setObjectName(u"tabEquina"_s);
    outer->addWidget(tabEquina);
    auto *drawing = new QWidget(tabEquina);
    auto *texts = new QWidget(tabEquina);
    tabEquina->addTab(drawing, u"Detalle Gráfico"_s);
    tabEquina->addTab(texts, u"Descripción"_s);

    auto *d = new QHBoxLayout(drawing);
    picDetail_DW = new platform::PictureBox(drawing);
    picDetail_DW->setObjectName(u"picDetail_DW"_s);
    picDetail_DW->setFixedSize(280, 136);
    d->addWidget(picDetail_DW, 0, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    cmdPictureClean = button(drawing, u"cmdPictureClean"_s, u"Borrar"_s);
    side->addWidget(cmdPictureClean);
    const struct
    {
        QColor color;
        const char *tip;
    } swatches[] = {
        { Qt::red, "Seleccionar lápiz rojo" },
        { Qt::blue, "Seleccionar lápiz azul" },
        { Qt::green, "Seleccionar lápiz verde" },
        { Qt::yellow, "Seleccionar lápiz amarillo" },
        { Qt::magenta, "Seleccionar lápiz violeta" },
    };
    auto *colours = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        QPushButton *b = button(drawing, u"imColor"_s, {}, i);
        b->setToolTip(QString::fromUtf8(swatches[i].tip));
        b->setFixedSize(22, 22);
        b->setStyleSheet(
            u"background-color: %1; border: 1px solid gray;"_s.arg(swatches[i].color.name()));
        colours->addWidget(b);
        imColor << b;
    }
    side->addLayout(colours);
    shColor = new QLabel(drawing);
    shColor->setObjectName(u"shColor"_s);
    shColor->setFixedHeight(8);
    shColor->setAutoFillBackground(true);
    side->addWidget(shColor);
    OpLapizFino_TX = new QRadioButton(u"Lápiz Fino"_s, drawing);
    OpLapizFino_TX->setObjectName(u"OpLapizFino_TX"_s);
    OpLapizNormal_TX = new QRadioButton(u"Lápiz Normal"_s, drawing);
    OpLapizNormal_TX->setObjectName(u"OpLapizNormal_TX"_s);
    OpLapizNormal_TX->setChecked(true);
    OpLapizGrueso_TX = new QRadioButton(u"Lápiz Grueso"_s, drawing);
    OpLapizGrueso_TX->setObjectName(u"OpLapizGrueso_TX"_s);
    for (QRadioButton *op : { OpLapizFino_TX, OpLapizNormal_TX, OpLapizGrueso_TX })
        side->addWidget(op);
    side->addStretch(1);
    d->addLayout(side);
    d->addStretch(1);

    QGridLayout *t = gridOf(texts);
    t->setColumnStretch(1, 1);
    const char *const fields[][3] = {
        { "txtCabeza_TX", " Cabeza", "sCabeza" },
        { "txtExtremidadAD_TX", " Extrem.ant.der.", "sExtremidadAD" },
        { "txtExtremidadAI_TX", " Extrem.ant.izq.", "sExtremidadAI" },
        { "txtExtremidadPD_TX", " Extrem.post.der.", "sExtremidadPD" },
        { "txtExtremidadPI_TX", " Extrem.post.izq.", "sExtremidadPI" },
        { "txtCuerpo_TX", " Cuerpo", "sCuerpo" },
        { "txtMarcas_TX", " Marcas", "sMarcas" },
    };
    int row = 0;
    for (const auto &f : fields)
        equineTexts << lineBox(
            texts, t, QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), f[2], 250, row++, 0);
    t->setRowStretch(row, 1);
}

} // namespace Kivora
