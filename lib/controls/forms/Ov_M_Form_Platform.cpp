#include "controls/forms/Ov_M_Form_Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace OvControls::Ov_M_Form::input {

namespace {

QSet<int> &heldKeys()
{
    static QSet<int> keys;
    return keys;
}

int g_inputDepth = 0;

// What Qt knows without a key filter of its own: the mouse buttons and the modifiers.
bool downNow(int vk)
{
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    switch (vk) {
    case VK_LBUTTON:
        return buttons & Qt::LeftButton;
    case VK_RBUTTON:
        return buttons & Qt::RightButton;
    case VK_MBUTTON:
        return buttons & Qt::MiddleButton;
    case VK_SHIFT:
    case 0xA0: // left and right Shift
    case 0xA1:
        return mods & Qt::ShiftModifier;
    case VK_CONTROL:
    case 0xA2:
    case 0xA3:
        return mods & Qt::ControlModifier;
    case VK_MENU:
    case 0xA4:
    case 0xA5:
        return mods & Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

int asyncKeyState(int vk)
{
    return heldKeys().contains(vk) || downNow(vk) ? 0x8000 : 0;
}

void sendTab(bool backwards)
{
    // Queued, as SendKeys was: the Enter being handled is swallowed first, and the Tab goes
    // to whichever control has the focus when it arrives.
    QMetaObject::invokeMethod(
        qApp,
        [backwards] {
            QPointer<QWidget> target = QApplication::focusWidget();
            if (!target)
                return;
            // Qt takes the keyboard's modifiers from the key events it delivers: these carry
            // the ones held now, so the keyboard's state stays what it is.
            const int key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
            Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
            if (!backwards)
                mods &= ~Qt::ShiftModifier;
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(target, &press);
            if (!target)
                return;
            QKeyEvent release(QEvent::KeyRelease, key, mods);
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

bool insideInputEvent()
{
    return g_inputDepth > 0;
}

void doEvents()
{
    QCoreApplication::processEvents();
}

void setKeyDown(int vk, bool down)
{
    if (down)
        heldKeys().insert(vk);
    else
        heldKeys().remove(vk);
}

void releaseKeys()
{
    heldKeys().clear();
}

InputEventScope::InputEventScope()
{
    ++g_inputDepth;
}

InputEventScope::~InputEventScope()
{
    --g_inputDepth;
}

} // namespace OvControls::Ov_M_Form::input
