#include "VC_F_Detalle.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "SE_M.h"
#include "VC_F.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Fields.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;
using OvObjects::Ov_M_Format::efd_Date_NumToStr;
using OvObjects::Ov_M_Format::efd_Date_StrToNum;
using platform::Control;

namespace {

qint32 dateNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return qint32(vb::Val(vb::CStr(AA_M::oUniversal().Fmt_DateTime(efd_Date_StrToNum, text))));
}

} // namespace

VC_F_Detalle::VC_F_Detalle(VC_F *list)
    : m_list(list)
{
    setObjectName(u"VC_F_Detalle"_s);
    setCaption(u"Vacuna"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // A fixed dialog: the form manager gives it 4300 by 4300 twips.
    auto label = [this](const QString &text, int top) {
        return Fields::caption(this, text, { 120, top + 15, 1100, 285 }, u"lbl"_s + text.trimmed());
    };
    auto box = [this](const QString &name, const QString &tag, int top, int width, int length) {
        return Fields::box(this, name, tag, { 1250, top, width, 315 }, length);
    };
    label(u" Producto"_s, 240);
    cboProductoServicio_SN = new QComboBox(this);
    cboProductoServicio_SN->setObjectName(u"cboProductoServicio_SN"_s);
    cboProductoServicio_SN->setEditable(false);
    Control(cboProductoServicio_SN).setTag(u"nIdProductoServicio"_s);
    // The one required field.
    Control(cboProductoServicio_SN).setCausesValidation(false);
    Control(cboProductoServicio_SN).move(1250, 240, 2800, 315);
    connect(cboProductoServicio_SN, &QComboBox::activated, this,
        [this](int) { cboProductoServicio_SN_Click(); });

    label(u" Serie"_s, 660);
    txtSerie_TX = box(u"txtSerie_TX"_s, u"sSerie"_s, 660, 2800, 50);
    label(u" Vacunado"_s, 1080);
    txtFechaVacunado_LD = box(u"txtFechaVacunado_LD"_s, u"dVacunado"_s, 1080, 1400, 10);
    label(u" Siguiente"_s, 1500);
    txtFechaSigVacuna_LD = box(u"txtFechaSigVacuna_LD"_s, u"dProximaVacuna"_s, 1500, 1400, 10);

    lblnId = new QLabel(this);
    lblnId->setObjectName(u"lblnId"_s);
    Control(lblnId).setTag(u"nIdVacunacion"_s);
    lblnId->hide();
    lblIdCliente = new QLabel(this);
    lblIdCliente->setObjectName(u"lblIdCliente"_s);
    lblIdCliente->hide();
    lblIdPaciente = new QLabel(this);
    lblIdPaciente->setObjectName(u"lblIdPaciente"_s);
    Control(lblIdPaciente).setTag(u"nIdPaciente"_s);
    lblIdPaciente->hide();

    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    Control(cmdOK).move(2750, 2400, 1300, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
}

VC_F_Detalle::~VC_F_Detalle() = default;

bool VC_F_Detalle::consultOnly() const
{
    if (!m_list || !m_list->gd())
        return true;
    return m_list->gd()->RecOperation() == OvControls::rop_Consult || m_list->readOnly();
}

void VC_F_Detalle::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        AA_M::oAdo().FillControl2(cboProductoServicio_SN,
            u"SELECT nIdProductoServicio,sProductoServicio FROM productoservicio"
            u" WHERE bVacuna=1 and bActivo=1 ORDER BY sProductoServicio"_s,
            u"sProductoServicio"_s, u"nIdProductoServicio"_s);
        cboProductoServicio_SN->setCurrentIndex(-1);
        txtFechaVacunado_LD->setText(AA_M::oUniversal().Time_Today(false));
        txtFechaSigVacuna_LD->clear();
        const bool editable = !consultOnly();
        m_frm->Ctls_Enable({}, -1, editable);
        cmdOK->setEnabled(editable);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F_Detalle::Form_Load"_s);
    }
}

void VC_F_Detalle::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setFixedSize(sub->size());
        }
        if (m_list) {
            lblIdCliente->setText(m_list->lblIdCliente()->text());
            lblIdPaciente->setText(m_list->lblIdPaciente()->text());
            const qint32 id = m_list->gd() ? m_list->gd()->nId() : 0;
            if (id > 0) {
                fileDisplay(id);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            }
        }
        m_frm->Focus(cboProductoServicio_SN, true);
    }
    AA_M::shell().loadingModule(this, false);
}

bool VC_F_Detalle::fileDisplay(qint32 id)
{
    try {
        const bool ok = AA_M::oAdo().SendData1_Db_To_Frm(
            this, u"vacunacion"_s, u"nIdVacunacion = "_s + QString::number(id));
        lblnId->setText(QString::number(id));
        return ok;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F_Detalle::fileDisplay"_s);
    }
    return false;
}

void VC_F_Detalle::cboProductoServicio_SN_Click()
{
    try {
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const auto product = qint32(vb::Val(vb::CStr(
            m_frm->CBoxProperty_Get(cboProductoServicio_SN, OvControls::nCboGetItemData))));
        const QVariant cadence = AA_M::oAdo().GetValue(u"productoservicio"_s,
            u"nIdProductoServicio=?"_s, QVariantList { product }, u"nCadencia"_s);
        const auto days = qint16(std::clamp(vb::Val(cadence.toString()), -32768.0, 32767.0));
        const qint32 given = dateNumber(txtFechaVacunado_LD->text());
        // No vaccination date: the next date stays as it is.
        if (given <= 0)
            return;
        const QString next
            = u.Time_DateAdd(u"d"_s, days, u.Fmt_DateTime(efd_Date_NumToStr, given).toString());
        txtFechaSigVacuna_LD->setText(
            u.Fmt_DateTime(efd_Date_NumToStr, u.Fmt_DateTime(efd_Date_StrToNum, next)).toString());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"VC_F_Detalle::cboProductoServicio_SN_Click"_s);
    }
}

void VC_F_Detalle::cmdOK_Click()
{
    if (consultOnly()) {
        if (m_list && m_list->readOnly())
            XX_M_Message::message(4, 110);
        return;
    }
    if (!m_frm->DataRequired())
        return;
    AA_M::State &s = AA_M::g();
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 patient = qint32(vb::Val(lblIdPaciente->text()));
    const qint32 client = qint32(vb::Val(lblIdCliente->text()));
    const qint32 product = qint32(vb::Val(
        vb::CStr(m_frm->CBoxProperty_Get(cboProductoServicio_SN, OvControls::nCboGetItemData))));
    const QString fields = u"nIdPaciente,nIdProductoServicio,sSerie,dVacunado,dProximaVacuna"_s;
    const QVariantList values { patient, product, txtSerie_TX->text(),
        dateNumber(txtFechaVacunado_LD->text()), dateNumber(txtFechaSigVacuna_LD->text()) };
    const qint32 storedId = qint32(vb::Val(lblnId->text()));
    qint32 id = storedId;
    // The vaccination and its waiting-room entry are one change.
    const bool saved = SaveUnit::save(
        u"VC_F_Detalle::cmdOK_Click"_s,
        [&] {
            id = storedId;
            if (storedId != 0) {
                ado.RecUpdate(u"vacunacion"_s, fields, values, u"nIdVacunacion=?"_s,
                    QVariantList { storedId });
            } else {
                id = ado.RecInsert(u"vacunacion"_s, fields, values);
                if (id <= 0)
                    throw OvError(5, u"no id for the new vaccination"_s, u"VC_F_Detalle"_s);
            }
            if (client > 0) {
                SE_M::createWaitingRoom(client, patient, qint32(vb::Val(u.Time_Today(true))),
                    qint32(vb::Val(u.Time_Now(true).toString())), ado.Translate(u"Vacunaciones"_s),
                    0, s.nIdUsuario, 1);
            }
        },
        // The window keeps what was typed; a new record stays new.
        [&] { lblnId->setText(storedId != 0 ? QString::number(storedId) : QString()); },
        { .retry = true });
    if (!saved)
        return;
    lblnId->setText(QString::number(id));
    if (m_list && m_list->gd()) {
        OvControls::Ov_C_Grid *gd = m_list->gd();
        gd->RefreshData();
        QVariant column = u"Id"_s;
        gd->FFO_Find(column, QString::number(id), false, false);
        gd->Focus(true);
    }
    m_frm->FormUnload();
    // The record closes on its save: the list it returns to tells the save.
    if (m_list)
        SaveUnit::confirm(m_list);
}

} // namespace Kivora
