// The walks over a window's fields: required and changed fields, enabling and clearing.
#include "controls/forms/Ov_M_Form.h"
#include "form_fixture.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include "test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Control;
using platform::ui::TestHook;
using testsupport::errorOf;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace {

using formtest::add;
using formtest::newForm;

// A required field: CausesValidation False.
QLineEdit *required(QWidget *parent, const QString &name, const QString &text, int tabIndex)
{
    auto *e = add<QLineEdit>(parent, name);
    e->setText(text);
    Control(e).setCausesValidation(false);
    Control(e).setTabIndex(tabIndex);
    return e;
}

QGroupBox *frame(QWidget *parent, const QString &name, std::optional<int> index = {})
{
    auto *g = add<QGroupBox>(parent, name, index);
    new QVBoxLayout(g);
    return g;
}

QStringList enabledNames(QWidget *window)
{
    QStringList names;
    for (const Control &c : platform::Controls(window)) {
        if (c.enabled())
            names << c.name() + (c.index() ? QString::number(*c.index()) : QString());
    }
    names.sort();
    return names;
}

} // namespace

class TstOvMFormFields final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::UserLocale::setStorePath({});
        TestHook::enable();
    }
    void cleanup()
    {
        TestHook::clear();
        platform::UserLocale::reset();
    }

    void requiredFieldEmptyTexts_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        for (const QString &sep : { u","_s, u"."_s }) {
            const bool dot = sep == u".";
            const auto row = [&](const char *label, const QString &text, bool empty) {
                QTest::addRow("%s on '%s'", label, qPrintable(sep)) << sep << text << empty;
            };
            row("nothing", {}, true);
            row("zero", u"0"_s, true);
            row("0,00", u"0,00"_s, true);
            row("0,000", u"0,000"_s, true);
            row("0.00", u"0.00"_s, dot);
            row("0.000", u"0.000"_s, dot);
            row("a blank", u" "_s, false);
            row("0,0", u"0,0"_s, false);
            row("0,0000", u"0,0000"_s, false);
            row("00", u"00"_s, false);
            row("a figure", u"12,50"_s, false);
        }
    }
    void requiredFieldEmptyTexts()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(bool, empty);
        platform::UserLocale::set(platform::LOCALE_SDECIMAL, separator);
        auto form = newForm();
        QLineEdit *box = required(form.get(), u"txtAmount"_s, text, 2);
        form->show();
        QCOMPARE(Ov_M_Form::DataRequired(form.get(), true), !empty);
        QCOMPARE(TestHook::shown().size(), empty ? 1 : 0);
        QCOMPARE(form->focusWidget() == box, empty);
    }

    void requiredFieldFirstInTabOrderIsFocused()
    {
        auto form = newForm();
        auto *other = add<QLineEdit>(form.get(), u"txtOther"_s); // not required
        Control(other).setTabIndex(0);
        required(form.get(), u"txtFilled"_s, u"x"_s, 1);
        required(form.get(), u"txtFive"_s, {}, 5);
        QLineEdit *three = required(form.get(), u"txtThree"_s, u"0"_s, 3);
        required(form.get(), u"txtLast"_s, {}, 9999);
        form->show();
        other->setFocus();

        QVERIFY(!Ov_M_Form::DataRequired(form.get(), true));
        QCOMPARE(form->focusWidget(), three);
        const QList<platform::ui::Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, u"Ha omitido completar un campo."_s);
        QCOMPARE(shown[0].title, u"Aviso"_s);
        QCOMPARE(shown[0].style, platform::ui::vbCritical | platform::ui::vbOKOnly);
    }

    void requiredFieldAtTabIndex9999IsNeverChosen()
    {
        auto form = newForm();
        required(form.get(), u"txtA"_s, {}, 9999);
        required(form.get(), u"txtB"_s, {}, 10000);
        auto *combo = add<QComboBox>(form.get(), u"cboKind"_s);
        combo->setEditable(true);
        Control(combo).setCausesValidation(false);
        Control(combo).setTabIndex(4);
        QVERIFY(!Ov_M_Form::DataRequired(form.get(), false));
        combo->setEditText(u"dog"_s);
        QVERIFY(Ov_M_Form::DataRequired(form.get(), true));
        QVERIFY(TestHook::shown().isEmpty());
    }

    void requiredFieldWithoutAdvice_data()
    {
        QTest::addColumn<bool>("showAdvice");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("advice not asked for") << false << false << false;
        QTest::newRow("hidden candidate") << true << true << false;
        QTest::newRow("disabled candidate") << true << false << true;
    }
    void requiredFieldWithoutAdvice()
    {
        QFETCH(bool, showAdvice);
        QFETCH(bool, hidden);
        QFETCH(bool, disabled);
        auto form = newForm();
        auto *other = add<QLineEdit>(form.get(), u"txtOther"_s);
        QLineEdit *box = required(form.get(), u"txtName"_s, {}, 1);
        box->setHidden(hidden);
        box->setDisabled(disabled);
        form->show();
        other->setFocus();
        QVERIFY(!Ov_M_Form::DataRequired(form.get(), showAdvice));
        QVERIFY(TestHook::shown().isEmpty());
        QCOMPARE(form->focusWidget(), other);
    }

    void requiredFieldInContainer()
    {
        auto form = newForm();
        QGroupBox *fr0 = frame(form.get(), u"Fr"_s, 0);
        QGroupBox *fr1 = frame(form.get(), u"Fr"_s, 1);
        QGroupBox *plain = frame(form.get(), u"frPlain"_s);
        required(form.get(), u"txtTop"_s, {}, 1);
        required(fr0, u"txtZero"_s, {}, 2);
        QLineEdit *inOne = required(fr1, u"txtOne"_s, {}, 3);
        required(plain, u"txtPlain"_s, {}, 4);
        form->show();

        QVERIFY(!Ov_M_Form::DataRequired(form.get(), true, u"Fr"_s, u"1"_s));
        QCOMPARE(form->focusWidget(), inOne);
        QVERIFY(Ov_M_Form::DataRequired(form.get(), true, u"frNone"_s));
        QVERIFY(Ov_M_Form::DataRequired(form.get(), false, u"Fr"_s, u"2"_s));
        QVERIFY(!Ov_M_Form::DataRequired(form.get(), true, u"Fr"_s));
        QCOMPARE(form->focusWidget()->objectName(), u"txtZero"_s);
        // An index asked of a container that is not in an array.
        QCOMPARE(errorOf([&] { Ov_M_Form::DataRequired(form.get(), false, u"frPlain"_s, u"0"_s); }),
            platform::vberr::ObjectNotAnArray);
    }

    void dataAlteredAndItsReset()
    {
        auto form = newForm();
        auto *text = add<QLineEdit>(form.get(), u"txtName"_s);
        auto *check = add<QCheckBox>(form.get(), u"chkActive"_s);
        auto *label = add<QLabel>(form.get(), u"lblName"_s);
        Control(text).setDataChanged(true);
        Control(label).setDataChanged(true);

        QVERIFY(Ov_M_Form::DataAltered(form.get(), false));
        QVERIFY(Control(text).dataChanged());
        QVERIFY(!Control(label).dataChanged()); // not a field: cleared whatever bReset says
        QVERIFY(Ov_M_Form::DataAltered(form.get(), false));

        Control(check).setDataChanged(true);
        QVERIFY(Ov_M_Form::DataAltered(form.get(), true));
        QVERIFY(!Control(text).dataChanged());
        QVERIFY(!Control(check).dataChanged());
        QVERIFY(!Ov_M_Form::DataAltered(form.get(), true));
    }

    void enableLeavesTheExemptAlone_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("expected");
        const QStringList exempt = { u"SSTab1"_s, u"TitleBarClose"_s, u"abMain"_s, u"fraData"_s,
            u"grdList"_s, u"lblName"_s };
        QTest::newRow("disabling")
            << false << QStringList(exempt + QStringList { u"chkActive"_s, u"txtKeep"_s });
        QTest::newRow("enabling") << true
                                  << QStringList(exempt + QStringList { u"cmdOK"_s, u"txtName"_s });
    }
    void enableLeavesTheExemptAlone()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, expected);
        auto form = newForm();
        const QList<QWidget *> all = { add<QLabel>(form.get(), u"lblName"_s),
            add<QGroupBox>(form.get(), u"fraData"_s), add<QTabWidget>(form.get(), u"SSTab1"_s),
            add<QToolBar>(form.get(), u"abMain"_s), add<QTableWidget>(form.get(), u"grdList"_s),
            add<QPushButton>(form.get(), u"TitleBarClose"_s),
            add<QPushButton>(form.get(), u"cmdOK"_s), add<QLineEdit>(form.get(), u"txtName"_s),
            add<QLineEdit>(form.get(), u"txtKeep"_s), add<QCheckBox>(form.get(), u"chkActive"_s) };
        form->findChild<QToolBar *>()->setProperty(platform::kTypeNameProperty, u"ActiveBar3"_s);
        form->findChild<QTableWidget *>()->setProperty(
            platform::kTypeNameProperty, u"MSFlexGrid"_s);
        for (QWidget *w : all)
            w->setEnabled(!enabled);

        Ov_M_Form::Ctls_Enable(form.get(), {}, -1, enabled, u"checkbox"_s, u"TXTKEEP"_s);
        expected.sort();
        QCOMPARE(enabledNames(form.get()), expected);
    }

    void enableByContainerIndex()
    {
        auto form = newForm();
        QGroupBox *fr0 = frame(form.get(), u"Fr"_s, 0);
        QGroupBox *fr1 = frame(form.get(), u"Fr"_s, 1);
        add<QLineEdit>(fr0, u"txtA"_s, 0);
        add<QLineEdit>(fr1, u"txtA"_s, 1);
        add<QLabel>(fr0, u"lblA"_s, 0)->setEnabled(false);
        add<QLineEdit>(fr0, u"txtKeep"_s)->setEnabled(false);
        add<QLabel>(form.get(), u"lblTop"_s)->setEnabled(false); // not in Fr: skipped
        add<QLineEdit>(form.get(), u"txtTop"_s);

        Ov_M_Form::Ctls_Enable(form.get(), u"Fr"_s, 1, false, {}, u"txtKeep"_s);
        QCOMPARE(enabledNames(form.get()),
            (QStringList {
                u"Fr0"_s, u"Fr1"_s, u"lblA0"_s, u"txtA0"_s, u"txtKeep"_s, u"txtTop"_s }));
    }

    void clearByKind()
    {
        auto form = newForm();
        auto *ticked = add<QCheckBox>(form.get(), u"chkShown"_s);
        auto *hiddenTick = add<QCheckBox>(form.get(), u"chkHidden"_s);
        // A list with no empty item refuses the empty text; the walk goes on.
        auto *fixedList = add<QComboBox>(form.get(), u"cboFixed"_s);
        fixedList->addItems({ u"a"_s, u"b"_s });
        fixedList->setCurrentIndex(1);
        auto *text = add<QLineEdit>(form.get(), u"txtName"_s);
        auto *hiddenText = add<QLineEdit>(form.get(), u"txtHidden"_s);
        auto *combo = add<QComboBox>(form.get(), u"cboFree"_s);
        combo->setEditable(true);
        auto *bound = add<QLabel>(form.get(), u"lblBound"_s);
        auto *caption = add<QLabel>(form.get(), u"lblCaption"_s);
        auto *grid = add<QTableWidget>(form.get(), u"grdList"_s);
        grid->setProperty(platform::kTypeNameProperty, u"MSFlexGrid"_s);
        grid->setColumnCount(4);
        auto *button = add<QPushButton>(form.get(), u"cmdOK"_s);

        for (QCheckBox *c : { ticked, hiddenTick })
            c->setChecked(true);
        hiddenTick->hide();
        text->setText(u"Rex"_s);
        hiddenText->setText(u"hidden"_s);
        hiddenText->hide();
        combo->setEditText(u"cat"_s);
        bound->setText(u"Rex"_s);
        Control(bound).setTag(u"sName"_s);
        caption->setText(u"Name:"_s);
        button->setText(u"OK"_s);

        Ov_M_Form::Ctls_Clear(form.get());
        QVERIFY(!ticked->isChecked());
        QVERIFY(hiddenTick->isChecked());
        QCOMPARE(fixedList->currentIndex(), 1);
        QCOMPARE(text->text(), QString());
        QCOMPARE(hiddenText->text(), QString());
        QCOMPARE(combo->currentText(), QString());
        QCOMPARE(bound->text(), QString());
        QCOMPARE(caption->text(), u"Name:"_s);
        QCOMPARE(grid->columnCount(), 0);
        QCOMPARE(button->text(), u"OK"_s);
    }

    void clearByContainer_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("cleared");
        QTest::newRow("whole window")
            << QString() << -1 << QStringList { u"txtA0"_s, u"txtA1"_s, u"txtTop"_s };
        QTest::newRow("every Fr") << u"Fr"_s << -1 << QStringList { u"txtA0"_s, u"txtA1"_s };
        QTest::newRow("Fr(1)") << u"Fr"_s << 1 << QStringList { u"txtA1"_s };
        QTest::newRow("other name") << u"fr"_s << -1 << QStringList();
    }
    void clearByContainer()
    {
        QFETCH(QString, container);
        QFETCH(int, index);
        QFETCH(QStringList, cleared);
        auto form = newForm();
        const QList<QLineEdit *> boxes
            = { add<QLineEdit>(frame(form.get(), u"Fr"_s, 0), u"txtA"_s, 0),
                  add<QLineEdit>(frame(form.get(), u"Fr"_s, 1), u"txtA"_s, 1),
                  add<QLineEdit>(form.get(), u"txtTop"_s) };
        for (QLineEdit *box : boxes)
            box->setText(u"x"_s);

        Ov_M_Form::Ctls_Clear(form.get(), container, index);
        QStringList empty;
        for (QLineEdit *box : boxes) {
            if (box->text().isEmpty())
                empty << box->objectName()
                        + (Control(box).index() ? QString::number(*Control(box).index())
                                                : QString());
        }
        empty.sort();
        QCOMPARE(empty, cleared);
    }
};

QTEST_MAIN(TstOvMFormFields)
#include "tst_ov_m_form_fields.moc"
