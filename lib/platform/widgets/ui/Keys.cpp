#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <array>
#include <vector>

namespace platform::keys {

using namespace Qt::StringLiterals;

namespace {

// Windows-1252's characters at 128 to 159; 0 where the code page has none.
constexpr std::array<char16_t, 32> kAnsi80 {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, //
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, //
};

struct KeyState
{
    bool down = false;
    bool pressed = false; // since the last query
};

// The GUI thread's view of the keyboard and the mouse; nothing else touches it.
std::array<KeyState, 256> g_state;
int g_inputDepth = 0;
std::vector<KeyPreview *> g_previews;

KeyState *stateOf(int vk)
{
    return vk > 0 && vk < int(g_state.size()) ? &g_state[std::size_t(vk)] : nullptr;
}

void follow(int vk, bool down)
{
    if (KeyState *s = stateOf(vk)) {
        if (down && !s->down)
            s->pressed = true;
        s->down = down;
    }
}

void pressed(int vk)
{
    if (KeyState *s = stateOf(vk)) {
        s->down = true;
        s->pressed = true;
    }
}

// A release outside our windows never reaches us: every event's modifiers put it right.
void followModifiers(Qt::KeyboardModifiers modifiers)
{
    follow(vbKeyShift, modifiers.testFlag(Qt::ShiftModifier));
    follow(vbKeyControl, modifiers.testFlag(Qt::ControlModifier));
    follow(vbKeyMenu, modifiers.testFlag(Qt::AltModifier));
}

void followButtons(Qt::MouseButtons buttons)
{
    follow(vbKeyLButton, buttons.testFlag(Qt::LeftButton));
    follow(vbKeyRButton, buttons.testFlag(Qt::RightButton));
    follow(vbKeyMButton, buttons.testFlag(Qt::MiddleButton));
}

int vkOfButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return vbKeyLButton;
    case Qt::RightButton:
        return vbKeyRButton;
    case Qt::MiddleButton:
        return vbKeyMButton;
    default:
        return 0;
    }
}

// The modifiers once the event has happened. Platforms disagree on whether the press of Shift
// carries Shift itself; the key's own bit follows the event type instead.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent *event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Shift:
        own = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        own = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        own = Qt::AltModifier;
        break;
    default:
        return modifiers;
    }
    modifiers.setFlag(own, event->type() == QEvent::KeyPress || event->isAutoRepeat());
    return modifiers;
}

// The key state after a key event: a press is down and pressed since, a release is up (an
// auto-repeated release keeps the key down), and the modifiers follow the event.
void followKey(const QKeyEvent *event)
{
    const int vk = vkOf(event);
    if (event->type() == QEvent::KeyPress)
        pressed(vk);
    else if (!event->isAutoRepeat())
        follow(vk, false);
    followModifiers(modifiersAfter(event));
}

// The key of the US layout's main block that types a shifted symbol.
int vkOfSymbol(int key)
{
    switch (key) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

int vkOfKeypad(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vbKeyNumpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: // the decimal key of a layout with a decimal comma
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0; // Enter, Home, the arrows ... are the main block's keys
    }
}

// Ctrl with a key of the US layout gives the control characters 27 to 31 as well.
int ctrlCharacter(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_BracketLeft:
        return 27;
    case Qt::Key_Backslash:
        return 28;
    case Qt::Key_BracketRight:
        return 29;
    case Qt::Key_AsciiCircum:
        return 30;
    case Qt::Key_Underscore:
        return 31;
    default:
        return 0;
    }
}

bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The key a character's replacement press carries, and the text for control characters.
int keyOfCharacter(char32_t c)
{
    switch (c) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 10:
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        return isControlCharacter(c) ? int(Qt::Key_unknown) : int(QChar::toUpper(c));
    }
}

// The window or MDI child whose controls make one tab chain.
QWidget *formOf(QWidget *w)
{
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
        w = w->parentWidget();
    return w;
}

bool takesTabFocus(QWidget *w, QWidget *form)
{
    return w != form && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && w->isEnabled() && !w->focusProxy() && form->isAncestorOf(w) && formOf(w) == form
        && w->isVisibleTo(form);
}

// A Tab the window takes to move the focus: every control but a text editor that takes the
// Tab as a character.
bool movesFocus(const QWidget *receiver, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(receiver))
        return plain->tabChangesFocus() || plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(receiver))
        return rich->tabChangesFocus() || rich->isReadOnly();
    return true;
}

class Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onKey(QWidget *receiver, QKeyEvent *event);
    static void onMouse(const QMouseEvent *event);
    void replace(QWidget *receiver, const QKeyEvent *event, int keyAscii);

    // A key event an ignoring widget passes on to its parent comes by again; it is previewed
    // once. The address alone does not tell, as two events in a row may share one: a new press
    // comes after its ShortcutOverride, which forgets the last one.
    struct Seen
    {
        quintptr address = 0;
        QEvent::Type type = QEvent::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QPointer<QObject> receiver;
    };
    Seen m_last;
    const QKeyEvent *m_replacement = nullptr;
};

QPointer<Filter> g_filter;

bool Filter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWidgetType())
            return onKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        // A key for an object that is no widget (a program without windows) still counts.
        followKey(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::ShortcutOverride:
        m_last = {};
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The window gets each mouse event before the widget does; the widget's is enough.
        if (watched->isWidgetType())
            onMouse(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::ApplicationStateChange:
        // Keys released in another program's window never come here.
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState()
            != Qt::ApplicationActive) {
            for (KeyState &s : g_state)
                s.down = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Filter::onMouse(const QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        pressed(vkOfButton(event->button()));
    followButtons(event->buttons());
    followModifiers(event->modifiers());
}

bool Filter::onKey(QWidget *receiver, QKeyEvent *event)
{
    if (event == m_replacement)
        return false;
    const Seen seen { reinterpret_cast<quintptr>(event), event->type(), event->key(),
        event->modifiers(), receiver };
    const auto *last = qobject_cast<QWidget *>(m_last.receiver.data());
    const bool passedOn = seen.address == m_last.address && seen.type == m_last.type
        && seen.key == m_last.key && seen.modifiers == m_last.modifiers && last
        && last->parentWidget() == receiver;
    m_last = seen;
    if (passedOn)
        return false;

    followKey(event);
    const bool press = event->type() == QEvent::KeyPress;
    const int vk = vkOf(event);

    if (!press && event->isAutoRepeat())
        return false;
    QList<QPointer<KeyPreview>> previews;
    for (KeyPreview *p : g_previews) {
        if (p->covers(receiver))
            previews.append(p);
    }
    if (previews.isEmpty())
        return false;

    const InputScope scope;
    const QPointer<QWidget> alive = receiver;
    const auto swallow = [event] {
        event->accept();
        return true;
    };
    int keyCode = vk;
    int shift = shiftOf(event);
    if (!press) {
        for (const QPointer<KeyPreview> &p : previews) {
            if (p)
                emit p->keyUp(keyCode, shift);
        }
        return alive ? false : swallow();
    }
    for (const QPointer<KeyPreview> &p : previews) {
        if (p)
            emit p->keyDown(keyCode, shift);
        if (!alive || (vk != 0 && keyCode == 0))
            return swallow();
    }
    // Tab and Shift+Tab move the focus once the event goes on, the field's leave processing
    // first: they type nothing, so no field's character rules may keep them.
    if (movesFocus(receiver, event))
        return false;
    const int typed = keyAsciiOf(event);
    if (typed == 0)
        return false;
    int keyAscii = typed;
    for (const QPointer<KeyPreview> &p : previews) {
        if (p)
            emit p->keyPress(keyAscii);
        if (!alive || keyAscii == 0)
            return swallow();
    }
    if (keyAscii == typed)
        return false;
    replace(receiver, event, keyAscii);
    return swallow();
}

void Filter::replace(QWidget *receiver, const QKeyEvent *event, int keyAscii)
{
    const char32_t c = fromAnsi(keyAscii);
    const QString text = QString::fromUcs4(&c, 1);
    // Typed alone: Ctrl or Alt with the new character would make it a shortcut.
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::KeypadModifier);
    QKeyEvent replacement(QEvent::KeyPress, keyOfCharacter(c), modifiers, text,
        event->isAutoRepeat(), event->count());
    const QKeyEvent *outer = m_replacement;
    m_replacement = &replacement;
    QCoreApplication::sendEvent(receiver, &replacement);
    m_replacement = outer;
}

} // namespace

void install()
{
    if (g_filter || !QCoreApplication::instance())
        return;
    g_filter = new Filter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_filter);
}

int vkOf(const QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers().testFlag(Qt::KeypadModifier)) {
        if (const int vk = vkOfKeypad(key))
            return vk;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the codes are the characters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return vkOfSymbol(key);
    }
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? vbShiftMask : 0)
        | (modifiers.testFlag(Qt::ControlModifier) ? vbCtrlMask : 0)
        | (modifiers.testFlag(Qt::AltModifier) ? vbAltMask : 0);
}

int shiftOf(const QKeyEvent *event)
{
    return shiftOf(modifiersAfter(event));
}

int keyAsciiOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Ctrl+Alt is AltGr on Windows: it types what the layout puts there.
    if (alt && !ctrl)
        return 0;
    const bool ctrlAlone = ctrl && !alt;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrlAlone ? 10 : 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return ctrlAlone ? 127 : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ctrlAlone ? 0 : 9;
    default:
        break;
    }
    if (ctrlAlone)
        return ctrlCharacter(event->key());
    const QList<uint> text = event->text().toUcs4();
    if (text.isEmpty() || isControlCharacter(text.front()))
        return 0;
    return toAnsi(text.front());
}

int toAnsi(char32_t unicode)
{
    for (std::size_t i = 0; i < kAnsi80.size(); ++i) {
        if (kAnsi80[i] != 0 && kAnsi80[i] == unicode)
            return 0x80 + int(i);
    }
    return int(unicode);
}

char32_t fromAnsi(int ansi)
{
    if (ansi >= 0x80 && ansi <= 0x9F && kAnsi80[std::size_t(ansi - 0x80)] != 0)
        return kAnsi80[std::size_t(ansi - 0x80)];
    return char32_t(ansi);
}

short asyncKeyState(int vk)
{
    install();
    KeyState *s = stateOf(vk);
    if (!s)
        return 0;
    const int bits = (s->down ? 0x8000 : 0) | (s->pressed ? 1 : 0);
    s->pressed = false;
    return static_cast<short>(bits);
}

bool isDown(int vk)
{
    install();
    const KeyState *s = stateOf(vk);
    return s && s->down;
}

void setDown(int vk, bool down)
{
    if (down)
        pressed(vk);
    else
        follow(vk, false);
}

void reset()
{
    g_state.fill({});
}

void sendTab(bool backwards)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus && QApplication::activeWindow())
        focus = QApplication::activeWindow()->focusWidget();
    QWidget *form = formOf(focus);
    if (!form)
        return;
    // The chain is a ring through the whole top-level window; once round is enough.
    qsizetype steps = focus->window()->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = focus; steps-- > 0;) {
        w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == focus)
            return;
        if (takesTabFocus(w, form)) {
            w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

bool sendKeys(const QString &keys)
{
    if (keys == u"{TAB}"_s)
        sendTab(false);
    else if (keys == u"+{TAB}"_s)
        sendTab(true);
    else
        return false;
    return true;
}

bool insideInputEvent()
{
    return g_inputDepth > 0;
}

InputScope::InputScope()
{
    ++g_inputDepth;
}

InputScope::~InputScope()
{
    --g_inputDepth;
}

KeyPreview::KeyPreview(QWidget *host)
    : QObject(host)
    , m_host(host)
{
    install();
    g_previews.push_back(this);
}

KeyPreview::~KeyPreview()
{
    std::erase(g_previews, this);
}

bool KeyPreview::covers(const QWidget *widget) const
{
    return m_enabled && m_host && widget && (widget == m_host || m_host->isAncestorOf(widget));
}

} // namespace platform::keys
