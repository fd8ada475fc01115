// The form manager's services: status panels, alternative frames, and the control helpers
// run on the host window.

#include "controls/forms/Frm.h"

#include "controls/forms/FrmBar.h"
#include "controls/forms/Ov_C_Box.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Ipc.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <map>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;
using platform::Err;

void Frm::Status_Panel(quint8 npanel, const QString &sText, qint32 nTimer)
{
    Ov_M::CallScope scope;
    if (!m_statusBar)
        return;
    frmbar::setPanel(m_statusBar, npanel, Ov_M::Translate(sText));
    (npanel == 0 ? m_statusTimer0 : m_statusTimer1) = nTimer;
    m_statusBar->Refresh();
}

QString Frm::Status_Panel_Get(quint8 npanel) const
{
    Ov_M::CallScope scope;
    if (!m_statusBar)
        return u"NO STATUSBAR"_s;
    return frmbar::panel(m_statusBar, npanel);
}

void Frm::Status_Clear()
{
    Ov_M::CallScope scope;
    if (!m_statusBar)
        return;
    frmbar::setPanel(m_statusBar, 0, {});
    m_statusBar->Refresh();
}

void Frm::SetFrame(quint8 n)
{
    Ov_M::CallScope scope;
    nFrameVisible = n;
    platform::Form *form = FormCurrent;
    try {
        if (!form)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        // The members of the array, by their Index; each must be there from 0 on.
        std::map<int, QWidget *> frames;
        for (const Control &c : platform::Controls(form)) {
            if (c.name().compare(u"Fr"_s, Qt::CaseInsensitive) == 0 && c.index())
                frames.emplace(*c.index(), c.widget());
        }
        int expected = 0;
        for (const auto &[index, widget] : frames) {
            if (index != expected++)
                Err::raise(340, u"Control array element does not exist"_s);
        }
        const auto chosen = frames.find(n);
        if (chosen == frames.end())
            Err::raise(340, u"Control array element does not exist"_s);
        for (const auto &[index, widget] : frames)
            widget->hide();
        const Control fr(chosen->second);
        if (m_small) {
            const Control ok = platform::findControl(form, u"cmdOK"_s);
            if (ok.isNull())
                Err::raise(424, u"Object required"_s);
            fr.move(0, 390);
            form->setHeight(4300);
            form->setWidth(4300);
            fr.move(fr.left(), fr.top(), 4230);
            ok.move(0, 3470);
        } else {
            fr.move(0, 0);
        }
        fr.setVisible(true);
    } catch (const OvError &) {
        platform::ui::MsgBox(u"Check the names of the frames and buttons."_s,
            platform::ui::vbCritical, u"ERROR in Frm::SetFrame"_s);
    }
}

Ov_C_Box *Frm::Ov_C_Box_Get(QWidget *Ctl) const
{
    Ov_M::CallScope scope;
    try {
        if (!Ctl)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        for (const auto &field : m_fields) {
            if (field->sControlName().compare(Ctl->objectName(), Qt::CaseInsensitive) == 0)
                return field.get();
        }
        return nullptr;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::Ov_C_Box_Get"_s, {});
    }
}

bool Frm::DataAltered(bool bReset)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::DataAltered(FormCurrent, bReset);
}

bool Frm::DataRequired(
    bool bShowAdvice, const QString &sContainerName, const QString &sContainerIndex)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::DataRequired(FormCurrent, bShowAdvice, sContainerName, sContainerIndex);
}

void Frm::Ctls_Clear(const QString &sContainerName, int nContainerIndex)
{
    Ov_M::CallScope scope;
    Ov_M_Form::Ctls_Clear(FormCurrent, sContainerName, nContainerIndex);
}

void Frm::Ctls_Enable(const QString &sContainerName, int nContainerIndex, bool bEnabled,
    const QString &sTypeOfControlsExcepted, const QString &sNameOfControlsExcepted)
{
    Ov_M::CallScope scope;
    Ov_M_Form::Ctls_Enable(FormCurrent, sContainerName, nContainerIndex, bEnabled,
        sTypeOfControlsExcepted, sNameOfControlsExcepted);
}

bool Frm::Focus(QWidget *Ctl, bool bForce)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::Focus(Ctl, bForce);
}

bool Frm::SelectText(QWidget *Ctl, const QString &sText)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::SelectText(Ctl, sText);
}

qint16 Frm::UserInput(QWidget *Ctl)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::UserInput(Ctl);
}

void Frm::FormOnTop(bool bOnTop)
{
    Ov_M::CallScope scope;
    Ov_M_Form::FormOnTop(FormCurrent, bOnTop);
}

void Frm::FormCenter(QWidget *oFormOwner)
{
    Ov_M::CallScope scope;
    Ov_M_Form::FormCenter(FormCurrent, oFormOwner);
}

void Frm::SSTab_WizardStyle(QWidget *SSTab, float nTabChoosed, const QString &sTabCaption)
{
    Ov_M::CallScope scope;
    Ov_M_Form::SSTab_WizardStyle(SSTab, nTabChoosed, sTabCaption);
}

bool Frm::IpcMsg(eIpcMsg Action, const QString &Send_sWindowTitle, const QString &Send_sMessage)
{
    Ov_M::CallScope scope;
    return Ov_M_Form::IpcMsg(*this, Action, Send_sWindowTitle, Send_sMessage, m_ipcListening);
}

bool Frm::IpcCheckMsg()
{
    // Without an ordinary host the message stays for another window.
    if (!FormCurrent)
        return false;
    return Ov_M_Form::IpcCheckMsg(
        FormCurrent->Caption(), [this](QString &sMsg) { emit evtIpcMsgReceived(sMsg); });
}

qint32 Frm::SystemResourcesW98()
{
    Ov_M::CallScope scope;
    return Ov_M::OS_SystemResourcesW98(true);
}

} // namespace OvControls
