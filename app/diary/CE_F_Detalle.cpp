#include "CE_F_Detalle.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_F_Selector.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Secrets.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/mail/SmtpMail.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace ui = platform::ui;
using platform::Control;

namespace {

bool flagOn(const QVariant &v)
{
    return vb::Val(v.toString()) == 1 || (v.typeId() == QMetaType::Bool && v.toBool());
}

QVariant setting(const char *column)
{
    return XX_M_General::getBranchSetting(QString::fromLatin1(column), false);
}

} // namespace

QString CE_F_Detalle::attachmentPath(qint32 nIdUsuario)
{
    return AA_M::g().sPathExport + u"/Doc_"_s + QString::number(nIdUsuario) + u".pdf"_s;
}

CE_F_Detalle::CE_F_Detalle()
{
    setObjectName(u"CE_F_Detalle"_s);
    setCaption(u"Correo Electrónico"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblCorreo = new QLabel(u" Correo-E"_s, this);
    Control(lblCorreo).move(120, 150, 900, 285);
    txtCorreo_TX = new QLineEdit(this);
    txtCorreo_TX->setObjectName(u"txtCorreo_TX"_s);
    txtCorreo_TX->setMaxLength(kAddressLength);
    Control(txtCorreo_TX).move(1020, 120, 2600, 315);
    cmdFillEMail_TX = new QPushButton(u"..."_s, this);
    cmdFillEMail_TX->setObjectName(u"cmdFillEMail_TX"_s);
    cmdFillEMail_TX->setAutoDefault(false);
    Control(cmdFillEMail_TX).move(3660, 120, 420, 315);
    connect(cmdFillEMail_TX, &QPushButton::clicked, this, [this] { cmdFillEMail_TX_Click(); });

    lblAsunto = new QLabel(u" Asunto"_s, this);
    Control(lblAsunto).move(120, 570, 900, 285);
    txtAsunto_TX = new QLineEdit(this);
    txtAsunto_TX->setObjectName(u"txtAsunto_TX"_s);
    txtAsunto_TX->setMaxLength(kSubjectLength);
    Control(txtAsunto_TX).move(1020, 540, 3060, 315);

    txtContenido_TX = new QPlainTextEdit(this);
    txtContenido_TX->setObjectName(u"txtContenido_TX"_s);
    // The one required field.
    Control(txtContenido_TX).setCausesValidation(false);
    Control(txtContenido_TX).move(120, 960, 3960, 2400);

    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    Control(cmdOK).move(2680, 3480, 1400, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
}

CE_F_Detalle::~CE_F_Detalle() = default;

void CE_F_Detalle::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CE_F_Detalle::Form_Load"_s);
    }
}

void CE_F_Detalle::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        if (QMdiSubWindow *sub = subWindow()) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        }
        m_frm->Focus(txtCorreo_TX, true);
    }
    AA_M::shell().loadingModule(this, false);
}

void CE_F_Detalle::Form_Unload(int &)
{
    // Closed while its mail is on its way: the mail still goes, the pointer comes back.
    if (sending()) {
        m_sending = 0;
        QApplication::restoreOverrideCursor();
    }
}

void CE_F_Detalle::cmdOK_Click()
{
    if (sending())
        return;
    try {
        if (!m_frm->DataRequired())
            return;
        const AA_M::State &s = AA_M::g();
        const QString attachment = attachmentPath(s.nIdUsuario);
        if (!QFileInfo(attachment).isFile()) {
            XX_M_Message::message(4, 256);
            return;
        }
        const QString typed = txtCorreo_TX->text();
        if (!AA_M::oUniversal().Str_EmailIsValid(typed.trimmed()) || typed.contains(u'\r')
            || typed.contains(u'\n')) {
            XX_M_Message::message(4, 191);
            m_frm->Focus(txtCorreo_TX, true);
            return;
        }
        const bool ssl = flagOn(setting("bEmailSsl"));
        const QString server = setting("sEmailSvr").toString();
        const double port = vb::Val(setting("nEmailPrt").toString());
        const QString user = setting("sEmailUsr").toString();
        const QString password = XX_M_Secrets::branchPassword(u"sEmailPwd"_s, false);
        const bool auth = flagOn(setting("bEmailAut"));
        if (port < 0 || port > 65535 || port != double(qint64(port))) {
            ui::MsgBox(XX_M_Message::messageText(228) + u"\n\n"_s
                    + AA_M::oAdo().Translate(u"El puerto del servidor de correo no es válido."_s),
                ui::vbOKOnly | ui::vbCritical, XX_M_Message::messageText(99));
            return;
        }
        platform::SmtpMail &mail = AA_M::shell().mailControl();
        mail.setSecurityMode(ssl ? 0 : 1);
        mail.setServer(server);
        mail.setPort(int(port));
        mail.setUserName(user);
        mail.setPassword(password);
        mail.setFrom(user);
        mail.setAuthenticate(auth);
        mail.setUseSsl(ssl);
        mail.setHasAttachment(true);
        mail.setSubject(txtAsunto_TX->text());
        mail.setBody(txtContenido_TX->toPlainText());
        mail.setAttachment(attachment);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cmdOK->setEnabled(false);
        mail.setRecipient(typed);
        const QString address = mail.recipient().trimmed();
        const QString subject = txtAsunto_TX->text().left(150);
        m_sending = mail.Send();
        // Only this send's outcome counts; a reminder's may come between.
        connect(&mail, &platform::SmtpMail::Finished, this,
            [this, typed, address, subject](quint64 id, bool ok, const QString &reason) {
                if (id != m_sending)
                    return;
                m_sending = 0;
                finished(ok, reason, typed, address, subject);
            });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CE_F_Detalle::cmdOK_Click"_s);
    }
}

void CE_F_Detalle::finished(bool ok, const QString &reason, const QString &typed,
    const QString &address, const QString &subject)
{
    QApplication::restoreOverrideCursor();
    cmdOK->setEnabled(true);
    disconnect(&AA_M::shell().mailControl(), &platform::SmtpMail::Finished, this, nullptr);
    if (ok) {
        try {
            const AA_M::State &s = AA_M::g();
            AA_M::oAdo().RecInsert(u"correoelectronico"_s,
                u"nIdUsuario,dEnvio,hEnvio,sCorreoElectronico,sDestinatario,sAsunto"_s,
                QVariantList { s.nIdUsuario, s.dWorkDate,
                    qint32(vb::Val(AA_M::oUniversal().Time_Now(true).toString())), address, typed,
                    subject });
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, u"CE_F_Detalle::cmdOK_Click"_s);
            return;
        }
    } else {
        // The server's refusal never ends the program: logged and shown, nothing written.
        platform::Err::set(228, reason, u"SmtpMail"_s);
        XX_M_General::errorReport(u"CE_F_Detalle::cmdOK_Click"_s, reason);
        platform::Err::clear();
        ui::MsgBox(XX_M_Message::messageText(228) + u"\n\n"_s + reason,
            ui::vbOKOnly | ui::vbCritical, XX_M_Message::messageText(99));
    }
    m_frm->Focus(txtCorreo_TX, true);
}

void CE_F_Detalle::cmdFillEMail_TX_Click()
{
    try {
        auto *picker = new XX_F_Selector();
        picker->setup(u"SELECT cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente],"
                      u" paciente.nIdPaciente AS [Idp], paciente.sPaciente AS [Paciente],"
                      u" cliente.sEMail AS [EMail]"
                      u" FROM cliente LEFT JOIN paciente ON paciente.nIdCliente=cliente.nIdCliente "
                      u" WHERE cliente.bActivo=1 AND paciente.bActivo=1"
                      u" ORDER BY cliente.sCliente"_s,
            u"Cliente"_s, QString(), u"ntntt"_s, u"0,65,0,35,0"_s,
            { txtCorreo_TX, txtCorreo_TX, txtCorreo_TX, txtCorreo_TX, txtCorreo_TX });
        // Without a grid the picker has released itself.
        if (!picker->gd())
            return;
        m_frm->FormChild(picker);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CE_F_Detalle::cmdFillEMail_TX_Click"_s);
    }
}

void CE_F_Detalle::Frm_evtAfterChild(const QString &sParam, bool)
{
    if (sParam == u"XX_F_Selector"_s) {
        activateWindow();
        m_frm->Focus(txtCorreo_TX, true);
    }
}

} // namespace Kivora
