// The patient record's life: load, activations and unload, its rights and its rules' wiring.
// The controls are built in CC_F_Paciente_Layout.cpp, the record's display and save are in
// CC_F_Paciente_Record.cpp, the photo, drawing and weights in CC_F_Paciente_Media.cpp, the
// toolbar in CC_F_Paciente_Tools.cpp.
#include "CC_F_Paciente.h"

#include "AA_M.h"
#include "AA_Shell.h"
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

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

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

CC_F_Paciente::~CC_F_Paciente() = default;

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
        AA_M::shell().loadingModule(this, true);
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
                showStoredRow();
            fr->show();
            AA_M::shell().loadingModule(this, false);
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
        AA_M::oUniversal().App_LockWindow(AA_M::shell().mainWidget(), false);
        m_frm->Focus(txtPaciente_TX, true);
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::Form_Activate"_s);
    }
}

void CC_F_Paciente::Form_Unload(int &)
{
    try {
        gdPeso.reset();
        if (CC_F *l = list())
            l->findPatientLater(nPatientId);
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
