// Row colours: the bands of a page as a function of its texts and what the last draw left, and
// the grid painting them over a result on the test server, with the current row's marker.
#include "grid_fixture.h"

#include "controls/grid/GridBands.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
namespace GridBands = OvControls::GridBands;

namespace {

// L for the 3D light, H for the 3D highlight.
QString letters(const QList<qint64> &colors)
{
    QString out;
    for (const qint64 c : colors)
        out += c == GridBands::k3DLight ? u'L' : c == GridBands::k3DHighlight ? u'H' : u'?';
    return out;
}

struct Draw
{
    qint32 first;
    QStringList texts;
};

} // namespace

Q_DECLARE_METATYPE(QList<Draw>)

class TstGridColour final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gridtest::prepare(); }
    void bands_data();
    void bands();
    void oneRecordMovesKeepTheColours_data();
    void oneRecordMovesKeepTheColours();
    void theGridPaintsItsBands();
    void settingTheColourColumn();
};

// Draws on one state, in order: the colours of the last.
void TstGridColour::bands_data()
{
    QTest::addColumn<QList<Draw>>("draws");
    QTest::addColumn<QString>("colors");
    const QStringList six { u"a"_s, u"a"_s, u"b"_s, u"B"_s, u"b"_s, u"c"_s };
    QTest::newRow("three bands, case aside") << QList<Draw> { { 1, six } } << u"LLHHHL"_s;
    QTest::newRow("a first page") << QList<Draw> { { 1, { u"a"_s, u"a"_s, u"b"_s } } } << u"LLH"_s;
    QTest::newRow("a first page of one band") << QList<Draw> { { 1, { u""_s, u""_s } } } << u"LL"_s;
    // After a jump the first row goes on from the last row painted before: "b", highlight.
    QTest::newRow("a jump, the same text as the last row")
        << QList<Draw> { { 1, { u"a"_s, u"b"_s } }, { 40, { u"B"_s, u"c"_s } } } << u"HL"_s;
    QTest::newRow("a jump, another text")
        << QList<Draw> { { 1, { u"a"_s, u"b"_s } }, { 40, { u"x"_s, u"x"_s } } } << u"LL"_s;
    QTest::newRow("a jump back") << QList<Draw> { { 40, { u"a"_s, u"b"_s } },
        { 10, { u"b"_s, u"b"_s } } }
                                 << u"HH"_s;
    QTest::newRow("the same page again") << QList<Draw> { { 1, six },
        { 5, { u"b"_s, u"c"_s, u"d"_s } }, { 5, { u"b"_s, u"c"_s, u"d"_s } } }
                                         << u"HLH"_s;
    QTest::newRow("no rows") << QList<Draw> { { 1, {} } } << QString();
}

void TstGridColour::bands()
{
    QFETCH(QList<Draw>, draws);
    QFETCH(QString, colors);
    GridBands::State state;
    QList<qint64> last;
    for (const Draw &d : draws)
        last = GridBands::bands(d.texts, d.first, state);
    QCOMPARE(letters(last), colors);
}

// A page of eight records, moved one record down or up: every record keeps its colour.
void TstGridColour::oneRecordMovesKeepTheColours_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("start");
    QTest::newRow("down") << 1 << 1;
    QTest::newRow("down, later") << 1 << 5;
    QTest::newRow("up") << -1 << 9;
    QTest::newRow("up into the band above") << -1 << 6;
    QTest::newRow("up to the first record") << -1 << 2;
}

void TstGridColour::oneRecordMovesKeepTheColours()
{
    QFETCH(int, move);
    QFETCH(int, start);
    const QStringList texts { u"a"_s, u"a"_s, u"b"_s, u"B"_s, u"b"_s, u"c"_s, u"c"_s, u"d"_s,
        u"e"_s, u"e"_s, u"E"_s, u"f"_s, u"g"_s, u"g"_s, u"h"_s, u"h"_s, u"h"_s, u"i"_s };
    const auto page = [&](int first) { return texts.mid(first - 1, 8); };
    GridBands::State state;
    // Where the pages went before, so the state is not a fresh one.
    GridBands::bands(page(10), 10, state);
    const QList<qint64> before = GridBands::bands(page(start), start, state);
    const QList<qint64> after = GridBands::bands(page(start + move), start + move, state);
    for (int i = 0; i < 8; ++i) {
        const int j = i + move; // the same record in the page before
        if (j >= 0 && j < 8)
            QCOMPARE(after.at(i), before.at(j));
    }
    // Moved back, both ways hold again.
    const QList<qint64> back = GridBands::bands(page(start), start, state);
    QCOMPARE(back, before);
}

void TstGridColour::theGridPaintsItsBands()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    testsupport::ScratchDatabase db;
    db.exec(u"CREATE TABLE grupo (nIdGrupo INT PRIMARY KEY, sGrupo VARCHAR(10) NULL)"_s);
    const QStringList groups { u"a"_s, u"a"_s, u"b"_s, u"B"_s, u"b"_s, u"c"_s, u"c"_s, u"d"_s,
        u"e"_s, u"e"_s, u"e"_s, u"f"_s, u"g"_s, u"g"_s, u"h"_s, u"h"_s, u"h"_s, u"i"_s, u"j"_s,
        u"j"_s };
    QStringList rows;
    for (int i = 0; i < groups.size(); ++i)
        rows << u"(%1,'%2')"_s.arg(i + 1).arg(groups.at(i));
    db.exec(u"INSERT INTO grupo VALUES "_s + rows.join(u','));
    Library lib(db.name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.grid->setRowsColorAltern(2);
    w.script.sql = u"SELECT nIdGrupo AS [Id], sGrupo AS [Texto] FROM grupo ORDER BY nIdGrupo"_s;
    w.grid->SendData_Db_To_Grid_Direct();
    platform::FlexGrid &g = w.fg();
    const platform::FlexGridModel &m = g.model();
    // The colour of each record shown, L or H; every painted cell of a row alike, the fixed
    // columns and the new-entry row left alone.
    const auto shown = [&] {
        QString out;
        for (int r = 1; r <= g.rows() - 2; ++r) {
            const qint64 c = m.backColor(r, 2).value_or(0);
            out += c == GridBands::k3DLight ? u'L' : c == GridBands::k3DHighlight ? u'H' : u'?';
            if (m.backColor(r, 0) || m.backColor(r, 1))
                out += u'!';
        }
        if (m.backColor(g.rows() - 1, 2))
            out += u'!';
        return out;
    };
    QCOMPARE(shown(), u"LLHHHLLHLL"_s);
    QCOMPARE(g.row(), 1);
    QCOMPARE(g.textMatrix(1, 0), u"0"_s); // the marker, the grid not focused
    QCOMPARE(m.fontName(1, 0).value_or(QString()), u"Marlett"_s);
    QCOMPARE(g.col(), 0);

    // Arrow Down to the page's last record row: the window moves one record, colours stay.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.rowData(1), 2);
    QCOMPARE(shown(), u"LHHHLLHLLL"_s);
    QCOMPARE(g.row(), 9);
    QCOMPARE(g.textMatrix(9, 0), u"0"_s);
    for (int r = 1; r < g.rows(); ++r)
        QCOMPARE(g.textMatrix(r, 0).isEmpty(), r != 9);
    // And back up to row 1: one record back, the colours as at first.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.rowData(1), 1);
    QCOMPARE(shown(), u"LLHHHLLHLL"_s);

    // A column the result does not have colours nothing and fails no page.
    w.grid->setRowsColorAltern(9);
    QCOMPARE(w.grid->RowsColorAltern().toInt(), 9);
    w.grid->Page_Movement(34);
    QCOMPARE(g.rowData(1), 11);
    for (int r = 1; r < g.rows(); ++r)
        QVERIFY(!m.backColor(r, 2));
    // Back on the page drawn last, its colours as they were.
    w.grid->setRowsColorAltern(2);
    w.grid->Page_Movement(36);
    QCOMPARE(shown(), u"LLHHHLLHLL"_s);
}

void TstGridColour::settingTheColourColumn()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    testsupport::ScratchDatabase db;
    gridtest::createTables(db);
    Library lib(db.name);
    Window w;
    // Before any data a title names no column yet.
    w.grid->setRowsColorAltern(u"Texto"_s);
    QCOMPARE(w.grid->RowsColorAltern(), QVariant(qint16(0)));
    gridtest::loadSeq(w, 20);
    w.grid->setRowsColorAltern(u"texto"_s);
    QCOMPARE(w.grid->RowsColorAltern(), QVariant(qint16(2)));
    w.grid->setRowsColorAltern(u"1"_s);
    QCOMPARE(w.grid->RowsColorAltern(), QVariant(qint16(1)));
    // A title no column has: the column model's message, then a failure; the column stays.
    platform::ui::TestHook::clear();
    long error = 0;
    try {
        w.grid->setRowsColorAltern(u"Nada"_s);
    } catch (const OvError &e) {
        error = e.number;
    }
    QCOMPARE(error, 13L);
    QCOMPARE(platform::ui::TestHook::shown().size(), 1);
    QCOMPARE(w.grid->RowsColorAltern(), QVariant(qint16(1)));
}

QTEST_MAIN(TstGridColour)
#include "tst_grid_colour.moc"
