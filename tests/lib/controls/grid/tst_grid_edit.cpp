// What an edit commits for each column type, and which cells may be changed.
#include "controls/grid/GridEdit.h"

#include "platform/core/os/Locale.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace GridEdit = OvControls::GridEdit;

namespace {

const QString kNo = u"No"_s;

// A row by grid column: columns beyond the list are empty.
GridEdit::RowText rowOf(const QStringList &texts)
{
    return [texts](int col) { return col >= 0 && col < texts.size() ? texts.at(col) : QString(); };
}

} // namespace

class TstGridEdit final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finish_data();
    void finish();
    void accountCodeLengthComesBack();
    void editableCells_data();
    void editableCells();
    void theLaterRuleForAColumnCounts();
    void firstAndLastColumns();
    void enablingAndDisablingColumns();
};

void TstGridEdit::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::UserLocale::reset();
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
}

void TstGridEdit::finish_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("removeZeros");
    QTest::addColumn<QString>("committed");
    QTest::newRow("t as typed") << 0 << u" Toby "_s << false << u" Toby "_s;
    QTest::newRow("n as typed") << 7 << u"12"_s << false << u"12"_s;
    QTest::newRow("m empty") << 8 << QString() << false << u"0,00"_s;
    QTest::newRow("m empty, zeros removed") << 8 << QString() << true << QString();
    QTest::newRow("m") << 8 << u"12,5"_s << false << u"12,50"_s;
    QTest::newRow("m zero, zeros removed") << 8 << u"0"_s << true << QString();
    QTest::newRow("m lone minus") << 8 << u"-"_s << false << u"0,00"_s;
    QTest::newRow("p") << 9 << u"7,5"_s << false << u"7,50"_s;
    QTest::newRow("q") << 10 << u"7,5"_s << false << u"7,500"_s;
    QTest::newRow("e") << 12 << u"1234,5"_s << false << u"1234,500"_s;
    QTest::newRow("p zero, zeros removed") << 9 << QString() << true << QString();
    QTest::newRow("h hours only") << 6 << u"09:"_s << false << u"09:00"_s;
    QTest::newRow("h empty") << 6 << QString() << false << u"00:00"_s;
    QTest::newRow("l") << 5 << u"31/01/2024"_s << false << u"31/01/2024"_s;
    QTest::newRow("l unreadable") << 5 << u"31/13/2024"_s << false << QString();
    QTest::newRow("d") << 4 << u"01/2024"_s << false << u"01/2024"_s;
    QTest::newRow("u filled") << 11 << u"43.1"_s << false << u"43000001"_s;
    QTest::newRow("u beginning with 9") << 11 << u"9123"_s << false << QString();
    QTest::newRow("u auto") << 11 << u"auto"_s << false << u"auto"_s;
    QTest::newRow("u empty, zeros removed") << 11 << QString() << true << u"0"_s;
}

void TstGridEdit::finish()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, removeZeros);
    QFETCH(QString, committed);
    int digits = 8;
    QCOMPARE(GridEdit::finish(code, text, removeZeros, digits), committed);
}

void TstGridEdit::accountCodeLengthComesBack()
{
    int digits = 0;
    QCOMPARE(GridEdit::finish(11, u"43.1"_s, false, digits), u"43000001"_s);
    QCOMPARE(digits, 8);
    digits = 6;
    QCOMPARE(GridEdit::finish(11, u"43.1"_s, false, digits), u"430001"_s);
}

void TstGridEdit::editableCells_data()
{
    QTest::addColumn<QStringList>("locks");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("isDisabled");
    const QStringList none { QString() };
    const QStringList filled { QString(), u"7"_s, u"Toby"_s, u"12,50"_s, u"Sí"_s };
    QTest::newRow("no rules") << none << QStringList() << none << filled << 2 << true << false;
    QTest::newRow("all lock columns filled")
        << QStringList { u"2"_s, u"3"_s } << QStringList() << none << filled << 2 << false << false;
    QTest::newRow("an excluded column of a locked row")
        << QStringList { u"2"_s, u"3"_s } << QStringList { u"4"_s } << none << filled << 4 << true
        << false;
    QTest::newRow("a lock column reading 0")
        << QStringList { u"2"_s, u"3"_s } << QStringList() << none
        << QStringList { QString(), u"7"_s, u"Toby"_s, u"0"_s } << 2 << true << false;
    QTest::newRow("a lock column reading 0,00 is filled")
        << QStringList { u"3"_s } << QStringList() << none
        << QStringList { QString(), u"7"_s, u"Toby"_s, u"0,00"_s } << 2 << false << false;
    QTest::newRow("a lock column reading No")
        << QStringList { u"4"_s } << QStringList() << none
        << QStringList { QString(), u"7"_s, u"Toby"_s, u"1"_s, u"no"_s } << 2 << true << false;
    QTest::newRow("disabled by number")
        << none << QStringList() << QStringList { u"3"_s, u" 2"_s } << filled << 2 << true << true;
    QTest::newRow("an unresolved title matches nothing")
        << none << QStringList() << QStringList { u"Total"_s } << filled << 0 << true << false;
}

void TstGridEdit::editableCells()
{
    QFETCH(QStringList, locks);
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, row);
    QFETCH(int, col);
    QFETCH(bool, open);
    QFETCH(bool, isDisabled);
    QCOMPARE(GridEdit::rowOpen(locks, excluded, col, rowOf(row), kNo), open);
    QCOMPARE(GridEdit::columnDisabled(disabled, col), isDisabled);
}

void TstGridEdit::theLaterRuleForAColumnCounts()
{
    GridEdit::OpenRules rules;
    rules.guarded[0] = 3;
    rules.required[0] = { u"1"_s, u"2"_s };
    const auto row = rowOf({ QString(), u"7"_s, u"0,00"_s, QString(), u"No"_s });
    QVERIFY(GridEdit::closedByRule(rules, 3, row, kNo));
    QVERIFY(!GridEdit::closedByRule(rules, 2, row, kNo));
    rules.guarded[1] = 3;
    rules.required[1] = { u"1"_s };
    QVERIFY(!GridEdit::closedByRule(rules, 3, row, kNo));
    rules.required[1] = { u"1"_s, u"4"_s };
    QVERIFY(GridEdit::closedByRule(rules, 3, row, kNo));
    // "0.00" is a zero too.
    rules.required[1] = { u"5"_s };
    QVERIFY(GridEdit::closedByRule(
        rules, 3, rowOf({ QString(), u"7"_s, u"x"_s, u"y"_s, u"z"_s, u"0.00"_s }), kNo));
}

void TstGridEdit::firstAndLastColumns()
{
    const QStringList percents { u"0"_s, u"20"_s, u"0"_s, u"30,5"_s, u"50"_s };
    const auto all = [](int) { return true; };
    GridEdit::FirstLast fl = GridEdit::visibleFirstLast(percents, 2, 6, all);
    QCOMPARE(fl.first, 2);
    QCOMPARE(fl.last, 5);
    // Scrolled: the first data columns are out of view.
    fl = GridEdit::visibleFirstLast(percents, 2, 6, [](int c) { return c >= 4; });
    QCOMPARE(fl.first, 4);
    QCOMPARE(fl.last, 5);
    fl = GridEdit::visibleFirstLast(QStringList(5, u"0"_s), 2, 6, all);
    QCOMPARE(fl.first, 0);
    QCOMPARE(fl.last, 0);
}

void TstGridEdit::enablingAndDisablingColumns()
{
    const QString once = GridEdit::disabledListWith({ u"3"_s, u"5"_s }, u"3"_s, true);
    QCOMPARE(once, u"5,"_s);
    QCOMPARE(GridEdit::disabledListWith(once.split(u','), u"7"_s, false), u"5,7,"_s);
    QCOMPARE(GridEdit::disabledListWith({ QString() }, u"7"_s, false), u"7,"_s);
}

QTEST_APPLESS_MAIN(TstGridEdit)
#include "tst_grid_edit.moc"
