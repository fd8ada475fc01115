#include "PS_F_ProductoServicio.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PS_F.h"
#include "XX_M_General.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

const QString kSubtypesOf
    = u"SELECT nIdSubtipoProductoServicio,sSubtipoProductoServicio FROM subtipoproductoservicio "
      u"WHERE nIdTipoProductoServicio="_s;
const QString kTypes = u"SELECT nIdTipoProductoServicio,sTipoProductoServicio FROM "
                       u"tipoproductoservicio ORDER BY sTipoProductoServicio"_s;

void bind(QWidget *w, const char *column)
{
    w->setProperty("Tag", QString::fromLatin1(column));
}

// The body of the window: the bars keep their room as its margins.
class Body final : public QWidget
{
public:
    using QWidget::QWidget;
};

} // namespace

PS_F_ProductoServicio::PS_F_ProductoServicio()
{
    setObjectName(u"PS_F_ProductoServicio"_s);
    setCaption(u"Producto Servicio"_s);
    setMDIChild(true);
    resize(820, 560);
    buildControls();
    m_frm = new OvControls::Frm(this);
    // The body's layouts place its fields; the proportional resizer leaves them alone.
    m_frm->setResizeCtlsExcepted(u"body_NN,frTarifa,frMovimiento"_s);
    connect(m_frm, &OvControls::Frm::evtLostFocus, this, [this](QString &name) {
        if (name == u"cboTipo_SR"_s)
            cboTipo_Changed();
        else if (name == u"txtTipoImpuesto_PN"_s)
            checkTaxRate();
    });
}

PS_F_ProductoServicio::~PS_F_ProductoServicio() = default;

void PS_F_ProductoServicio::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    // The bars take their room as the window's margins.
    m_body->setGeometry(contentsRect());
}

void PS_F_ProductoServicio::buildControls()
{
    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnPrint", "Presentación Preliminar" },
        { "bnSave", "Guardar datos" },
        { "bnNew", "Nuevo" },
        { "bnBarcode", " Imprimir Código" },
        { "bnStats", "Estadísticas" },
        { .name = "bnStock", .caption = "Stock", .module = "almacen" },
    };
    abDetail = kit::toolbar(this, u"abDetail"_s, u"tbDetail"_s, tools,
        std::bind_front(&PS_F_ProductoServicio::abDetail_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    auto *body = new Body(this);
    body->setObjectName(u"body_NN"_s);
    m_body = body;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(3);
    for (int c : { 1, 3, 5 })
        grid->setColumnStretch(c, 1);

    auto label = [body](const QString &caption, const QString &name = {}) {
        auto *l = new QLabel(caption, body);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    auto line
        = [body, grid, &label](const QString &name, const QString &caption, const char *column,
              int row, int col, int maxLength, const QString &tip = {}, int span = 1) {
              auto *tx = new QLineEdit(body);
              tx->setObjectName(name);
              if (maxLength > 0)
                  tx->setMaxLength(maxLength);
              if (column)
                  bind(tx, column);
              if (!tip.isEmpty())
                  tx->setToolTip(tip);
              grid->addWidget(label(caption), row, col);
              grid->addWidget(tx, row, col + 1, 1, span);
              return tx;
          };
    auto combo = [body, grid, &label](const QString &name, const QString &caption,
                     const char *column, int row, int col, const QString &tip) {
        auto *cb = new QComboBox(body);
        cb->setObjectName(name);
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        bind(cb, column);
        cb->setToolTip(tip);
        grid->addWidget(label(caption), row, col);
        grid->addWidget(cb, row, col + 1);
        return cb;
    };
    auto check = [body](const QString &name, const QString &caption, const char *column) {
        auto *ck = new QCheckBox(caption, body);
        ck->setObjectName(name);
        bind(ck, column);
        return ck;
    };

    // Identity.
    txtNombre_TX = line(u"txtNombre_TX"_s, u" Nombre"_s, "sProductoServicio", 0, 0, 100,
        u"Nombre del producto"_s, 3);
    txtCodigo_TX = line(u"txtCodigo_TX"_s, u" Código"_s, "sCodigo", 0, 4, 50);
    txtDescripcion_TX
        = line(u"txtDescripcion_TX"_s, u" Descripción"_s, "sDescripcion", 1, 0, 150, {}, 5);
    // Classification.
    cboTipo_SR = combo(
        u"cboTipo_SR"_s, u" Tipo"_s, "nIdTipoProductoServicio", 2, 0, u"Tipo de Producto"_s);
    cboSubtipo_SR = combo(u"cboSubtipo_SR"_s, u" Subtipo"_s, "nIdSubtipoProductoServicio", 2, 2,
        u"Subtipo de Producto"_s);
    cboProveedor_SN = combo(
        u"cboProveedor_SN"_s, u" Proveedor"_s, "nIdProveedor", 2, 4, u"Proveedor del producto"_s);
    // A typed new type or subtype fits its column.
    cboTipo_SR->lineEdit()->setMaxLength(100);
    cboSubtipo_SR->lineEdit()->setMaxLength(50);
    cboEspecie_SN = combo(u"cboEspecie_SN"_s, u" Especie"_s, "nIdTipoEspecie", 3, 0,
        u"Especie a la que se aplica el producto"_s);
    txtEdadMin_NU = line(u"txtEdadMin_NU"_s, u" Edad mín"_s, "nEdad", 3, 2, 0,
        u"Edad mínima a partir de la cual se puede aplicar este producto"_s);
    txtEdadMax_NU = line(u"txtEdadMax_NU"_s, u" Edad máx"_s, "nEdadMaxima", 3, 4, 0,
        u"Edad máxima a la cual se puede aplicar este producto"_s);
    txtCodFac_NU = line(u"txtCodFac_NU"_s, u" Cod.Fac."_s, "nCodFac", 4, 0, 6);
    // A number box with a length limit is right-aligned.
    txtCodFac_NU->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCadencia_NU = line(u"txtCadencia_NU"_s, u" Días Cadencia"_s, "nCadencia", 4, 2, 0,
        u"Días entre las aplicaciones del producto"_s);
    txtSimilar_TX = line(u"txtSimilar_TX"_s, u" Producto Servicio Similar"_s, "sSimilar", 4, 4, 50);

    opProducto = new QRadioButton(u"Producto"_s, body);
    opProducto->setObjectName(u"opProductoServicio_TX"_s);
    opProducto->setProperty("Index", 0);
    opServicio = new QRadioButton(u"Servicio"_s, body);
    opServicio->setObjectName(u"opProductoServicio_TX"_s);
    opServicio->setProperty("Index", 1);
    ckProducto_TX = check(u"ckProducto_TX"_s, QString(), "bProducto");
    ckProducto_TX->setVisible(false);
    ckActivo_TX = check(u"ckActivo_TX"_s, u"Activo"_s, "bActivo");
    ckFacturable_TX = check(u"ckFacturable_TX"_s, u"Listar en Módulo Facturación"_s, "bFacturable");
    ckRequiereCompra_TX
        = check(u"ckRequiereCompra_TX"_s, u"Listar en Módulo Compras"_s, "bRequiereCompra");
    ckRequierePedido_TX
        = check(u"ckRequierePedido_TX"_s, u"Permitir Realizar Pedidos"_s, "bRequierePedido");
    ckVacuna_TX = check(u"ckVacuna_TX"_s, u"Vacunas, Análisis, Prevención, etc"_s, "bVacuna");
    ckPruebaDiagnostica_TX
        = check(u"ckPruebaDiagnostica_TX"_s, u"Prueba Diagnóstica"_s, "bPruebaDiagnostica");
    ckDesactivaPaciente_TX
        = check(u"ckDesactivaPaciente_TX"_s, u"Desactiva paciente"_s, "bDesactivaPaciente");
    ckEsterilizacion_TX = check(u"ckEsterilizacion_TX"_s, u"Esterilización"_s, "bEsterilizacion");
    grid->addWidget(opProducto, 5, 0);
    grid->addWidget(opServicio, 5, 1);
    grid->addWidget(ckActivo_TX, 5, 2);
    grid->addWidget(ckVacuna_TX, 5, 3, 1, 3);
    grid->addWidget(ckFacturable_TX, 6, 0, 1, 2);
    grid->addWidget(ckRequiereCompra_TX, 6, 2, 1, 2);
    grid->addWidget(ckRequierePedido_TX, 6, 4, 1, 2);
    grid->addWidget(ckPruebaDiagnostica_TX, 7, 0, 1, 2);
    grid->addWidget(ckDesactivaPaciente_TX, 7, 2, 1, 2);
    grid->addWidget(ckEsterilizacion_TX, 7, 4, 1, 2);

    // Values.
    txtTipoImpuesto_PN = line(u"txtTipoImpuesto_PN"_s, u" Impuestos"_s, "nPorcIpto", 8, 0, 0);
    txtPorcDescuento_PN
        = line(u"txtPorcDescuento_PN"_s, u" Descuento"_s, "nPorcDescuento", 8, 2, 0);
    txtUltiPrecio_TD = new QLineEdit(body);
    txtUltiPrecio_TD->setObjectName(u"txtUltiPrecio_TD"_s);
    bind(txtUltiPrecio_TD, "nUltimoPrecio");
    lblUltiPrecio = label(u" Ultimo precio"_s, u"lblUltiPrecio"_s);
    grid->addWidget(lblUltiPrecio, 9, 0);
    grid->addWidget(txtUltiPrecio_TD, 9, 1);
    txtCosto_TD = new QLineEdit(body);
    txtCosto_TD->setObjectName(u"txtCosto_TD"_s);
    bind(txtCosto_TD, "nPvd");
    lblCosto = label(u" P.V.D."_s, u"lblCosto"_s);
    grid->addWidget(lblCosto, 9, 2);
    grid->addWidget(txtCosto_TD, 9, 3);

    auto *frTarifa = new QGroupBox(u"Tarifa"_s, body);
    frTarifa->setObjectName(u"frTarifa"_s);
    auto *tarifa = new QGridLayout(frTarifa);
    tarifa->setContentsMargins(6, 2, 6, 4);
    tarifa->setVerticalSpacing(2);
    tarifa->addWidget(new QLabel(u"B.I."_s, frTarifa), 1, 0);
    tarifa->addWidget(new QLabel(u"P.V.P."_s, frTarifa), 2, 0);
    const char *columns[] = { "nBi_1", "nBi_2", "nBi_3" };
    for (int n = 0; n < 3; ++n) {
        auto *title = new QLabel(QString::number(n + 1), frTarifa);
        title->setAlignment(Qt::AlignCenter);
        tarifa->addWidget(title, 0, n + 1);
        txtBi_TD[n] = new QLineEdit(frTarifa);
        txtBi_TD[n]->setObjectName(u"txtBi%1_TD"_s.arg(n + 1));
        bind(txtBi_TD[n], columns[n]);
        txtPvp_TD[n] = new QLineEdit(frTarifa);
        txtPvp_TD[n]->setObjectName(u"txtPvp%1_TD"_s.arg(n + 1));
        tarifa->addWidget(txtBi_TD[n], 1, n + 1);
        tarifa->addWidget(txtPvp_TD[n], 2, n + 1);
        connect(txtBi_TD[n], &QLineEdit::textChanged, this, [this] {
            if (!bConverting)
                pvpFromBi();
        });
        connect(txtPvp_TD[n], &QLineEdit::textChanged, this, [this] {
            if (!bConverting)
                biFromPvp();
        });
    }
    grid->addWidget(frTarifa, 10, 0, 3, 3);

    auto *frMovimiento = new QGroupBox(u"Movimiento"_s, body);
    frMovimiento->setObjectName(u"frMovimiento"_s);
    auto *mov = new QGridLayout(frMovimiento);
    mov->setContentsMargins(6, 2, 6, 4);
    mov->setVerticalSpacing(2);
    // One column per movement: its caption, its latest date and the units of that day.
    auto movement = [frMovimiento, mov](const QString &caption, const QString &name, int col,
                        QLabel *&date, QLabel *&units) {
        mov->addWidget(new QLabel(caption, frMovimiento), 0, col);
        date = new QLabel(frMovimiento);
        date->setObjectName(u"lbl"_s + name + u"_LD"_s);
        units = new QLabel(frMovimiento);
        units->setObjectName(u"lbl"_s + name + u"_NU"_s);
        mov->addWidget(date, 1, col);
        mov->addWidget(units, 2, col);
    };
    movement(u" Compra"_s, u"Compra"_s, 0, lblCompra_LD, lblCompra_NU);
    movement(u" Traspaso"_s, u"Traspaso"_s, 1, lblTraspaso_LD, lblTraspaso_NU);
    movement(u" Venta"_s, u"Venta"_s, 2, lblVenta_LD, lblVenta_NU);
    grid->addWidget(frMovimiento, 10, 3, 3, 3);

    txtObserv_TX = new QPlainTextEdit(body);
    txtObserv_TX->setObjectName(u"txtObserv_TX"_s);
    bind(txtObserv_TX, "sObservaciones");
    txtObserv_TX->setMaximumHeight(40);
    // The column holds 100 characters: the box takes no more.
    connect(txtObserv_TX, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtObserv_TX->toPlainText();
        if (text.size() > 100)
            txtObserv_TX->setPlainText(text.left(100));
    });
    grid->addWidget(label(u" Observaciones"_s), 13, 0);
    grid->addWidget(txtObserv_TX, 13, 1, 1, 5);
    txtNotas_TX = new QPlainTextEdit(body);
    txtNotas_TX->setMinimumHeight(36);
    txtNotas_TX->setObjectName(u"txtNotas_TX"_s);
    bind(txtNotas_TX, "mNotas");
    grid->addWidget(label(u" Notas"_s), 14, 0);
    grid->addWidget(txtNotas_TX, 14, 1, 1, 5);
    grid->setRowStretch(14, 1);

    lblnIdProductoServicio = new QLabel(u"0"_s, this);
    lblnIdProductoServicio->setObjectName(u"lblnIdProductoServicio"_s);
    lblnIdProductoServicio->setVisible(false);

    // The four fields a save cannot go without.
    for (QWidget *w :
        std::initializer_list<QWidget *> { txtNombre_TX, txtCodigo_TX, cboTipo_SR, cboSubtipo_SR })
        w->setProperty("CausesValidation", false);

    connect(opProducto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            opProductoServicio_Click(true);
    });
    connect(opServicio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            opProductoServicio_Click(false);
    });
    connect(ckVacuna_TX, &QCheckBox::toggled, this, [this] { ckVacuna_Click(); });
    connect(cboTipo_SR, qOverload<int>(&QComboBox::activated), this, [this] { cboTipo_Changed(); });
}

void PS_F_ProductoServicio::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        // Opened only by the list, which is open once: the owner is not yet set at the load.
        m_list = nullptr;
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (auto *list = qobject_cast<PS_F *>(f))
                m_list = list;
        }
        m_consult = m_list && m_list->gd && m_list->gd->RecOperation() == OvControls::rop_Consult;
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboProveedor_SN,
            u"SELECT nIdProveedor,sProveedor FROM proveedor WHERE bActivo=1 ORDER BY sProveedor"_s,
            u"sProveedor"_s, u"nIdProveedor"_s, false, false, {}, true);
        ado.FillControl2(cboEspecie_SN,
            u"SELECT nIdTipoEspecie,sTipoEspecie FROM tipoespecie ORDER BY sTipoEspecie"_s,
            u"sTipoEspecie"_s, u"nIdTipoEspecie"_s, false, false, {}, true);
        ado.FillControl2(cboTipo_SR, kTypes, u"sTipoProductoServicio"_s,
            u"nIdTipoProductoServicio"_s, false, false, {}, true);
        ado.FillControl2(cboSubtipo_SR,
            u"SELECT nIdSubtipoProductoServicio,sSubtipoProductoServicio FROM "
            u"subtipoproductoservicio ORDER BY sSubtipoProductoServicio"_s,
            u"sSubtipoProductoServicio"_s, u"nIdSubtipoProductoServicio"_s, false, false, {}, true);
        for (QComboBox *cb : { cboProveedor_SN, cboEspecie_SN, cboTipo_SR, cboSubtipo_SR })
            cb->setCurrentIndex(-1);
        const bool editable = !m_consult && !readOnly();
        m_frm->Ctls_Enable({}, -1, editable);
        // Saving or starting a new item is no consultation.
        abDetail->tools(u"bnSave"_s).setEnabled(!m_consult);
        abDetail->tools(u"bnNew"_s).setEnabled(!m_consult);
        if (m_consult) {
            for (QWidget *w : std::initializer_list<QWidget *> {
                     lblUltiPrecio, txtUltiPrecio_TD, lblCosto, txtCosto_TD })
                w->setVisible(false);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::Form_Load"_s);
    }
}

bool PS_F_ProductoServicio::readOnly() const
{
    const OvControls::Frm *listFrm = m_list ? m_list->frm() : nullptr;
    return listFrm && listFrm->nUserPermission == OvControls::up_readonly;
}

void PS_F_ProductoServicio::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->CBoxProperty_Set(txtNombre_TX, OvControls::bFirstToUCase, true);
            m_frm->CBoxProperty_Set(txtDescripcion_TX, OvControls::bFirstToUCase, true);
            m_frm->CBoxProperty_Set(txtCodigo_TX, OvControls::bUCase, true);
            const qint32 id = m_list && m_list->gd ? m_list->gd->nId() : 0;
            if (id <= 0) {
                fileClean();
                if (!m_frm->sParam.isEmpty())
                    txtCodigo_TX->setText(m_frm->sParam);
            } else {
                lblnIdProductoServicio->setText(QString::number(id));
                fileDisplay(id);
            }
            setMovement();
            pvpFromBi();
            m_frm->Focus(txtNombre_TX, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::Form_Activate"_s);
    }
}

void PS_F_ProductoServicio::Form_Unload(int &)
{
    try {
        if (!m_list || !m_list->gd)
            return;
        // Only a new item changes what the list shows.
        if (recordId() != m_list->gd->nId())
            m_list->gd->RefreshData();
        m_list->gd->Focus(true);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::Form_Unload"_s);
    }
}

qint32 PS_F_ProductoServicio::recordId() const
{
    return qint32(vb::Val(lblnIdProductoServicio->text()));
}

qint32 PS_F_ProductoServicio::itemData(QComboBox *cb) const
{
    return qint32(vb::Val(vb::CStr(m_frm->CBoxProperty_Get(cb, OvControls::nCboGetItemData))));
}

void PS_F_ProductoServicio::refillSubtypes(qint32 tipo, qint32 chosenSubtype)
{
    cboSubtipo_SR->clear();
    AA_M::oAdo().FillControl2(cboSubtipo_SR,
        kSubtypesOf + QString::number(tipo) + u" ORDER BY sSubtipoProductoServicio"_s,
        u"sSubtipoProductoServicio"_s, u"nIdSubtipoProductoServicio"_s, false, false, {}, true);
    m_tipoShown = tipo;
    int index = cboSubtipo_SR->count() > 0 ? 0 : -1;
    if (chosenSubtype > 0) {
        const int found = cboSubtipo_SR->findData(chosenSubtype);
        if (found >= 0)
            index = found;
    }
    cboSubtipo_SR->setCurrentIndex(index);
}

void PS_F_ProductoServicio::refillTypes()
{
    const qint32 chosen = itemData(cboTipo_SR);
    cboTipo_SR->clear();
    AA_M::oAdo().FillControl2(cboTipo_SR, kTypes, u"sTipoProductoServicio"_s,
        u"nIdTipoProductoServicio"_s, false, false, {}, true);
    cboTipo_SR->setCurrentIndex(cboTipo_SR->findData(chosen));
}

// A type chosen by the user lists its own subtypes; leaving the box on the same type keeps
// the subtype chosen.
void PS_F_ProductoServicio::cboTipo_Changed()
{
    const qint32 tipo = itemData(cboTipo_SR);
    if (tipo == m_tipoShown)
        return;
    refillSubtypes(tipo, 0);
}

bool PS_F_ProductoServicio::fileDisplay(qint32 id)
{
    const QScopedValueRollback filling(m_filling, true);
    try {
        const bool shown = AA_M::oAdo().SendData1_Db_To_Frm(
            this, u"productoservicio "_s, u"nIdProductoServicio = "_s + QString::number(id));
        if (ckProducto_TX->isChecked())
            opProducto->setChecked(true);
        else
            opServicio->setChecked(true);
        opProductoServicio_Click(ckProducto_TX->isChecked());
        refillSubtypes(itemData(cboTipo_SR), itemData(cboSubtipo_SR));
        // The bases with all their decimals: the boxes show three once a user leaves them.
        platform::ado::Recordset rs;
        if (AA_M::oAdo().GetRs(u"SELECT nBi_1, nBi_2, nBi_3 FROM productoservicio WHERE "
                               u"nIdProductoServicio = ?"_s,
                QVariantList { id }, rs)) {
            for (int n = 0; n < 3; ++n)
                writeAmount(txtBi_TD[n], Currency::fromStored(rs.Fields(n).Value()));
            rs.Close();
        }
        return shown;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::fileDisplay"_s);
        return false;
    }
}

void PS_F_ProductoServicio::fileClean()
{
    const QScopedValueRollback filling(m_filling, true);
    try {
        for (QLineEdit *tx : { txtCodigo_TX, txtNombre_TX, txtDescripcion_TX, txtCadencia_NU,
                 txtEdadMin_NU, txtEdadMax_NU, txtCodFac_NU, txtSimilar_TX, txtPorcDescuento_PN })
            tx->clear();
        for (QComboBox *cb : { cboTipo_SR, cboSubtipo_SR, cboProveedor_SN, cboEspecie_SN }) {
            cb->setCurrentIndex(-1);
            cb->setEditText({});
        }
        cboSubtipo_SR->clear();
        m_tipoShown = -1;
        txtObserv_TX->clear();
        txtNotas_TX->clear();
        const QString zero = AA_M::oUniversal().Fmt_Nu(0, 3).toString();
        // The prices first, the bases last: the prices are derived again from zero bases.
        for (QLineEdit *tx : { txtUltiPrecio_TD, txtCosto_TD, txtTipoImpuesto_PN, txtPvp_TD[0],
                 txtPvp_TD[1], txtPvp_TD[2], txtBi_TD[0], txtBi_TD[1], txtBi_TD[2] })
            tx->setText(zero);
        ckVacuna_TX->setChecked(false);
        for (QCheckBox *ck :
            { ckActivo_TX, ckFacturable_TX, ckRequiereCompra_TX, ckRequierePedido_TX })
            ck->setChecked(true);
        for (QCheckBox *ck :
            { ckPruebaDiagnostica_TX, ckDesactivaPaciente_TX, ckEsterilizacion_TX })
            ck->setChecked(false);
        opProducto->setChecked(true);
        opProductoServicio_Click(true);
        lblnIdProductoServicio->setText(u"0"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F_ProductoServicio::fileClean"_s);
    }
}

void PS_F_ProductoServicio::opProductoServicio_Click(bool product)
{
    if (!product) {
        ckProducto_TX->setChecked(false);
        ckVacuna_TX->setChecked(false);
        ckVacuna_TX->setEnabled(false);
        txtCadencia_NU->clear();
        txtCadencia_NU->setEnabled(false);
        return;
    }
    ckProducto_TX->setChecked(true);
    if (!m_consult && !readOnly()) {
        ckVacuna_TX->setEnabled(true);
        txtCadencia_NU->setEnabled(true);
    }
}

void PS_F_ProductoServicio::ckVacuna_Click()
{
    if (!ckVacuna_TX->isChecked())
        return;
    ckRequierePedido_TX->setChecked(true);
    // A user's tick makes the item a product; a loaded row keeps what it holds.
    if (m_frm && m_frm->FormCurrentState() == OvControls::fcs_Activated) {
        ckProducto_TX->setChecked(true);
        opProducto->setChecked(true);
    }
}

} // namespace Kivora
