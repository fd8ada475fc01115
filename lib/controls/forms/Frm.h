#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/CBoxProperty.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QTimer;

namespace platform {
class Bar;
class Form;
class MdiForm;
namespace keys {
class KeyPreview;
}
} // namespace platform

namespace OvControls {

class Ov_C_Box;
class Ov_C_Frame;
class Ov_C_Resizer;

enum eFormCurrentState : int { fcs_Loaded = 0, fcs_Activated = 1 };
enum eStartupPosition : int { sp_centerabsolute = 0, sp_centerrelative = 1, sp_userdefined = 2 };
enum eUserPermission : int { up_readonly = 0, up_all = 1 };
enum eIpcMsg : int { ipc_Listen = 0, ipc_Send = 1 };

// The form manager of a window: the QObject named "Frm" that every window of the program
// carries, by which other windows reach it (Frm::of). It is made by the window's constructor
// after the caption, binds to the window at once and does its work at the window's load:
// translated captions, the standard size and place, a typed field per suffixed control,
// growing frames, the proportional resizer, a 10 ms tick, the status panels, the keys, and
// the stack of child windows with their results.
//
// Events are signals with writable arguments: a connected handler may change them.
class OVCONTROLS_EXPORT Frm final : public QObject
{
    Q_OBJECT

public:
    explicit Frm(platform::Form *host);
    ~Frm() override;

    // The form manager of a window; none when it has none.
    static Frm *of(const QObject *window);

    // Public variables.
    QPointer<platform::Form> FormOwner; // the window that opened this one with FormChild
    QPointer<QWidget> FormCalend; // the calendar window while Show_Calendar runs
    QString sParam;
    qint32 nAppHWnd = 0;
    eUserPermission nUserPermission = up_readonly;
    quint8 nFrameVisible = 0;
    QPointer<platform::MdiForm> MdiFormCurrent; // the host when it is the main window
    QPointer<platform::Form> FormCurrent; // the host when it is an ordinary window

    // Stored properties, set by the window's constructor or its load.
    QString ResizeCtlsExcepted() const { return m_resizeCtlsExcepted; }
    void setResizeCtlsExcepted(const QString &names) { m_resizeCtlsExcepted = names; }
    qint32 TimerInterval() const { return m_timerInterval; }
    void setTimerInterval(qint32 ms) { m_timerInterval = ms; }
    bool F12Windows() const { return m_f12Windows; }
    void setF12Windows(bool on) { m_f12Windows = on; }
    eStartupPosition StartupPosition() const { return m_startupPosition; }
    void setStartupPosition(eStartupPosition position) { m_startupPosition = position; }
    // FormChild shows such a child only once the opener's handler has returned, so its first
    // activation finds what the opener stored right after opening it (a pick-list's first
    // search text).
    bool ShowAfterOpener() const { return m_showAfterOpener; }
    void setShowAfterOpener(bool on) { m_showAfterOpener = on; }

    eFormCurrentState FormCurrentState() const { return m_state; }
    void setFormCurrentState(eFormCurrentState state) { m_state = state; }

    // The child stack.
    // Opens the child with a parameter. False (the child released) when ten are open.
    bool FormChild(platform::Form *oFormChild, const QString &sParam_new = {});
    // Closes the host: at once as the program's request, or with bUseApi as if from its
    // close box, later.
    void FormUnload(bool bUseApi = false);
    void Raise_evtAfterChild(bool bCancelled, const QString &sFormUnloaded);

    // Status panels 0 and 1 of the band "Status" of the window's bar; a text set with a count
    // of ticks is cleared at the last of them.
    void Status_Panel(quint8 npanel, const QString &sText, qint32 nTimer = 0);
    QString Status_Panel_Get(quint8 npanel) const;
    void Status_Clear();

    // The alternative frames of the array "Fr", one shown at a time.
    void SetFrame(quint8 n);
    quint8 GetFrame() const { return nFrameVisible; }

    // Services over the control helpers, for the host window.
    bool DataAltered(bool bReset = false);
    bool DataRequired(bool bShowAdvice = true, const QString &sContainerName = {},
        const QString &sContainerIndex = {});
    void Ctls_Clear(const QString &sContainerName = {}, int nContainerIndex = -1);
    void Ctls_Enable(const QString &sContainerName = {}, int nContainerIndex = -1,
        bool bEnabled = true, const QString &sTypeOfControlsExcepted = {},
        const QString &sNameOfControlsExcepted = {});
    bool Focus(QWidget *Ctl, bool bForce = false);
    bool SelectText(QWidget *Ctl, const QString &sText);
    qint16 UserInput(QWidget *Ctl = nullptr);
    void FormOnTop(bool bOnTop);
    void FormCenter(QWidget *oFormOwner);
    void SSTab_WizardStyle(QWidget *SSTab, float nTabChoosed, const QString &sTabCaption = {});
    qint32 SystemResourcesW98();

    // The typed fields' properties: Ctl the control (every member of its array), or the host
    // window for every field of it. sSearch and sCboItemToSelect act on Ctl itself.
    QVariant CBoxProperty_Set(QWidget *Ctl, eCBoxProperty Prop, const QVariant &vValue = QString());
    QVariant CBoxProperty_Get(QWidget *Ctl, eCBoxProperty Prop);

    // The pop-ups, shown modally over the host.
    QVariant Show_Calculator(QWidget *oTextboxForResult = nullptr);
    QVariant Show_Calendar(QWidget *oControlForResult = nullptr, const QString &sTitle = {});
    QVariant Show_Chart(const QString &sFields, const QString &sValues, const QString &sTitle = {},
        int nType = 4, QWidget *oChart = nullptr);

    // Messages from other programs: listen (from the window's load) or send.
    bool IpcMsg(
        eIpcMsg Action, const QString &Send_sWindowTitle = {}, const QString &Send_sMessage = {});
    bool IpcCheckMsg();

    // The first typed field of the control's name (any case), or none.
    Ov_C_Box *Ov_C_Box_Get(QWidget *Ctl) const;

    // The host window, ordinary or main.
    platform::Form *host() const;
    // One pass of the tick, as the timer runs it.
    void tick();

signals:
    void evtAfterResize();
    void evtButtonPressed(QString &sControlName);
    void evtLostFocus(QString &sControlName);
    void evtDblClick();
    void evtClick(QString &sControlName);
    void evtKeyDown(int &KeyCode, int &Shift);
    void evtIpcMsgReceived(QString &sMsg);
    void evtTimer();
    void evtComboItemFound(QString &sControlName);
    void evtAfterChild(QString &sParam, bool &bCancelled);

private:
    void bind();
    void loadMain();
    void loadOrdinary();
    void setupControls();
    void relayFieldEvents();
    void countDown();
    void onActivate();
    void onQueryUnload(int &cancel, int unloadMode);
    void onUnload();
    void onKeyDown(int &keyCode, int &shift);
    void onKeyPress(int &keyAscii);
    void startAdminTool();
    bool isSmall() const { return m_small; }

    QString m_resizeCtlsExcepted;
    qint32 m_timerInterval = 300;
    bool m_f12Windows = true;
    eStartupPosition m_startupPosition = sp_centerabsolute;
    bool m_showAfterOpener = false;
    eFormCurrentState m_state = fcs_Loaded;

    QTimer *m_timer = nullptr;
    QPointer<platform::Bar> m_ab; // the window's first bar
    QPointer<platform::Bar> m_statusBar;
    platform::keys::KeyPreview *m_keyPreview = nullptr;
    std::vector<std::unique_ptr<Ov_C_Box>> m_fields;
    std::vector<std::unique_ptr<Ov_C_Frame>> m_frames;
    std::unique_ptr<Ov_C_Resizer> m_resizer;
    qint32 m_statusTimer0 = 0;
    qint32 m_statusTimer1 = 0;
    bool m_timerRaised = false;
    qint64 m_lastTimerTick = 0;
    bool m_small = false;
    bool m_inTick = false;
    bool m_ipcListening = false;
};

} // namespace OvControls
