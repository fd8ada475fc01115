// The diary window's handling of its events: opening (with the private-event password),
// deleting, printing and one client's appointments.
#include "DI_F.h"

#include "AA_M.h"
#include "DI_F_Evento.h"
#include "DI_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/NameBoxes.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/PasswordHash.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/calendar/Calendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace ui = platform::ui;

bool DI_F::mayWrite() const
{
    if (m_frm->nUserPermission != OvControls::up_readonly)
        return true;
    XX_M_Message::message(4, 110);
    return false;
}

bool DI_F::privateEventOpens(qint64 id)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QVariant privado = ado.GetValue(
            u"dietarioevento"_s, u"nIdDietarioEvento=?"_s, QVariantList { id }, u"bPrivado"_s);
        if (!privado.isValid() || vb::IsNull(privado) || vb::Val(privado.toString()) == 0)
            return true;
        const auto employee
            = qint64(vb::Val(ado.GetValue(u"dietarioevento"_s, u"nIdDietarioEvento=?"_s,
                                    QVariantList { id }, u"nIdEmpleado"_s)
                                 .toString()));
        if (employee == 0)
            return true;
        const auto user = qint64(vb::Val(ado.GetValue(u"empleado"_s, u"nIdEmpleado=?"_s,
                                                QVariantList { employee }, u"nIdUsuario"_s)
                                             .toString()));
        QString stored;
        if (user > 0) {
            const QVariant v
                = ado.GetValue(u"usuario"_s, u"nIdUsuario=?"_s, QVariantList { user }, u"sClave"_s);
            stored = vb::IsNull(v) || !v.isValid() ? QString() : v.toString();
        }
        // A cancel is the empty answer: it opens only an event whose owner has no password.
        const QString typed
            = ui::PasswordBox(XX_M_Message::messageText(291), XX_M_Message::messageText(43));
        return platform::PasswordHash::verify(stored, typed);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F::privateEventOpens"_s);
    }
    return false;
}

void DI_F::openEditor(qint64 id)
{
    auto *editor = new DI_F_Evento();
    // The editor follows the diary's right from its load.
    editor->frm()->nUserPermission = m_frm->nUserPermission;
    m_frm->FormChild(editor, id > 0 ? QString::number(id) : QString());
}

void DI_F::Calendar_NN_DblClick()
{
    if (!hitInfo.event) {
        try {
            openEditor(0);
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"DI_F::Calendar_NN_DblClick"_s);
        }
        return;
    }
    const qint64 id = hitInfo.event->id;
    if (!privateEventOpens(id))
        return;
    try {
        DI_M::load_one_event(id);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F::Calendar_NN_DblClick"_s);
    }
    try {
        openEditor(id);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F::Calendar_NN_DblClick"_s);
    }
}

bool DI_F::confirmDelete()
{
    if (!mayWrite())
        return false;
    const std::optional<platform::CalendarEvent> e = Calendar_NN->selectedEvent();
    if (!e)
        return false;
    if (!privateEventOpens(e->id))
        return false;
    return ui::MsgBox(XX_M_Message::messageText(144),
               ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, XX_M_Message::messageText(103))
        == ui::vbYes;
}

bool DI_F::printCalendar()
{
    try {
        const QString target = ui::PrintDialog(QString(), this);
        if (target.isEmpty())
            return false;
        if (target.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
            {
                QPdfWriter pdf(target);
                pdf.setResolution(300);
                pdf.setPageSize(QPageSize(QPageSize::A4));
                Calendar_NN->print(pdf);
            }
            platform::files::makePrivateFile(target);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(target);
            Calendar_NN->print(printer);
        }
        return true;
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F::printCalendar"_s);
    }
    return false;
}

void DI_F::clientAppointmentsChooseClient()
{
    try {
        kit::openClientPicker(*m_frm, lblIdCliente, txtNombreCliente_XX);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::clientAppointmentsChooseClient"_s);
    }
}

void DI_F::clientAppointmentsListAll()
{
    try {
        if (lblIdCliente->text().isEmpty())
            return;
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        platform::ado::Recordset rs;
        ado.GetRs(u"SELECT sInicio FROM dietarioevento WHERE nIdCliente = ?"
                  u" ORDER BY nIdDietarioEvento DESC"_s,
            { QVariant(qint64(vb::Val(lblIdCliente->text()))) }, rs);
        QString text;
        for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
            const QString start = rs.value(u"sInicio"_s).toString();
            const QDate day = DI_M::storedDate(start);
            text += (day.isValid() ? DI_F_Evento::userDate(day) : DI_M::date_part(start)) + u' '
                + DI_M::time_part(start) + u"\r\n"_s;
        }
        if (rs.State() != 0)
            rs.Close();
        if (text.isEmpty())
            text = ado.Translate(u"No hay ítems."_s);
        ui::MsgBox(text, ui::vbInformation, ado.Translate(u"Citas"_s));
        lblIdCliente->clear();
        txtNombreCliente_XX->clear();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::clientAppointmentsListAll"_s);
    }
}

} // namespace Kivora
