#include "VC_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "RE_F_Recordatorio.h"
#include "VC_F_Detalle.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/NameBoxes.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using OvObjects::Ov_M_Format::efd_Date_StrToNum;

namespace {

const QString kTypes = u"nntntttsllns"_s;
const QString kWidths = u"0,0,12,0,32,0,0,32,12,12,0,0"_s;

QFrame *titledFrame(QWidget *parent, const QString &name, const QString &title)
{
    auto *fr = new QFrame(parent);
    fr->setObjectName(name);
    fr->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(fr);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(3);
    auto *lbl = new QLabel(title, fr);
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);
    layout->addWidget(lbl, 0, 0, 1, 4);
    return fr;
}

} // namespace

VC_F::VC_F()
{
    setObjectName(u"VC_F"_s);
    setCaption(u"Vacunaciones"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    resize(900, 600);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnVideoTut", "Video-Tutorial" },
        { "bnReminder", "Establecer Recordatorio" },
        { .name = "bnInvoice", .caption = "Albaranes", .module = "albaran" },
        { .name = "bnReceipt", .caption = "Facturas", .module = "factura" },
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnList", "Listar", "Listado para impresión" },
        { "bnConsult", "Consulta" },
        { "bnEdit", "Modificación" },
        { "bnNew", "Alta", "Nuevo" },
        { "bnDelete", "Baja", "Eliminar" },
        { "bnLeft", "Izquierda", "Moverse hacia la Izquierda" },
        { "bnRight", "Derecha", "Moverse hacia la Derecha" },
        { "bnDown", "Abajo", "Moverse hacia abajo" },
        { "bnUp", "Arriba", "Moverse hacia arriba" },
    };
    ab = kit::toolbar(
        this, u"ab"_s, u"tbBasic"_s, tools, std::bind_front(&VC_F::ab_ToolClick, this));

    statusbar = new platform::Bar(this);
    statusbar->setObjectName(u"statusbar"_s);
    statusbar->addBand(u"Status"_s, platform::BandKind::Status);
    statusbar->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    statusbar->addTool(u"Status"_s, u"pnProgreso"_s, {});

    frClientePaciente = titledFrame(this, u"frClientePaciente"_s, u"Cliente y Paciente"_s);
    {
        auto *layout = static_cast<QGridLayout *>(frClientePaciente->layout());
        layout->setColumnStretch(1, 1);
        auto nameBox = [this, layout](const QString &name, const QString &caption, int row) {
            auto *tx = new QLineEdit(frClientePaciente);
            tx->setObjectName(name);
            tx->setReadOnly(true);
            layout->addWidget(new QLabel(caption, frClientePaciente), row, 0);
            layout->addWidget(tx, row, 1);
            return tx;
        };
        m_txtNombreCliente = nameBox(u"txtNombreCliente_XX"_s, u" Cliente"_s, 1);
        m_txtNombrePaciente = nameBox(u"txtNombrePaciente_XX"_s, u" Paciente"_s, 2);
        const char *tips[] = { "Seleccionar Cliente", "Seleccionar Paciente", "Borrar" };
        const char *captions[] = { "...", "...", "X" };
        for (int i = 0; i < 3; ++i) {
            auto *bn = new QPushButton(QString::fromUtf8(captions[i]), frClientePaciente);
            bn->setObjectName(u"cmdClientePaciente"_s);
            platform::Control(bn).setIndex(i);
            bn->setToolTip(QString::fromUtf8(tips[i]));
            bn->setAutoDefault(false);
            bn->setFixedWidth(28);
            cmdClientePaciente[i] = bn;
            connect(bn, &QPushButton::clicked, this, [this, i] { cmdClientePaciente_Click(i); });
        }
        layout->addWidget(cmdClientePaciente[0], 1, 2);
        layout->addWidget(cmdClientePaciente[1], 2, 2);
        layout->addWidget(cmdClientePaciente[2], 1, 3, 2, 1);
    }
    m_lblIdCliente = new QLabel(this);
    m_lblIdCliente->setObjectName(u"lblIdCliente"_s);
    m_lblIdCliente->hide();
    m_lblIdPaciente = new QLabel(this);
    m_lblIdPaciente->setObjectName(u"lblIdPaciente"_s);
    m_lblIdPaciente->hide();
    kit::NameBoxes::watchKeys(
        this, m_txtNombreCliente, m_txtNombrePaciente, [this](int mode, int &code, int &shift) {
            XX_M_Selector::selKey(*this, mode, code, shift);
        });

    frEntreFechas = titledFrame(this, u"frEntreFechas"_s, u"Entre Fechas"_s);
    {
        auto *layout = static_cast<QGridLayout *>(frEntreFechas->layout());
        layout->setColumnStretch(1, 1);
        auto dateBox = [this, layout](const QString &name, const QString &caption, int row) {
            auto *tx = new QLineEdit(frEntreFechas);
            tx->setObjectName(name);
            tx->setMaxLength(10);
            layout->addWidget(new QLabel(caption, frEntreFechas), row, 0);
            layout->addWidget(tx, row, 1);
            return tx;
        };
        txtDesde_LD = dateBox(u"txtDesde_LD"_s, u" Desde"_s, 1);
        txtHasta_LD = dateBox(u"txtHasta_LD"_s, u" Hasta"_s, 2);
        cmdEntreFechas = new QPushButton(u"..."_s, frEntreFechas);
        cmdEntreFechas->setObjectName(u"cmdEntreFechas"_s);
        cmdEntreFechas->setToolTip(u"Último mes"_s);
        cmdEntreFechas->setAutoDefault(false);
        cmdEntreFechas->setFixedWidth(28);
        layout->addWidget(cmdEntreFechas, 1, 2, 2, 1);
        connect(cmdEntreFechas, &QPushButton::clicked, this, [this] { cmdEntreFechas_Click(); });
    }

    grid = new platform::FlexGrid(this);
    grid->setObjectName(u"grid"_s);

    m_frm = new OvControls::Frm(this);
    // The frames lay out their own boxes and the window places the frames and the grid.
    m_frm->setResizeCtlsExcepted(u"frClientePaciente,frEntreFechas,grid"_s);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
    placeControls();
}

VC_F::~VC_F() = default;

void VC_F::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

void VC_F::placeControls()
{
    const QRect r = contentsRect();
    const int frameHeight
        = std::max(frClientePaciente->sizeHint().height(), frEntreFechas->sizeHint().height());
    const int left = r.width() * 2 / 3;
    frClientePaciente->setGeometry(r.left(), r.top(), left, frameHeight);
    frEntreFechas->setGeometry(r.left() + left, r.top(), r.width() - left, frameHeight);
    grid->setGeometry(
        r.left(), r.top() + frameHeight + 2, r.width(), std::max(0, r.height() - frameHeight - 2));
}

bool VC_F::readOnly() const
{
    return m_frm->nUserPermission == OvControls::up_readonly;
}

void VC_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        AA_M::State &s = AA_M::g();
        s.nCurrentPatient
            = qint32(vb::Val(AA_M::oUniversal().Str_SplitAndGet(s.sModuleParam, u"|"_s, 0)));
        setupGrid();
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F::Form_Load"_s);
    }
}

void VC_F::setupGrid()
{
    m_gd.setup(grid, this,
        { .buildSql = [this](QString &sql, QString &,
                          QVariantList &values) { gd_evtBuildSQL(sql, values); },
            .recOperation = std::bind_front(&VC_F::gd_evtRecOperation, this),
            .cancelDisplay = std::bind_front(&VC_F::gd_evtCancelDisplay, this),
            .comboDropDown = [this](qint32 &) { gd_evtComboDropDown(); } },
        { .types = kTypes, .widths = kWidths });
}

void VC_F::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            // No minimise or maximise box.
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            }
            XX_M_General::setFormSize(this, 100, 100);
            AA_M::State &s = AA_M::g();
            if (s.nCurrentPatient > 0) {
                platform::ado::Recordset rs;
                if (AA_M::oAdo().GetRs(
                        u"SELECT paciente.nIdPaciente,paciente.sPaciente,cliente.nIdCliente,"
                        u"cliente.sCliente FROM paciente LEFT JOIN cliente ON "
                        u"cliente.nIdCliente=paciente.nIdCliente WHERE paciente.nIdPaciente=?"_s,
                        { s.nCurrentPatient }, rs)) {
                    if (!rs.Eof()) {
                        auto text = [&rs](int f) {
                            const QVariant v = rs.Fields(f).Value();
                            return vb::IsNull(v) ? QString() : v.toString();
                        };
                        m_lblIdPaciente->setText(text(0));
                        m_txtNombrePaciente->setText(text(1));
                        m_lblIdCliente->setText(text(2));
                        m_txtNombreCliente->setText(text(3));
                    }
                    rs.Close();
                }
            } else if (s.bFiltroFechas) {
                XX_M_General::toggleDateRange(txtDesde_LD, txtHasta_LD);
            }
            firstLoad();
            m_frm->Focus(m_txtNombreCliente, true);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F::Form_Activate"_s);
    }
}

// With the branch listing at once the normal load; otherwise the titles over no rows.
void VC_F::firstLoad()
{
    if (AA_M::g().bListarAlInicio)
        m_gd->SendData_Db_To_Grid();
    else
        forceEmptyList();
}

void VC_F::Form_Unload(int &)
{
    m_gd.reset();
}

void VC_F::forceEmptyList()
{
    m_forceEmpty = true;
    m_gd->SendData_Db_To_Grid_Direct();
    m_forceEmpty = false;
}

qint32 VC_F::dateOf(const QLineEdit *box) const
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return 0;
    return qint32(vb::Val(vb::CStr(AA_M::oUniversal().Fmt_DateTime(efd_Date_StrToNum, text))));
}

OvObjects::SqlWhere VC_F::filterConditions()
{
    OvObjects::SqlWhere w;
    const auto idc = qint32(vb::Val(m_lblIdCliente->text()));
    const auto idp = qint32(vb::Val(m_lblIdPaciente->text()));
    if (idc > 0)
        w.add(u"paciente.nIdCliente=?"_s, { idc });
    if (idp > 0) {
        w.add(u"vacunacion.nIdPaciente=?"_s, { idp });
        if (m_gd)
            m_gd->setEnabled(!readOnly());
    }
    // A box that holds no date counts as empty: no range.
    const qint32 from = dateOf(txtDesde_LD);
    const qint32 to = dateOf(txtHasta_LD);
    if (from > 0 && to > 0)
        w.add(u"vacunacion.dVacunado BETWEEN ? AND ?"_s, { from, to });
    return w;
}

QString VC_F::statement(const OvObjects::SqlWhere &where)
{
    return u"SELECT  nIdVacunacion AS [Id] "
           u",paciente.nIdPaciente AS [Idp]"
           u",paciente.sPaciente AS [Paciente]"
           u",paciente.nIdCliente AS [Idc]"
           u",cliente.sCliente AS [Cliente]"
           u",cliente.sTelefono1 AS [Teléfono]"
           u",cliente.sTelefono2 AS [Móvil]"
           u",productoservicio.sProductoServicio AS [Producto / Servicio] "
           u",vacunacion.dVacunado AS [Vacunado] "
           u",vacunacion.dProximaVacuna AS [Siguiente] "
           u",vacunacion.nIdFactura AS [Idii] "
           u",vacunacion.sSerie AS [Serie] "
           u" FROM (((vacunacion "
           u" LEFT JOIN productoservicio ON "
           u"productoservicio.nIdProductoServicio=vacunacion.nIdProductoServicio)"
           u" LEFT JOIN paciente ON vacunacion.nIdPaciente=paciente.nIdPaciente)"
           u" LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente)"_s
        + where.clause() + u" ORDER BY vacunacion.nIdVacunacion DESC"_s;
}

void VC_F::gd_evtBuildSQL(QString &RV_sSQL, QVariantList &RV_vValues)
{
    try {
        const OvObjects::SqlWhere where
            = m_forceEmpty ? OvObjects::SqlWhere(u"false"_s) : filterConditions();
        RV_sSQL = statement(where);
        RV_vValues = where.values();
        sSQL_Last = RV_sSQL;
        vSQL_LastValues = RV_vValues;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F::gd_evtBuildSQL"_s);
    }
}

void VC_F::gd_evtCancelDisplay(bool &RV_bCancel)
{
    if (AA_M::g().bListarAlInicio || m_frm->FormCurrentState() != OvControls::fcs_Activated)
        return;
    const bool noName = m_txtNombreCliente->text().trimmed().isEmpty()
        && m_txtNombrePaciente->text().trimmed().isEmpty();
    const bool noRange = dateOf(txtDesde_LD) <= 0 || dateOf(txtHasta_LD) <= 0;
    if (noName && noRange) {
        XX_M_Message::message(4, 38);
        RV_bCancel = true;
    }
}

void VC_F::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    // A consult-only right refuses every operation that writes, whichever way it came: the
    // tools, the grid's keys or a double click.
    if (readOnly() && op != OvControls::rop_Consult) {
        XX_M_Message::message(4, 110);
        RV_bSuccess = false;
        return;
    }
    if (op == OvControls::rop_Insert && m_txtNombrePaciente->text().trimmed().isEmpty()) {
        bPendingInsert = true;
        cmdClientePaciente_Click(XX_M_Selector::sel_Patient);
        return;
    }
    if (op == OvControls::rop_Delete) {
        deleteCurrent(RV_bSuccess);
        return;
    }
    if (op == OvControls::rop_Insert || op == OvControls::rop_Edit
        || op == OvControls::rop_Consult) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        m_frm->FormChild(new VC_F_Detalle(this));
    }
    RV_bSuccess = true;
}

// Removes the current vaccination once the user confirms. Its reminder and billing lines
// stay: they are documents of their own.
void VC_F::deleteCurrent(bool &RV_bSuccess)
{
    const qint32 id = m_gd ? m_gd->nId() : 0;
    if (id <= 0)
        return;
    if (!XX_M_Message::message(6, 144).toBool())
        return;
    try {
        AA_M::oAdo().Execute(
            u"DELETE FROM vacunacion WHERE nIdVacunacion=?"_s, QVariantList { id });
        RV_bSuccess = true;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"VC_F::gd_evtRecOperation"_s);
    }
}

void VC_F::gd_evtComboDropDown()
{
    m_gd->Combo_FillControl2(u"SELECT * FROM productoservicio WHERE bVacuna=1 AND bActivo=1"
                             u" ORDER BY sProductoServicio"_s,
        u"sProductoServicio"_s, u"nIdProductoServicio"_s);
}

void VC_F::Frm_evtAfterChild(const QString &sParam, bool bCancelled)
{
    const bool picker = sParam == u"XX_F_Selector"_s;
    if (!picker && bCancelled) {
        if (sParam.startsWith(u"RE_F_Recordatorio"_s))
            m_reminderFor = 0;
        return;
    }
    const QString kind = AA_M::oUniversal().Str_SplitAndGet(sParam, u"|"_s, 0);
    if (kind == u"RE_F_Recordatorio"_s) {
        linkReminder(qint32(vb::Val(AA_M::oUniversal().Str_SplitAndGet(sParam, u"|"_s, 1))));
        return;
    }
    if (!picker)
        return;
    if (m_txtNombreCliente->text().isEmpty() && m_txtNombrePaciente->text().isEmpty())
        return;
    txtDesde_LD->clear();
    txtHasta_LD->clear();
    const bool loaded = XX_M_General::reloadList(m_gd, u"VC_F::Frm_evtAfterChild"_s);
    if (bPendingInsert) {
        bPendingInsert = false;
        if (loaded)
            m_gd->DoAction(OvControls::ga_add);
    }
}

// The reminder the dialog stored, and only that one, goes to the vaccination it was made
// from.
void VC_F::linkReminder(qint32 nIdRecordatorio)
{
    const qint32 vaccination = m_reminderFor;
    m_reminderFor = 0;
    if (nIdRecordatorio <= 0 || vaccination <= 0)
        return;
    try {
        AA_M::oAdo().RecUpdate(u"vacunacion"_s, u"nIdRecordatorio"_s,
            QVariantList { nIdRecordatorio }, u"nIdVacunacion=?"_s, QVariantList { vaccination });
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"VC_F::Frm_evtAfterChild"_s);
    }
}

qint32 VC_F::cellId(const QString &column) const
{
    if (!m_gd || m_gd->EmptyGrid())
        return 0;
    return qint32(vb::Val(m_gd->CellText(column)));
}

void VC_F::doReminder()
{
    const qint32 id = m_gd ? m_gd->nId() : 0;
    if (id <= 0) {
        XX_M_Message::message(4, 271);
        return;
    }
    const QVariant linked = AA_M::oAdo().GetValue(
        u"vacunacion"_s, u"nIdVacunacion=?"_s, QVariantList { id }, u"nIdRecordatorio"_s);
    if (vb::Val(linked.toString()) != 0) {
        XX_M_Message::message(4, 186);
        return;
    }
    const QString product = m_gd->CellText(u"Producto / Servicio"_s);
    const QString patient = m_gd->CellText(u"Paciente"_s);
    const QString client = m_gd->CellText(u"Cliente"_s);
    const QStringList parts { u"0"_s, product + u" ("_s + patient + u" - "_s + client + u")"_s,
        m_gd->CellText(u"Siguiente"_s), u"10:30"_s, QString(), QString::number(cellId(u"Idc"_s)),
        QString::number(cellId(u"Idp"_s)), patient, client };
    m_reminderFor = id;
    if (!m_frm->FormChild(new RE_F_Recordatorio(), parts.join(u'|')))
        m_reminderFor = 0;
}

void VC_F::cmdClientePaciente_Click(int Index)
{
    XX_M_Selector::selOpen(*this, Index);
}

void VC_F::cmdEntreFechas_Click()
{
    XX_M_General::toggleDateRange(txtDesde_LD, txtHasta_LD);
    firstLoad();
}

void VC_F::printList()
{
    if (!m_gd)
        return;
    const AA_M::State &s = AA_M::g();
    QString title = u"Vacunaciones"_s;
    m_gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(), platform::printing::currentPrinterName(),
        title, s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {}, false,
        false, false, u"Arial"_s, 8, {}, 10000, 4);
}

void VC_F::ab_ToolClick(const QString &tool)
{
    try {
        if (readOnly() && (tool == u"bnEdit"_s || tool == u"bnDelete"_s || tool == u"bnNew"_s)) {
            XX_M_Message::message(4, 110);
            return;
        }
        auto action = [this](OvControls::eGridAction a) {
            if (m_gd)
                m_gd->DoAction(a);
        };
        if (tool == u"bnHelp"_s)
            AA_M::oUniversal().App_HtmlHelp(u"Vacunacion.htm"_s);
        else if (tool == u"bnVideoTut"_s)
            XX_M_General::showVideoTutorial(u"vc-1"_s);
        else if (tool == u"bnReminder"_s)
            doReminder();
        else if (tool == u"bnInvoice"_s)
            doInvoice();
        else if (tool == u"bnReceipt"_s)
            doReceipt();
        else if (tool == u"bnRefresh"_s)
            action(OvControls::ga_refresh);
        else if (tool == u"bnOptions"_s)
            action(OvControls::ga_options);
        else if (tool == u"bnList"_s)
            printList();
        else if (tool == u"bnConsult"_s)
            action(OvControls::ga_consult);
        else if (tool == u"bnEdit"_s)
            action(OvControls::ga_edit);
        else if (tool == u"bnNew"_s)
            action(OvControls::ga_add);
        else if (tool == u"bnDelete"_s)
            action(OvControls::ga_delete);
        else if (tool == u"bnLeft"_s)
            action(OvControls::ga_scrollleft);
        else if (tool == u"bnRight"_s)
            action(OvControls::ga_scrollright);
        else if (tool == u"bnDown"_s)
            action(OvControls::ga_scrolldown);
        else if (tool == u"bnUp"_s)
            action(OvControls::ga_scrollup);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F::ab_ToolClick"_s);
    }
}

} // namespace Kivora
