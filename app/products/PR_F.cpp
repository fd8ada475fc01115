#include "PR_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PR_F_Proveedor.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace Kivora {

namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

const QString kSelect = u"SELECT proveedor.nIdProveedor AS [ID], "_s
                        u" proveedor.sProveedor AS [Proveedor], "
                        u" proveedor.sDomicilio AS [Domicilio], "
                        u" proveedor.sTelefono1 AS [Teléfono], "
                        u" proveedor.sFax AS [Fax], "
                        u" proveedor.bActivo AS [Activo] "
                        u" FROM proveedor"_s;

// An amount with two decimals and "." as its point, as the chart reads it.
QString sqlAmount(Currency c)
{
    const qint64 cents = c.round(2).raw() / 100;
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? u"-"_s : QString()) + QString::number(a / 100) + u'.'
        + QString::number(a % 100).rightJustified(2, u'0');
}

} // namespace

PR_F::PR_F()
{
    setObjectName(u"PR_F"_s);
    setCaption(u"Proveedores"_s);
    setMDIChild(true);
    resize(800, 520);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnGraph", "Gráfica Comparativa" },
        { .name = "bnSms",
            .caption = "Enviar Sms a todos los proveedores listados que posean móvil",
            .module = "sms" },
        { .name = "bnEmail",
            .caption = "Enviar Email a todos los proveedores listados",
            .module = "correoe" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnConsult", "Consulta", nullptr, {}, true },
        { "bnEdit", "Modificación" },
        { "bnNew", "Nuevo", "Alta" },
        { "bnDelete", "Eliminar", "Baja" },
        { "bnLeft", "Moverse hacia la Izquierda", nullptr, {}, true },
        { "bnRight", "Moverse hacia la Derecha" },
        { "bnDown", "Moverse hacia abajo" },
        { "bnUp", "Moverse hacia arriba" },
    };
    abGrid = kit::toolbar(
        this, u"abGrid"_s, u"tbBasic"_s, tools, std::bind_front(&PR_F::abGrid_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    frFiltro = new QFrame(this);
    frFiltro->setObjectName(u"frFiltro"_s);
    frFiltro->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(frFiltro);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(u" Nombre"_s, frFiltro));
    txtNombre_TX = new QLineEdit(frFiltro);
    txtNombre_TX->setObjectName(u"txtNombre_TX"_s);
    txtNombre_TX->setMaxLength(50);
    row->addWidget(txtNombre_TX, 1);

    gridProveedores = new platform::FlexGrid(this);
    gridProveedores->setObjectName(u"gridProveedores"_s);

    auto *preview = new keys::KeyPreview(this);
    connect(preview, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { Form_KeyPress(keyAscii); });

    m_frm = new OvControls::Frm(this);
    // These are laid out by the window itself.
    m_frm->setResizeCtlsExcepted(u"frFiltro,gridProveedores"_s);
    m_frm->setTimerInterval(0);
    placeControls();
}

PR_F::~PR_F() = default;

void PR_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void PR_F::placeControls()
{
    const QRect r = contentsRect();
    const int h = frFiltro->sizeHint().height();
    frFiltro->setGeometry(r.left(), r.top(), r.width(), h);
    gridProveedores->setGeometry(
        r.left(), r.top() + h + 2, r.width(), std::max(0, r.height() - h - 2));
}

bool PR_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void PR_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        nCurrentProvider = qint32(
            vb::Val(AA_M::oUniversal().Str_SplitAndGet(AA_M::g().sModuleParam, u"|"_s, 0)));
        gd.setup(gridProveedores, this,
            { .buildSql = std::bind_front(&PR_F::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&PR_F::gd_evtRecOperation, this),
                .cancelDisplay = std::bind_front(&PR_F::gd_evtCancelDisplay, this) },
            { .types = u"nttttk"_s, .widths = u"0,35,35,15,15,0"_s, .exportFolder = false });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_M_Proveedores::Form_Load"_s);
    }
}

void PR_F::Form_Activate()
{
    try {
        const AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            if (s.bListarAlInicio) {
                gd->SendData_Db_To_Grid();
            } else {
                m_forceEmpty = true;
                gd->SendData_Db_To_Grid_Direct();
                m_forceEmpty = false;
                txtNombre_TX->setText(u"*"_s);
            }
            if (nCurrentProvider > 0) {
                if (!s.bListarAlInicio) {
                    txtNombre_TX->setText(
                        AA_M::oAdo()
                            .GetValue(u"proveedor"_s, u"nIdProveedor=?"_s,
                                QVariantList { nCurrentProvider }, u"sProveedor"_s)
                            .toString());
                    // By its id: a name with a bracket or a quote would not find itself.
                    m_loadId = nCurrentProvider;
                    gd->SendData_Db_To_Grid();
                    m_loadId = 0;
                }
                gd->nId_Go(OvControls::go_Selected, nCurrentProvider);
                if (m_frm->nUserPermission == OvControls::up_all)
                    gd->DoAction(OvControls::ga_edit);
            }
            nCurrentProvider = 0;
            m_frm->Focus(txtNombre_TX, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedores::Form_Activate"_s);
    }
}

void PR_F::Form_Unload(int &)
{
    gd.reset();
}

void PR_F::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        QStringList parts { u"proveedor.bActivo=1"_s };
        QVariantList values;
        if (m_forceEmpty) {
            parts << u"false"_s;
        } else if (m_loadId > 0) {
            parts << u"proveedor.nIdProveedor=?"_s;
            values << m_loadId;
        } else if (!txtNombre_TX->text().isEmpty()) {
            QString text = txtNombre_TX->text();
            parts << u"proveedor.sProveedor LIKE ?"_s;
            values << XX_M_General::likePattern(text);
        }
        m_lastForcedEmpty = m_forceEmpty;
        RV_sSQL = kSelect + u" WHERE "_s + parts.join(u" AND "_s)
            + u" ORDER BY proveedor.nIdProveedor DESC"_s;
        RV_vValues = values;
        sLastSql = RV_sSQL;
        m_lastValues = values;
    } catch (const OvError &e) {
        // The load that asked reports it and keeps the window.
        OvObjects::Ov_M::Err_Raise(e, u"PR_F_Proveedores::gd_evtBuildSQL"_s, {});
    }
}

void PR_F::gd_evtCancelDisplay(bool &RV_bCancel)
{
    if (AA_M::g().bListarAlInicio || m_frm->FormCurrentState() != OvControls::fcs_Activated)
        return;
    if (!txtNombre_TX->text().trimmed().isEmpty())
        return;
    XX_M_Message::message(4, 38);
    RV_bCancel = true;
}

void PR_F::reload()
{
    XX_M_General::reloadList(gd, u"PR_F::reload"_s);
}

void PR_F::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != keys::vbKeyReturn || QApplication::focusWidget() != txtNombre_TX)
        return;
    KeyAscii = 0;
    reload();
}

void PR_F::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    if (readOnly() && op != OvControls::rop_Consult) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    if (op == OvControls::rop_Delete) {
        if (!gd || gd->nId() == 0)
            return;
        if (!XX_M_Message::message(6, 0).toBool())
            return;
        deactivate();
    } else {
        m_frm->FormChild(new PR_F_Proveedor(this));
    }
    RV_bSuccess = true;
}

void PR_F::deactivate()
{
    const qint32 id = gd->nId();
    try {
        AA_M::oAdo().RecUpdate(u"proveedor"_s, u"bActivo"_s, QVariantList { 0 },
            u"nIdProveedor=?"_s, QVariantList { id });
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"PR_F_Proveedores::gd_evtRecOperation"_s);
    }
}

QString PR_F::recipientsCondition()
{
    if (m_lastForcedEmpty)
        return u"false"_s;
    if (sLastSql.isEmpty() || m_lastValues.isEmpty())
        return u"proveedor.bActivo=1"_s;
    // The ids the list's own bound statement finds; no typed text leaves the window.
    const QString where = AA_M::oAdo().SQL_GetPart(sLastSql, OvObjects::sp_Where).trimmed();
    platform::ado::Recordset rs;
    QStringList ids;
    if (AA_M::oAdo().GetRs(u"SELECT proveedor.nIdProveedor FROM proveedor WHERE "_s + where
                + u" ORDER BY proveedor.nIdProveedor"_s,
            m_lastValues, rs)) {
        while (!rs.Eof()) {
            ids << QString::number(qint64(vb::Val(rs.Fields(0).Value().toString())));
            rs.MoveNext();
        }
        rs.Close();
    }
    if (ids.isEmpty())
        return u"false"_s;
    return u"proveedor.nIdProveedor IN ("_s + ids.join(u","_s) + u")"_s;
}

PR_F::ChartLists PR_F::chartLists()
{
    ChartLists lists;
    QStringList labels;
    QStringList values;
    platform::ado::Recordset rs;
    if (AA_M::oAdo().GetRs(
            u"SELECT proveedor.nIdProveedor AS [ID], "_s
            u" proveedor.sProveedor AS [Proveedor], "
            u" CAST(SUM(CAST(proveedorfactura.nTotal AS DECIMAL(19,4))) AS CHAR) AS [Facturado] "
            u" FROM proveedor"
            u" LEFT JOIN proveedorfactura ON proveedorfactura.nIdProveedor=proveedor.nIdProveedor "
            u" WHERE proveedor.bActivo=1 "
            u" GROUP BY  proveedor.nIdProveedor, proveedor.sProveedor"_s,
            QVariantList {}, rs)) {
        while (!rs.Eof()) {
            labels << rs.Fields(1).Value().toString().remove(u',');
            values << sqlAmount(Currency::fromStored(rs.Fields(2).Value()));
            rs.MoveNext();
        }
        rs.Close();
    }
    lists.labels = labels.join(u',');
    lists.values = values.join(u',');
    return lists;
}

void PR_F::DoGraph()
{
    try {
        const ChartLists lists = chartLists();
        m_frm->Show_Chart(lists.labels, lists.values, XX_M_Message::messageText(305), 0);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedores::DoGraph"_s);
    }
}

void PR_F::printList()
{
    if (!gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Proveedores"_s;
    gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, {}, 10000, 4);
}

void PR_F::abGrid_ToolClick(const QString &tool)
{
    using namespace OvControls;
    const struct
    {
        const char *tool;
        eGridAction action;
    } actions[] = {
        { "bnRefresh", ga_refresh },
        { "bnOptions", ga_options },
        { "bnNew", ga_add },
        { "bnEdit", ga_edit },
        { "bnConsult", ga_consult },
        { "bnDelete", ga_delete },
        { "bnLeft", ga_scrollleft },
        { "bnRight", ga_scrollright },
        { "bnUp", ga_scrollup },
        { "bnDown", ga_scrolldown },
    };
    for (const auto &a : actions) {
        if (tool == QLatin1String(a.tool)) {
            if (gd)
                gd->DoAction(a.action);
            return;
        }
    }
    if (tool == u"bnHelp"_s)
        AA_M::oUniversal().App_HtmlHelp(u"Proveedor.htm"_s);
    else if (tool == u"bnList"_s)
        printList();
    else if (tool == u"bnSms"_s)
        XX_M_Module::ShellMod(u"sms"_s, u"2|"_s + recipientsCondition());
    else if (tool == u"bnEmail"_s)
        XX_M_Module::ShellMod(u"correoe"_s, u"|2|"_s + recipientsCondition());
    else if (tool == u"bnGraph"_s)
        DoGraph();
}

} // namespace Kivora
