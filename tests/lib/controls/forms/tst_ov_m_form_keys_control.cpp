// The key filters on real controls: the text, the caret and the selection go in and come back.
#include "keys_fixture.h"

#include "controls/forms/Ov_M_Form.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Controls.h"

#include "test_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace keystest;
using platform::Control;
using platform::ui::TestHook;
using testsupport::errorOf;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace {

// A widget without a parent is a window to the control model: the controls sit on one.
struct OnWindow
{
    QWidget window;
    template <typename W> W &add()
    {
        auto *w = new W(&window);
        return *w;
    }
};

} // namespace

class TstOvMFormKeysControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keyUpMovesTheCaret();
    void refusedKeyKeepsTextAndSelection();
    void stepSelectsTheWholeText();
    void leaveNeedsAnEmptyKey();
    void labelCaption();
    void editableCombo();
    void noControl();
};

void TstOvMFormKeysControl::initTestCase()
{
    TestHook::enable();
    useLanguage(u"es"_s);
}

void TstOvMFormKeysControl::cleanup()
{
    QVERIFY(TestHook::shown().isEmpty());
    TestHook::clear();
}

void TstOvMFormKeysControl::keyUpMovesTheCaret()
{
    OnWindow on;
    QLineEdit &edit = on.add<QLineEdit>();
    edit.setObjectName(u"txtHora_HR"_s);
    edit.setText(u"12"_s);
    edit.setCursorPosition(0);
    QVariant key = 50;
    QVERIFY(Ov_M_Form::Tb_TimeKeys(&edit, key, Ov_M_Form::tbp_KeyUp));
    QCOMPARE(edit.text(), u"12:"_s);
    QCOMPARE(edit.cursorPosition(), 3);
    QVERIFY(!edit.hasSelectedText());
    QCOMPARE(key, QVariant(50));

    // An unchanged text is not written again, and its caret stays where the user put it.
    edit.setText(u"12:3"_s);
    edit.setCursorPosition(1);
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    QVERIFY(Ov_M_Form::Tb_DateKeys(&edit, key, Ov_M_Form::tbp_KeyUp, true));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit.cursorPosition(), 1);
}

void TstOvMFormKeysControl::refusedKeyKeepsTextAndSelection()
{
    OnWindow on;
    QLineEdit &edit = on.add<QLineEdit>();
    edit.setText(u"99,55"_s);
    edit.setSelection(1, 2);
    int key = '5';
    // A digit over a selection passes; without one the third decimal is refused.
    QVERIFY(Ov_M_Form::Tb_Percent2Keys(&edit, true, key));
    edit.setCursorPosition(5);
    QVERIFY(!Ov_M_Form::Tb_Percent2Keys(&edit, true, key));
    QCOMPARE(key, 0);
    QCOMPARE(edit.text(), u"99,55"_s);
    QCOMPARE(edit.cursorPosition(), 5);

    // "." becomes the Spanish separator and comes back as the key.
    edit.setText(u"12"_s);
    key = '.';
    QVERIFY(Ov_M_Form::Tb_DecimalKeys(&edit, true, key));
    QCOMPARE(key, int(','));
}

void TstOvMFormKeysControl::stepSelectsTheWholeText()
{
    OnWindow on;
    QLineEdit &edit = on.add<QLineEdit>();
    edit.setObjectName(u"txtHora_HR"_s);
    edit.setText(u"10:30"_s);
    edit.setCursorPosition(2);
    int keyCode = 38;
    QVERIFY(Ov_M_Form::Tb_ArrowStep(&edit, Ov_M_Form::tsk_Time, keyCode, 0));
    QCOMPARE(edit.text(), u"10:29"_s);
    QCOMPARE(edit.selectedText(), u"10:29"_s);
    QCOMPARE(Control(&edit).selStart(), 0);
    QCOMPARE(keyCode, -1);

    // The control's name decides the two decimals of an amount.
    edit.setObjectName(u"txtImporte_MN"_s);
    edit.setText(u"1,5"_s);
    keyCode = 40;
    QVERIFY(Ov_M_Form::Tb_ArrowStep(&edit, Ov_M_Form::tsk_Number, keyCode, 0));
    QCOMPARE(edit.text(), u"2,50"_s);
    QCOMPARE(edit.selectedText(), u"2,50"_s);
}

void TstOvMFormKeysControl::leaveNeedsAnEmptyKey()
{
    OnWindow on;
    QLineEdit &edit = on.add<QLineEdit>();
    edit.setText(u"12/05/12"_s);
    QVariant key = 0;
    QVERIFY(!Ov_M_Form::Tb_DateKeys(&edit, key, Ov_M_Form::tbp_Leave, true));
    QCOMPARE(edit.text(), u"12/05/12"_s);
    key = QVariant();
    QVERIFY(Ov_M_Form::Tb_DateKeys(&edit, key, Ov_M_Form::tbp_Leave, true));
    QCOMPARE(edit.text(), u"12/05/2012"_s);
    QVERIFY(!key.isValid());

    edit.setText(u"7"_s);
    QVERIFY(!Ov_M_Form::Tb_TimeKeys(&edit, key, Ov_M_Form::tbp_Leave));
    QCOMPARE(edit.text(), u"00:00"_s);

    edit.setText(u" 4.1"_s);
    int digits = 4;
    QVERIFY(Ov_M_Form::Tb_AccountCodeFill(&edit, digits));
    QCOMPARE(edit.text(), u"4001"_s);
}

void TstOvMFormKeysControl::labelCaption()
{
    OnWindow on;
    QLabel &label = on.add<QLabel>();
    label.setText(u"12,5"_s);
    int unused = 0;
    QVERIFY(Ov_M_Form::Tb_DecimalKeys(&label, false, unused));
    QCOMPARE(label.text(), u"12,50"_s);
    label.setText(u"7"_s);
    QVERIFY(Ov_M_Form::Tb_Percent3Keys(&label, false, unused));
    QCOMPARE(label.text(), u"7,000"_s);
}

void TstOvMFormKeysControl::editableCombo()
{
    OnWindow on;
    QComboBox &combo = on.add<QComboBox>();
    combo.setEditable(true);
    combo.setEditText(u"abc"_s);
    int key = 'd';
    QVERIFY(!Ov_M_Form::Tb_MaxLengthKeys(&combo, key, 3));
    QCOMPARE(key, 0);
    int keyCode = 40;
    combo.setEditText(u"9"_s);
    QVERIFY(Ov_M_Form::Tb_ArrowStep(&combo, Ov_M_Form::tsk_Integer, keyCode, 0));
    QCOMPARE(combo.currentText(), u"10"_s);
    QCOMPARE(combo.lineEdit()->selectedText(), u"10"_s);
}

void TstOvMFormKeysControl::noControl()
{
    int key = '1';
    QCOMPARE(errorOf([&] { Ov_M_Form::Tb_IntegerKeys(Control(), key, true); }), 91L);
}

QTEST_MAIN(TstOvMFormKeysControl)
#include "tst_ov_m_form_keys_control.moc"
