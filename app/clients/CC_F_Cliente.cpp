#include "CC_F_Cliente.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CC_F.h"
#include "XX_F_Selector.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Selector.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cmath>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

// What the document-number box refuses: the dot, backslash, question mark, blank, asterisk
// and square brackets.
const QString kDniRefused = u".\\?* []"_s;

double numberOf(const QVariant &v)
{
    return vb::IsNull(v) || !v.isValid() ? 0.0 : vb::Val(v.toString());
}

// The amounts show with two decimals; the debt is judged on what shows.
double shownAmount(const QVariant &v)
{
    return std::round(numberOf(v) * 100.0) / 100.0;
}

QString money(double v)
{
    return AA_M::oUniversal().Fmt_Nu(v, 2).toString();
}

// The standard height is short of the record and a few rows of history: the window grows
// until its least height fits in its frame, so its status bar shows inside it.
void growToHold(platform::Form *form)
{
    QWidget *outer = form->outerWidget();
    // The title bar above the form, a border as wide as the side one below it.
    const QPoint at = outer == form ? QPoint() : form->mapTo(outer, QPoint());
    const int needed = form->minimumHeight() + at.y() + at.x();
    if (outer->height() < needed)
        form->setHeight(twips::toTwips(needed) + twips::toTwips(1));
}

} // namespace

CC_F_Cliente::CC_F_Cliente()
{
    setObjectName(u"CC_F_Cliente"_s);
    setCaption(u"Cliente"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    createToolbar();
    createControls();
    createHistory();
    // Every field; the history takes what is left below them.
    setMinimumWidth(twips::px(9480));
    resize(twips::px(9600), twips::px(7650));

    auto *dniKeys = new keys::KeyPreview(txtDni_TX);
    connect(dniKeys, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { txtDni_TX_KeyPress(keyAscii); });
    auto *referrerKeys = new keys::KeyPreview(txtReferente_XX);
    connect(referrerKeys, &keys::KeyPreview::keyDown, this,
        [this](int &keyCode, int &shift) { txtReferente_XX_KeyDown(keyCode, shift); });
    connect(cmdReferente, &QPushButton::clicked, this, [this] { cmdReferente_Click(0); });
    connect(ckFacturacion_TX, &QCheckBox::toggled, this, [this] { ckFacturacion_TX_Click(); });
    connect(
        txtImporteSaldo_MN, &QLineEdit::textChanged, this, [this] { txtImporteSaldo_MN_Change(); });
    connect(cboHistorial_SN, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fillingHistory)
            cboHistorial_SN_Click();
    });
    cboHistorial_SN->installEventFilter(this);

    m_frm = new OvControls::Frm(this);
    // The record frame and the history are placed by the window itself.
    m_frm->setResizeCtlsExcepted(u"fr,frImportes,frCorreo,SSTab1,frHistorial,frCartel"_s);
    placeControls();
}

CC_F_Cliente::~CC_F_Cliente() = default;

void CC_F_Cliente::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    placeControls();
}

bool CC_F_Cliente::eventFilter(QObject *watched, QEvent *event)
{
    // A list being destroyed is no combo any more: its last focus-out is not the user's.
    if (watched == cboHistorial_SN && event->type() == QEvent::FocusOut
        && qobject_cast<QComboBox *>(watched))
        cboHistorial_SN_LostFocus();
    return platform::Form::eventFilter(watched, event);
}

CC_F *CC_F_Cliente::list() const
{
    if (auto *owner = qobject_cast<CC_F *>(m_frm->FormOwner.data()))
        return owner;
    // While the load runs the owner is not yet set: the list is the window below this one
    // on the window stack.
    const OvControls::Ov_M::State &s = OvControls::Ov_M::state();
    for (int i = s.nForms; i >= 1; --i) {
        if (s.aForms[i] == this && i > 1)
            return qobject_cast<CC_F *>(s.aForms[i - 1].data());
    }
    return nullptr;
}

bool CC_F_Cliente::readOnly() const
{
    return m_frm->nUserPermission != OvControls::up_all;
}

void CC_F_Cliente::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        setupHistoryGrid();
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        ado.FillControl2(cboTipo_SN,
            u"SELECT nIdTipoCliente,sTipoCliente FROM tipocliente ORDER BY sTipoCliente"_s,
            u"sTipoCliente"_s, u"nIdTipoCliente"_s, false, false, {}, true);
        ado.FillControl2(cboTipoCobro_SN,
            u"SELECT nIdTipoCobro,sTipoCobro FROM tipocobro ORDER BY nIdTipoCobro"_s,
            u"sTipoCobro"_s, u"nIdTipoCobro"_s, false, false, {}, true);
        // The languages already in use besides the program's three, then those three.
        ado.FillControl(cboLenguajeCartas_TX,
            u"SELECT DISTINCT sLenguajeCartas FROM cliente WHERE sLenguajeCartas<>'English'"
            u" AND sLenguajeCartas<>'Español' AND sLenguajeCartas<>'Português'"_s,
            false, true);
        const Control languages(cboLenguajeCartas_TX);
        for (const QString &l : { u"Español"_s, u"English"_s, u"Português"_s })
            languages.addItem(l);
        const Control tariffs(cboTarifa_TX);
        for (int i = 1; i <= 3; ++i) {
            tariffs.addItem(QString::number(i));
            tariffs.setItemData(tariffs.newIndex(), i);
        }
        for (QComboBox *cb : { cboTipo_SN, cboTipoCobro_SN, cboLenguajeCartas_TX, cboTarifa_TX })
            cb->setCurrentIndex(-1);
        limitBoxesToColumns();

        // The right is the list's: with consult only, no field takes input and nothing saves.
        const CC_F *owner = list();
        m_frm->nUserPermission = owner ? owner->frm()->nUserPermission : OvControls::up_readonly;
        const bool full = !readOnly();
        // "Detalle" only shows the amounts: a consult-only right may use it.
        m_frm->Ctls_Enable(u"fr"_s, 1, full, {}, full ? QString() : u"ckFacturacion_TX"_s);
        for (const QString &inner : { u"frImportes"_s, u"frCorreo"_s, u"SSTab1"_s })
            m_frm->Ctls_Enable(inner, -1, full);
        ab->tools(u"bnSave"_s).setEnabled(full);

        AA_M::g().nCurrentPatient = 0;
        XX_M_General::setUsaSystem(ab, u"tbBasic"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::Form_Load"_s);
    }
}

// No box takes more characters than its column holds.
void CC_F_Cliente::limitBoxesToColumns()
{
    OvControls::Ov_M_Form::Ctl_LimitToColumns(this, AA_M::oAdo(), u"cliente"_s);
}

void CC_F_Cliente::Form_Activate()
{
    try {
        AA_M::State &s = AA_M::g();
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            growToHold(this);
            m_id = s.nCurrentClient;
            if (m_id <= 0)
                fileClean();
            else
                fileDisplay(m_id);
            m_frm->DataAltered(true);
            for (QWidget *w : { txtCliente_TX, txtDomicilio_TX, txtPoblacion_TX, txtProvincia_TX })
                m_frm->CBoxProperty_Set(w, OvControls::bFirstToUCase, true);
            // The record closed to open this one stopped the main window's painting.
            AA_M::oUniversal().App_LockWindow(AA_M::shell().mainWidget(), false);
            m_frm->Focus(txtCliente_TX, true);
        } else {
            refreshBalances(m_id);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::Form_Activate"_s);
    }
}

void CC_F_Cliente::Form_Unload(int &)
{
    try {
        gd.reset();
        // The list finds this client at its next activation unless it shows it already.
        if (CC_F *owner = list())
            owner->findClientLater(m_id);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::Form_Unload"_s);
    }
}

bool CC_F_Cliente::fileDisplay(qint32 nIdCliente)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const bool shown = ado.SendData1_Db_To_Frm(
            this, u"cliente"_s, u"nIdCliente = "_s + QString::number(nIdCliente));
        const qint32 referrer = qint32(vb::Val(lblIdReferente->text()));
        txtReferente_XX->setText(referrer > 0 ? ado.GetValue(u"cliente"_s, u"nIdCliente = ?"_s,
                                                       QVariantList { referrer }, u"sCliente"_s)
                                                    .toString()
                                              : QString());
        fillComboClienteHistorial();
        refreshBalances(nIdCliente);
        const QString banner = debtCaption(m_balance);
        lblDeudor->setText(banner);
        lblDeudor->setVisible(!banner.isEmpty());
        return shown;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::fileDisplay"_s);
        return false;
    }
}

QString CC_F_Cliente::debtCaption(double balance)
{
    if (!(balance < 0))
        return {};
    const QString currency
        = XX_M_General::getBranchSetting(u"sMonedaPorDefecto"_s, false).toString() + u"/s"_s;
    return XX_M_Message::messageText(258) + u" "_s + money(std::fabs(balance)) + u" "_s
        + currency.toUpper();
}

void CC_F_Cliente::fileClean()
{
    try {
        cboTipo_SN->setCurrentIndex(-1);
        cboTipo_SN->setEditText({});
        for (QLineEdit *tx : { txtCliente_TX, txtDni_TX, txtDomicilio_TX, txtCP_TX, txtEMail_HM })
            tx->clear();
        txtPoblacion_TX->setText(
            XX_M_General::getBranchSetting(u"sPoblacionPorDefecto"_s, false).toString());
        txtProvincia_TX->setText(
            XX_M_General::getBranchSetting(u"sProvinciaPorDefecto"_s, false).toString());
        for (QLineEdit *tx : { txtFax_TX, txtTelef1_TX, txtTelef2_TX })
            tx->clear();
        txtFechaAlta_LD->setText(AA_M::oUniversal().Time_Today(false));
        m_balance = 0;
        for (QLineEdit *tx : { txtFechaBaja_LD, txtImporteEmitido_MN, txtImporteCobrado_MN,
                 txtImporteSaldo_MN, txtCartasEnviadas_NU, txtUltimaCarta_LD, txtCuenta_TX })
            tx->clear();
        txtNotas_TX->clear();
        cboTipoCobro_SN->setCurrentIndex(-1);
        cboTipoCobro_SN->setEditText({});
        cboHistorial_SN->setCurrentIndex(-1);
        ckActivo_TX->setChecked(true);
        ckAvisoDeuda_TX->setChecked(true);
        lblIdReferente->clear();
        txtReferente_XX->clear();
        if (gd)
            gd->CleanAll();
        lblDeudor->hide();
        m_frm->CBoxProperty_Set(cboTarifa_TX, OvControls::sCboItemToSelect, u"1"_s);
        const QString lang = AA_M::oAdo().Lang();
        const QString letters = lang == u"es"_s ? u"Español"_s
            : lang == u"en"_s                   ? u"English"_s
            : lang == u"pt"_s                   ? u"Português"_s
                                                : QString();
        if (!letters.isEmpty())
            m_frm->CBoxProperty_Set(cboLenguajeCartas_TX, OvControls::sCboItemToSelect, letters);
        m_id = 0;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::fileClean"_s);
    }
}

void CC_F_Cliente::fileSave()
{
    try {
        if (readOnly()) {
            XX_M_Message::message(4, 110);
            return;
        }
        if (!m_frm->DataRequired(true, u"fr"_s, u"1"_s))
            return;
        const qint32 idBefore = m_id;
        const QString userBefore = lblnIdUsuario->text();
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        bool written = false;
        {
            const platform::ui::WaitPointer wait;
            // Two workstations saving one number wait for each other here, not in the index.
            const SaveUnit::KeyLock lock(ado, u"dni"_s, txtDni_TX->text());
            try {
                written = SaveUnit::run(
                    ado, [this] { return writeRecord(); },
                    [&] {
                        // Nothing of the save stays; the window keeps what the user typed.
                        m_id = idBefore;
                        lblnIdUsuario->setText(userBefore);
                    });
            } catch (const OvError &e) {
                SaveUnit::report(e, u"CC_F_Cliente::fileSave"_s);
                return;
            }
        }
        if (!written) {
            // Shown once the locking read has been let go.
            XX_M_Message::message(5, 40, 0);
            return;
        }
        tellList(idBefore == 0);
        SaveUnit::confirm(this);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Cliente::fileSave"_s);
    }
}

bool CC_F_Cliente::writeRecord()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString dni = txtDni_TX->text();
    if (!dni.trimmed().isEmpty()) {
        // Waits for any other save of the number still open. Saves of the same number meet
        // at its lock (fileSave) first, so the index range this locks cannot deadlock them.
        platform::ado::Recordset rs;
        qint32 holder = 0;
        if (ado.GetRs(u"SELECT nIdCliente FROM cliente WHERE bActivo=1 AND sDni=? FOR UPDATE"_s,
                QVariantList { dni }, rs))
            holder = qint32(vb::Val(rs.Fields(0).Value().toString()));
        if (rs.State() & platform::ado::adStateOpen)
            rs.Close();
        if (holder > 0 && holder != m_id)
            return false;
    }
    if (m_id == 0) {
        const qint32 id = ado.RecInsert(u"cliente"_s, u"bActivo"_s, QVariantList { 1 });
        if (id <= 0)
            throw OvError(
                platform::errInvalidProcedureCall, u"cliente: no new row"_s, u"CC_F_Cliente"_s);
        m_id = id;
    }
    if (qint32(vb::Val(lblnIdUsuario->text())) == 0)
        lblnIdUsuario->setText(QString::number(AA_M::g().nIdUsuario));
    ado.SendData1_Frm_To_Db(this, u"cliente"_s, u"nIdCliente = "_s + QString::number(m_id));
    if (!ckActivo_TX->isChecked())
        ado.RecUpdate(u"paciente"_s, u"bActivo"_s, QVariantList { 0 }, u"nIdCliente = ?"_s,
            QVariantList { m_id });
    return true;
}

void CC_F_Cliente::tellList(bool wasNew)
{
    if (CC_F *owner = list())
        owner->showClient(m_id, wasNew);
}

void CC_F_Cliente::refreshBalances(qint32 nIdCliente)
{
    platform::ado::Recordset rs;
    if (AA_M::oAdo().GetRs(u"SELECT nImporteEmitido, nImporteCobrado, nImporteSaldo, dUltimoCobro"
                           u" FROM cliente WHERE nIdCliente = ?"_s,
            QVariantList { nIdCliente }, rs)) {
        m_balance = shownAmount(rs.Fields(u"nImporteSaldo"_s).Value());
        txtImporteEmitido_MN->setText(money(shownAmount(rs.Fields(u"nImporteEmitido"_s).Value())));
        txtImporteCobrado_MN->setText(money(shownAmount(rs.Fields(u"nImporteCobrado"_s).Value())));
        txtImporteSaldo_MN->setText(money(m_balance));
        const double lastPayment = numberOf(rs.Fields(u"dUltimoCobro"_s).Value());
        lblUltimoCobro_LD->setText(lastPayment > 0
                ? AA_M::oUniversal()
                      .Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_NumToStr, qint64(lastPayment))
                      .toString()
                : QString());
    }
    if (rs.State() & platform::ado::adStateOpen)
        rs.Close();
}

void CC_F_Cliente::ckFacturacion_TX_Click()
{
    const bool detail = ckFacturacion_TX->isChecked();
    frImportes->setVisible(detail);
    lblDeudor->setVisible(!detail && m_balance < 0 && !lblDeudor->text().isEmpty());
}

void CC_F_Cliente::txtImporteSaldo_MN_Change()
{
    Control(txtImporteSaldo_MN).setForeColor(m_balance < 0 ? 0x0000FF : 0x008000);
}

void CC_F_Cliente::txtDni_TX_KeyPress(int &KeyAscii)
{
    if (KeyAscii > 0 && KeyAscii < 0x10000 && kDniRefused.contains(QChar(char16_t(KeyAscii))))
        KeyAscii = 0;
}

bool CC_F_Cliente::openReferrerPicker()
{
    const CC_F *owner = list();
    const QString active = !owner || owner->activeOnly() ? u"1"_s : u"0"_s;
    auto *picker = new XX_F_Selector();
    picker->setup(u"SELECT nIdCliente AS [Idc],sCliente AS [Cliente] FROM cliente WHERE "_s
            + u"bActivo="_s + active + u" ORDER BY sCliente"_s,
        u"Cliente"_s, QString(), u"nt"_s, u"0,100"_s, { lblIdReferente, txtReferente_XX });
    // Without a grid the picker has released itself.
    return picker->gd() && m_frm->FormChild(picker);
}

void CC_F_Cliente::cmdReferente_Click(int)
{
    openReferrerPicker();
}

void CC_F_Cliente::txtReferente_XX_KeyDown(int &KeyCode, int &Shift)
{
    switch (XX_M_Selector::nameBoxKey(KeyCode, Shift)) {
    case XX_M_Selector::NameBoxKey::Ignore:
        return;
    case XX_M_Selector::NameBoxKey::Clear:
        lblIdReferente->clear();
        txtReferente_XX->clear();
        return;
    case XX_M_Selector::NameBoxKey::OpenPicker:
        // Only for a picker that opened: its first activation takes the message.
        if (openReferrerPicker())
            AA_M::g().sFormMessage = XX_M_Selector::pickerSearchMessage(KeyCode);
        return;
    }
}

} // namespace Kivora
