// The calculator window: opened on a field, it writes the result back and closes; its VAT
// rate comes from the workstation's ini file and the "IVA ?" key changes it for next time.
#include "frm_fixture.h"
#include "popup_fixture.h"

#include "controls/forms/Ov_F_Calculator.h"
#include "platform/core/files/IniFile.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using OvControls::Ov_F_Calculator;
namespace ui = platform::ui;

namespace {

QPushButton *button(QWidget *w, const QString &name, std::optional<int> index = {})
{
    return qobject_cast<QPushButton *>(platform::findControl(w, name, index).widget());
}

// Opened as every opener does: loaded, bound to its field.
std::unique_ptr<Ov_F_Calculator> openOn(QWidget *field)
{
    auto w = std::make_unique<Ov_F_Calculator>();
    w->Load();
    w->Setup(field);
    return w;
}

std::optional<QString> iniVat(const QString &ini)
{
    return platform::ini::keyValue(u"CALC"_s, u"Vat"_s, ini);
}

} // namespace

class TstOvFCalculator final : public QObject
{
    Q_OBJECT

private slots:
    void init() { popuptest::useDecimalComma(); }
    void writesBackIntoTheField_data();
    void writesBackIntoTheField();
    void vatRatePrompt_data();
    void vatRatePrompt();
    void ownIniWithoutTheLibrarys();
};

void TstOvFCalculator::writesBackIntoTheField_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clicks"); // buttons clicked, by name and index
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // "space", "tool" or "esc"
    QTest::addColumn<QString>("field");

    QTest::newRow("1/x on 3, Space")
        << u"3"_s << u"cmdOneDivideX"_s << QString() << u"space"_s << u"0,33"_s;
    QTest::newRow("+ IVA on 12,5, the insert tool")
        << u"12,5"_s << u"cmdPlusVat"_s << QString() << u"tool"_s << u"14,50"_s;
    QTest::newRow("typed sum, Enter, Space")
        << u"12"_s << QString() << u"+3\r"_s << u"space"_s << u"15,00"_s;
    QTest::newRow("buttons") << u"0"_s << u"cmdNum:4 cmdOption:3 cmdNum:2 cmdEqual"_s << QString()
                             << u"tool"_s << u"8,00"_s;
    QTest::newRow("an error writes 0")
        << u"7"_s << QString() << u"/0\r"_s << u"tool"_s << u"0,00"_s;
    QTest::newRow("Esc closes without writing")
        << u"40"_s << QString() << u"2"_s << u"esc"_s << u"40"_s;
}

void TstOvFCalculator::writesBackIntoTheField()
{
    QFETCH(QString, start);
    QFETCH(QString, clicks);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QString, field);
    frmtest::Library lib;
    QWidget opener;
    QLineEdit edit(&opener);
    edit.setText(start);
    auto w = openOn(&edit);
    QCOMPARE(platform::findControl(w.get(), u"lblScreen"_s).caption(), start);

    popuptest::showModal(w.get(), [&] {
        // The focus sits on the hidden button, so keys reach no visible one.
        QCOMPARE(QApplication::focusWidget(), button(w.get(), u"cmdFocusEqual"_s));
        for (const QString &click : clicks.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = click.split(u':');
            QPushButton *b = parts.size() > 1 ? button(w.get(), parts.at(0), parts.at(1).toInt())
                                              : button(w.get(), parts.at(0));
            QVERIFY2(b, qPrintable(click));
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTest::keyClicks(QApplication::focusWidget(), typed);
        if (finish == u"space"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else if (finish == u"tool"_s)
            w->findChild<platform::Bar *>()->click(u"bnInsertar"_s);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isLoaded());
    });
    QVERIFY(!w->isLoaded());
    QCOMPARE(edit.text(), field);
    if (finish != u"esc"_s)
        QCOMPARE(edit.selectedText(), field);
}

void TstOvFCalculator::vatRatePrompt_data()
{
    QTest::addColumn<QString>("before"); // the ini value, or "none" for no key
    QTest::addColumn<QString>("answer"); // "cancel" for a cancelled box
    QTest::addColumn<QString>("after"); // the ini value left, or "none"
    QTest::addColumn<double>("nextRate");

    QTest::newRow("21 for next time") << u"none"_s << u"21"_s << u"21"_s << 21.0;
    QTest::newRow("a decimal rate") << u"18"_s << u"7,5"_s << u"7,5"_s << 7.5;
    QTest::newRow("cancel keeps the ini") << u"18"_s << u"cancel"_s << u"18"_s << 18.0;
    QTest::newRow("cancel writes no key") << u"none"_s << u"cancel"_s << u"none"_s << 16.0;
    QTest::newRow("no number keeps the ini") << u"18"_s << u"abc"_s << u"18"_s << 18.0;
    QTest::newRow("an empty answer is 0, so 16") << u"18"_s << QString() << u"0"_s << 16.0;
}

void TstOvFCalculator::vatRatePrompt()
{
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QString, after);
    QFETCH(double, nextRate);
    frmtest::Library lib;
    const QString ini = lib.inst.iniPath();
    if (before != u"none"_s)
        QVERIFY(platform::ini::writePrivateProfileString(u"CALC"_s, u"Vat"_s, before, ini));
    const double rate = before == u"none"_s ? 16 : before.toDouble();

    QWidget opener;
    QLineEdit edit(u"100"_s, &opener);
    auto w = openOn(&edit);
    w->Show();
    if (answer == u"cancel"_s)
        ui::TestHook::pushCancel();
    else
        ui::TestHook::pushText(answer);
    QTest::mouseClick(button(w.get(), u"cmdSetVAT"_s), Qt::LeftButton);

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, u"InputBox"_s);
    QCOMPARE(shown.first().prompt, u"Please enter the new value."_s);
    QCOMPARE(shown.first().title, u"VAT"_s);
    QCOMPARE(shown.first().defaultText, before == u"none"_s ? u"16"_s : before);
    QCOMPARE(iniVat(ini).value_or(u"none"_s), after);
    // The rate in use stays until the window opens again.
    QCOMPARE(w->engine().vatRate(), rate);
    QTest::mouseClick(button(w.get(), u"cmdPlusVat"_s), Qt::LeftButton);
    QCOMPARE(w->engine().display(), OvControls::CalculatorEngine::shown(100 + rate));

    QLineEdit next(u"100"_s, &opener);
    auto again = openOn(&next);
    QCOMPARE(again->engine().vatRate(), nextRate);
}

// Without a library ini the rate lives in a file of the program's own.
void TstOvFCalculator::ownIniWithoutTheLibrarys()
{
    frmtest::Library lib;
    OvControls::Ov_M::state().sPathIni.clear();
    const QString own
        = platform::hostSettingsFile(platform::defaultHostApp().exeName() + u".ini"_s);
    QFile::remove(own);
    QWidget opener;
    QLineEdit edit(&opener);
    auto w = openOn(&edit);
    w->Show();
    ui::TestHook::pushText(u"10"_s);
    QTest::mouseClick(button(w.get(), u"cmdSetVAT"_s), Qt::LeftButton);
    QCOMPARE(iniVat(own).value_or(u"none"_s), u"10"_s);
    QVERIFY(!iniVat(lib.inst.iniPath()));
    QCOMPARE(openOn(&edit)->engine().vatRate(), 10.0);
}

QTEST_MAIN(TstOvFCalculator)
#include "tst_ov_f_calculator.moc"
