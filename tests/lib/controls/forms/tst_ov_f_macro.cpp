// The macros window: its pages of six over the ini file, edits kept across pages and on
// closing, and a macro appended to the field that opened it.
#include "frm_fixture.h"
#include "popup_fixture.h"

#include "controls/forms/Ov_F_Macro.h"
#include "platform/core/files/IniFile.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using OvControls::Ov_F_Macro;

namespace {

QPlainTextEdit *box(QWidget *w, int i)
{
    return qobject_cast<QPlainTextEdit *>(platform::findControl(w, u"Macro"_s, i).widget());
}

QStringList numbers(QWidget *w)
{
    QStringList out;
    for (int i = 0; i < Ov_F_Macro::kPerPage; ++i)
        out << platform::findControl(w, u"MacroNumero"_s, i).caption();
    return out;
}

QStringList texts(QWidget *w)
{
    QStringList out;
    for (int i = 0; i < Ov_F_Macro::kPerPage; ++i)
        out << box(w, i)->toPlainText();
    return out;
}

QString iniMacro(const QString &ini, const QString &key)
{
    return platform::ini::keyValue(u"MACROS"_s, key, ini).value_or(u"(none)"_s);
}

void writeMacro(const QString &ini, const QString &key, const QString &text)
{
    QVERIFY(platform::ini::writePrivateProfileString(u"MACROS"_s, key, text, ini));
}

void pressOn(QWidget *w, Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
}

std::unique_ptr<Ov_F_Macro> openOn(QWidget *field)
{
    auto w = std::make_unique<Ov_F_Macro>();
    w->Load();
    w->Setup(field);
    return w;
}

} // namespace

class TstOvFMacro final : public QObject
{
    Q_OBJECT

private slots:
    void pagesFrom00To101();
    void editsSurvivePaging();
    void insertIntoTheField_data();
    void insertIntoTheField();
    void closeBoxSavesWithoutTouchingTheField();
};

void TstOvFMacro::pagesFrom00To101()
{
    frmtest::Library lib;
    const QString ini = lib.inst.iniPath();
    writeMacro(ini, u"Macro00"_s, u"Hola"_s);
    writeMacro(ini, u"Macro05"_s, u"0"_s);
    writeMacro(ini, u"Macro96"_s, u"Noventa y seis"_s);
    writeMacro(ini, u"Macro101"_s, u"Fin"_s);
    QWidget opener;
    QLineEdit field(&opener);
    auto w = openOn(&field);
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(
        numbers(w.get()), QStringList({ u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s }));
    QCOMPARE(texts(w.get()), QStringList({ u"Hola"_s, {}, {}, {}, {}, {} }));

    // Page Up on the first page only brings the focus back to the first box, text selected.
    box(w.get(), 3)->setFocus();
    pressOn(w.get(), Qt::Key_PageUp);
    QCOMPARE(w->firstNumber(), 0);
    QCOMPARE(QApplication::focusWidget(), box(w.get(), 0));
    QCOMPARE(box(w.get(), 0)->textCursor().selectedText(), u"Hola"_s);

    for (int i = 0; i < 16; ++i)
        pressOn(w.get(), Qt::Key_PageDown);
    const QStringList last { u"96"_s, u"97"_s, u"98"_s, u"99"_s, u"100"_s, u"101"_s };
    QCOMPARE(numbers(w.get()), last);
    QCOMPARE(texts(w.get()), QStringList({ u"Noventa y seis"_s, {}, {}, {}, {}, u"Fin"_s }));
    pressOn(w.get(), Qt::Key_PageDown);
    QCOMPARE(numbers(w.get()), last);
    QCOMPARE(w->firstNumber(), Ov_F_Macro::kLastFirst);
    // Paging saved the pages it passed, the empty boxes as empty values.
    QCOMPARE(iniMacro(ini, u"Macro05"_s), QString());
    QCOMPARE(iniMacro(ini, u"Macro50"_s), QString());
}

void TstOvFMacro::editsSurvivePaging()
{
    frmtest::Library lib;
    const QString ini = lib.inst.iniPath();
    QWidget opener;
    QLineEdit field(&opener);
    auto w = openOn(&field);
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    pressOn(w.get(), Qt::Key_PageDown);
    QCOMPARE(numbers(w.get()).first(), u"06"_s);
    box(w.get(), 2)->setFocus();
    QTest::keyClicks(box(w.get(), 2), u"Vacunar"_s);
    box(w.get(), 3)->setFocus();
    QTest::keyClicks(box(w.get(), 3), u"0"_s);
    pressOn(w.get(), Qt::Key_PageUp);
    QCOMPARE(numbers(w.get()).first(), u"00"_s);
    QCOMPARE(iniMacro(ini, u"Macro08"_s), u"Vacunar"_s);
    pressOn(w.get(), Qt::Key_PageDown);
    QCOMPARE(box(w.get(), 2)->toPlainText(), u"Vacunar"_s);
    // A macro that is exactly "0" is none.
    QCOMPARE(iniMacro(ini, u"Macro09"_s), u"0"_s);
    QCOMPARE(box(w.get(), 3)->toPlainText(), QString());
}

void TstOvFMacro::insertIntoTheField_data()
{
    QTest::addColumn<bool>("combo");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<bool>("insertKey"); // Insert in the box, else its picture button
    QTest::addColumn<QString>("result");

    QTest::newRow("into an empty field")
        << false << QString() << u"Vacuna anual"_s << false << u"Vacuna anual"_s;
    QTest::newRow("after a blank, by the Insert key")
        << false << u"Perro"_s << u"vacunado"_s << true << u"Perro vacunado"_s;
    QTest::newRow("an empty macro adds no blank")
        << false << u"Perro"_s << QString() << false << u"Perro"_s;
    QTest::newRow("into a combo box")
        << true << u"Gato"_s << u"castrado"_s << false << u"Gato castrado"_s;
}

void TstOvFMacro::insertIntoTheField()
{
    QFETCH(bool, combo);
    QFETCH(QString, start);
    QFETCH(QString, macro);
    QFETCH(bool, insertKey);
    QFETCH(QString, result);
    frmtest::Library lib;
    QWidget opener;
    QLineEdit line(&opener);
    QComboBox list(&opener);
    list.setEditable(true);
    QWidget *field = combo ? static_cast<QWidget *>(&list) : &line;
    platform::Control(field).setText(start);
    auto w = openOn(field);

    popuptest::showModal(w.get(), [&] {
        QTest::keyClicks(box(w.get(), 2), macro);
        if (insertKey) {
            box(w.get(), 2)->setFocus();
            pressOn(w.get(), Qt::Key_Insert);
        } else {
            QTest::mouseClick(qobject_cast<QPushButton *>(
                                  platform::findControl(w.get(), u"imChoice"_s, 2).widget()),
                Qt::LeftButton);
        }
    });
    QVERIFY(!w->isLoaded());
    QCOMPARE(platform::Control(field).text(), result);
    QCOMPARE(combo ? list.lineEdit()->selectedText() : line.selectedText(), result);
    // Closing saved the box typed into.
    QCOMPARE(iniMacro(lib.inst.iniPath(), u"Macro02"_s), macro);
}

void TstOvFMacro::closeBoxSavesWithoutTouchingTheField()
{
    frmtest::Library lib;
    QWidget opener;
    QLineEdit field(u"Perro"_s, &opener);
    auto w = openOn(&field);
    popuptest::showModal(w.get(), [&] {
        QTest::keyClicks(box(w.get(), 0), u"Nota"_s);
        w->close();
    });
    QVERIFY(!w->isLoaded());
    QCOMPARE(field.text(), u"Perro"_s);
    QCOMPARE(iniMacro(lib.inst.iniPath(), u"Macro00"_s), u"Nota"_s);
}

QTEST_MAIN(TstOvFMacro)
#include "tst_ov_f_macro.moc"
