#include "PR_F_Facturas.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PR_F_Proveedor.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Kivora {

namespace vb = platform::vb;

PR_F_Facturas::PR_F_Facturas(PR_F_Proveedor *record)
    : m_record(record)
{
    setObjectName(u"PR_F_Facturas"_s);
    setCaption(u"Facturas de Proveedor"_s);
    setMDIChild(true);
    resize(800, 480);

    Facturas = new QFrame(this);
    Facturas->setObjectName(u"Facturas"_s);
    Facturas->setFrameShape(QFrame::StyledPanel);
    auto *inner = new QVBoxLayout(Facturas);
    inner->setContentsMargins(4, 4, 4, 4);
    auto *title = new QLabel(u"Facturas"_s, Facturas);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    inner->addWidget(title);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnInvoice", "Ver Factura", nullptr, {}, true },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnConsult", "Consulta", nullptr, {}, true },
        { "bnEdit", "Modificación" },
        { "bnLeft", "Moverse hacia la Izquierda", nullptr, {}, true },
        { "bnRight", "Moverse hacia la Derecha" },
        { "bnDown", "Moverse hacia abajo" },
        { "bnUp", "Moverse hacia arriba" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbBasic"_s, tools, std::bind_front(&PR_F_Facturas::ab_ToolClick, this));
    inner->addStretch(1);
    // The grid is the window's own child, so that its scroll bar sits beside it.
    grid = new platform::FlexGrid(this);
    grid->setObjectName(u"grid"_s);

    statusbar = XX_M_General::newStatusBar(this);

    m_frm = new OvControls::Frm(this);
    // These are laid out by the window itself.
    m_frm->setResizeCtlsExcepted(u"Facturas,grid"_s);
}

void PR_F_Facturas::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void PR_F_Facturas::placeControls()
{
    // The bars take their room as the window's margins.
    const QRect r = contentsRect();
    Facturas->setGeometry(r);
    Facturas->layout()->activate();
    const int top = Facturas->layout()->itemAt(0)->geometry().bottom() + 4;
    grid->setGeometry(
        r.left() + 4, r.top() + top, r.width() - 8, std::max(0, r.height() - top - 4));
}

PR_F_Facturas::~PR_F_Facturas() = default;

qint32 PR_F_Facturas::supplierId() const
{
    return m_record ? m_record->supplierId() : 0;
}

bool PR_F_Facturas::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void PR_F_Facturas::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        // The ninth field, hidden, is the payment a Pagado tick belongs to.
        gd.setup(grid, this,
            { .buildSql = std::bind_front(&PR_F_Facturas::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&PR_F_Facturas::gd_evtRecOperation, this) },
            { .types = u"nltmmmtkn"_s,
                .widths = u"10,15,15,15,15,15,15,15,0"_s,
                .editableCells = true });
        gd->setDontPutLastEmptyRow(true);
        gd->setColsFixed(8);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Facturas::Form_Load"_s);
    }
}

void PR_F_Facturas::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        XX_M_General::setFormSize(this, 100, 100);
        // The grid's page holds as many rows as its height shows: the layout first.
        placeControls();
        gd->SendData_Db_To_Grid();
        gd->Focus(true);
    }
    AA_M::shell().loadingModule(this, false);
}

void PR_F_Facturas::Form_Unload(int &)
{
    gd.reset();
}

void PR_F_Facturas::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    RV_sSQL = u"SELECT proveedorfactura.nIdProveedorFactura AS [Id], "_s
              u" dFactura AS [Fecha], "
              u" sFactura AS [Factura], "
              u" nBi_Total AS [Base Imponible], "
              u" nIm_Total AS [Impuestos], "
              u" nTotal AS [Total], "
              u" nImporte AS [Importe], "
              u" bPagado AS [Pagado], "
              u" proveedorfacturapago.nIdProveedorFacturaPago AS [IdPago] "
              u" FROM (proveedorfactura "
              u" LEFT JOIN proveedorfacturapago ON "
              u"proveedorfacturapago.nIdProveedorFactura=proveedorfactura.nIdProveedorFactura)"
              u" WHERE proveedorfactura.nIdProveedor=?"_s;
    RV_vValues = { supplierId() };
}

void PR_F_Facturas::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    if (readOnly() && op != OvControls::rop_Consult) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    if (op == OvControls::rop_Edit && gd) {
        const qint32 payment = qint32(vb::Val(gd->CellText(u"IdPago"_s).trimmed()));
        // An invoice without a payment has no Pagado to store.
        if (payment > 0) {
            const bool ticked = gd->CellText(u"Pagado"_s)
                                    .trimmed()
                                    .compare(AA_M::oAdo().Translate(u"Sí"_s), Qt::CaseInsensitive)
                == 0;
            try {
                AA_M::oAdo().Execute(
                    u"UPDATE proveedorfacturapago SET bPagado=? WHERE nIdProveedorFacturaPago=?"_s,
                    QVariantList { ticked ? 1 : 0, payment });
            } catch (const OvError &e) {
                platform::Err::set(e);
                XX_M_General::errorReport(u"PR_F_Facturas::gd_evtRecOperation"_s);
                RV_bSuccess = false;
                return;
            }
        }
    }
    RV_bSuccess = true;
}

bool PR_F_Facturas::invoicePrint(InvoicePrint &out)
{
    if (!gd || gd->EmptyGrid())
        return false;
    const qint32 id = gd->nId();
    out.totals = {};
    // Only a user who may change the invoice has its header rewritten.
    XX_M_Conta::totalsByTaxPercentage(5, id, out.totals, !readOnly());
    out.sql = u"SELECT proveedorfactura.*,productoservicio.*,"_s
              u" proveedorfacturaitem.nUnidades AS [nUnidades],proveedorfacturaitem.nPvd AS [nPvd],"
              u" proveedorfacturaitem.nBaseImp AS [nBaseImp],proveedorfacturaitem.nPorcIpto AS "
              u"[nPorcIpto],"
              u" proveedorfacturaitem.nImpuestos AS [nImpuestos],proveedorfacturaitem.nTotal AS "
              u"[nTotal],"
              // The header and the product have columns of these names, and a field is
              // read by its first name: the line's own under names of their own.
              u" proveedorfacturaitem.nPvd AS [nPvdLinea],"
              u" proveedorfacturaitem.nPorcIpto AS [nPorcIptoLinea],"
              u" proveedorfacturaitem.nTotal AS [nTotalLinea]"
              u" FROM ((proveedorfacturaitem"
              u" LEFT JOIN proveedorfactura ON "
              u"proveedorfacturaitem.nIdProveedorFactura=proveedorfactura.nIdProveedorFactura)"
              u" LEFT JOIN productoservicio ON "
              u"proveedorfacturaitem.nIdProductoServicio=productoservicio.nIdProductoServicio)"
              u" WHERE proveedorfactura.nIdProveedorFactura = ?"
              u" ORDER BY proveedorfacturaitem.nPorcIpto "_s;
    const XX_M_Conta::TaxTotals &t = out.totals;
    out.labels = QStringList { u"Po_1"_s, u"Po_2"_s, u"Po_3"_s, u"Bi_1"_s, u"Bi_2"_s, u"Bi_3"_s,
        u"Im_1"_s, u"Im_2"_s, u"Im_3"_s };
    out.values.clear();
    for (Currency c :
        { t.nPo_1, t.nPo_2, t.nPo_3, t.nBi_1, t.nBi_2, t.nBi_3, t.nIm_1, t.nIm_2, t.nIm_3 })
        out.values << AA_M::oUniversal().Fmt_Nu(c.toString(u'.'), 2).toString();
    return true;
}

void PR_F_Facturas::doInvoice()
{
    try {
        InvoicePrint p;
        if (!invoicePrint(p))
            return;
        XX_F_Viewer::ShowXml(1, u"Purchases.xml"_s, QStringList { u"Receipt"_s },
            QStringList { p.sql }, QList<QVariantList> { { gd->nId() } }, p.labels, p.values);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Facturas::doInvoice"_s);
    }
}

void PR_F_Facturas::ab_ToolClick(const QString &tool)
{
    using namespace OvControls;
    const struct
    {
        const char *tool;
        eGridAction action;
    } actions[] = {
        { "bnRefresh", ga_refresh },
        { "bnOptions", ga_options },
        { "bnEdit", ga_edit },
        { "bnConsult", ga_consult },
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
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"Proveedor.htm"_s);
    } else if (tool == u"bnInvoice"_s) {
        doInvoice();
    } else if (tool == u"bnList"_s && gd) {
        const AA_M::State &s = AA_M::g();
        QString title = u"Factura de Proveedor"_s;
        gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
            title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {},
            false, false, false, u"Arial"_s, 8, {}, 10000, 4);
    }
}

} // namespace Kivora
