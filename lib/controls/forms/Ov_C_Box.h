#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/CBoxProperty.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace platform {
class Form;
class PictureBox;
namespace keys {
class KeyPreview;
}
} // namespace platform

namespace OvControls {

// The input styles, chosen by the last two letters of a control's name.
enum eCBoxStyle : int {
    S_FR = 0,
    S_DW = 1,
    S_TX = 2,
    S_SR = 3,
    S_SN = 4,
    S_SC = 5,
    S_LD = 6,
    S_SD = 7,
    S_NU = 8,
    S_PN = 9,
    S_PT = 10,
    S_MN = 11,
    S_DE = 12,
    S_TD = 13,
    S_HM = 14,
    S_HW = 15,
    S_HR = 16,
    S_XX = 17,
};

// The typed field of one control: it filters what is typed by the control's style, completes
// and formats the value on leaving (and when code writes it), colours the focused control,
// shows a help text in the status bar, opens the pop-ups, and reports its events to the form
// manager through Evt.
// Runs its action once, after the next mouse button release anywhere in the program has been
// delivered; then it goes.
class ReleaseWatch final : public QObject
{
    Q_OBJECT

public:
    ReleaseWatch(QObject *parent, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
    bool m_done = false;
};

class OVCONTROLS_EXPORT Ov_C_Box final : public QObject
{
    Q_OBJECT

public:
    Ov_C_Box();
    ~Ov_C_Box() override;

    // Public variables.
    QString sControlType;
    QString sControlHelp;
    qint16 nDigSCta = 0;
    bool bUCase = false;
    bool bFirstToUCase = false;
    bool bAccentsOut = false;
    qint16 nTbLines = 0;
    double nTbMinNumber = 0;
    double nTbMaxNumber = 0;
    bool bSelText = false;
    qint16 nMaxLength = 0;
    QString sSearch;
    QString sCboItemToSelect;
    bool bF12Windows = false;
    bool bTxtChangedByUsr = false;
    qint16 nPbDrawWidth = 0;
    qint32 nPbDrawColor = 0;
    bool bCboAutoDropdown = false;

    QString sControlName() const { return m_controlName; }
    QWidget *control() const { return m_control.data(); }
    // The pending event message ("name|event"), read and emptied by the form manager.
    QString Evt;

    void Setup(platform::Form *oFormCurrent, QWidget *Ctl);
    void Style(const QString &sNewStyle);
    eCBoxStyle style() const { return m_style; }
    bool ArrowUpDownIsTabInTextbox() const { return m_arrowIsTab; }
    void setArrowUpDownIsTabInTextbox(bool on) { m_arrowIsTab = on; }
    qint16 Evt_Set(const QString &sEventName);
    QVariant Cb_GetItemData() const;
    void setCb_NewItem(const QString &sDescriptor);
    void setCb_SetHeight(qint32 nHeight);
    void setCb_SetWidth(qint32 nWidth);
    void setLb_TabStops(const QString &sTabStops);
    void setLb_HorizontalScrollBar(qint32 nWidth);

    // The desktop's opening of a mail or web address, replaceable by tests.
    static bool openAddress(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplySuffixStyle(const QString &suffix);
    void ApplyStyleProperties();
    void UndoStyle();
    void FocusColor(bool bOn);
    void Status_Help();
    void bindTextBox();
    void bindComboBox();
    void bindOthers();
    bool hostVisible() const;
    bool isTextBox() const { return sControlType == u"TEXTBOX"; }

    // Text box handlers.
    void tbGotFocus();
    void tbKeyDown(int &KeyCode, int &Shift);
    void tbKeyPress(int &KeyAscii);
    void tbKeyUp(int &KeyCode, int &Shift);
    void tbChange();
    void tbLostFocus();
    void tbDblClick();
    // Combo box handlers.
    void cbGotFocus();
    void cbKeyPress(int &KeyAscii);
    void cbKeyUp(int &KeyCode, int &Shift);
    void cbChange();
    void cbClick();
    void cbLostFocus();
    void labelChange();
    void keyUpChanged(int KeyCode, int Shift);

    void showCalendar();
    void showMacros();
    void showCalculator();
    void Shell_MailOrWeb();

    QString m_controlName;
    // Runs an action once the mouse button that is down now is released.
    void afterRelease(std::function<void()> action);
    void selectWholeText();

    QPointer<QWidget> m_control;
    QPointer<ReleaseWatch> m_releaseWatch;
    // The control's class when bound; another one while its destructor runs.
    const QMetaObject *m_controlClass = nullptr;
    QPointer<platform::Form> m_host;
    QPointer<platform::keys::KeyPreview> m_keys;
    eCBoxStyle m_style = S_XX;
    bool m_bound = false;
    bool m_changeExpected = false;
    bool m_arrowIsTab = false;
    bool m_focused = false;
    QString m_textAtFocus;
    qint64 m_backColorSaved = 0;
    bool m_backColorRead = false;
};

} // namespace OvControls
