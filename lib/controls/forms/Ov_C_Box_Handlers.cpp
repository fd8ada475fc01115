// The typed field's handlers of its text box, combo box and label, and its pop-ups.

#include "controls/forms/Ov_C_Box.h"

#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "controls/forms/Ov_M_Form_Internal.h"
#include "controls/forms/Ov_M_Form_Keys.h"
#include "controls/forms/Ov_M_String.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace OvControls {

using namespace Qt::StringLiterals;
using Ov_M_Form::detail::tolerant;
using platform::Control;
namespace keys = platform::keys;

namespace {

// Every "'" of a text typed or written becomes the grave accent, so no text taken from a
// field carries an apostrophe into a statement.
bool graveForApostrophe(const Control &c)
{
    const QString text = c.text();
    if (!text.contains(u'\''))
        return false;
    QString fixed = text;
    fixed.replace(u'\'', QChar(96));
    c.setText(fixed);
    c.setSelStart(int(fixed.size()));
    return true;
}

// A control character (Ctrl+A, Ctrl+C ...) is a command of the box, never text: it keeps the
// desktop's meaning. Backspace, Tab, Return and Escape are the field's keys.
bool commandKey(int keyAscii)
{
    return keyAscii > 0 && keyAscii < 32 && keyAscii != keys::vbKeyBack
        && keyAscii != keys::vbKeyTab && keyAscii != keys::vbKeyReturn
        && keyAscii != keys::vbKeyEscape;
}

} // namespace

ReleaseWatch::ReleaseWatch(QObject *parent, std::function<void()> action)
    : QObject(parent)
    , m_action(std::move(action))
{
    qApp->installEventFilter(this);
}

bool ReleaseWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && !m_done) {
        m_done = true;
        // After the release has reached its widget.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void()> action = std::move(m_action);
                deleteLater();
                action();
            },
            Qt::QueuedConnection);
    }
    return false;
}

void Ov_C_Box::bindTextBox()
{
    m_bound = true;
    QWidget *w = m_control;
    w->installEventFilter(this);
    if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        p->viewport()->installEventFilter(this);
        connect(p, &QPlainTextEdit::textChanged, this, [this] { tbChange(); });
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this] { tbChange(); });
    }
    m_keys = new keys::KeyPreview(w);
    connect(m_keys, &keys::KeyPreview::keyDown, this,
        [this](int &keyCode, int &shift) { tbKeyDown(keyCode, shift); });
    connect(
        m_keys, &keys::KeyPreview::keyPress, this, [this](int &keyAscii) { tbKeyPress(keyAscii); });
    connect(m_keys, &keys::KeyPreview::keyUp, this,
        [this](int &keyCode, int &shift) { tbKeyUp(keyCode, shift); });
    if (m_host) {
        connect(m_host, &platform::Form::Resized, this, [this] {
            if (m_style == S_TX && nTbLines > 0)
                tolerant([&] { Ov_M_Form::Tb_LimitLines(Control(m_control), nTbLines); });
        });
    }
}

void Ov_C_Box::bindComboBox()
{
    m_bound = true;
    auto *combo = qobject_cast<QComboBox *>(m_control.data());
    combo->installEventFilter(this);
    if (combo->lineEdit()) {
        combo->setCompleter(nullptr);
        combo->lineEdit()->installEventFilter(this);
    }
    connect(combo, &QComboBox::editTextChanged, this, [this] { cbChange(); });
    connect(combo, &QComboBox::activated, this, [this] { cbClick(); });
    m_keys = new keys::KeyPreview(combo);
    connect(
        m_keys, &keys::KeyPreview::keyPress, this, [this](int &keyAscii) { cbKeyPress(keyAscii); });
    connect(m_keys, &keys::KeyPreview::keyUp, this,
        [this](int &keyCode, int &shift) { cbKeyUp(keyCode, shift); });
}

void Ov_C_Box::tbGotFocus()
{
    const Control c(m_control);
    bTxtChangedByUsr = false;
    FocusColor(true);
    // Selected whole once the click that brought the focus is over (its release places the
    // caret). No event loop may run here: the press that moved the focus is still on its way
    // to its widget, and its window may close meanwhile.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        afterRelease([this] { selectWholeText(); });
    else
        selectWholeText();
    m_textAtFocus = c.text();
    Status_Help();
}

void Ov_C_Box::selectWholeText()
{
    if (!m_control || !m_control->hasFocus())
        return;
    const Control c(m_control);
    tolerant([&] {
        if (c.selLength() == 0) {
            c.setSelStart(0);
            c.setSelLength(int(c.text().size()));
        }
    });
}

void Ov_C_Box::afterRelease(std::function<void()> action)
{
    // One watch at a time: a later focus in the same click replaces the earlier one.
    delete m_releaseWatch;
    m_releaseWatch = new ReleaseWatch(this, std::move(action));
}

void Ov_C_Box::tbKeyDown(int &KeyCode, int &Shift)
{
    const Control c(m_control);
    m_changeExpected = true;
    if (m_arrowIsTab && (KeyCode == keys::vbKeyUp || KeyCode == keys::vbKeyDown)) {
        keys::sendTab(KeyCode == keys::vbKeyUp);
        KeyCode = 0;
        return;
    }
    int kind = -1;
    switch (m_style) {
    case S_LD:
        kind = 2;
        break;
    case S_NU:
        kind = 0;
        break;
    case S_PN:
    case S_PT:
    case S_MN:
    case S_DE:
    case S_TD:
        kind = 1;
        break;
    case S_HR:
        kind = 3;
        break;
    default:
        break;
    }
    if (kind >= 0)
        Ov_M_Form::Tb_ArrowStep(c, kind, KeyCode, Shift);
    if (m_style == S_LD || m_style == S_SD || m_style == S_HR) {
        QVariant key = KeyCode;
        if (m_style == S_HR)
            Ov_M_Form::Tb_TimeKeys(c, key, 2);
        else
            Ov_M_Form::Tb_DateKeys(c, key, 2, m_style != S_SD);
        KeyCode = key.toInt();
    }
}

void Ov_C_Box::tbKeyPress(int &KeyAscii)
{
    const Control c(m_control);
    m_changeExpected = true;
    if (commandKey(KeyAscii))
        return;
    if (m_style == S_HM || m_style == S_HW)
        Ov_M_String::Str_CaseKey(KeyAscii, false);
    else if (bUCase)
        Ov_M_String::Str_CaseKey(KeyAscii, true);
    if (nMaxLength > 0)
        Ov_M_Form::Tb_MaxLengthKeys(c, KeyAscii, nMaxLength);
    switch (m_style) {
    case S_NU:
        Ov_M_Form::Tb_IntegerKeys(c, KeyAscii, true);
        break;
    case S_PN:
        Ov_M_Form::Tb_Percent2Keys(c, true, KeyAscii);
        break;
    case S_PT:
        Ov_M_Form::Tb_Percent3Keys(c, true, KeyAscii);
        break;
    case S_MN:
    case S_DE:
        Ov_M_Form::Tb_DecimalKeys(c, true, KeyAscii);
        break;
    case S_TD:
        Ov_M_Form::Tb_Decimal3Keys(c, true, KeyAscii);
        break;
    case S_LD:
    case S_SD:
    case S_HR: {
        QVariant key = KeyAscii;
        if (m_style == S_HR)
            Ov_M_Form::Tb_TimeKeys(c, key, 1);
        else
            Ov_M_Form::Tb_DateKeys(c, key, 1, m_style != S_SD);
        KeyAscii = key.toInt();
        break;
    }
    default:
        break;
    }
}

void Ov_C_Box::keyUpChanged(int KeyCode, int Shift)
{
    bTxtChangedByUsr = KeyCode != keys::vbKeyEscape && KeyCode != keys::vbKeyReturn;
    if (Shift == keys::vbCtrlMask || (KeyCode >= 112 && KeyCode <= 122))
        bTxtChangedByUsr = false;
    Control(m_control).setDataChanged(bTxtChangedByUsr);
}

void Ov_C_Box::tbKeyUp(int &KeyCode, int &Shift)
{
    const Control c(m_control);
    m_changeExpected = true;
    keyUpChanged(KeyCode, Shift);
    if (m_style == S_LD || m_style == S_SD || m_style == S_HR) {
        QVariant key = KeyCode;
        if (m_style == S_HR)
            Ov_M_Form::Tb_TimeKeys(c, key, 0);
        else
            Ov_M_Form::Tb_DateKeys(c, key, 0, m_style != S_SD);
        KeyCode = key.toInt();
    }
    bool locked = false;
    tolerant([&] { locked = c.locked(); });
    if (KeyCode == 123 && bF12Windows && !locked) {
        if (m_style == S_TX)
            showMacros();
        else if (m_style == S_MN || m_style == S_TD)
            showCalculator();
        else if (m_style == S_LD)
            showCalendar();
    }
}

void Ov_C_Box::tbChange()
{
    const Control c(m_control);
    // The box's own writes below raise Change again: they are expected.
    if (graveForApostrophe(c))
        return;
    if (!m_changeExpected) {
        m_changeExpected = true;
        tbLostFocus();
    }
    m_changeExpected = false;
    c.setDataChanged(bTxtChangedByUsr);
    if (m_style == S_TX && nTbLines > 0)
        tolerant([&] { Ov_M_Form::Tb_LimitLines(c, nTbLines); });
    if (m_style == S_NU) {
        double v = vb::CDbl(OvObjects::Ov_M_Format::Fmt_Nu(c.text(), 0, false, false));
        if (nTbMinNumber > 0 && v < nTbMinNumber) {
            m_changeExpected = true;
            c.setText(vb::CStr(nTbMinNumber));
            m_changeExpected = false;
        }
        v = vb::CDbl(OvObjects::Ov_M_Format::Fmt_Nu(c.text(), 0, false, false));
        if (nTbMaxNumber > 0 && v > nTbMaxNumber) {
            m_changeExpected = true;
            c.setText(vb::CStr(nTbMaxNumber));
            m_changeExpected = false;
        }
    }
}

void Ov_C_Box::tbLostFocus()
{
    const Control c(m_control);
    const QString old = c.text();
    FocusColor(false);
    const bool expected = m_changeExpected;
    m_changeExpected = true;
    if (m_style == S_TX) {
        if (bFirstToUCase)
            c.setText(Ov_M_String::Str_ProperCase(c.text()));
        if (bAccentsOut) {
            QString text = c.text();
            c.setText(Ov_M_String::Str_AccentsOut(text, false));
        }
    } else if (m_style == S_SC) {
        int digits = nDigSCta;
        Ov_M_Form::Tb_AccountCodeFill(c, digits);
        nDigSCta = qint16(digits);
    } else if (m_style == S_MN || m_style == S_DE) {
        int none = 0;
        Ov_M_Form::Tb_DecimalKeys(c, false, none);
    } else if (m_style == S_TD) {
        int none = 0;
        Ov_M_Form::Tb_Decimal3Keys(c, false, none);
    } else if (m_style == S_PN) {
        int none = 0;
        Ov_M_Form::Tb_Percent2Keys(c, false, none);
    } else if (m_style == S_PT) {
        int none = 0;
        Ov_M_Form::Tb_Percent3Keys(c, false, none);
    } else if (m_style == S_HR) {
        // Only a text makes a time: a click through an empty box leaves no midnight in it.
        if (!(old.isEmpty() && m_textAtFocus.isEmpty())) {
            QVariant none;
            Ov_M_Form::Tb_TimeKeys(c, none, 3);
        }
    } else if (m_style == S_LD || m_style == S_SD) {
        QVariant none;
        Ov_M_Form::Tb_DateKeys(c, none, 3, m_style != S_SD);
        // Not a date: the value the field had when it got the focus comes back.
        if (c.text().isEmpty() && !old.isEmpty())
            c.setText(m_textAtFocus);
    }
    m_changeExpected = expected;
    if (hostVisible())
        Evt_Set(u"LostFocus"_s);
}

void Ov_C_Box::tbDblClick()
{
    Evt_Set(u"DblClick"_s);
    if (m_style == S_HM || m_style == S_HW)
        Shell_MailOrWeb();
    else if (m_style == S_LD && bF12Windows)
        showCalendar();
}

void Ov_C_Box::cbGotFocus()
{
    const Control c(m_control);
    bTxtChangedByUsr = false;
    FocusColor(true);
    if (bCboAutoDropdown)
        tolerant([&] { Ov_M_Form::Cb_ShowDropDown(c); });
    m_textAtFocus = c.text();
    if (c.style() != 2)
        Status_Help();
}

void Ov_C_Box::cbKeyPress(int &KeyAscii)
{
    if (commandKey(KeyAscii))
        return;
    const Control c(m_control);
    const bool dropDownList = c.style() == 2;
    if (!dropDownList && bUCase)
        Ov_M_String::Str_CaseKey(KeyAscii, true);
    if (nMaxLength > 0)
        Ov_M_Form::Tb_MaxLengthKeys(c, KeyAscii, nMaxLength);
    if (m_style == S_SR) {
        if (Ov_M_Form::Cb_IncrementalSearch(c, KeyAscii, true))
            Evt_Set(u"ItemFound"_s);
    } else if (m_style == S_NU) {
        Ov_M_Form::Tb_IntegerKeys(c, KeyAscii, true);
    } else if (!dropDownList && m_style == S_SN) {
        if (Ov_M_Form::Cb_IncrementalSearch(c, KeyAscii, false))
            Evt_Set(u"ItemFound"_s);
    }
}

void Ov_C_Box::cbKeyUp(int &KeyCode, int &Shift)
{
    keyUpChanged(KeyCode, Shift);
    if (KeyCode == 123 && m_style == S_TX && bF12Windows)
        showMacros();
}

void Ov_C_Box::cbChange()
{
    const Control c(m_control);
    if (m_style == S_SN && c.listCount() > 0) {
        const QString lower = c.text().toLower();
        bool found = false;
        for (int i = 0; i < c.listCount() && !found; ++i)
            found = c.list(i).toLower() == lower;
        if (!found && !lower.isEmpty()) {
            c.setText(QString());
            return;
        }
    }
    graveForApostrophe(c);
    c.setDataChanged(bTxtChangedByUsr);
}

void Ov_C_Box::cbClick()
{
    const Control c(m_control);
    if (nMaxLength > 0 && c.style() != 2)
        tolerant([&] { c.setText(c.text().left(nMaxLength)); });
    Evt_Set(u"Click"_s);
}

void Ov_C_Box::cbLostFocus()
{
    FocusColor(false);
    if (hostVisible())
        Evt_Set(u"LostFocus"_s);
}

void Ov_C_Box::labelChange()
{
    const Control c(m_control);
    int none = 0;
    tolerant([&] {
        if (m_style == S_MN || m_style == S_DE)
            Ov_M_Form::Tb_DecimalKeys(c, false, none);
        else if (m_style == S_PN)
            Ov_M_Form::Tb_Percent2Keys(c, false, none);
        else if (m_style == S_PT)
            Ov_M_Form::Tb_Percent3Keys(c, false, none);
        else if (m_style == S_TD)
            Ov_M_Form::Tb_Decimal3Keys(c, false, none);
    });
}

} // namespace OvControls
