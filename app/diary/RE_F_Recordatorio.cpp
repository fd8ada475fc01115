#include "RE_F_Recordatorio.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_F_Selector.h"
#include "XX_M_General.h"
#include "kit/Fields.h"
#include "kit/NameBoxes.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;
namespace keys = platform::keys;
using OvObjects::Ov_M_Format::efd_Date_StrToNum;
using OvObjects::Ov_M_Format::efd_Time_StrToNum;
using platform::Control;

namespace {

constexpr int kTextLength = 100;
constexpr int kEmailLength = 50;

} // namespace

RE_F_Recordatorio::RE_F_Recordatorio()
{
    setObjectName(u"RE_F_Recordatorio"_s);
    setCaption(u"Nuevo Recordatorio"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // A fixed dialog: the form manager gives it 4300 by 4300 twips.
    auto label = [this](const QString &text, int left, int top, int width) {
        return Fields::caption(this, text, { left, top + 15, width, 285 },
            u"lbl"_s + QString(text).remove(u' ').remove(u'-'));
    };
    lblnId = Fields::hidden(this, u"lblnId"_s);
    lblIdCliente = Fields::hidden(this, u"lblIdCliente"_s);
    lblIdPaciente = Fields::hidden(this, u"lblIdPaciente"_s);

    auto nameBox = [this, &label](const QString &name, const QString &caption, int top) {
        label(caption, 120, top, 900);
        QLineEdit *tx = Fields::box(this, name, QString(), { 1050, top, 2550, 315 });
        tx->setReadOnly(true);
        return tx;
    };
    txtNombreCliente_XX = nameBox(u"txtNombreCliente_XX"_s, u" Cliente"_s, 120);
    txtNombrePaciente_XX = nameBox(u"txtNombrePaciente_XX"_s, u" Paciente"_s, 510);
    const char *tips[] = { "Seleccionar Cliente", "Seleccionar Paciente" };
    for (int i = 0; i < 2; ++i) {
        auto *bn = new QPushButton(u"..."_s, this);
        bn->setObjectName(u"cmdSelector"_s);
        Control(bn).setIndex(i);
        bn->setToolTip(QString::fromUtf8(tips[i]));
        bn->setAutoDefault(false);
        Control(bn).move(3650, i == 0 ? 120 : 510, 400, 315);
        connect(bn, &QPushButton::clicked, this, [this, i] { cmdSelector_Click(i); });
        cmdSelector[i] = bn;
    }
    kit::NameBoxes::watchKeys(
        this, txtNombreCliente_XX, txtNombrePaciente_XX, [this](int mode, int &code, int &shift) {
            kit::NameBoxes::keyDown(
                code, shift, [this] { nameBoxes().clear(); },
                [this, mode] { return openPicker(mode); });
        });

    txtRecordatorio_TX = new QPlainTextEdit(this);
    txtRecordatorio_TX->setObjectName(u"txtRecordatorio_TX"_s);
    Control(txtRecordatorio_TX).setMaxLength(kTextLength);
    Control(txtRecordatorio_TX).move(120, 900, 3930, 900);

    auto *frAvisar = new QLabel(u"Avisar"_s, this);
    frAvisar->setObjectName(u"lblAvisar"_s);
    QFont bold = frAvisar->font();
    bold.setBold(true);
    frAvisar->setFont(bold);
    Control(frAvisar).move(120, 1900, 2000, 285);
    label(u" Dia"_s, 120, 2250, 500);
    txtFecha_LD = new QLineEdit(this);
    txtFecha_LD->setObjectName(u"txtFecha_LD"_s);
    txtFecha_LD->setMaxLength(10);
    Control(txtFecha_LD).move(650, 2250, 1300, 315);
    label(u" Hora"_s, 2050, 2250, 600);
    txtHora_HR = new QLineEdit(this);
    txtHora_HR->setObjectName(u"txtHora_HR"_s);
    txtHora_HR->setMaxLength(5);
    Control(txtHora_HR).move(2650, 2250, 800, 315);
    label(u" Correo-E"_s, 120, 2650, 880);
    txtEMail_HM = new QLineEdit(this);
    txtEMail_HM->setObjectName(u"txtEMail_HM"_s);
    txtEMail_HM->setMaxLength(kEmailLength);
    Control(txtEMail_HM).move(1020, 2650, 2580, 315);
    cmdFillEMail_TX = new QPushButton(u"@"_s, this);
    cmdFillEMail_TX->setObjectName(u"cmdFillEMail_TX"_s);
    cmdFillEMail_TX->setToolTip(u"Correo-E del cliente"_s);
    cmdFillEMail_TX->setAutoDefault(false);
    Control(cmdFillEMail_TX).move(3650, 2650, 400, 315);
    connect(cmdFillEMail_TX, &QPushButton::clicked, this, [this] { cmdFillEMail_TX_Click(); });

    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    Control(cmdOK).move(2550, 3150, 1500, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
}

RE_F_Recordatorio::~RE_F_Recordatorio() = default;

QString RE_F_Recordatorio::warningTime(const QString &appointment)
{
    const QString text = appointment.trimmed();
    QTime t = QTime::fromString(text, u"H:mm"_s);
    if (!t.isValid())
        t = QTime::fromString(text, u"HH:mm"_s);
    if (!t.isValid())
        return {};
    return t.addSecs(-30 * 60).toString(u"HH:mm"_s);
}

void RE_F_Recordatorio::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"RE_F_Recordatorio::Form_Load"_s);
    }
}

void RE_F_Recordatorio::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setFixedSize(sub->size());
        }
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = m_frm->sParam;
        auto part = [&u, &param](int i) { return u.Str_SplitAndGet(param, u"|"_s, qint16(i)); };
        auto name = [&part](int i) {
            const QString p = part(i);
            return p == u"0"_s ? QString() : p;
        };
        lblnId->setText(part(0));
        txtRecordatorio_TX->setPlainText(part(1).left(kTextLength));
        // A missing part reads "0": no day, no time, no address.
        txtFecha_LD->setText(name(2));
        const QString time = name(3);
        txtHora_HR->setText(time.isEmpty() ? QString() : warningTime(time));
        txtEMail_HM->setText(name(4).left(kEmailLength));
        lblIdCliente->setText(part(5));
        lblIdPaciente->setText(part(6));
        txtNombrePaciente_XX->setText(name(7));
        txtNombreCliente_XX->setText(name(8));
        m_frm->sParam = u"RE_F_Recordatorio|0"_s;
        m_frm->Focus(txtRecordatorio_TX, true);
    }
    AA_M::shell().loadingModule(this, false);
}

void RE_F_Recordatorio::cmdSelector_Click(int Index)
{
    openPicker(Index);
}

bool RE_F_Recordatorio::openPicker(int nMode)
{
    const bool opened = nameBoxes().open(*m_frm, nMode);
    if (nMode == 0)
        txtEMail_HM->clear();
    return opened;
}

kit::NameBoxes RE_F_Recordatorio::nameBoxes() const
{
    return kit::NameBoxes(lblIdCliente, txtNombreCliente_XX, lblIdPaciente, txtNombrePaciente_XX,
        kit::NameBoxes::Patients::ActiveOnly);
}

void RE_F_Recordatorio::cmdFillEMail_TX_Click()
{
    const auto client = qint32(vb::Val(lblIdCliente->text()));
    if (client <= 0)
        return;
    const QVariant mail = AA_M::oAdo().GetValue(
        u"cliente"_s, u"nIdCliente=?"_s, QVariantList { client }, u"sEMail"_s);
    txtEMail_HM->setText(vb::IsNull(mail) ? QString() : mail.toString().left(kEmailLength));
}

void RE_F_Recordatorio::cmdOK_Click()
{
    try {
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString text = txtRecordatorio_TX->toPlainText();
        const auto day
            = qint32(vb::Val(vb::CStr(u.Fmt_DateTime(efd_Date_StrToNum, txtFecha_LD->text()))));
        const auto time
            = qint32(vb::Val(vb::CStr(u.Fmt_DateTime(efd_Time_StrToNum, txtHora_HR->text()))));
        if (!text.isEmpty() && day != 0 && time != 0) {
            OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
            const QString fields
                = u"nIdCliente,nIdPaciente,sRecordatorio,dAviso,hAviso,nIdUsuario,sEmail"_s;
            const QVariantList values { qint32(vb::Val(lblIdCliente->text())),
                qint32(vb::Val(lblIdPaciente->text())), text, day, time, AA_M::g().nIdUsuario,
                txtEMail_HM->text() };
            qint32 id = qint32(vb::Val(lblnId->text()));
            if (id != 0) {
                ado.RecUpdate(
                    u"recordatorio"_s, fields, values, u"nIdRecordatorio=?"_s, QVariantList { id });
            } else {
                id = ado.RecInsert(u"recordatorio"_s, fields, values);
                lblnId->setText(QString::number(id));
            }
            // The opener links exactly the reminder stored here.
            if (id > 0)
                m_frm->sParam = u"RE_F_Recordatorio|"_s + QString::number(id);
        }
        m_frm->FormUnload();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"RE_F_Recordatorio::cmdOK_Click"_s);
    }
}

} // namespace Kivora
