// Keys as VB saw them: codes of Qt's key events, the async key state, SendKeys Tab, KeyPreview.
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
namespace keys = platform::keys;
using platform::KeyPreview;

namespace {

// A window of line edits, shown and active, the first one focused.
struct Form
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<QLineEdit *> edits;

    explicit Form(int count)
    {
        auto *layout = new QVBoxLayout(window.get());
        for (int i = 0; i < count; ++i) {
            edits << new QLineEdit(window.get());
            layout->addWidget(edits.back());
        }
    }

    bool show() const
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        edits.front()->setFocus();
        return QApplication::focusWidget() == edits.front();
    }
};

void sendKey(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {},
    const QString &text = {}, bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TstKeys final : public QObject
{
    Q_OBJECT

private slots:
    void init() { keys::reset(); }

    void codesOfKeyEvents_data();
    void codesOfKeyEvents();
    void codePage();
    void keyStateBits();
    void keyStateFollowsModifiersAndFocus();
    void mouseButtons();
    void sendTabWalksTheFocusChain();
    void sendTabStaysInsideAnMdiChild();
    void previewOrderAndSwallowedKeyDown();
    void previewSwallowsAndReplacesCharacters();
    void tabMovesTheFocusPastAFieldsRules();
    void previewOnlyForWidgetsOfTheHost();
    void previewHandlersRunInConnectionOrder();
};

void TstKeys::codesOfKeyEvents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("vk");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("keyAscii");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("Ctrl+M is a carriage return")
        << int(Qt::Key_M) << ctrl << u"\r"_s << 77 << 2 << 13;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << u"\x01"_s << 65 << 2 << 1;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << QString() << 90 << 2 << 26;
    QTest::newRow("Ctrl+[") << int(Qt::Key_BracketLeft) << ctrl << QString() << 219 << 2 << 27;
    QTest::newRow("Ctrl+1 types nothing") << int(Qt::Key_1) << ctrl << u"1"_s << 49 << 2 << 0;
    QTest::newRow("a") << int(Qt::Key_A) << none << u"a"_s << 65 << 0 << 97;
    QTest::newRow("Shift+A") << int(Qt::Key_A) << shift << u"A"_s << 65 << 1 << 65;
    QTest::newRow("Alt+F types nothing") << int(Qt::Key_F) << alt << u"f"_s << 70 << 4 << 0;
    QTest::newRow("AltGr+E is Ctrl+Alt")
        << int(Qt::Key_E) << (ctrl | alt) << u"€"_s << 69 << 6 << 128;
    QTest::newRow("numpad 5") << int(Qt::Key_5) << keypad << u"5"_s << 101 << 0 << 53;
    QTest::newRow("numpad 0") << int(Qt::Key_0) << keypad << u"0"_s << 96 << 0 << 48;
    QTest::newRow("numpad multiply") << int(Qt::Key_Asterisk) << keypad << u"*"_s << 106 << 0 << 42;
    QTest::newRow("numpad add") << int(Qt::Key_Plus) << keypad << u"+"_s << 107 << 0 << 43;
    QTest::newRow("numpad decimal") << int(Qt::Key_Period) << keypad << u"."_s << 110 << 0 << 46;
    QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << keypad << u"\r"_s << 13 << 0 << 13;
    QTest::newRow("numpad Home without Num Lock")
        << int(Qt::Key_Home) << keypad << QString() << 36 << 0 << 0;
    QTest::newRow("digit 5") << int(Qt::Key_5) << none << u"5"_s << 53 << 0 << 53;
    QTest::newRow("Shift+8 is the 8 key")
        << int(Qt::Key_Asterisk) << shift << u"*"_s << 56 << 1 << 42;
    QTest::newRow("Shift+1 is the 1 key")
        << int(Qt::Key_Exclam) << shift << u"!"_s << 49 << 1 << 33;
    QTest::newRow("ñ") << int(Qt::Key_Ntilde) << none << u"ñ"_s << 0 << 0 << 241;
    QTest::newRow("€") << 0x20AC << none << u"€"_s << 0 << 0 << 128;
    QTest::newRow("α keeps its code") << 0x3B1 << none << u"α"_s << 0 << 0 << 0x3B1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << u"\r"_s << 13 << 0 << 13;
    QTest::newRow("Ctrl+Enter is a line feed")
        << int(Qt::Key_Return) << ctrl << u"\n"_s << 13 << 2 << 10;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << none << u"\x1b"_s << 27 << 0 << 27;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << u"\b"_s << 8 << 0 << 8;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << u"\t"_s << 9 << 0 << 9;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << QString() << 9 << 1 << 9;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << u" "_s << 32 << 0 << 32;
    QTest::newRow("Delete types nothing")
        << int(Qt::Key_Delete) << none << u"\x7f"_s << 46 << 0 << 0;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << QString() << 33 << 0 << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QString() << 40 << 0 << 0;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << QString() << 45 << 0 << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << QString() << 112 << 0 << 0;
    QTest::newRow("F16") << int(Qt::Key_F16) << none << QString() << 127 << 0 << 0;
    QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << none << QString() << 144 << 0 << 0;
    QTest::newRow("Scroll Lock") << int(Qt::Key_ScrollLock) << none << QString() << 145 << 0 << 0;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << shift << QString() << 16 << 1 << 0;
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << none << u";"_s << 186 << 0 << 59;
    QTest::newRow("Shift+; is a colon") << int(Qt::Key_Colon) << shift << u":"_s << 186 << 1 << 58;
    QTest::newRow("equals") << int(Qt::Key_Equal) << none << u"="_s << 187 << 0 << 61;
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << u","_s << 188 << 0 << 44;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << u"-"_s << 189 << 0 << 45;
    QTest::newRow("period") << int(Qt::Key_Period) << none << u"."_s << 190 << 0 << 46;
    QTest::newRow("slash") << int(Qt::Key_Slash) << none << u"/"_s << 191 << 0 << 47;
    QTest::newRow("backquote") << int(Qt::Key_QuoteLeft) << none << u"`"_s << 192 << 0 << 96;
    QTest::newRow("bracket left") << int(Qt::Key_BracketLeft) << none << u"["_s << 219 << 0 << 91;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << none << u"\\"_s << 220 << 0 << 92;
    QTest::newRow("bracket right") << int(Qt::Key_BracketRight) << none << u"]"_s << 221 << 0 << 93;
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << none << u"'"_s << 222 << 0 << 39;
    QTest::newRow("a key without a code")
        << int(Qt::Key_unknown) << none << QString() << 0 << 0 << 0;
}

void TstKeys::codesOfKeyEvents()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QTEST(keys::vkOf(&event), "vk");
    QTEST(keys::shiftOf(&event), "shift");
    QTEST(keys::keyAsciiOf(&event), "keyAscii");
}

void TstKeys::codePage()
{
    QCOMPARE(keys::toAnsi(U'€'), 128);
    QCOMPARE(keys::toAnsi(U'™'), 153);
    QCOMPARE(keys::toAnsi(U'Ÿ'), 159);
    QCOMPARE(keys::toAnsi(U'é'), 0xE9);
    QCOMPARE(keys::fromAnsi(0x81), char32_t(0x81)); // a hole in the code page
    for (int ansi = 32; ansi < 256; ++ansi)
        QCOMPARE(keys::toAnsi(keys::fromAnsi(ansi)), ansi);
}

void TstKeys::keyStateBits()
{
    Form form(1);
    QVERIFY(form.show());
    QLineEdit *edit = form.edits.front();

    QCOMPARE(keys::asyncKeyState('A'), short(0));
    QTest::keyPress(edit, Qt::Key_A);
    QCOMPARE(keys::isDown('A'), true);
    QCOMPARE(keys::asyncKeyState('A'), short(0x8001));
    QCOMPARE(keys::asyncKeyState('A'), short(0x8000)); // the query cleared "pressed since"

    // Auto-repeat sends releases with the presses: the key stays down.
    sendKey(edit, QEvent::KeyRelease, Qt::Key_A, {}, u"a"_s, true);
    sendKey(edit, QEvent::KeyPress, Qt::Key_A, {}, u"a"_s, true);
    QCOMPARE(keys::isDown('A'), true);

    QTest::keyRelease(edit, Qt::Key_A);
    QCOMPARE(keys::asyncKeyState('A'), short(1)); // the repeat pressed it again
    QCOMPARE(keys::asyncKeyState('A'), short(0));

    // Pressed and released between two queries: only bit 0; isDown clears nothing.
    QTest::keyClick(edit, Qt::Key_F5);
    QCOMPARE(keys::isDown(116), false);
    QCOMPARE(keys::asyncKeyState(116), short(1));
    QCOMPARE(keys::asyncKeyState(116), short(0));

    // The test seam.
    keys::setDown(keys::vbKeyReturn, true);
    QCOMPARE(keys::asyncKeyState(keys::vbKeyReturn), short(0x8001));
    keys::setDown(keys::vbKeyReturn, false);
    QCOMPARE(keys::asyncKeyState(keys::vbKeyReturn), short(0));
    keys::setDown(keys::vbKeyEscape, true);
    keys::reset();
    QCOMPARE(keys::asyncKeyState(keys::vbKeyEscape), short(0));

    QCOMPARE(keys::asyncKeyState(0), short(0));
    QCOMPARE(keys::asyncKeyState(256), short(0));
}

void TstKeys::keyStateFollowsModifiersAndFocus()
{
    Form form(1);
    QVERIFY(form.show());
    QLineEdit *edit = form.edits.front();

    // The press of Shift itself, whatever modifiers the platform gives it.
    sendKey(edit, QEvent::KeyPress, Qt::Key_Shift);
    QVERIFY(keys::isDown(keys::vbKeyShift));
    sendKey(edit, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!keys::isDown(keys::vbKeyShift));

    // Ctrl went down while another program had the focus: the next key says so.
    sendKey(edit, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(keys::isDown(keys::vbKeyControl));
    QCOMPARE(keys::asyncKeyState(keys::vbKeyControl), short(0x8001));
    // ... and released there: the next mouse event says so.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QVERIFY(!keys::isDown(keys::vbKeyControl));
    QVERIFY(keys::isDown('C'));

    // Losing the focus to another program releases everything.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    QVERIFY(!keys::isDown('C'));
}

void TstKeys::mouseButtons()
{
    Form form(1);
    QVERIFY(form.show());
    QWidget *w = form.window.get();

    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(keys::isDown(keys::vbKeyLButton));
    QCOMPARE(keys::asyncKeyState(keys::vbKeyLButton), short(0x8001));
    QTest::mousePress(w, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    QVERIFY(keys::isDown(keys::vbKeyRButton));
    QVERIFY(keys::isDown(keys::vbKeyControl));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!keys::isDown(keys::vbKeyLButton));
    QVERIFY(keys::isDown(keys::vbKeyRButton));
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!keys::isDown(keys::vbKeyRButton));
    QCOMPARE(keys::asyncKeyState(keys::vbKeyRButton), short(1));

    QTest::mouseClick(w, Qt::MiddleButton, {}, QPoint(5, 5));
    QCOMPARE(keys::asyncKeyState(keys::vbKeyMButton), short(1));
}

void TstKeys::sendTabWalksTheFocusChain()
{
    Form form(4);
    QVERIFY(form.show());
    const QList<QLineEdit *> &e = form.edits;
    e[2]->setEnabled(false); // never visited

    keys::sendTab(false);
    QCOMPARE(QApplication::focusWidget(), e[1]);
    keys::sendTab(false);
    QCOMPARE(QApplication::focusWidget(), e[3]);
    keys::sendTab(false);
    QCOMPARE(QApplication::focusWidget(), e[0]); // round again
    keys::sendTab(true);
    QCOMPARE(QApplication::focusWidget(), e[3]);
    e[0]->setFocus();
    e[3]->hide();
    keys::sendTab(true);
    QCOMPARE(QApplication::focusWidget(), e[1]);

    QVERIFY(keys::sendKeys(u"{TAB}"_s));
    QCOMPARE(QApplication::focusWidget(), e[0]);
    QVERIFY(keys::sendKeys(u"+{TAB}"_s));
    QCOMPARE(QApplication::focusWidget(), e[1]);
    for (const QString &other : { u"{ENTER}"_s, u"{TAB}{TAB}"_s, u"~"_s, QString() }) {
        QVERIFY2(!keys::sendKeys(other), qPrintable(other));
        QCOMPARE(QApplication::focusWidget(), e[1]);
    }
}

void TstKeys::sendTabStaysInsideAnMdiChild()
{
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    auto *outside = new QLineEdit(&main);
    layout->addWidget(outside);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    auto *child = new QWidget;
    auto *childLayout = new QVBoxLayout(child);
    auto *first = new QLineEdit(child);
    auto *second = new QLineEdit(child);
    childLayout->addWidget(first);
    childLayout->addWidget(second);
    area->addSubWindow(child)->show();
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);

    keys::sendTab(false);
    QCOMPARE(QApplication::focusWidget(), first);
    keys::sendTab(true);
    QCOMPARE(QApplication::focusWidget(), second);
}

void TstKeys::previewOrderAndSwallowedKeyDown()
{
    Form form(1);
    QVERIFY(form.show());
    QLineEdit *edit = form.edits.front();
    auto *preview = new KeyPreview(form.window.get());
    QStringList log;
    bool inside = false;
    connect(preview, &KeyPreview::keyDown, this, [&](int &keyCode, int &shift) {
        log << u"down %1 %2"_s.arg(keyCode).arg(shift);
        inside = keys::insideInputEvent();
        if (keyCode == 'X')
            keyCode = 0;
    });
    connect(preview, &KeyPreview::keyPress, this,
        [&](int &keyAscii) { log << u"press %1"_s.arg(keyAscii); });
    connect(preview, &KeyPreview::keyUp, this,
        [&](int &keyCode, int &shift) { log << u"up %1 %2"_s.arg(keyCode).arg(shift); });

    QTest::keyClick(edit, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(log, QStringList({ u"down 65 0"_s, u"press 97"_s, u"up 65 0"_s }));
    QVERIFY(inside);
    QVERIFY(!keys::insideInputEvent());
    QCOMPARE(edit->text(), u"a"_s);

    // KeyDown with KeyCode 0: no KeyPress, and the edit never sees the key.
    log.clear();
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(log, QStringList({ u"down 88 0"_s, u"up 88 0"_s }));
    QCOMPARE(edit->text(), u"a"_s);

    // Ctrl+M, and Shift as a key of its own and on the key after it.
    log.clear();
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(edit, 'B', Qt::ShiftModifier);
    QCOMPARE(log,
        QStringList({ u"down 17 2"_s, u"down 77 2"_s, u"press 13"_s, u"up 77 2"_s, u"up 17 0"_s,
            u"down 16 1"_s, u"down 66 1"_s, u"press 66"_s, u"up 66 1"_s, u"up 16 0"_s }));

    // The line edit passes Enter on to its window: still one KeyDown.
    log.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(log, QStringList({ u"down 13 0"_s, u"press 13"_s, u"up 13 0"_s }));

    log.clear();
    preview->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(log, QStringList());
    QCOMPARE(edit->text(), u"aBx"_s);
}

void TstKeys::previewSwallowsAndReplacesCharacters()
{
    Form form(1);
    QVERIFY(form.show());
    QLineEdit *edit = form.edits.front();
    auto *preview = new KeyPreview(form.window.get());
    QList<int> seen;
    connect(preview, &KeyPreview::keyPress, this, [&](int &keyAscii) {
        seen << keyAscii;
        if (keyAscii == '1')
            keyAscii = 0;
        else if (keyAscii == '\'')
            keyAscii = '`';
        else if (keyAscii == 'e')
            keyAscii = 128; // the code page's euro sign
        else if (keyAscii >= 'a' && keyAscii <= 'z' && edit->text().isEmpty())
            keyAscii -= 32; // a capital first letter
    });

    QTest::keyClicks(edit, u"it's 1 e"_s);
    QCOMPARE(edit->text(), u"It`s  €"_s);
    // Every character was offered once, the replacements not again.
    QCOMPARE(seen, QList<int>({ 'i', 't', '\'', 's', ' ', '1', ' ', 'e' }));

    // A replaced Ctrl+M is the character alone, not the shortcut.
    connect(preview, &KeyPreview::keyPress, this, [](int &keyAscii) {
        if (keyAscii == 13)
            keyAscii = 'z';
    });
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(edit->text(), u"z"_s);
}

// A field whose rules refuse every character still lets Tab and Shift+Tab move the focus: they
// type nothing, so no key press is raised; a key-down handler may still keep them. A text
// editor that takes Tab as a character gets it as a key press.
void TstKeys::tabMovesTheFocusPastAFieldsRules()
{
    Form form(2);
    auto *notes = new QPlainTextEdit(form.window.get());
    form.window->layout()->addWidget(notes);
    QVERIFY(form.show());
    auto *preview = new KeyPreview(form.window.get());
    QStringList log;
    bool keepTab = false;
    connect(preview, &KeyPreview::keyDown, this, [&](int &keyCode, int &shift) {
        log << u"down %1 %2"_s.arg(keyCode).arg(shift);
        if (keepTab && keyCode == keys::vbKeyTab)
            keyCode = 0;
    });
    connect(preview, &KeyPreview::keyPress, this, [&](int &keyAscii) {
        log << u"press %1"_s.arg(keyAscii);
        keyAscii = 0;
    });
    QLineEdit *first = form.edits[0];
    QLineEdit *second = form.edits[1];
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    // The release goes to the control that had the key; no key press in between.
    QVERIFY(log.contains(u"down 9 0"_s));
    QCOMPARE(log.filter(u"press"_s), QStringList());
    log.clear();
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(log.contains(u"down 9 1"_s));
    QCOMPARE(log.filter(u"press"_s), QStringList());
    keepTab = true;
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    keepTab = false;
    notes->setFocus();
    log.clear();
    QTest::keyClick(notes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), notes);
    QCOMPARE(log.mid(0, 2), QStringList({ u"down 9 0"_s, u"press 9"_s }));
    QCOMPARE(notes->toPlainText(), QString());
    notes->setTabChangesFocus(true);
    QTest::keyClick(notes, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != notes);
}

void TstKeys::previewOnlyForWidgetsOfTheHost()
{
    Form form(2);
    auto *frame = new QWidget(form.window.get());
    auto *inFrame = new QLineEdit(frame);
    form.window->layout()->addWidget(frame);
    Form other(1);
    QVERIFY(form.show());

    auto *framePreview = new KeyPreview(frame);
    auto *windowPreview = new KeyPreview(form.window.get());
    QList<int> forFrame;
    QList<int> forWindow;
    connect(framePreview, &KeyPreview::keyDown, this,
        [&](int &keyCode, int &) { forFrame << keyCode; });
    connect(windowPreview, &KeyPreview::keyDown, this,
        [&](int &keyCode, int &) { forWindow << keyCode; });

    QTest::keyClick(form.edits[0], Qt::Key_A);
    inFrame->setFocus();
    QTest::keyClick(inFrame, Qt::Key_B);
    QTest::keyClick(frame, Qt::Key_C); // the host itself
    QTest::keyClick(other.edits[0], Qt::Key_D); // another window
    QCOMPARE(forFrame, QList<int>({ 'B', 'C' }));
    QCOMPARE(forWindow, QList<int>({ 'A', 'B', 'C' }));
    QCOMPARE(other.edits[0]->text(), u"d"_s);
}

void TstKeys::previewHandlersRunInConnectionOrder()
{
    Form form(1);
    QVERIFY(form.show());
    QLineEdit *edit = form.edits.front();
    auto *preview = new KeyPreview(form.window.get());
    QStringList log;
    connect(preview, &KeyPreview::keyPress, this, [&](int &keyAscii) {
        log << u"form %1"_s.arg(keyAscii);
        if (keyAscii == 'q')
            keyAscii = 0;
        else
            ++keyAscii;
    });
    connect(preview, &KeyPreview::keyPress, this,
        [&](int &keyAscii) { log << u"listener %1"_s.arg(keyAscii); });

    QTest::keyClicks(edit, u"aq"_s);
    // The listener sees what the form's handler made of the key.
    QCOMPARE(log, QStringList({ u"form 97"_s, u"listener 98"_s, u"form 113"_s, u"listener 0"_s }));
    QCOMPARE(edit->text(), u"b"_s);
}

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
