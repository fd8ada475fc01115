#include "PS_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PS_F_Impuesto.h"
#include "PS_F_Precio.h"
#include "PS_F_ProductoServicio.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/Fields.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

struct Column
{
    const char *expression;
    const char *alias;
};

// The list's fields; the first is the row id.
constexpr Column kColumns[] = {
    { "productoservicio.nIdProductoServicio", "Idps" },
    { "productoservicio.sCodigo", "Código" },
    { "productoservicio.bActivo", "Activo" },
    { "tipoespecie.sTipoEspecie", "Especie" },
    { "productoservicio.sProductoServicio", "Nombre" },
    { "productoservicio.sDescripcion", "Descripción" },
    { "proveedor.sProveedor", "Proveedor" },
    { "tipoproductoservicio.sTipoProductoServicio", "Tipo" },
    { "subtipoproductoservicio.sSubtipoProductoServicio", "Subtipo" },
    { "productoservicio.bVacuna", "Vacuna" },
    { "productoservicio.nPvd", "Pvd" },
    { "productoservicio.nBi_1", "BI T1" },
    { "productoservicio.nBi_2", "BI T2" },
    { "productoservicio.nBi_3", "BI T3" },
    { "productoservicio.nPorcDescuento", "Dto" },
    { "productoservicio.nPorcIpto", "Ipto" },
};

const QString kTypes = u"ntkttttttkmmmmppmmm"_s;
const QString kWidths = u"0,17,0,0,35,0,0,0,0,0,12,0,0,0,0,0,12,12,12"_s;

// Every join is to a key: the rows are unique without DISTINCT.
const QString kFrom
    = u" FROM ((((productoservicio "_s
      u" LEFT JOIN tipoproductoservicio ON "
      u"productoservicio.nIdTipoProductoServicio=tipoproductoservicio.nIdTipoProductoServicio)"
      u" LEFT JOIN subtipoproductoservicio ON productoservicio.nIdSubtipoProductoServicio="
      u"subtipoproductoservicio.nIdSubtipoProductoServicio)"
      u" LEFT JOIN proveedor ON productoservicio.nIdProveedor=proveedor.nIdProveedor)"
      u" LEFT JOIN tipoespecie ON productoservicio.nIdTipoEspecie=tipoespecie.nIdTipoEspecie)"_s;

QString pvp(int n)
{
    const QString bi = u"productoservicio.nBi_"_s + QString::number(n);
    return u",IF(nPorcIpto=0,"_s + bi + u","_s + bi + u" + ("_s + bi
        + u" * nPorcIpto /100)) AS [Pvp"_s + QString::number(n) + u"]"_s;
}

QString patternOf(const QString &text)
{
    QString t = text;
    return XX_M_General::likePattern(t);
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    QCheckBox *ck = Fields::check(parent, name, QString(), caption);
    ck->setChecked(true);
    return ck;
}

} // namespace

PS_F::PS_F()
{
    setObjectName(u"PS_F"_s);
    setCaption(u"Productos y Servicios"_s);
    setMDIChild(true);
    resize(900, 600);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnPrices", "Modificar precios" },
        { "bnTaxes", "Modificar impuestos" },
        { .name = "bnStock", .caption = "Stock", .module = "almacen" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnCFilters", "Borrar Filtros" },
        { "bnConsult", "Consulta" },
        { "bnEdit", "Modificación" },
        { "bnNew", "Nuevo", "Alta" },
        { "bnDelete", "Eliminar", "Baja" },
        { "bnUp", "Arriba" },
        { "bnDown", "Abajo" },
        { "bnLeft", "Izquierda" },
        { "bnRight", "Derecha" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbDetail"_s, tools, std::bind_front(&PS_F::ab_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    frFiltros = new QFrame(this);
    frFiltros->setObjectName(u"frFiltros"_s);
    frFiltros->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(frFiltros);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(3);
    for (int c : { 1, 3, 5 })
        layout->setColumnStretch(c, 1);
    auto box = [this, layout](
                   const QString &name, const QString &caption, int row, int col, int maxLength) {
        QLineEdit *tx = Fields::box(frFiltros, name, QString(), maxLength);
        layout->addWidget(new QLabel(caption, frFiltros), row, col);
        layout->addWidget(tx, row, col + 1);
        return tx;
    };
    auto combo = [this, layout](const QString &name, const QString &caption, int row, int col) {
        QComboBox *cb = Fields::combo(frFiltros, name, QString(), true);
        layout->addWidget(new QLabel(caption, frFiltros), row, col);
        layout->addWidget(cb, row, col + 1);
        return cb;
    };
    // The code matches the column exactly: it takes no more than the column holds.
    txtCodigo_TX = box(u"txtCodigo_TX"_s, u" Código"_s, 0, 0, 50);
    txtNombre_TX = box(u"txtNombre_TX"_s, u" Nombre"_s, 1, 0, 100);
    txtDescripcion_TX = box(u"txtDescripcion_TX"_s, u" Descripción"_s, 2, 0, 150);
    cboProveedor_SN = combo(u"cboProveedor_SN"_s, u" Proveedor"_s, 0, 2);
    cboEspecie_SN = combo(u"cboEspecie_SN"_s, u" Especie"_s, 1, 2);
    cboTipo_SR = combo(u"cboTipo_SR"_s, u" Tipo"_s, 0, 4);
    cboSubtipo_SR = combo(u"cboSubtipo_SR"_s, u" Subtipo"_s, 1, 4);
    ckActivos_TX = checkBox(frFiltros, u"ckActivos_TX"_s, u"Solo Activos"_s);
    ckProductos_TX = checkBox(frFiltros, u"ckProductos_TX"_s, u"Productos"_s);
    ckServicios_TX = checkBox(frFiltros, u"ckServicios_TX"_s, u"Servicios"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(ckActivos_TX);
    row->addWidget(ckProductos_TX);
    row->addWidget(ckServicios_TX);
    row->addStretch(1);
    layout->addLayout(row, 2, 2, 1, 4);

    // At least one of the two kinds is always listed.
    connect(ckProductos_TX, &QCheckBox::clicked, this, [this] {
        if (!ckProductos_TX->isChecked())
            ckServicios_TX->setChecked(true);
    });
    connect(ckServicios_TX, &QCheckBox::clicked, this, [this] {
        if (!ckServicios_TX->isChecked())
            ckProductos_TX->setChecked(true);
    });
    connect(cboTipo_SR, qOverload<int>(&QComboBox::activated), this, [this] { cboTipo_Refill(); });

    grid = new platform::FlexGrid(this);
    grid->setObjectName(u"grid"_s);

    auto *preview = new keys::KeyPreview(this);
    connect(preview, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { Form_KeyPress(keyAscii); });

    m_frm = new OvControls::Frm(this);
    connect(m_frm, &OvControls::Frm::evtLostFocus, this, [this](QString &name) {
        if (name == u"cboTipo_SR"_s)
            cboTipo_Refill();
    });
    placeControls();
}

PS_F::~PS_F() = default;

void PS_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void PS_F::placeControls()
{
    const QRect r = contentsRect();
    const int frameHeight = frFiltros->sizeHint().height();
    frFiltros->setGeometry(r.left(), r.top(), r.width(), frameHeight);
    grid->setGeometry(
        r.left(), r.top() + frameHeight + 2, r.width(), std::max(0, r.height() - frameHeight - 2));
}

bool PS_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void PS_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = AA_M::g().sModuleParam;
        nCurrentProduct = qint32(vb::RoundHalfEven(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 0))));
        sProductChildParam = u.Str_SplitAndGet(param, u"|"_s, 1);
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboProveedor_SN,
            u"SELECT nIdProveedor,sProveedor FROM proveedor WHERE bActivo=1 ORDER BY sProveedor"_s,
            u"sProveedor"_s, u"nIdProveedor"_s, false, false, {}, true);
        ado.FillControl2(cboEspecie_SN,
            u"SELECT nIdTipoEspecie,sTipoEspecie FROM tipoespecie ORDER BY sTipoEspecie"_s,
            u"sTipoEspecie"_s, u"nIdTipoEspecie"_s, false, false, {}, true);
        ado.FillControl2(cboTipo_SR,
            u"SELECT nIdTipoProductoServicio,sTipoProductoServicio FROM tipoproductoservicio "
            u"ORDER BY sTipoProductoServicio"_s,
            u"sTipoProductoServicio"_s, u"nIdTipoProductoServicio"_s, false, false, {}, true);
        for (QComboBox *cb : { cboProveedor_SN, cboEspecie_SN, cboTipo_SR, cboSubtipo_SR })
            cb->setCurrentIndex(-1);
        setupGrid();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F::Form_Load"_s);
    }
}

void PS_F::setupGrid()
{
    gd.setup(grid, this,
        { .buildSql = std::bind_front(&PS_F::gd_evtBuildSQL, this),
            .recOperation = std::bind_front(&PS_F::gd_evtRecOperation, this),
            .cancelDisplay = std::bind_front(&PS_F::gd_evtCancelDisplay, this),
            .allowFfo = std::bind_front(&PS_F::gd_evtAllowFFO, this) },
        { .types = kTypes, .widths = kWidths });
}

void PS_F::updateBulkTools()
{
    // The tax change only where the system is used.
    ab->tools(u"bnTaxes"_s).setVisible(AA_M::g().bSistemaUsa);
}

void PS_F::forceEmptyList()
{
    m_forceEmpty = true;
    try {
        gd->SendData_Db_To_Grid_Direct();
    } catch (...) {
        m_forceEmpty = false;
        throw;
    }
    m_forceEmpty = false;
}

void PS_F::Form_Activate()
{
    try {
        AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            updateBulkTools();
            if (s.bListarAlInicio) {
                reload();
            } else {
                forceEmptyList();
                txtNombre_TX->setText(u"*"_s);
            }
            if (nCurrentProduct > 0) {
                if (!s.bListarAlInicio) {
                    txtNombre_TX->setText(
                        AA_M::oAdo()
                            .GetValue(u"productoservicio"_s, u"nIdProductoServicio = ?"_s,
                                QVariantList { nCurrentProduct }, u"sProductoServicio"_s)
                            .toString());
                    reload();
                }
                gd->nId_Go(OvControls::go_Selected, nCurrentProduct);
                if (m_frm->nUserPermission == OvControls::up_all)
                    gd->DoAction(OvControls::ga_edit);
            } else if (nCurrentProduct == -1) {
                forceEmptyList();
                openRecord(sProductChildParam);
            }
            nCurrentProduct = 0;
            sProductChildParam.clear();
            m_frm->Focus(txtCodigo_TX, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PS_F::Form_Activate"_s);
    }
}

void PS_F::Form_Unload(int &)
{
    gd.reset();
}

OvObjects::SqlWhere PS_F::filterConditions() const
{
    OvObjects::SqlWhere w;
    // A box is empty only when it holds no character at all.
    auto like = [&w](const QString &expression, const QString &text) {
        if (!text.isEmpty())
            w.add(expression + u" LIKE ?"_s, QVariantList { patternOf(text) });
    };
    if (ckActivos_TX->isChecked())
        w.add(u"productoservicio.bActivo=1"_s);
    const bool products = ckProductos_TX->isChecked();
    const bool services = ckServicios_TX->isChecked();
    if (products && services)
        w.add(u"(productoservicio.bProducto=0 OR productoservicio.bProducto=1)"_s);
    else if (products)
        w.add(u"productoservicio.bProducto=1"_s);
    else if (services)
        w.add(u"productoservicio.bProducto=0"_s);
    like(u"productoservicio.sProductoServicio"_s, txtNombre_TX->text());
    like(u"productoservicio.sDescripcion"_s, txtDescripcion_TX->text());
    if (!txtCodigo_TX->text().isEmpty())
        w.add(u"productoservicio.sCodigo = ?"_s, QVariantList { txtCodigo_TX->text() });
    like(u"tipoespecie.sTipoEspecie"_s, cboEspecie_SN->currentText());
    like(u"proveedor.sProveedor"_s, cboProveedor_SN->currentText());
    like(u"tipoproductoservicio.sTipoProductoServicio"_s, cboTipo_SR->currentText());
    like(u"subtipoproductoservicio.sSubtipoProductoServicio"_s, cboSubtipo_SR->currentText());
    return w;
}

QString PS_F::statement(const QString &whereClause)
{
    QStringList fields;
    for (const Column &c : kColumns)
        fields << QString::fromUtf8(c.expression) + u" AS ["_s + QString::fromUtf8(c.alias)
                + u"]"_s;
    return u"SELECT "_s + fields.join(u","_s) + pvp(1) + pvp(2) + pvp(3) + kFrom + whereClause
        + u" ORDER BY productoservicio.nIdProductoServicio DESC"_s;
}

QString PS_F::fromClause()
{
    return kFrom;
}

void PS_F::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        const OvObjects::SqlWhere where
            = m_forceEmpty ? OvObjects::SqlWhere(u"false"_s) : filterConditions();
        m_lastFilter = where;
        sWhere_last = where.clause();
        RV_sSQL = statement(sWhere_last);
        RV_vValues = where.values();
    } catch (const OvError &e) {
        // The load that asked reports it and keeps the window.
        OvObjects::Ov_M::Err_Raise(e, u"PS_F::gd_evtBuildSQL"_s, {});
    }
}

void PS_F::gd_evtCancelDisplay(bool &RV_bCancel)
{
    if (AA_M::g().bListarAlInicio || m_frm->FormCurrentState() != OvControls::fcs_Activated)
        return;
    for (const QString &t : { txtNombre_TX->text(), cboProveedor_SN->currentText(),
             cboEspecie_SN->currentText(), cboTipo_SR->currentText(), cboSubtipo_SR->currentText(),
             txtCodigo_TX->text(), txtDescripcion_TX->text() }) {
        if (!t.trimmed().isEmpty())
            return;
    }
    XX_M_Message::message(4, 38);
    RV_bCancel = true;
}

void PS_F::gd_evtAllowFFO(qint32 nCol, bool &RV_bSuccess)
{
    if (nCol >= 16 && nCol <= 18)
        RV_bSuccess = false;
}

void PS_F::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    // A consult-only right refuses every operation that could change an item.
    if (readOnly() && op != OvControls::rop_Consult) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    switch (op) {
    case OvControls::rop_Delete:
        try {
            RV_bSuccess = deactivate();
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"PS_F::gd_evtRecOperation"_s);
        }
        break;
    case OvControls::rop_Insert:
    case OvControls::rop_Edit:
    case OvControls::rop_Consult:
        openRecord();
        RV_bSuccess = true;
        break;
    default:
        RV_bSuccess = true;
        break;
    }
}

// An item is never deleted: it leaves the active catalogue.
bool PS_F::deactivate()
{
    const qint32 id = gd ? gd->nId() : 0;
    if (id == 0)
        return false;
    if (!XX_M_Message::message(6, 0).toBool())
        return false;
    AA_M::oAdo().RecUpdate(u"productoservicio"_s, u"bActivo"_s, QVariantList { 0 },
        u"nIdProductoServicio = ?"_s, QVariantList { id });
    return true;
}

void PS_F::reload()
{
    XX_M_General::reloadList(gd, u"PS_F::reload"_s);
}

void PS_F::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != keys::vbKeyReturn)
        return;
    KeyAscii = 0;
    QWidget *focus = QApplication::focusWidget();
    reload();
    if (focus == txtCodigo_TX && !txtCodigo_TX->text().isEmpty())
        txtCodigo_TX->selectAll();
}

void PS_F::cboTipo_Refill()
{
    const qint32 tipo = qint32(
        vb::Val(vb::CStr(m_frm->CBoxProperty_Get(cboTipo_SR, OvControls::nCboGetItemData))));
    cboSubtipo_SR->clear();
    cboSubtipo_SR->addItem(QString(), 0);
    AA_M::oAdo().FillControl2(cboSubtipo_SR,
        u"SELECT nIdSubtipoProductoServicio,sSubtipoProductoServicio FROM subtipoproductoservicio "
        u"WHERE nIdTipoProductoServicio="_s
            + QString::number(tipo) + u" ORDER BY sSubtipoProductoServicio"_s,
        u"sSubtipoProductoServicio"_s, u"nIdSubtipoProductoServicio"_s, false, false, {}, false);
    cboSubtipo_SR->setCurrentIndex(0);
}

void PS_F::openRecord(const QString &param)
{
    const platform::ui::WaitPointer wait;
    m_frm->FormChild(new PS_F_ProductoServicio(), param);
}

void PS_F::clearFilters()
{
    for (QLineEdit *tx : { txtCodigo_TX, txtNombre_TX, txtDescripcion_TX })
        tx->clear();
    for (QComboBox *cb : { cboTipo_SR, cboSubtipo_SR, cboProveedor_SN, cboEspecie_SN }) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
    for (QCheckBox *ck : { ckActivos_TX, ckProductos_TX, ckServicios_TX })
        ck->setChecked(true);
    if (AA_M::g().bListarAlInicio) {
        reload();
    } else {
        forceEmptyList();
        m_frm->SelectText(txtNombre_TX, u"*"_s);
    }
    m_frm->Focus(txtCodigo_TX, true);
}

void PS_F::printList()
{
    if (!gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Productos y Servicios"_s;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, {}, 10000, 4);
}

void PS_F::ab_ToolClick(const QString &tool)
{
    const struct
    {
        const char *tool;
        OvControls::eGridAction action;
    } actions[] = {
        { "bnRefresh", OvControls::ga_refresh },
        { "bnOptions", OvControls::ga_options },
        { "bnConsult", OvControls::ga_consult },
        { "bnEdit", OvControls::ga_edit },
        { "bnNew", OvControls::ga_add },
        { "bnDelete", OvControls::ga_delete },
        { "bnUp", OvControls::ga_scrollup },
        { "bnDown", OvControls::ga_scrolldown },
        { "bnLeft", OvControls::ga_scrollleft },
        { "bnRight", OvControls::ga_scrollright },
    };
    for (const auto &a : actions) {
        if (tool == QLatin1String(a.tool)) {
            if (gd)
                gd->DoAction(a.action);
            return;
        }
    }
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"ProductoServicio.htm"_s);
    } else if (tool == u"bnPrices"_s) {
        if (readOnly()) {
            XX_M_Message::message(4, 110);
            return;
        }
        m_frm->FormChild(new PS_F_Precio());
    } else if (tool == u"bnTaxes"_s) {
        // The tax change writes too: a consult-only right does not open it.
        if (readOnly()) {
            XX_M_Message::message(4, 110);
            return;
        }
        m_frm->FormChild(new PS_F_Impuesto());
    } else if (tool == u"bnStock"_s) {
        XX_M_Module::ShellMod(u"almacen"_s, gd ? gd->CellText(u"Idps"_s) : QString());
    } else if (tool == u"bnList"_s) {
        printList();
    } else if (tool == u"bnCFilters"_s) {
        clearFilters();
    }
}

} // namespace Kivora
