#include "AA_F.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Secrets.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/mail/SmtpMail.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDate>

namespace Kivora {

using namespace Qt::StringLiterals;
using OvObjects::Ov_M_Format::efd_Date_NumToStr;
using OvObjects::Ov_M_Format::efd_Time_NumToStr;

namespace {

constexpr qint32 kStatusTicks = 100;

bool flagOn(const QVariant &v)
{
    return vb::Val(v.toString()) == 1 || (v.typeId() == QMetaType::Bool && v.toBool());
}

// The calendar day before a yyyymmdd day; 0 when the day is no date.
qint32 dayBefore(qint32 day)
{
    const QDate d(day / 10000, day / 100 % 100, day % 100);
    if (!d.isValid())
        return 0;
    const QDate before = d.addDays(-1);
    return before.year() * 10000 + before.month() * 100 + before.day();
}

} // namespace

platform::SmtpMail &AA_F::mailControl()
{
    if (!m_mailControl) {
        m_mailControl = new platform::SmtpMail(
            [](const QString &address) { return AA_M::oUniversal().Str_EmailIsValid(address); },
            this);
        connect(m_mailControl, &platform::SmtpMail::Progress, this,
            [this](int percent) { mailControl_Progress(percent); });
        connect(m_mailControl, &platform::SmtpMail::StatusText, this,
            [this](const QString &text) { mailControl_StatusText(text); });
        connect(m_mailControl, &platform::SmtpMail::Message, this,
            [this](const QString &text) { mailControl_Message(text); });
        connect(m_mailControl, &platform::SmtpMail::Sent, this, [this] { mailControl_Sent(); });
    }
    // A practice's own certificate authority, read for every send as the SMS gateway's is;
    // none: the system's store.
    const QString caFile
        = AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, u"Mail"_s, u"CaFile"_s, QString());
    m_mailControl->setCaFile(caFile == u"0"_s ? QString() : caFile);
    return *m_mailControl;
}

void AA_F::mailControl_Progress(int percent)
{
    frm()->Status_Panel(0, u"Complete "_s + QString::number(percent) + u'%', kStatusTicks);
}

void AA_F::mailControl_StatusText(const QString &text)
{
    frm()->Status_Panel(0, AA_M::oUniversal().Str_Trim(text), kStatusTicks);
}

void AA_F::mailControl_Message(const QString &text)
{
    frm()->Status_Panel(0, text, kStatusTicks);
}

void AA_F::mailControl_Sent()
{
    frm()->Status_Panel(0, u"Send successful."_s, kStatusTicks);
}

// Claimed before it is delivered, and delivered only by the workstation whose claim changed
// the row.
bool AA_F::claimReminder(qint32 nIdRecordatorio)
{
    return AA_M::oAdo().RecUpdate(u"recordatorio"_s, u"bAvisado"_s, { 1 },
               u"nIdRecordatorio = ? AND bAvisado = 0"_s, { nIdRecordatorio })
        == 1;
}

void AA_F::showReminders()
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const platform::ado::Connection *connection = ado.GetConnection();
        if (!connection || !connection->isOpen())
            return;
        const AA_M::State &g = AA_M::g();
        const qint32 now = qint32(vb::Val(AA_M::oUniversal().Time_Now(true).toString()));
        platform::ado::Recordset rs;
        const bool found = ado.GetRs(
            u"SELECT nIdRecordatorio,sRecordatorio,dAviso,hAviso,sEmail,nIdCliente,nIdPaciente"
            u" FROM recordatorio WHERE (dAviso=? OR dAviso=?) AND hAviso<=? AND bAvisado=0"
            u" AND nIdUsuario=?"_s,
            { g.dWorkDate, dayBefore(g.dWorkDate), now, g.nIdUsuario }, rs);
        if (!found || rs.Eof())
            return;
        const qint32 id = qint32(vb::Val(rs.value(0).toString()));
        const QString text = rs.value(1).toString();
        const qint32 day = qint32(vb::Val(rs.value(2).toString()));
        const qint32 time = qint32(vb::Val(rs.value(3).toString()));
        const QString address = rs.value(4).toString().trimmed();
        const qint32 patient = qint32(vb::Val(rs.value(6).toString()));
        rs.Close();
        if (!claimReminder(id))
            return;
        raise();
        activateWindow();
        if (patient != 0) {
            const QVariant active = ado.GetValue(
                u"paciente"_s, u"nIdPaciente = ?"_s, QVariantList { patient }, u"bActivo"_s);
            if (!flagOn(active))
                return;
        }
        const QString title = XX_M_Message::messageText(208) + u' '
            + AA_M::oUniversal().Fmt_DateTime(efd_Date_NumToStr, day).toString() + u' '
            + AA_M::oUniversal().Fmt_DateTime(efd_Time_NumToStr, time).toString();
        const auto showBox
            = [text, title] { platform::ui::MsgBox(text, platform::ui::vbInformation, title); };
        if (address.isEmpty()) {
            showBox();
            return;
        }
        platform::SmtpMail &mail = mailControl();
        const bool ssl = flagOn(XX_M_General::getBranchSetting(u"bEmailSsl"_s, false));
        const QString user = XX_M_General::getBranchSetting(u"sEmailUsr"_s, false).toString();
        mail.setSecurityMode(ssl ? 0 : 1);
        mail.setServer(XX_M_General::getBranchSetting(u"sEmailSvr"_s, false).toString());
        mail.setPort(
            qint16(vb::Val(XX_M_General::getBranchSetting(u"nEmailPrt"_s, false).toString())));
        mail.setUserName(user);
        mail.setPassword(XX_M_Secrets::branchPassword(u"sEmailPwd"_s, false));
        mail.setFrom(user);
        mail.setAuthenticate(flagOn(XX_M_General::getBranchSetting(u"bEmailAut"_s, false)));
        mail.setUseSsl(ssl);
        mail.setHasAttachment(false);
        mail.setSubject(XX_M_Message::messageText(208));
        mail.setAttachment({});
        mail.setBody(text);
        mail.setRecipient(address);
        const quint64 sending = mail.Send();
        // A mail that cannot leave shows as a box, so the reminder is not lost.
        auto *watch = new QObject(this);
        connect(&mail, &platform::SmtpMail::Finished, watch,
            [watch, sending, showBox](quint64 finished, bool ok, const QString &) {
                if (finished != sending)
                    return;
                watch->deleteLater();
                if (!ok)
                    showBox();
            });
    } catch (const OvError &) {
        // A reminder that cannot be fired waits for nothing: the activation goes on.
    }
}

} // namespace Kivora
