// The number filters and the account codes of the typed fields, on their edit state.
#include "keys_fixture.h"

#include "platform/core/ui/MsgBox.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace keystest;
using platform::ui::TestHook;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace {

constexpr int kBack = 8;

// The filter a row names: the style's two letters ("NU grid": the grid's whole numbers,
// "MAX3": a maximum length of 3).
bool runKeyRule(const QString &rule, EditState &st, bool keyPhase, int &key)
{
    if (rule == u"NU")
        return Ov_M_Form::Tb_IntegerKeys(st, key, true);
    if (rule == u"NU grid")
        return Ov_M_Form::Tb_IntegerKeys(st, key, false);
    if (rule == u"MN")
        return Ov_M_Form::Tb_DecimalKeys(st, keyPhase, key);
    if (rule == u"PN")
        return Ov_M_Form::Tb_Percent2Keys(st, keyPhase, key);
    if (rule == u"PT")
        return Ov_M_Form::Tb_Percent3Keys(st, keyPhase, key);
    if (rule == u"TD")
        return Ov_M_Form::Tb_Decimal3Keys(st, keyPhase, key);
    if (rule.startsWith(u"MAX"))
        return Ov_M_Form::Tb_MaxLengthKeys(st, key, rule.mid(3).toInt());
    qFatal("unknown rule");
}

} // namespace

class TstOvMFormKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void numberKeys_data();
    void numberKeys();
    void numberLeave_data();
    void numberLeave();
    void accountCode_data();
    void accountCode();
};

void TstOvMFormKeys::initTestCase()
{
    TestHook::enable();
}

void TstOvMFormKeys::cleanup()
{
    // A conversion that failed inside would have said so in a box.
    QVERIFY(TestHook::shown().isEmpty());
    TestHook::clear();
}

void TstOvMFormKeys::numberKeys_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedKey");
    QTest::addColumn<QString>("expectedText");
    auto row = [](const char *name, const QString &lang, const QString &rule, const QString &text,
                   int key, int expectedKey, const QString &expectedText = u"="_s,
                   int selStart = -1, int selLength = 0) {
        QTest::newRow(name) << lang << rule << text << selStart << selLength << key << expectedKey
                            << (expectedText == u"=" ? text : expectedText);
    };
    const QString es = u"es"_s;
    const QString en = u"en"_s;

    row("NU last digit below the ceiling", es, u"NU"_s, u"214748364"_s, '6', '6');
    row("NU the ceiling itself", es, u"NU"_s, u"214748364"_s, '7', 0);
    row("NU beyond the ceiling", es, u"NU"_s, u"2147483646"_s, '0', 0);
    row("NU minus starts anew", es, u"NU"_s, u"123"_s, '-', '-', QString());
    row("NU grid refuses minus", es, u"NU grid"_s, u"123"_s, '-', 0);
    row("NU letter", es, u"NU"_s, u"12"_s, 'a', 0);
    row("NU separator", en, u"NU"_s, u"12"_s, '.', 0);
    row("NU backspace", es, u"NU"_s, u"12"_s, kBack, kBack);

    row("MN point becomes comma", es, u"MN"_s, u"12"_s, '.', ',');
    row("MN comma into empty", es, u"MN"_s, QString(), ',', 0);
    row("MN comma into blanks", es, u"MN"_s, u"  "_s, ',', 0);
    row("MN second comma", es, u"MN"_s, u"1,5"_s, ',', 0);
    row("MN point after a comma", es, u"MN"_s, u"1,5"_s, '.', 0);
    row("MN decimals unlimited", es, u"MN"_s, u"1,234"_s, '5', '5');
    row("MN minus into empty", es, u"MN"_s, QString(), '-', '-');
    row("MN minus over zero", es, u"MN"_s, u"0"_s, '-', '-');
    row("MN minus after digits", es, u"MN"_s, u"12"_s, '-', 0);
    row("MN minus over all selected", es, u"MN"_s, u"12"_s, '-', '-', u"="_s, 0, 2);
    row("MN minus over part selected", es, u"MN"_s, u"12"_s, '-', 0, u"="_s, 1, 1);
    row("MN second minus", es, u"MN"_s, u"-"_s, '-', 0);
    row("MN slash", es, u"MN"_s, u"12"_s, '/', 0);
    row("MN letter", es, u"MN"_s, u"12"_s, 'x', 0);
    row("MN enter", es, u"MN"_s, u"12"_s, 13, 0);
    row("MN digit over a selection", es, u"MN"_s, u"1,5"_s, '7', '7', u"="_s, 0, 3);
    row("MN point in English", en, u"MN"_s, u"12"_s, '.', '.');
    row("MN second point in English", en, u"MN"_s, u"1.5"_s, '.', 0);
    row("MN comma in English is no separator", en, u"MN"_s, u"12"_s, ',', 0);
    row("MN point into empty in English", en, u"MN"_s, QString(), '.', 0);

    row("PN separator after 99", es, u"PN"_s, u"99"_s, ',', ',');
    row("PN separator after 100", es, u"PN"_s, u"100"_s, ',', 0);
    row("PN point after 100", es, u"PN"_s, u"100"_s, '.', 0);
    row("PN second decimal", es, u"PN"_s, u"99,5"_s, '5', '5');
    row("PN third decimal", es, u"PN"_s, u"99,55"_s, '5', 0);
    row("PN third decimal with the caret before", es, u"PN"_s, u"9,55"_s, '5', 0, u"="_s, 0);
    // Counted from the separator's place in the signed text: one more decimal.
    row("PN negative counts from the sign", es, u"PN"_s, u"-5,55"_s, '5', '5');
    row("PN up to 100", es, u"PN"_s, u"10"_s, '0', '0');
    row("PN above 100", es, u"PN"_s, u"100"_s, '0', 0);
    row("PN above 100 signed", es, u"PN"_s, u"-20"_s, '0', 0);
    row("PN separator into empty", es, u"PN"_s, QString(), ',', 0);
    row("PN second separator", es, u"PN"_s, u"5,5"_s, ',', 0);
    row("PN minus empties", es, u"PN"_s, u"12"_s, '-', '-', QString());
    row("PN slash", es, u"PN"_s, u"12"_s, '/', 0);
    row("PN digit over selection ignores the limit", es, u"PN"_s, u"100"_s, '5', '5', u"="_s, 1, 1);
    row("PN backspace", es, u"PN"_s, u"99,55"_s, kBack, kBack);
    row("PN point separator in English", en, u"PN"_s, u"99"_s, '.', '.');
    row("PN point after 100 in English", en, u"PN"_s, u"100"_s, '.', 0);
    row("PN third decimal in English", en, u"PN"_s, u"9.55"_s, '5', 0);
    row("PN comma in English", en, u"PN"_s, u"9"_s, ',', 0);
    row("PT third decimal", es, u"PT"_s, u"99,55"_s, '5', '5');
    row("PT fourth decimal", es, u"PT"_s, u"99,555"_s, '5', 0);
    row("PT separator after 100", es, u"PT"_s, u"100"_s, ',', 0);
    row("TD up to 1000000", es, u"TD"_s, u"100000"_s, '0', '0');
    row("TD no separator after 1000000", es, u"TD"_s, u"1000000"_s, ',', 0);
    row("TD separator after 999999", es, u"TD"_s, u"999999"_s, ',', ',');
    row("TD whole part above 1000000", es, u"TD"_s, u"200000"_s, '0', 0);
    row("TD above 1000000 by a digit", es, u"TD"_s, u"1000000"_s, '0', 0);
    row("TD third decimal", es, u"TD"_s, u"999999,99"_s, '9', '9');
    row("TD fourth decimal", es, u"TD"_s, u"999999,999"_s, '9', 0);

    row("MAX full", es, u"MAX3"_s, u"abc"_s, 'd', 0);
    row("MAX full with all selected", es, u"MAX3"_s, u"abc"_s, 'd', 0, u"="_s, 0, 3);
    row("MAX backspace when full", es, u"MAX3"_s, u"abc"_s, kBack, kBack);
    row("MAX room left", es, u"MAX3"_s, u"ab"_s, 'c', 'c');
    row("MAX refused before", es, u"MAX3"_s, u"ab"_s, 0, 0);
}

void TstOvMFormKeys::numberKeys()
{
    QFETCH(QString, lang);
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(int, expectedKey);
    QFETCH(QString, expectedText);
    useLanguage(lang);
    EditState st = stateOf(text, selStart, selLength);
    const bool passes = runKeyRule(rule, st, true, key);
    QCOMPARE(key, expectedKey);
    QCOMPARE(passes, expectedKey != 0);
    QCOMPARE(st.text, expectedText);
    if (expectedText == text) {
        // The selection is the field's own while the text stays.
        QCOMPARE(st.selStart, stateOf(text, selStart).selStart);
        QCOMPARE(st.selLength, selLength);
    }
}

void TstOvMFormKeys::numberLeave_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("written");
    QTest::newRow("MN two decimals") << u"es"_s << u"MN"_s << u"12,5"_s << u"12,50"_s << true;
    QTest::newRow("MN rounded") << u"es"_s << u"MN"_s << u"1,005"_s << u"1,01"_s << true;
    QTest::newRow("MN pasted point") << u"es"_s << u"MN"_s << u"12.5"_s << u"12,50"_s << true;
    QTest::newRow("MN lone minus") << u"es"_s << u"MN"_s << u"-"_s << u"0,00"_s << true;
    QTest::newRow("MN empty") << u"es"_s << u"MN"_s << QString() << u"0,00"_s << true;
    QTest::newRow("MN negative") << u"es"_s << u"MN"_s << u"-3"_s << u"-3,00"_s << true;
    QTest::newRow("MN English") << u"en"_s << u"MN"_s << u"12.5"_s << u"12.50"_s << true;
    QTest::newRow("PN two decimals") << u"es"_s << u"PN"_s << u"12,5"_s << u"12,50"_s << true;
    QTest::newRow("PN English") << u"en"_s << u"PN"_s << u"7"_s << u"7.00"_s << true;
    QTest::newRow("PN empty stays empty") << u"es"_s << u"PN"_s << QString() << QString() << false;
    QTest::newRow("PT three decimals") << u"es"_s << u"PT"_s << u"12,5"_s << u"12,500"_s << true;
    QTest::newRow("TD three decimals")
        << u"en"_s << u"TD"_s << u"999999.1"_s << u"999999.100"_s << true;
    QTest::newRow("TD lone minus stays") << u"es"_s << u"TD"_s << u"-"_s << u"-"_s << false;
}

void TstOvMFormKeys::numberLeave()
{
    QFETCH(QString, lang);
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, written);
    useLanguage(lang);
    EditState st = stateOf(text);
    int unused = 0;
    QCOMPARE(runKeyRule(rule, st, false, unused), written);
    QCOMPARE(st.text, expected);
}

void TstOvMFormKeys::accountCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedDigits");
    QTest::addColumn<bool>("written");
    QTest::newRow("point filled") << u"4.1"_s << 4 << u"4001"_s << 4 << true;
    QTest::newRow("blanks trimmed first") << u" 4.1 "_s << 4 << u"4001"_s << 4 << true;
    QTest::newRow("wrong length") << u"430"_s << 4 << QString() << 4 << false;
    QTest::newRow("right length") << u"4301"_s << 4 << u"4301"_s << 4 << true;
    QTest::newRow("zero stays") << u"0"_s << 4 << u"0"_s << 4 << true;
    QTest::newRow("AUTO stays") << u"AUTO"_s << 4 << u"AUTO"_s << 4 << true;
    QTest::newRow("auto stays") << u"auto"_s << 0 << u"auto"_s << 0 << true;
    QTest::newRow("group 9") << u"9.1"_s << 4 << QString() << 4 << false;
    QTest::newRow("group 8") << u"80000000"_s << 0 << QString() << 0 << false;
    QTest::newRow("default of 8 digits") << u"43.1"_s << 0 << u"43000001"_s << 8 << true;
    QTest::newRow("already long: the point goes") << u"12345.6"_s << 4 << u"123456"_s << 4 << true;
    QTest::newRow("every point gets the zeros") << u"4.1.2"_s << 6 << u"4001002"_s << 6 << true;
    QTest::newRow("empty") << QString() << 4 << QString() << 4 << false;
}

void TstOvMFormKeys::accountCode()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QFETCH(int, expectedDigits);
    QFETCH(bool, written);
    EditState st = stateOf(text);
    QCOMPARE(Ov_M_Form::Tb_AccountCodeFill(st, digits), written);
    QCOMPARE(st.text, expected);
    QCOMPARE(digits, expectedDigits);
}

QTEST_APPLESS_MAIN(TstOvMFormKeys)
#include "tst_ov_m_form_keys.moc"
