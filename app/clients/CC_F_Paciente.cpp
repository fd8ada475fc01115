// The patient record's controls and its life: load, activations and unload. The record's
// display and save are in CC_F_Paciente_Record.cpp, the photo, drawing and weights in
// CC_F_Paciente_Media.cpp, the toolbar in CC_F_Paciente_Tools.cpp.
#include "CC_F_Paciente.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"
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
namespace vb = platform::vb;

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
    auto *tx = new QLineEdit(parent);
    tx->setObjectName(name);
    if (column)
        tagOf(tx, column);
    if (maxLength > 0)
        tx->setMaxLength(maxLength);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, parent), row, col);
    layout->addWidget(tx, row, col + 1, 1, span);
    return tx;
}

QComboBox *comboBox(QWidget *parent, QGridLayout *layout, const QString &name,
    const QString &caption, const char *column, bool editable, int row, int col)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    tagOf(cb, column);
    cb->setEditable(editable);
    // Long lookup texts must not widen the window's columns.
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(8);
    if (editable)
        cb->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(new QLabel(caption, parent), row, col);
    layout->addWidget(cb, row, col + 1);
    return cb;
}

QCheckBox *checkBox(
    QWidget *parent, const QString &name, const QString &caption, const char *column)
{
    auto *ck = new QCheckBox(caption, parent);
    ck->setObjectName(name);
    tagOf(ck, column);
    return ck;
}

QLabel *hiddenLabel(QWidget *parent, const QString &name, const char *column)
{
    auto *lbl = new QLabel(parent);
    lbl->setObjectName(name);
    if (column)
        tagOf(lbl, column);
    lbl->hide();
    return lbl;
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

CC_F_Paciente::CC_F_Paciente()
{
    setObjectName(u"CC_F_Paciente"_s);
    setCaption(u"Paciente"_s);
    setMDIChild(true);
    resize(860, 640);

    buildToolbars();
    buildHeader();

    tabGral = new QTabWidget(this);
    tabGral->setObjectName(u"tabGral"_s);
    const QString pages[] = { u"Información Adicional"_s, u"Peso"_s, u"Cremación"_s, u"Equina"_s };
    for (const QString &caption : pages) {
        auto *page = new QWidget(tabGral);
        tabGral->addTab(page, caption);
    }
    buildPageGeneral(tabGral->widget(0));
    buildPageWeights(tabGral->widget(1));
    buildPageCrematory(tabGral->widget(2));
    buildPageEquine(tabGral->widget(3));

    frCartel = new QFrame(this);
    frCartel->setObjectName(u"frCartel"_s);
    frCartel->setFrameShape(QFrame::Box);
    frCartel->setAutoFillBackground(true);
    auto *cartel = new QHBoxLayout(frCartel);
    cartel->addWidget(new QLabel(u"Cargando pantalla. Espere por favor..."_s, frCartel));
    frCartel->hide();

    m_frm = new OvControls::Frm(this);
    m_frm->setStartupPosition(OvControls::sp_centerrelative);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
    connectRules();
    placeControls();
}

CC_F_Paciente::~CC_F_Paciente()
{
    delete gdPeso;
}

void CC_F_Paciente::buildToolbars()
{
    ab = new platform::Bar(this);
    ab->setObjectName(u"ab"_s);
    ab->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    const char *const tools[][2] = {
        { "bnHelp", "Ayuda" },
        { "bnPrint", "Presentación Preliminar" },
        { "bnSave", "Guardar datos" },
        { "bnClient", "Ver Cliente" },
        { "bnAgenda", "Dietario" },
        { "bnConsultations", "Consultas" },
        { "bnPrescriptionLabel", "Etiqueta de Prescripción" },
        { "bnCrematoryDeliveryLabel", "Etiqueta de Envío" },
        { "bnDocuments", "Documentos" },
        { "bnArchive", "Archivo" },
        { "bnImagesVideos", "Imágenes y Videos" },
        { "bnQuotation", "Presupuestos" },
        { "bnInvoice", "Albaranes" },
        { "bnReceipt", "Facturas" },
        { "bnVaccinations", "Vacunaciones" },
        { "bnDosage", "Calculador de Dosis" },
    };
    for (const auto &t : tools)
        ab->addTool(u"tbBasic"_s, QString::fromUtf8(t[0]), QString::fromUtf8(t[1]));
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });

    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnMessage"_s, {});
    statusbar->addTool(u"Status"_s, u"pnInfo"_s, {});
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

    lblIdPaciente = hiddenLabel(fr, u"lblIdPaciente"_s, "nIdPaciente");
    lblIdCliente = hiddenLabel(fr, u"lblIdCliente"_s, "nIdCliente");
    lblSexo = hiddenLabel(fr, u"lblSexo"_s, "sSexo");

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
        ckActivo_TX = checkBox(fr, u"ckActivo_TX"_s, u"Activo"_s, "bActivo");
        ckRecibeCorreo_TX
            = checkBox(fr, u"ckRecibeCorreo_TX"_s, u"Recibe correo"_s, "bRecibeCorreo");
        ckPedigree_TX = checkBox(fr, u"ckPedigree_TX"_s, u"Pedigree"_s, "bPedigree");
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
            = checkBox(page, u"ckReproduccion_TX"_s, u"Reproducción"_s, "bReproduccion");
        ckEsterilizado_TX
            = checkBox(page, u"ckEsterilizado_TX"_s, u"Esterilizado"_s, "bEsterilizado");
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
    abPeso = new platform::Bar(frPeso);
    abPeso->setObjectName(u"abPeso"_s);
    abPeso->addBand(u"tbGrid"_s, platform::BandKind::Toolbar);
    abPeso->bands(u"tbGrid"_s).setCaption(u"Tabla"_s);
    const char *const tools[][3] = {
        { "bnRefresh", "Refrescar", "Refrescar" },
        { "bnOptions", "Opciones de despliegue", "Opciones" },
        { "bnList", "Listado para impresión", "Listar" },
        { "bnConsult", "Consulta", "Consulta" },
        { "bnEdit", "Modificación", "Modificación" },
        { "bnNew", "Nuevo", "Alta" },
        { "bnDelete", "Eliminar", "Baja" },
        { "bnLeft", "Moverse hacia la Izquierda", "Izquierda" },
        { "bnRight", "Moverse hacia la Derecha", "Derecha" },
        { "bnDown", "Moverse hacia abajo", "Abajo" },
        { "bnUp", "Moverse hacia arriba", "Arriba" },
    };
    for (const auto &t : tools) {
        const QString name = QString::fromUtf8(t[0]);
        abPeso->addTool(u"tbGrid"_s, name, QString::fromUtf8(t[1]), QString::fromUtf8(t[2]));
        if (name == u"bnList"_s || name == u"bnDelete"_s)
            abPeso->addSeparator(u"tbGrid"_s);
    }
    connect(abPeso, &platform::Bar::ToolClick, this,
        [this](const QString &tool) { abPeso_ToolClick(tool); });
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
    lblIdReferente = hiddenLabel(page, u"lblIdReferente"_s, "nIdCeCliente");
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

void CC_F_Paciente::connectRules()
{
    connect(
        cmdClientePaciente, &QPushButton::clicked, this, [this] { cmdClientePaciente_Click(0); });
    connect(cmdCentro, &QPushButton::clicked, this, [this] { cmdCentro_Click(0); });
    auto keysOf = [this](QLineEdit *box, void (CC_F_Paciente::*handler)(int &, int &)) {
        auto *keys = new platform::keys::KeyPreview(box);
        connect(keys, &platform::keys::KeyPreview::keyDown, this,
            [this, handler](int &code, int &shift) { (this->*handler)(code, shift); });
    };
    keysOf(txtNombreCliente_XX, &CC_F_Paciente::txtNombreCliente_XX_KeyDown);
    keysOf(txtCentro_XX, &CC_F_Paciente::txtCentro_XX_KeyDown);
    connect(opSexo1_TX, &QRadioButton::clicked, this, [this] { opSexo1_TX_Click(); });
    connect(opSexo2_TX, &QRadioButton::clicked, this, [this] { opSexo2_TX_Click(); });
    connect(cboRaza_SR, &QComboBox::activated, this, [this] { cboRaza_SR_LostFocus(); });
    for (QComboBox *cb : { cboAlimentacion_SR, cboCaracter_SR, cboEspecie_SR, cboHabitat_SR,
             cboRaza_SR, cboRemitido_SR })
        connect(cb, &QComboBox::editTextChanged, this, [this, cb] { blankUnmatchedComboText(cb); });
    connect(m_frm, &OvControls::Frm::evtLostFocus, this, [this](QString &name) {
        if (name == u"cboRaza_SR"_s)
            cboRaza_SR_LostFocus();
        else if (name == u"txtNacimiento_LD"_s)
            txtNacimiento_LD_LostFocus();
        else if (name == u"txtFechaBaja_LD"_s)
            txtFechaBaja_LD_LostFocus();
    });
    // The weight grid was laid out while its page was hidden: it takes its room when shown.
    connect(tabGral, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && gdPeso && gdPeso->Enabled() && nPatientId > 0)
            gdPeso->SendData_Db_To_Grid();
    });
    connect(cmdFotoAdquirir, &QPushButton::clicked, this, [this] { imageOperations(0); });
    connect(cmdFotoBorrar, &QPushButton::clicked, this, [this] { imageOperations(2); });
    connect(cmdPictureClean, &QPushButton::clicked, this, [this] {
        if (!refuseReadOnly())
            resetDrawing();
    });
    for (int i = 0; i < imColor.size(); ++i)
        connect(imColor.at(i), &QPushButton::clicked, this, [this, i] { imColor_Click(i); });
    connect(OpLapizFino_TX, &QRadioButton::clicked, this, [this] { opLapizFino_TX_Click(); });
    connect(OpLapizNormal_TX, &QRadioButton::clicked, this, [this] { opLapizNormal_TX_Click(); });
    connect(OpLapizGrueso_TX, &QRadioButton::clicked, this, [this] { opLapizGrueso_TX_Click(); });
}

void CC_F_Paciente::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void CC_F_Paciente::placeControls()
{
    const QRect r = contentsRect();
    const int headerHeight = fr->sizeHint().height();
    fr->setGeometry(r.left(), r.top(), r.width(), headerHeight);
    tabGral->setGeometry(r.left(), r.top() + headerHeight + 2, r.width(),
        std::max(0, r.height() - headerHeight - 2));
    const QSize cartel = frCartel->sizeHint();
    frCartel->setGeometry(
        QRect(r.center() - QPoint(cartel.width() / 2, cartel.height() / 2), cartel));
}

CC_F *CC_F_Paciente::list() const
{
    if (auto *owner = qobject_cast<CC_F *>(m_frm->FormOwner.data()))
        return owner;
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *w = qobject_cast<CC_F *>(f))
            return w;
    }
    return nullptr;
}

bool CC_F_Paciente::fullRights() const
{
    // The record's right is the list's; without a list, the window's own.
    const CC_F *l = list();
    const OvControls::Frm *frm = l ? l->frm() : m_frm;
    return frm && frm->nUserPermission == OvControls::up_all;
}

bool CC_F_Paciente::refuseReadOnly()
{
    if (fullRights())
        return false;
    XX_M_Message::message(4, 110);
    return true;
}

void CC_F_Paciente::applyRights()
{
    const bool full = fullRights();
    m_frm->Ctls_Enable(u"fr"_s, 1, full);
    txtNotas_TX->setEnabled(full);
    frPeso->setEnabled(full);
    if (full)
        return;
    // Nothing that writes stays open to a consult-only right.
    for (const platform::Control &c : platform::Controls(this)) {
        if (!c.tag().isEmpty())
            c.setEnabled(false);
    }
    for (QWidget *w : std::initializer_list<QWidget *> { cmdClientePaciente, cmdCentro, opSexo1_TX,
             opSexo2_TX, cmdFotoAdquirir, cmdFotoBorrar, cmdPictureClean, picDetail_DW,
             OpLapizFino_TX, OpLapizNormal_TX, OpLapizGrueso_TX, gridPeso })
        w->setEnabled(false);
    for (QPushButton *b : std::as_const(imColor))
        b->setEnabled(false);
    if (gdPeso)
        gdPeso->setEnabled(false);
}

void CC_F_Paciente::Form_Load()
{
    try {
        AA_M::mainWindow().loadingModule(this, true);
        setupGrids();
        fillLookups();
        applyRights();
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::Form_Load"_s);
    }
}

void CC_F_Paciente::Form_Activate()
{
    try {
        AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() == OvControls::fcs_Activated) {
            updateLastVisit();
            // What was typed and not saved stays; an untouched record shows what is stored.
            if (!m_pickerOpen && !m_frm->DataAltered(false))
                AA_M::oAdo().SendData1_Db_To_Frm(
                    this, u"paciente"_s, u"nIdPaciente = "_s + QString::number(nPatientId), {}, {});
            fr->show();
            AA_M::mainWindow().loadingModule(this, false);
            return;
        }
        XX_M_General::setFormSize(this, 100, 100);
        tabGral->setTabVisible(3, false);
        fr->show();
        nPatientId = s.nCurrentPatient;
        for (QComboBox *cb :
            { cboRaza_SR, cboEspecie_SR, cboHabitat_SR, cboAlimentacion_SR, cboCaracter_SR })
            m_frm->CBoxProperty_Set(cb, OvControls::nCboSetTextLength, 50);
        m_frm->CBoxProperty_Set(cboRemitido_SR, OvControls::nCboSetTextLength, 100);
        m_frm->CBoxProperty_Set(txtPaciente_TX, OvControls::bFirstToUCase, true);
        if (nPatientId == 0) {
            fileClean();
            lblIdCliente->setText(QString::number(s.nCurrentClient));
            txtNombreCliente_XX->setText(ownerText());
        } else {
            fileDisplay();
        }
        showAge();
        imColor_Click(0);
        opLapizNormal_TX_Click();
        // Changes made while loading are not the user's.
        m_frm->DataAltered(true);
        AA_M::oUniversal().App_LockWindow(&AA_M::mainWindow(), false);
        m_frm->Focus(txtPaciente_TX, true);
        AA_M::mainWindow().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::Form_Activate"_s);
    }
}

void CC_F_Paciente::Form_Unload(int &)
{
    try {
        delete gdPeso;
        gdPeso = nullptr;
        CC_F *l = list();
        if (nPatientId > 0 && l && l->gd
            && qint32(vb::Val(l->gd->CellText(u"Idp"_s))) != nPatientId) {
            l->bFindPatient = true;
            AA_M::g().nCurrentPatient = nPatientId;
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::Form_Unload"_s);
    }
}

QString CC_F_Paciente::ownerText() const
{
    const qint32 owner = qint32(vb::Val(lblIdCliente->text()));
    return u" "_s
        + AA_M::oAdo()
              .GetValue(u"cliente"_s, u"nIdCliente = ?"_s, QVariantList { owner }, u"sCliente"_s)
              .toString();
}

} // namespace Kivora
