// The column model over a grid whose page is laid out by hand: references by title, widths
// and their percentages, hidden columns, maximum lengths, required columns and open-cell rules.
#include "grid_fixture.h"

#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;

namespace {

// A page of one record under the titles Id, Nombre, Total and Nota.
void layPage(const Window &w)
{
    platform::FlexGrid &g = w.fg();
    g.setCols(5);
    g.setRows(2);
    const QStringList titles { u"Id"_s, u"Nombre"_s, u"Total"_s, u"Nota"_s };
    for (int c = 1; c <= 4; ++c)
        g.setTextMatrix(0, c, titles.at(c - 1));
    g.setTextMatrix(1, 1, u"7"_s);
    g.setTextMatrix(1, 2, u"Toby"_s);
    g.setTextMatrix(1, 3, u"12,50"_s);
    g.setRow(1);
}

long errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const OvError &e) {
        return e.number;
    }
    return 0;
}

} // namespace

class TstGridColumns final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gridtest::prepare(); }
    void init() { platform::ui::TestHook::clear(); }
    void cellsByTitleOrNumber();
    void anUnknownTitleShowsWhyAndDoesNothing();
    void widthsAndTheirPercentages();
    void hiddenColumns();
    void maximumLengthsCountTheFixedColumns();
    void requiredColumns();
    void openCellRulesStopAtTwentyOne();
};

void TstGridColumns::cellsByTitleOrNumber()
{
    Library lib;
    Window w;
    layPage(w);
    QCOMPARE(w.grid->CellText(), u"7"_s);
    QCOMPARE(w.grid->CellText(u"nombre"_s), u"Toby"_s);
    QCOMPARE(w.grid->CellNu(u"Total"_s, 2), 12.5);
    w.grid->setCellText(u"Nota"_s, -1, u"vacunado"_s);
    QCOMPARE(w.fg().textMatrix(1, 4), u"vacunado"_s);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstGridColumns::anUnknownTitleShowsWhyAndDoesNothing()
{
    Library lib;
    Window w;
    layPage(w);
    QCOMPARE(w.grid->CellText(u"Importe"_s), QString());
    QCOMPARE(w.grid->ColWidth(u"Importe"_s), 0);
    const auto shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().prompt, u"Col name missing (Importe)"_s);
    QCOMPARE(shown.first().title, u"Operation Cancelled"_s);
    QCOMPARE(shown.first().style, int(platform::ui::vbCritical));
}

void TstGridColumns::widthsAndTheirPercentages()
{
    Library lib;
    Window w;
    // Without a list a width still reaches the control, and the member then fails.
    layPage(w);
    QVERIFY(errorNumber([&] { w.grid->setColWidth(2, 900); }) != 0);
    QCOMPARE(w.grid->ColWidth(2), 900);

    w.grid->setColsWidthPercent(u"10,20,30.5,0"_s);
    QCOMPARE(w.grid->ColsWidthPercent(), u"10;20;30,5;0"_s);
    w.grid->setColWidth(3, -1);
    QCOMPARE(w.grid->ColsWidthPercent(), u"10;20;15;0"_s);
    w.grid->setColWidth(u"Nombre"_s, 0);
    QCOMPARE(w.grid->ColsWidthPercent(), u"10;0;15;0"_s);
    QCOMPARE(w.grid->ColWidth(2), 0);
}

void TstGridColumns::hiddenColumns()
{
    Library lib;
    Window w;
    layPage(w);
    w.fg().setColWidth(0, 0);
    w.fg().setColWidth(3, 0);
    QCOMPARE(w.grid->ColsHidden(), u"00,03"_s);
    QCOMPARE(w.grid->ColsHidden(3), u"1"_s);
    QCOMPARE(w.grid->ColsHidden(u"Total"_s), u"1"_s);
    QCOMPARE(w.grid->ColsHidden(2), QString());
    QVERIFY(!w.grid->ColVisible(3));
    QVERIFY(w.grid->ColVisible(2));
    w.grid->ColsHide({ 2, 4 });
    QCOMPARE(w.grid->ColsHidden(), u"00,02,03,04"_s);
}

void TstGridColumns::maximumLengthsCountTheFixedColumns()
{
    Library lib;
    Window w;
    w.grid->setColsMaxLength(u"30,50"_s);
    QCOMPARE(w.grid->ColsMaxLength(), u"0,0,30,50"_s);
    layPage(w);
    w.grid->setColsFixed(3);
    QCOMPARE(w.grid->ColsMaxLength(), u"0,0,30,50"_s);
}

void TstGridColumns::requiredColumns()
{
    Library lib;
    Window w;
    // The one empty entry of an empty list reads as column 0.
    QVERIFY(w.grid->ColRequired(0));
    w.grid->setColsRequired(u"2, 3"_s);
    QCOMPARE(w.grid->ColsRequired(), u"2, 3"_s);
    QVERIFY(w.grid->ColRequired(3));
    QVERIFY(!w.grid->ColRequired(0));
    QVERIFY(!w.grid->ColRequired(4));
}

void TstGridColumns::openCellRulesStopAtTwentyOne()
{
    Library lib;
    Window w;
    for (int r = 0; r < 21; ++r)
        QCOMPARE(
            errorNumber([&] { w.grid->ColsRequired_SetWhichInRowToOpenCell(3, u"1,2"_s); }), 0L);
    QCOMPARE(errorNumber([&] { w.grid->ColsRequired_SetWhichInRowToOpenCell(3, u"1"_s); }), 9L);
    QCOMPARE(errorNumber([&] { w.grid->ColsRequired_SetWhichInRowToOpenCell(-1, u"1"_s); }), 0L);
    QCOMPARE(
        errorNumber([&] { w.grid->ColsRequired_SetWhichInRowToOpenCell(4, u"1,2,3,4,5,6,7"_s); }),
        9L);
}

QTEST_MAIN(TstGridColumns)
#include "tst_grid_columns.moc"
