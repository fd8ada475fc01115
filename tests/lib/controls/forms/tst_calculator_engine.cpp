// The calculator's keys on a workstation with the decimal comma: sequences of keys from a
// starting display, the display, the memory indicator and the beeps they leave.
#include "popup_fixture.h"

#include "controls/forms/CalculatorEngine.h"

#include <QTest>

using namespace Qt::StringLiterals;
using OvControls::CalculatorEngine;

namespace {

// Presses the keys named as on their buttons, separated by blanks; "BS" is the backspace,
// "C" the clear key and "+IVA" / "-IVA" the VAT keys.
void run(CalculatorEngine &e, const QString &keys)
{
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList operations { u"+"_s, u"-"_s, u"*"_s, u"/"_s };
        const QStringList memories { u"MC"_s, u"MR"_s, u"MS"_s, u"M+"_s };
        if (key.size() == 1 && key.at(0).isDigit()) {
            e.digit(key.at(0).digitValue());
        } else if (key.size() > 1 && key.at(0).isDigit() && key != u"1/x"_s) {
            for (const QChar c : key)
                e.digit(c.digitValue());
        } else if (operations.contains(key)) {
            e.operation(int(operations.indexOf(key)) + 1);
        } else if (memories.contains(key)) {
            e.memory(int(memories.indexOf(key)));
        } else if (key == u","_s) {
            e.decimalPoint();
        } else if (key == u"="_s) {
            e.equals();
        } else if (key == u"%"_s) {
            e.percent();
        } else if (key == u"sqrt"_s) {
            e.squareRoot();
        } else if (key == u"1/x"_s) {
            e.reciprocal();
        } else if (key == u"+/-"_s) {
            e.plusMinus();
        } else if (key == u"BS"_s) {
            e.backSpace();
        } else if (key == u"C"_s) {
            e.clear();
        } else if (key == u"+IVA"_s) {
            e.plusVat();
        } else if (key == u"-IVA"_s) {
            e.minusVat();
        } else {
            QFAIL(qPrintable(u"no such key: "_s + key));
        }
    }
}

} // namespace

class TstCalculatorEngine final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { popuptest::useDecimalComma(); }
    void keys_data();
    void keys();
    void errorHoldsUntilClear();
};

void TstCalculatorEngine::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("indicator");
    QTest::addColumn<int>("beeps");

    const QString ones36(36, u'1');
    QTest::newRow("VAT added to a field of 12,5")
        << u"12,5"_s << u"+IVA"_s << u"14,5"_s << QString() << 0;
    QTest::newRow("= after VAT shows the number")
        << u"12,5"_s << u"+IVA ="_s << u"14,5"_s << QString() << 0;
    QTest::newRow("VAT taken off, 2 decimals")
        << u"100"_s << u"-IVA"_s << u"86,21"_s << QString() << 0;
    QTest::newRow("5 + = doubles, = again adds 5")
        << u"0"_s << u"5 + ="_s << u"10"_s << QString() << 0;
    QTest::newRow("5 + = =") << u"0"_s << u"5 + = ="_s << u"15"_s << QString() << 0;
    QTest::newRow("second operator replaces the first")
        << u"0"_s << u"5 + - 3 ="_s << u"2"_s << QString() << 0;
    QTest::newRow("root of the second operand")
        << u"0"_s << u"9 + 4 sqrt ="_s << u"11"_s << QString() << 0;
    QTest::newRow("a digit after = starts anew")
        << u"0"_s << u"5 + 3 = 2 + 1 ="_s << u"3"_s << QString() << 0;
    QTest::newRow("chained operators") << u"0"_s << u"2 + 3 * 4 ="_s << u"20"_s << QString() << 0;
    QTest::newRow("percent of the accumulator")
        << u"0"_s << u"200 + 10 % ="_s << u"220"_s << QString() << 0;
    QTest::newRow("reciprocal read back with four decimals")
        << u"0"_s << u"3 1/x * 3 ="_s << u"0,9999"_s << QString() << 0;
    QTest::newRow("decimal point on 0 and twice")
        << u"0"_s << u", 5 , 2"_s << u"0,52"_s << QString() << 1;
    QTest::newRow("backspace on a typed 7") << u"0"_s << u"7 BS"_s << u"0"_s << QString() << 1;
    QTest::newRow("backspace on -7") << u"0"_s << u"7 +/- BS"_s << u"0"_s << QString() << 1;
    QTest::newRow("backspace on -75") << u"0"_s << u"75 +/- BS"_s << u"-7"_s << QString() << 0;
    QTest::newRow("backspace on a result") << u"0"_s << u"2 + 3 = BS"_s << u"5"_s << QString() << 1;
    QTest::newRow("+/- right after an operator")
        << u"0"_s << u"8 + +/-"_s << u"0"_s << QString() << 0;
    QTest::newRow("37th character dropped") << ones36 << u"1"_s << ones36 << QString() << 1;
    QTest::newRow("a leading comma gets its 0")
        << u",5"_s << u"+ 1 ="_s << u"1,5"_s << QString() << 0;
    QTest::newRow("divide by zero")
        << u"0"_s << u"7 / 0 ="_s << u"Cannot divide by zero"_s << QString() << 0;
    QTest::newRow("reciprocal of zero")
        << u"0"_s << u"0 1/x"_s << u"Cannot divide by zero"_s << QString() << 0;
    QTest::newRow("root of a negative")
        << u"0"_s << u"4 +/- sqrt"_s << u"Invalid input for function."_s << QString() << 0;
    QTest::newRow("squared until overflow")
        << u"900000000000000"_s << u"* = * = * = * = * ="_s << u"Value is over calculation limit"_s
        << QString() << 0;
    QTest::newRow("MS with 0 stores nothing") << u"0"_s << u"MS"_s << u"0"_s << QString() << 0;
    QTest::newRow("MS with 0 keeps the stored number")
        << u"0"_s << u"5 MS C MS 9 MR"_s << u"5"_s << u"M"_s << 0;
    QTest::newRow("M+ adds, the next digit starts anew")
        << u"0"_s << u"5 MS 3 M+ MR"_s << u"8"_s << u"M"_s << 0;
    QTest::newRow("MS right after an operator stops")
        << u"0"_s << u"5 + MS MR"_s << u"0"_s << QString() << 0;
    QTest::newRow("MC empties the memory") << u"0"_s << u"5 MS MC MR"_s << u"0"_s << QString() << 0;
}

void TstCalculatorEngine::keys()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, indicator);
    QFETCH(int, beeps);
    CalculatorEngine e;
    int sounded = 0;
    e.setBeep([&sounded] { ++sounded; });
    e.setDisplay(start);
    run(e, keys);
    QCOMPARE(e.display(), display);
    QCOMPARE(e.memoryIndicator(), indicator);
    QCOMPARE(e.beeps(), beeps);
    QCOMPARE(sounded, beeps);
}

// Every key but Clear beeps and changes nothing while the error shows; the VAT keys are
// silent and leave the text alone; Clear starts a calculation that works again.
void TstCalculatorEngine::errorHoldsUntilClear()
{
    CalculatorEngine e;
    run(e, u"7 / 0 ="_s);
    QVERIFY(e.error());
    const QStringList refused { u"1"_s, u","_s, u"+"_s, u"="_s, u"%"_s, u"sqrt"_s, u"1/x"_s,
        u"+/-"_s, u"BS"_s, u"MC"_s, u"MR"_s, u"MS"_s, u"M+"_s };
    for (const QString &key : refused) {
        const int before = e.beeps();
        run(e, key);
        QVERIFY2(e.beeps() == before + 1, qPrintable(key));
        QVERIFY2(e.display() == u"Cannot divide by zero"_s, qPrintable(key));
    }
    const int before = e.beeps();
    run(e, u"+IVA -IVA"_s);
    QCOMPARE(e.beeps(), before);
    QCOMPARE(e.display(), u"Cannot divide by zero"_s);
    QVERIFY(e.error());

    run(e, u"C"_s);
    QVERIFY(!e.error());
    QCOMPARE(e.display(), u"0"_s);
    run(e, u"2 + 3 ="_s);
    QCOMPARE(e.display(), u"5"_s);
    QCOMPARE(e.beeps(), before);
}

QTEST_GUILESS_MAIN(TstCalculatorEngine)
#include "tst_calculator_engine.moc"
