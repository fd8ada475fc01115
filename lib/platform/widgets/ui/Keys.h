#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

// The keyboard and the mouse as VB code saw them: Windows virtual-key codes, the KeyCode /
// Shift / KeyAscii triple of the key events, GetAsyncKeyState, SendKeys "{TAB}" and a form's
// KeyPreview. One event filter on the application watches every key and mouse event.
namespace platform::keys {

// VB's names for the virtual-key codes the code asks for.
enum VbKey : int {
    vbKeyLButton = 1,
    vbKeyRButton = 2,
    vbKeyMButton = 4,
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18, // Alt
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyNumpad0 = 96,
    vbKeyF1 = 112,
};

// The Shift argument of the key and mouse events.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Installs the filter on the application; later calls do nothing. Without an application yet
// it does nothing either, and the next call installs it. The state queries and KeyPreview
// install it themselves.
void install();

// The virtual-key code of a key event as a US layout gives it (Shift+1 is the "1" key, 49);
// 0 for a key that has none.
int vkOf(const QKeyEvent *event);
// The Shift mask of modifiers: 1 Shift, 2 Ctrl, 4 Alt. The keypad modifier does not count.
int shiftOf(Qt::KeyboardModifiers modifiers);
// The Shift mask once the event has happened: the press of Shift has Shift, its release not,
// whatever the platform puts in the event.
int shiftOf(const QKeyEvent *event);
// KeyAscii: the typed character in Windows-1252 (a character the code page lacks keeps its
// Unicode value), Ctrl+A to Ctrl+Z 1 to 26, Enter 13, Esc 27, Backspace 8, Tab 9; 0 when the
// key types nothing (Alt+key, Ctrl+digit, arrows, F-keys).
int keyAsciiOf(const QKeyEvent *event);

// Windows-1252 and Unicode: code points 128 to 159 are the code page's own characters (€ is
// 128); other values pass through. A Unicode character the code page lacks keeps its value.
int toAnsi(char32_t unicode);
char32_t fromAnsi(int ansi);

// GetAsyncKeyState: bit 15 (0x8000) while the key is down, bit 0 when it was pressed since the
// last query of that key. The query clears the second.
short asyncKeyState(int vk);
// Whether the key is down now; clears nothing.
bool isDown(int vk);

// For tests of code that asks the state: a key goes down (and counts as pressed) or up.
void setDown(int vk, bool down);
// Every key and button up, none pressed since.
void reset();

// SendKeys "{TAB}" / "+{TAB}": the focus moves to the next (previous) control of the focus
// chain of the focused control's window, as Tab would move it; an MDI child's controls are a
// chain of their own. Nothing happens without a focused widget.
void sendTab(bool backwards);
// SendKeys for the two strings the code sends: "{TAB}" and "+{TAB}". Anything else is not
// sent and gives false.
bool sendKeys(const QString &keys);

// True while a key or mouse event is being handed to key preview handlers or to a control's
// own event handlers (an InputScope is open). A bounded wait must not spin its event loop
// then: the input event would be handled again inside itself.
bool insideInputEvent();

// Marks the time a control hands a mouse or key event on to VB code (MouseDown, ToolClick).
class InputScope final
{
public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope &) = delete;
    InputScope &operator=(const InputScope &) = delete;
};

// A form's KeyPreview: while enabled, every key event for the host or a widget inside it
// (other windows excepted) is first handed to its signals, in VB's order: keyDown on the
// press, keyPress when the press types a character, keyUp on the release. A Tab or Shift+Tab
// that moves the focus (in any control but a text editor taking Tab as a character) raises
// keyDown and keyUp only: a keyDown handler may still keep it by setting keyCode to 0. Auto-repeat
// raises keyDown and keyPress again, not keyUp.
//
// The arguments are writable and the handlers run one after the other in connection order:
// the window's own handler first, listeners connected after it, each seeing what the ones
// before it left (0 once a handler swallowed the key). Connections must be direct (a queued
// one cannot write back). A handler that sets keyCode to 0 in keyDown swallows the
// key: the widget never sees the press. keyAscii set to 0 swallows the character (the press
// with it); another value makes the widget receive that character instead, as if typed
// alone (without Ctrl or Alt).
class KeyPreview final : public QObject
{
    Q_OBJECT

public:
    // Bound to host and owned by it. Enabled from the start.
    explicit KeyPreview(QWidget *host);
    ~KeyPreview() override;

    QWidget *host() const { return m_host.data(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Whether a key event for widget comes here: enabled, and widget is the host or inside it.
    bool covers(const QWidget *widget) const;

signals:
    void keyDown(int &keyCode, int &shift);
    void keyPress(int &keyAscii);
    void keyUp(int &keyCode, int &shift);

private:
    QPointer<QWidget> m_host;
    bool m_enabled = true;
};

} // namespace platform::keys

namespace platform {
using keys::KeyPreview;
} // namespace platform
