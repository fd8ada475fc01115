#include "PR_F_Proveedor.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "PR_F.h"
#include "PR_F_Facturas.h"
#include "XX_F_Viewer.h"
#include "XX_M_Conta.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/SaveUnit.h"
#include "kit/Toolbar.h"

#include "controls/forms/CBoxProperty.h"
#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Kivora {

namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

QString shown(Currency c)
{
    return AA_M::oUniversal().Fmt_Nu(c.toString(u'.'), 2).toString();
}

QFrame *titledFrame(QWidget *parent, const QString &name, const QString &title)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(3);
    if (!title.isEmpty()) {
        auto *lbl = new QLabel(title, frame);
        QFont f = lbl->font();
        f.setBold(true);
        lbl->setFont(f);
        layout->addWidget(lbl, 0, 0, 1, 6);
    }
    return frame;
}

QLabel *figure(QFrame *frame, const QString &name, int row, int col, int index = -1)
{
    auto *lbl = new QLabel(frame);
    lbl->setObjectName(name);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl->setFrameShape(QFrame::Panel);
    lbl->setFrameShadow(QFrame::Sunken);
    if (index >= 0)
        lbl->setProperty(platform::kIndexProperty, index);
    static_cast<QGridLayout *>(frame->layout())->addWidget(lbl, row, col);
    return lbl;
}

} // namespace

PR_F_Proveedor::PR_F_Proveedor(PR_F *list)
    : m_list(list)
{
    setObjectName(u"PR_F_Proveedor"_s);
    setCaption(u"Proveedor"_s);
    setMDIChild(true);
    resize(760, 560);

    static const kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnPrint", "Presentación Preliminar", nullptr, {}, true },
        { "bnSave", "Guardar datos" },
        { .name = "bnSms", .caption = "Enviar sms a este proveedor", .module = "sms" },
        { .name = "bnEmail", .caption = "Enviar e-mail a este proveedor", .module = "correoe" },
        { "bnInvoice", "Facturas de Proveedor" },
        { "bnInvoiceDetail", "Detalle de Facturas" },
        { "bnInvoiceList", "Facturas" },
    };
    abDetail = kit::toolbar(this, u"abDetail"_s, u"tbBasic"_s, tools,
        std::bind_front(&PR_F_Proveedor::abDetail_ToolClick, this));

    statusbar = XX_M_General::newStatusBar(this);

    // The record's fields: each box's Tag is its column, its limit the column's width.
    m_body = new QWidget(this);
    m_body->setObjectName(u"body_NN"_s);
    fr = titledFrame(m_body, u"fr"_s, {});
    fr->setProperty(platform::kIndexProperty, 1);
    auto *grid = static_cast<QGridLayout *>(fr->layout());
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto box = [this, grid](const QString &name, const QString &caption, const QString &tag,
                   int maxLength, int row, int col, int span = 1) {
        auto *tx = new QLineEdit(fr);
        tx->setObjectName(name);
        tx->setProperty(platform::kTagProperty, tag);
        if (maxLength > 0)
            tx->setMaxLength(maxLength);
        grid->addWidget(new QLabel(caption, fr), row, col);
        grid->addWidget(tx, row, col + 1, 1, span);
        return tx;
    };
    txtNombre_TX = box(u"txtNombre_TX"_s, u" Nombre"_s, u"sProveedor"_s, 50, 0, 0, 3);
    txtNif_TX = box(u"txtNif_TX"_s, u" Nif/Cif"_s, u"sNif"_s, 50, 1, 0);
    txtCodigoCliente_TX
        = box(u"txtCodigoCliente_TX"_s, u" Cliente"_s, u"sCodigoCliente"_s, 15, 1, 2);
    txtFechaAlta_LD = box(u"txtFechaAlta_LD"_s, u" Entre Fechas"_s, u"dAlta"_s, 10, 2, 0);
    txtFechaBaja_LD = new QLineEdit(fr);
    txtFechaBaja_LD->setObjectName(u"txtFechaBaja_LD"_s);
    txtFechaBaja_LD->setProperty(platform::kTagProperty, u"dBaja"_s);
    txtFechaBaja_LD->setMaxLength(10);
    grid->addWidget(txtFechaBaja_LD, 2, 3);
    txtDomicilio_TX = box(u"txtDomicilio_TX"_s, u" Domicilio"_s, u"sDomicilio"_s, 100, 3, 0, 3);
    txtCPostal_TX = box(u"txtCPostal_TX"_s, u" C.Postal"_s, u"sCodigoPostal"_s, 10, 4, 0);
    txtTel1_TX = box(u"txtTel1_TX"_s, u" Teléfono"_s, u"sTelefono1"_s, 15, 4, 2);
    txtPoblacion_TX = box(u"txtPoblacion_TX"_s, u" Población"_s, u"sPoblacion"_s, 50, 5, 0);
    txtTel2_TX = box(u"txtTel2_TX"_s, u" Móvil"_s, u"sTelefono2"_s, 15, 5, 2);
    txtProvincia_TX = box(u"txtProvincia_TX"_s, u" Provincia"_s, u"sProvincia"_s, 50, 6, 0);
    txtFax_TX = box(u"txtFax_TX"_s, u" Fax"_s, u"sFax"_s, 15, 6, 2);
    txtEMail_HM = box(u"txtEMail_HM"_s, u" Correo-E"_s, u"sEMail"_s, 50, 7, 0);
    txtRepre_TX = box(u"txtRepre_TX"_s, u" Representante"_s, u"sRepresentante"_s, 50, 7, 2);
    txtWeb_HW = box(u"txtWeb_HW"_s, u" Web"_s, u"sWeb"_s, 50, 8, 0, 3);
    txtObserv_TX = new QPlainTextEdit(fr);
    txtObserv_TX->setObjectName(u"txtObserv_TX"_s);
    txtObserv_TX->setProperty(platform::kTagProperty, u"sObservaciones"_s);
    txtObserv_TX->setMaximumHeight(70);
    grid->addWidget(new QLabel(u" Observaciones"_s, fr), 9, 0);
    grid->addWidget(txtObserv_TX, 9, 1, 1, 3);
    // The name is the one field a supplier cannot do without.
    txtNombre_TX->setProperty(platform::kCausesValidationProperty, false);
    connect(txtObserv_TX, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 255 characters.
        const QString text = txtObserv_TX->toPlainText();
        if (text.size() > 255)
            txtObserv_TX->setPlainText(text.left(255));
    });
    lblnIdUsuario = new QLabel(fr);
    lblnIdUsuario->setObjectName(u"lblnIdUsuario"_s);
    lblnIdUsuario->setProperty(platform::kTagProperty, u"nIdUsuario"_s);
    lblnIdUsuario->hide();
    lblnIdProveedor = new QLabel(m_body);
    lblnIdProveedor->setObjectName(u"lblnIdProveedor"_s);
    lblnIdProveedor->setProperty(platform::kTagProperty, u"nIdCodigo"_s);
    lblnIdProveedor->hide();

    auto *frBalance = titledFrame(m_body, u"frBalance"_s, u"Balance"_s);
    auto *bg = static_cast<QGridLayout *>(frBalance->layout());
    bg->addWidget(new QLabel(u" Facturado"_s, frBalance), 1, 0);
    bg->addWidget(new QLabel(u" Pagado"_s, frBalance), 1, 1);
    bg->addWidget(new QLabel(u" Deuda"_s, frBalance), 1, 2);
    lblFacturado = figure(frBalance, u"lblFacturado"_s, 2, 0);
    lblPagado = figure(frBalance, u"lblPagado"_s, 2, 1);
    lblDeuda = figure(frBalance, u"lblDeuda"_s, 2, 2);
    lblDeuda->setStyleSheet(u"color: red;"_s);

    auto *frFacturacion = titledFrame(m_body, u"frFacturacion"_s, u"Facturación"_s);
    auto *fg = static_cast<QGridLayout *>(frFacturacion->layout());
    fg->addWidget(new QLabel(u" Año"_s, frFacturacion), 1, 0);
    fg->addWidget(new QLabel(u" Facturado"_s, frFacturacion), 2, 0);
    fg->addWidget(new QLabel(u" Pagado"_s, frFacturacion), 3, 0);
    for (int i = 0; i < 5; ++i) {
        lblFacAno[i] = figure(frFacturacion, u"lblFacAño"_s, 1, i + 1, i);
        lblFacFacturado[i] = figure(frFacturacion, u"lblFacFacturado"_s, 2, i + 1, i);
        lblFacPagado[i] = figure(frFacturacion, u"lblFacPagado"_s, 3, i + 1, i);
    }

    auto *page = new QVBoxLayout(m_body);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(fr);
    auto *figures = new QHBoxLayout;
    figures->addWidget(frBalance, 1);
    figures->addWidget(frFacturacion, 2);
    page->addLayout(figures);
    page->addStretch(1);

    auto *preview = new keys::KeyPreview(this);
    connect(preview, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { Form_KeyPress(keyAscii); });

    m_frm = new OvControls::Frm(this);
    // These are laid out by the window itself.
    m_frm->setResizeCtlsExcepted(u"body_NN,fr,frBalance,frFacturacion"_s);
    m_body->setGeometry(contentsRect());
}

PR_F_Proveedor::~PR_F_Proveedor() = default;

void PR_F_Proveedor::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    // The bars take their room as the window's margins.
    m_body->setGeometry(contentsRect());
}

qint32 PR_F_Proveedor::supplierId() const
{
    return qint32(vb::Val(lblnIdProveedor->text().trimmed()));
}

bool PR_F_Proveedor::consultMode() const
{
    return m_list && m_list->gd && m_list->gd->RecOperation() == OvControls::rop_Consult;
}

void PR_F_Proveedor::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        m_frm->Ctls_Enable({}, -1, !consultMode());
        abDetail->tools(u"bnSave"_s).setEnabled(!consultMode());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::Form_Load"_s);
    }
}

void PR_F_Proveedor::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            m_frm->DataAltered(true);
            const qint32 id = m_list && m_list->gd ? m_list->gd->nId() : 0;
            if (id <= 0) {
                m_frm->Ctls_Clear(u"fr"_s, 1);
                lblnIdProveedor->setText(u"0"_s);
                lblnIdUsuario->setText(u"0"_s);
                txtFechaAlta_LD->setText(AA_M::oUniversal().Time_Today());
                txtPoblacion_TX->setText(
                    XX_M_General::getBranchSetting(u"sPoblacionPorDefecto"_s, false).toString());
                txtProvincia_TX->setText(
                    XX_M_General::getBranchSetting(u"sProvinciaPorDefecto"_s, false).toString());
            } else {
                fileDisplay(id);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
                annual();
            }
            m_frm->CBoxProperty_Set(txtNombre_TX, OvControls::bFirstToUCase, true);
            m_frm->Focus(txtNombre_TX, true);
            balance();
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::Form_Activate"_s);
    }
}

void PR_F_Proveedor::Form_Unload(int &)
{
    try {
        if (!m_list || !m_list->gd)
            return;
        if (supplierId() != m_list->gd->nId())
            m_list->gd->RefreshData();
        m_list->gd->Focus(true);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::Form_Unload"_s);
    }
}

bool PR_F_Proveedor::fileDisplay(qint32 id)
{
    try {
        const bool found = AA_M::oAdo().SendData1_Db_To_Frm(
            this, u"proveedor"_s, u"nIdProveedor = "_s + QString::number(id));
        lblnIdProveedor->setText(QString::number(id));
        return found;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::fileDisplay"_s);
        return false;
    }
}

bool PR_F_Proveedor::fileSave()
{
    if (consultMode()) {
        XX_M_Message::message(4, 110);
        return false;
    }
    if (!m_frm->DataRequired(true))
        return false;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 before = supplierId();
    const QString userBefore = lblnIdUsuario->text();
    bool saved = false;
    // The new row, its creator and its fields commit together or not at all.
    const bool stored = SaveUnit::save(
        u"PR_F_Proveedor::fileSave"_s,
        [&] {
            qint32 id = before;
            if (id == 0) {
                id = ado.RecInsert(u"proveedor"_s, u"bActivo"_s, QVariantList { 1 });
                if (id == 0)
                    platform::Err::raise(platform::errInvalidProcedureCall,
                        u"The new supplier was not stored"_s, u"PR_F_Proveedor::fileSave"_s);
                lblnIdProveedor->setText(QString::number(id));
            }
            if (vb::Val(lblnIdUsuario->text().trimmed()) == 0)
                lblnIdUsuario->setText(QString::number(AA_M::g().nIdUsuario));
            saved = ado.SendData1_Frm_To_Db(
                this, u"proveedor"_s, u"nIdProveedor = "_s + QString::number(id));
        },
        [&] {
            lblnIdProveedor->setText(QString::number(before));
            lblnIdUsuario->setText(userBefore);
        });
    if (!stored)
        return false;
    SaveUnit::confirm(this);
    return saved;
}

void PR_F_Proveedor::balance()
{
    try {
        const qint32 id = supplierId();
        const QVariantList bind { id };
        const Currency invoiced
            = XX_M_Conta::sumOf(u"proveedorfactura"_s, u"nTotal"_s, u"nIdProveedor=?"_s, bind);
        const Currency paid = XX_M_Conta::sumOf(
            u"proveedorfacturapago"_s, u"nImporte"_s, u"bPagado=1 AND nIdProveedor=?"_s, bind);
        lblFacturado->setText(shown(invoiced));
        lblPagado->setText(shown(paid));
        // The debt is the difference of the two figures as they are shown.
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        lblDeuda->setText(shown(Currency::fromStored(u.Fmt_Nu(lblFacturado->text()))
            - Currency::fromStored(u.Fmt_Nu(lblPagado->text()))));
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::balance"_s);
    }
}

void PR_F_Proveedor::annual()
{
    try {
        const qint32 id = supplierId();
        if (id == 0)
            return;
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const qint32 thisYear = qint32(
            vb::Val(u.Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_Num_GetYear, u.Time_Today(true))
                        .toString()));
        for (int i = 0; i < 5; ++i) {
            const QString year = QString::number(thisYear - i);
            lblFacAno[i]->setText(year);
            lblFacFacturado[i]->setText(shown(XX_M_Conta::sumOf(u"proveedorfactura"_s, u"nTotal"_s,
                u"nIdProveedor=? AND LEFT(dFactura,4)=?"_s, { id, year })));
            lblFacPagado[i]->setText(
                shown(XX_M_Conta::sumOf(u"proveedorfacturapago"_s, u"nImporte"_s,
                    u"nIdProveedor=? AND bPagado=1 AND LEFT(dVencimiento,4)=?"_s, { id, year })));
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PR_F_Proveedor::annual"_s);
    }
}

void PR_F_Proveedor::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == u'*' && QApplication::focusWidget() == txtNombre_TX)
        KeyAscii = 0;
}

void PR_F_Proveedor::showReport(bool detail)
{
    const qint32 id = supplierId();
    if (id == 0) {
        XX_M_Message::message(1, 98);
        return;
    }
    const QStringList labels { u"lblProveedor"_s };
    const QStringList values { txtNombre_TX->text() };
    if (!detail) {
        XX_F_Viewer::ShowXml(1, u"ProvReceiptList.xml"_s, QStringList { u"Main"_s },
            QStringList { u"SELECT * FROM proveedorfactura WHERE nIdProveedor=?"_s },
            QList<QVariantList> { { id } }, labels, values);
        return;
    }
    XX_F_Viewer::ShowXml(1, u"ProvReceiptDetail.xml"_s,
        QStringList { u"sr1"_s, u"sr2"_s, u"Main"_s },
        QStringList { u"SELECT *   FROM proveedorfactura  WHERE nIdProveedor=?"_s,
            u"SELECT *   FROM (proveedorfacturapago "
            u" LEFT JOIN proveedorfactura ON "
            u"proveedorfactura.nIdProveedorFactura=proveedorfacturapago.nIdProveedorFactura) "
            u" WHERE proveedorfacturapago.nIdProveedor=?"_s,
            QString() },
        QList<QVariantList> { { id }, { id }, {} }, labels, values);
}

void PR_F_Proveedor::abDetail_ToolClick(const QString &tool)
{
    const qint32 id = supplierId();
    const QString condition = u"proveedor.nIdProveedor="_s + QString::number(id);
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"Proveedor.htm"_s);
    } else if (tool == u"bnSave"_s) {
        fileSave();
    } else if (tool == u"bnInvoice"_s) {
        auto *invoices = new PR_F_Facturas(this);
        // The invoices take the right of the list that opened this record.
        invoices->frm()->nUserPermission
            = m_list ? m_list->frm()->nUserPermission : OvControls::up_readonly;
        m_frm->FormChild(invoices);
    } else if (tool == u"bnInvoiceList"_s) {
        showReport(false);
    } else if (tool == u"bnInvoiceDetail"_s) {
        showReport(true);
    } else if (tool == u"bnPrint"_s) {
        if (id > 0)
            XX_M_Informes::Proveedores(id);
    } else if (tool == u"bnSms"_s) {
        if (id == 0) {
            XX_M_Message::message(1, 98);
            return;
        }
        XX_M_Module::ShellMod(u"sms"_s, u"2|"_s + condition);
    } else if (tool == u"bnEmail"_s) {
        if (!AA_M::oUniversal().Str_EmailIsValid(txtEMail_HM->text())) {
            XX_M_Message::message(2, 259);
            return;
        }
        XX_M_Module::ShellMod(u"correoe"_s, u"|2|"_s + condition);
    }
}

} // namespace Kivora
