// The time and date filters and the Up and Down steps of the typed fields, on their edit state.
#include "keys_fixture.h"

#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace keystest;
using platform::ui::TestHook;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace {

using Ov_M_Form::tbp_KeyDown;
using Ov_M_Form::tbp_KeyPress;
using Ov_M_Form::tbp_KeyUp;
using Ov_M_Form::tbp_Leave;

constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kCtrl = 2;

// "HR" a time, "LD" a date, "SD" a month and year.
bool runPhase(const QString &rule, EditState &st, std::optional<int> &key, int phase)
{
    if (rule == u"HR")
        return Ov_M_Form::Tb_TimeKeys(st, key, phase);
    return Ov_M_Form::Tb_DateKeys(st, key, phase, rule == u"LD");
}

} // namespace

class TstOvMFormKeysDate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void typing_data();
    void typing();
    void phases_data();
    void phases();
    void arrowStep_data();
    void arrowStep();
    void arrowStepLeavesOtherKeys();
};

void TstOvMFormKeysDate::initTestCase()
{
    TestHook::enable();
    platform::Clock::setFixed(QDateTime(QDate(2013, 3, 15), QTime(9, 41, 30)));
}

void TstOvMFormKeysDate::cleanup()
{
    // A conversion that failed inside would have said so in a box.
    QVERIFY(TestHook::shown().isEmpty());
    TestHook::clear();
}

void TstOvMFormKeysDate::cleanupTestCase()
{
    platform::Clock::reset();
}

void TstOvMFormKeysDate::typing_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("HR colon after the hour")
        << u"es"_s << u"HR"_s << QString() << u"12"_s << u"12:"_s;
    QTest::newRow("HR hour above 24") << u"es"_s << u"HR"_s << QString() << u"99"_s << u"24:"_s;
    QTest::newRow("HR 24 accepted") << u"en"_s << u"HR"_s << QString() << u"24"_s << u"24:"_s;
    QTest::newRow("HR minutes above 59")
        << u"es"_s << u"HR"_s << QString() << u"1275"_s << u"12:59"_s;
    QTest::newRow("HR full") << u"es"_s << u"HR"_s << QString() << u"12345"_s << u"12:34"_s;
    QTest::newRow("HR letters") << u"es"_s << u"HR"_s << QString() << u"1a:2"_s << u"12:"_s;
    QTest::newRow("LD slashes") << u"es"_s << u"LD"_s << QString() << u"1205"_s << u"12/05/"_s;
    QTest::newRow("LD whole date")
        << u"es"_s << u"LD"_s << QString() << u"12052012"_s << u"12/05/2012"_s;
    QTest::newRow("LD letters cancelled")
        << u"es"_s << u"LD"_s << QString() << u"12ab0"_s << u"12/0"_s;
    QTest::newRow("LD typing over a complete date")
        << u"es"_s << u"LD"_s << u"12/05/2012"_s << u"3"_s << u"3"_s;
    QTest::newRow("LD complete only in its language")
        << u"es"_s << u"LD"_s << u"12/25/2012"_s << u"3"_s << u"12/25/2012"_s;
    QTest::newRow("LD complete in English")
        << u"en"_s << u"LD"_s << u"12/25/2012"_s << u"3"_s << u"3"_s;
    QTest::newRow("SD month and year")
        << u"es"_s << u"SD"_s << QString() << u"0513"_s << u"05/13"_s;
    QTest::newRow("SD complete at five") << u"es"_s << u"SD"_s << u"05/13"_s << u"2"_s << u"2"_s;
    QTest::newRow("SD full") << u"es"_s << u"SD"_s << u"05/201"_s << u"34"_s << u"05/2013"_s;
}

void TstOvMFormKeysDate::typing()
{
    QFETCH(QString, lang);
    QFETCH(QString, rule);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    useLanguage(lang);
    EditState st = stateOf(start);
    typeInto(st, typed, [&](EditState &s, std::optional<int> &key, int phase) {
        return runPhase(rule, s, key, phase);
    });
    QCOMPARE(st.text, expected);
    QCOMPARE(st.selStart, int(expected.size()));
    QCOMPARE(st.selLength, 0);
}

void TstOvMFormKeysDate::phases_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedKey");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedSelStart"); // -1: at the end
    QTest::addColumn<int>("expectedSelLength");
    QTest::addColumn<bool>("result");
    auto row = [](const char *name, const QString &lang, const QString &rule, int phase,
                   const QString &text, int selStart, int selLength, int key, int expectedKey,
                   const QString &expectedText, int expectedSelStart, int expectedSelLength,
                   bool result) {
        QTest::newRow(name) << lang << rule << phase << text << selStart << selLength << key
                            << expectedKey << expectedText << expectedSelStart << expectedSelLength
                            << result;
    };
    const QString es = u"es"_s;
    const QString en = u"en"_s;
    const QString hr = u"HR"_s;
    const QString ld = u"LD"_s;
    const QString sd = u"SD"_s;

    // Time, key up.
    row("HR up: backspace leaves the caret", es, hr, tbp_KeyUp, u"12"_s, 0, 0, 8, 8, u"12"_s, 0, 0,
        true);
    row("HR up: caret to the end", es, hr, tbp_KeyUp, u"12:3"_s, 1, 0, 51, 51, u"12:3"_s, -1, 0,
        true);
    row("HR up: selection kept", es, hr, tbp_KeyUp, u"12:30"_s, 0, 5, 39, 39, u"12:30"_s, 0, 5,
        true);
    row("HR up: pasted hour", es, hr, tbp_KeyUp, u"9x"_s, -1, 0, 51, 51, u"24:"_s, -1, 0, true);
    row("HR up: pasted minutes", es, hr, tbp_KeyUp, u"12:x9"_s, -1, 0, 51, 51, u"12:x9"_s, -1, 0,
        true);
    // Time, key press.
    row("HR press: colon refused", es, hr, tbp_KeyPress, u"12"_s, -1, 0, ':', 0, u"12"_s, -1, 0,
        false);
    row("HR press: backspace when full", es, hr, tbp_KeyPress, u"12:30"_s, -1, 0, 8, 8, u"12:30"_s,
        -1, 0, true);
    // Time, key down.
    row("HR down: digit over a selection", es, hr, tbp_KeyDown, u"12:30"_s, 0, 5, 49, 49, QString(),
        -1, 0, true);
    row("HR down: keypad digit over a selection", es, hr, tbp_KeyDown, u"12:30"_s, 3, 2, 97, 97,
        QString(), -1, 0, true);
    row("HR down: letter over a selection", es, hr, tbp_KeyDown, u"12:30"_s, 0, 5, 65, 0,
        u"12:30"_s, 0, 5, false);
    row("HR down: tab over a selection", es, hr, tbp_KeyDown, u"12:30"_s, 0, 5, 9, 9, u"12:30"_s, 0,
        5, true);
    row("HR down: delete over a selection", es, hr, tbp_KeyDown, u"12:30"_s, 0, 5, 46, 46,
        u"12:30"_s, 0, 5, true);
    row("HR down: colon after the hour", es, hr, tbp_KeyDown, u"12"_s, 0, 0, 51, 51, u"12:"_s, -1,
        0, true);
    // Time, leaving.
    row("HR leave: minutes added", es, hr, tbp_Leave, u"12:"_s, -1, 0, kEmpty, kEmpty, u"12:00"_s,
        -1, 0, true);
    row("HR leave: a single digit", es, hr, tbp_Leave, u"1"_s, -1, 0, kEmpty, kEmpty, u"00:00"_s,
        -1, 0, false);
    row("HR leave: empty", en, hr, tbp_Leave, QString(), -1, 0, kEmpty, kEmpty, u"00:00"_s, -1, 0,
        false);
    row("HR leave: midnight", es, hr, tbp_Leave, u"00:00"_s, -1, 0, kEmpty, kEmpty, u"00:00"_s, -1,
        0, false);
    row("HR leave: after midnight", es, hr, tbp_Leave, u"00:30"_s, -1, 0, kEmpty, kEmpty,
        u"00:30"_s, -1, 0, true);
    row("HR leave: pasted text", es, hr, tbp_Leave, u"ab:cd"_s, -1, 0, kEmpty, kEmpty, u"00:00"_s,
        -1, 0, false);

    // Date, keys left untouched: the characters of their codes pass the key press too.
    row("LD press: point passes", es, ld, tbp_KeyPress, u"12"_s, -1, 0, '.', '.', u"12"_s, -1, 0,
        true);
    row("LD press: percent passes", es, ld, tbp_KeyPress, u"12"_s, -1, 0, '%', '%', u"12"_s, -1, 0,
        true);
    row("LD press: slash refused", es, ld, tbp_KeyPress, u"12"_s, -1, 0, '/', 0, u"12"_s, -1, 0,
        false);
    row("LD down: F12 untouched", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 123, 123,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: Ctrl untouched", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 17, 17,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: stepped key untouched", es, ld, tbp_KeyDown, u"12/05/2012"_s, 0, 10, -1, -1,
        u"12/05/2012"_s, 0, 10, true);
    row("LD leave: a key is no leave", es, ld, tbp_Leave, u"12/05/12"_s, -1, 0, 0, 0, u"12/05/12"_s,
        -1, 0, false);
    // Date, key up.
    row("LD up: caret to the slash", es, ld, tbp_KeyUp, u"12/"_s, 0, 0, 50, 50, u"12/"_s, -1, 0,
        true);
    row("LD up: selection kept", es, ld, tbp_KeyUp, u"12/"_s, 0, 3, 50, 50, u"12/"_s, 0, 3, true);
    row("LD up: second slash", es, ld, tbp_KeyUp, u"12/05"_s, -1, 0, 53, 53, u"12/05/"_s, -1, 0,
        true);
    row("SD up: one slash only", es, sd, tbp_KeyUp, u"05/20"_s, -1, 0, 48, 48, u"05/20"_s, -1, 0,
        true);
    // Date, key down on a complete date.
    row("LD down: tab keeps a complete date", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 9, 9,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: enter keeps it", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 13, 13,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: shift keeps it", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 16, 16,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: scroll lock keeps it", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 145, 145,
        u"12/05/2012"_s, -1, 0, true);
    row("LD down: arrow empties it", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 38, 38, QString(),
        -1, 0, true);
    row("LD down: letter cancelled, date kept", es, ld, tbp_KeyDown, u"12/05/2012"_s, -1, 0, 65, 0,
        u"12/05/2012"_s, -1, 0, false);
    row("LD down: digit over a selection", es, ld, tbp_KeyDown, u"12/05"_s, 0, 2, 49, 49, QString(),
        -1, 0, true);
    row("LD down: other key over a selection", es, ld, tbp_KeyDown, u"12/05"_s, 0, 2, 32, 0,
        u"12/05"_s, 0, 2, false);
    // Date, leaving.
    row("LD leave: year widened", es, ld, tbp_Leave, u"12/05/12"_s, -1, 0, kEmpty, kEmpty,
        u"12/05/2012"_s, -1, 0, true);
    row("LD leave: above 50 is 19xx", es, ld, tbp_Leave, u"01/02/60"_s, -1, 0, kEmpty, kEmpty,
        u"01/02/1960"_s, -1, 0, true);
    row("LD leave: 50 is 20xx", es, ld, tbp_Leave, u"01/02/50"_s, -1, 0, kEmpty, kEmpty,
        u"01/02/2050"_s, -1, 0, true);
    row("LD leave: no date", es, ld, tbp_Leave, u"99/99"_s, -1, 0, kEmpty, kEmpty, QString(), -1, 0,
        false);
    row("LD leave: no such day", es, ld, tbp_Leave, u"31/02/2013"_s, -1, 0, kEmpty, kEmpty,
        QString(), -1, 0, false);
    row("LD leave: month first in English", en, ld, tbp_Leave, u"12/25/12"_s, -1, 0, kEmpty, kEmpty,
        u"12/25/2012"_s, -1, 0, true);
    row("LD leave: day first in Spanish", es, ld, tbp_Leave, u"12/25/12"_s, -1, 0, kEmpty, kEmpty,
        QString(), -1, 0, false);
    row("SD leave: year widened", es, sd, tbp_Leave, u"05/13"_s, -1, 0, kEmpty, kEmpty,
        u"05/2013"_s, -1, 0, true);
    row("SD leave: no month 13", es, sd, tbp_Leave, u"13/13"_s, -1, 0, kEmpty, kEmpty, QString(),
        -1, 0, false);
}

void TstOvMFormKeysDate::phases()
{
    QFETCH(QString, lang);
    QFETCH(QString, rule);
    QFETCH(int, phase);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(int, expectedKey);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedSelStart);
    QFETCH(int, expectedSelLength);
    QFETCH(bool, result);
    useLanguage(lang);
    EditState st = stateOf(text, selStart, selLength);
    std::optional<int> k = keyOf(key);
    QCOMPARE(runPhase(rule, st, k, phase), result);
    QCOMPARE(k, keyOf(expectedKey));
    QCOMPARE(st.text, expectedText);
    QCOMPARE(st.selStart, expectedSelStart < 0 ? int(expectedText.size()) : expectedSelStart);
    QCOMPARE(st.selLength, expectedSelLength);
}

void TstOvMFormKeysDate::arrowStep_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("stepped");
    auto row = [](const char *name, const QString &lang, int kind, const QString &text, int keyCode,
                   int shift, const QString &expected, bool stepped = true,
                   const QString &ctlName = u"txtValue_NU"_s) {
        QTest::newRow(name) << lang << kind << ctlName << text << keyCode << shift << expected
                            << stepped;
    };
    const QString es = u"es"_s;
    const QString en = u"en"_s;
    using Ov_M_Form::tsk_Date;
    using Ov_M_Form::tsk_Integer;
    using Ov_M_Form::tsk_Number;
    using Ov_M_Form::tsk_Time;

    row("NU up at 0", es, tsk_Integer, u"0"_s, kUp, 0, u"0"_s);
    row("NU down at 0", es, tsk_Integer, u"0"_s, kDown, 0, u"1"_s);
    row("NU empty down", es, tsk_Integer, QString(), kDown, 0, u"1"_s);
    row("NU ctrl down", es, tsk_Integer, u"5"_s, kDown, kCtrl, u"15"_s);
    row("NU ctrl up below 0", es, tsk_Integer, u"5"_s, kUp, kCtrl, u"0"_s);
    row("NU shift steps by one", es, tsk_Integer, u"5"_s, kDown, 1, u"6"_s);
    row("DE ctrl up", es, tsk_Number, u"1,5"_s, kUp, kCtrl, u"1,4"_s, true, u"txtPeso_DE"_s);
    row("DE tenths do not drift", en, tsk_Number, u"0.3"_s, kUp, kCtrl, u"0.2"_s, true,
        u"txtPeso_DE"_s);
    row("DE down", es, tsk_Number, u"2"_s, kDown, 0, u"3"_s, true, u"txtPeso_DE"_s);
    row("DE below 0", es, tsk_Number, u"0,05"_s, kUp, 0, u"0"_s, true, u"txtPeso_DE"_s);
    row("MN two decimals", es, tsk_Number, u"1,5"_s, kDown, 0, u"2,50"_s, true, u"txtImporte_MN"_s);
    row("MN two decimals in English", en, tsk_Number, u"1.5"_s, kDown, kCtrl, u"1.60"_s, true,
        u"txtImporte_MN"_s);

    row("LD down a day", es, tsk_Date, u"28/02/2013"_s, kDown, 0, u"01/03/2013"_s);
    row("LD up a day", es, tsk_Date, u"01/03/2013"_s, kUp, 0, u"28/02/2013"_s);
    row("LD ctrl down a month", es, tsk_Date, u"31/01/2013"_s, kDown, kCtrl, u"28/02/2013"_s);
    row("LD ctrl up a month", es, tsk_Date, u"15/01/2013"_s, kUp, kCtrl, u"15/12/2012"_s);
    row("LD short year written long", es, tsk_Date, u"12/05/12"_s, kDown, 0, u"13/05/2012"_s);
    row("LD month first in English", en, tsk_Date, u"02/28/2013"_s, kDown, 0, u"03/01/2013"_s);
    row("LD empty is today", es, tsk_Date, QString(), kDown, 0, u"15/03/2013"_s);
    row("LD invalid is today", es, tsk_Date, u"99/99"_s, kUp, 0, u"15/03/2013"_s);
    row("LD today in English", en, tsk_Date, QString(), kUp, 0, u"03/15/2013"_s);
    row("LD shift leaves it", es, tsk_Date, u"01/03/2013"_s, kDown, 1, u"01/03/2013"_s, false);

    row("HR up at midnight", es, tsk_Time, u"00:00"_s, kUp, 0, u"23:59"_s);
    row("HR down at 23:59", es, tsk_Time, u"23:59"_s, kDown, 0, u"00:00"_s);
    row("HR up a minute", es, tsk_Time, u"10:30"_s, kUp, 0, u"10:29"_s);
    row("HR up into the hour before", es, tsk_Time, u"10:00"_s, kUp, 0, u"09:59"_s);
    row("HR down into the next hour", es, tsk_Time, u"10:59"_s, kDown, 0, u"11:00"_s);
    row("HR ctrl up at 00:15", es, tsk_Time, u"00:15"_s, kUp, kCtrl, u"23:15"_s);
    row("HR ctrl down at 23:15", en, tsk_Time, u"23:15"_s, kDown, kCtrl, u"00:15"_s);
    row("HR ctrl on empty", es, tsk_Time, QString(), kUp, kCtrl, u"23:00"_s);
    row("HR up on empty is now", es, tsk_Time, QString(), kUp, 0, u"09:41"_s);
    row("HR down on empty is now", en, tsk_Time, QString(), kDown, 0, u"09:41"_s);
    row("HR short text normalised", es, tsk_Time, u"9:5"_s, kDown, 0, u"09:06"_s);
    row("HR alt leaves it", es, tsk_Time, u"10:30"_s, kUp, 4, u"10:30"_s, false);
}

void TstOvMFormKeysDate::arrowStep()
{
    QFETCH(QString, lang);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(QString, expected);
    QFETCH(bool, stepped);
    useLanguage(lang);
    EditState st = stateOf(text, 0, 0);
    QCOMPARE(Ov_M_Form::Tb_ArrowStep(st, name, kind, keyCode, shift), stepped);
    QCOMPARE(st.text, expected);
    // The key is spent either way: 0 with a modifier held, -1 without.
    QCOMPARE(keyCode, shift != 0 ? 0 : -1);
    QCOMPARE(st.selStart, 0);
    QCOMPARE(st.selLength, int(expected.size()));
}

void TstOvMFormKeysDate::arrowStepLeavesOtherKeys()
{
    useLanguage(u"es"_s);
    for (const int kind : { 0, 1, 2, 3 }) {
        EditState st = stateOf(u"5"_s, 1, 0);
        int keyCode = 37;
        QVERIFY(!Ov_M_Form::Tb_ArrowStep(st, u"txt_NU"_s, kind, keyCode, 0));
        QCOMPARE(keyCode, 37);
        QCOMPARE(st.text, u"5"_s);
        QCOMPARE(st.selStart, 1);
        QCOMPARE(st.selLength, 0);
    }
}

QTEST_APPLESS_MAIN(TstOvMFormKeysDate)
#include "tst_ov_m_form_keys_date.moc"
