// Paging over the one result on the test server: the paging keys, the one-row margin at the
// page's edges, record ids by position, the scroll bar and the wheel, held-button scrolling and
// the host window's resizes.
#include "grid_fixture.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/Keys.h"

#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::eGoTo;
using OvControls::eRecPos;
namespace keys = platform::keys;

namespace {

QScrollBar *scrollBar(const Window &w)
{
    return w.host->findChild<QScrollBar *>(u"grdList_scroll"_s);
}

QTimer *scrollTimer(const Window &w)
{
    return w.grid->findChild<QTimer *>(u"grdList_scrolltimer"_s);
}

// The timer's tick, as the event loop would deliver it.
void tick(QTimer *timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

} // namespace

class TstGridPaging final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagingKeys_data();
    void pagingKeys();
    void pagingKeysActOnRelease();
    void arrowsWalkTheWindowRecordByRecord();
    void anEmptyGridIgnoresTheKeys();
    void idsByPositionLeaveThePositionAlone();
    void movesById_data();
    void movesById();
    void dragAndWheelShowThePageAtTheValue();
    void heldButtonScrollingStopsOnRelease();
    void aResizeRelaysOnlyAPageThatNoLongerFits();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridPaging::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridPaging::init()
{
    keys::reset();
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
}

void TstGridPaging::cleanup()
{
    keys::reset();
    m_db.reset();
}

// Records, the grid's height in rows, the first record shown, the key: the first record shown
// after it and the row then.
void TstGridPaging::pagingKeys_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("firstAfter");
    QTest::addColumn<int>("rowAfter");
    QTest::newRow("PgDn from the first page") << 100 << 11 << 1 << 34 << 11 << 2;
    QTest::newRow("PgDn near the end lays the page to end there")
        << 100 << 11 << 85 << 34 << 92 << 2;
    QTest::newRow("PgUp on the first page") << 100 << 11 << 1 << 33 << 1 << 2;
    QTest::newRow("PgUp from the second page") << 100 << 11 << 11 << 33 << 1 << 2;
    QTest::newRow("PgUp a page back") << 100 << 11 << 45 << 33 << 35 << 2;
    QTest::newRow("End: the last record") << 100 << 11 << 1 << 35 << 92 << 9;
    QTest::newRow("Home") << 100 << 11 << 92 << 36 << 1 << 1;
    QTest::newRow("End on one page") << 5 << 11 << 1 << 35 << 1 << 5;
    QTest::newRow("PgDn on one page") << 5 << 11 << 1 << 34 << 1 << 2;
    QTest::newRow("an empty result keeps its page") << 0 << 11 << 0 << 34 << 0 << 1;
    QTest::newRow("another key") << 100 << 11 << 45 << 40 << 45 << 2;
    // Seven rows high: six records a page.
    QTest::newRow("PgDn, six a page") << 100 << 7 << 1 << 34 << 7 << 2;
    QTest::newRow("PgUp, six a page") << 100 << 7 << 30 << 33 << 24 << 2;
    QTest::newRow("End, six a page") << 100 << 7 << 1 << 35 << 96 << 5;
}

void TstGridPaging::pagingKeys()
{
    QFETCH(int, records);
    QFETCH(int, high);
    QFETCH(int, first);
    QFETCH(int, key);
    QFETCH(int, firstAfter);
    QFETCH(int, rowAfter);
    Library lib(m_db->name);
    Window w;
    const platform::Control gc(w.host->grid);
    gc.move(gc.left(), gc.top(), gc.width(), high * 270 + 50);
    gridtest::loadSeq(w, records);
    if (first > 1)
        scrollBar(w)->setValue(first - 1);
    const platform::FlexGrid &g = w.fg();
    QCOMPARE(g.rowData(1), first);
    w.grid->Page_Movement(key);
    QCOMPARE(g.rowData(1), firstAfter);
    QCOMPARE(g.row(), rowAfter);
    QCOMPARE(w.grid->nId(), g.rowData(rowAfter));
    if (firstAfter > 0)
        QCOMPARE(scrollBar(w)->value(), firstAfter - 1);
}

void TstGridPaging::pagingKeysActOnRelease()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 100);
    platform::FlexGrid &g = w.fg();
    QTest::keyPress(&g, Qt::Key_PageDown);
    // The control's own move is undone while the key is down.
    QCOMPARE(g.rowData(1), 1);
    QCOMPARE(g.row(), 1);
    QTest::keyRelease(&g, Qt::Key_PageDown);
    QCOMPARE(g.rowData(1), 11);
    QCOMPARE(g.row(), 2);
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g.rowData(1), 92);
    QCOMPARE(g.textMatrix(g.row(), 1), u"100"_s);
}

void TstGridPaging::arrowsWalkTheWindowRecordByRecord()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 20);
    platform::FlexGrid &g = w.fg();
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.row(), 9);
    QCOMPARE(g.rowData(1), 1);
    // The last record row of the full page: the window moves, the record stays one row in.
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.rowData(1), 2);
    QCOMPARE(g.row(), 9);
    QCOMPARE(w.grid->nId(), 10);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.rowData(1), 12);
    QCOMPARE(g.rows(), 11);
    QCOMPARE(g.row(), 10); // the new-entry row
    QCOMPARE(g.textMatrix(9, 1), u"20"_s);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.row(), 9);
    QCOMPARE(w.grid->nId(), 20);
    // Up onto row 1 while records lie before it: back one record, the record on row 2.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.rowData(1), 11);
    QCOMPARE(g.row(), 2);
    QCOMPARE(w.grid->nId(), 12);
    // The marker follows the current row and no other.
    for (int r = 1; r < g.rows(); ++r)
        QCOMPARE(g.textMatrix(r, 0).isEmpty(), r != 2);
}

void TstGridPaging::anEmptyGridIgnoresTheKeys()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setDontPutLastEmptyRow(true);
    gridtest::loadSeq(w, 0);
    platform::FlexGrid &g = w.fg();
    QCOMPARE(g.rows(), 0);
    int keyUps = 0;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtKeyUp, this,
        [&keyUps](int &, int &, qint32 &) { ++keyUps; });
    w.script.events.clear();
    for (const Qt::Key key : { Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
             Qt::Key_Down, Qt::Key_Delete, Qt::Key_Escape })
        QTest::keyClick(&g, key);
    for (const auto pos : { OvControls::rp_Current, OvControls::rp_FirstInPage,
             OvControls::rp_LastInPage, OvControls::rp_FirstInRs, OvControls::rp_LastInRs })
        QCOMPARE(w.grid->nId(pos), 0);
    QCOMPARE(keyUps, 0);
    QVERIFY(w.script.events.isEmpty());
    QCOMPARE(g.rows(), 0);
}

void TstGridPaging::idsByPositionLeaveThePositionAlone()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq WHERE nIdSeq <= 60"
                   u" ORDER BY nIdSeq"_s;
    w.grid->SendData_Db_To_Grid_Direct();
    scrollBar(w)->setValue(20);
    platform::ado::Recordset *rs = w.grid->pRecordset();
    const long position = rs->AbsolutePosition();
    QCOMPARE(position, 22L);
    const QList<QPair<eRecPos, int>> expected { { OvControls::rp_Current, 22 },
        { OvControls::rp_FirstInPage, 21 }, { OvControls::rp_LastInPage, 30 },
        { OvControls::rp_FirstInRs, 1 }, { OvControls::rp_LastInRs, 60 },
        { OvControls::rp_MaxInRs, 60 }, { OvControls::rp_MinInRs, 1 } };
    for (const auto &[pos, id] : expected) {
        QCOMPARE(w.grid->nId(pos), id);
        QCOMPARE(rs->AbsolutePosition(), position);
    }
    // Without the new-entry row the last row is the page's last record.
    w.grid->setDontPutLastEmptyRow(true);
    w.grid->RefreshData();
    QCOMPARE(w.fg().rows(), 11);
    QCOMPARE(w.grid->nId(OvControls::rp_LastInPage), 30);
}

void TstGridPaging::movesById_data()
{
    QTest::addColumn<bool>("noEmptyRow");
    QTest::addColumn<int>("first"); // the first record shown before
    QTest::addColumn<int>("row"); // the row selected before
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstAfter");
    QTest::addColumn<int>("idAfter");
    QTest::newRow("next") << false << 1 << 3 << int(OvControls::go_NextRecord) << 1 << 4;
    QTest::newRow("previous on the first row")
        << false << 1 << 1 << int(OvControls::go_PrevRecord) << 1 << 1;
    QTest::newRow("previous at the page's top")
        << false << 21 << 2 << int(OvControls::go_PrevRecord) << 20 << 21;
    QTest::newRow("next from the last row")
        << false << 1 << 11 << int(OvControls::go_NextRecord) << 1 << 1;
    QTest::newRow("last in page") << false << 21 << 2 << int(OvControls::go_LastInPage) << 22 << 30;
    QTest::newRow("last in page, no new-entry row")
        << true << 21 << 2 << int(OvControls::go_LastInPage) << 22 << 30;
    QTest::newRow("first in page") << false << 1 << 5 << int(OvControls::go_FirstInPage) << 1 << 1;
    QTest::newRow("next page") << false << 1 << 5 << int(OvControls::go_NextPage) << 11 << 12;
    QTest::newRow("previous page") << false << 21 << 5 << int(OvControls::go_PrevPage) << 11 << 12;
    QTest::newRow("first in the result")
        << false << 21 << 5 << int(OvControls::go_FirstInRs) << 1 << 1;
    QTest::newRow("last in the result")
        << false << 1 << 5 << int(OvControls::go_LastInRs) << 52 << 60;
}

void TstGridPaging::movesById()
{
    QFETCH(bool, noEmptyRow);
    QFETCH(int, first);
    QFETCH(int, row);
    QFETCH(int, to);
    QFETCH(int, firstAfter);
    QFETCH(int, idAfter);
    Library lib(m_db->name);
    Window w;
    w.grid->setDontPutLastEmptyRow(noEmptyRow);
    gridtest::loadSeq(w, 60);
    platform::FlexGrid &g = w.fg();
    if (first > 1)
        scrollBar(w)->setValue(first - 1);
    g.setRow(row);
    QCOMPARE(g.rowData(1), first);
    w.grid->nId_Go(eGoTo(to));
    QCOMPARE(g.rowData(1), firstAfter);
    QCOMPARE(w.grid->nId(), idAfter);
}

void TstGridPaging::dragAndWheelShowThePageAtTheValue()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 100);
    const platform::FlexGrid &g = w.fg();
    QScrollBar *sb = scrollBar(w);
    QCOMPARE(sb->maximum(), 91);
    // Each value a drag passes shows its page, not only the one the button is released on.
    sb->setSliderDown(true);
    sb->setSliderPosition(30);
    QCOMPARE(g.rowData(1), 31);
    QCOMPARE(g.row(), 2);
    sb->setSliderPosition(50);
    QCOMPARE(g.rowData(1), 51);
    sb->setSliderDown(false);
    QCOMPARE(g.rowData(1), 51);

    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), w.host->grid->mapToGlobal(QPointF(50, 50)), QPoint(),
            QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.host->grid, &event);
    };
    wheel(-120); // towards the user: later records
    QCOMPARE(g.rowData(1), 54);
    wheel(240);
    QCOMPARE(g.rowData(1), 48);
    // Half notches add up.
    wheel(-60);
    QCOMPARE(g.rowData(1), 48);
    wheel(-60);
    QCOMPARE(g.rowData(1), 51);
    sb->setValue(90);
    wheel(-360);
    QCOMPARE(g.rowData(1), 92);
}

void TstGridPaging::heldButtonScrollingStopsOnRelease()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 60);
    platform::FlexGrid &g = w.fg();
    QTimer *timer = scrollTimer(w);
    QVERIFY(timer);
    // Only the ticks below move it.
    timer->setInterval(3600 * 1000);

    // The button up: nothing moves and nothing keeps running.
    w.grid->DoAction(OvControls::ga_scrolldown);
    QCOMPARE(g.row(), 1);
    QVERIFY(!timer->isActive());

    keys::setDown(keys::vbKeyLButton, true);
    w.grid->DoAction(OvControls::ga_scrolldown);
    QCOMPARE(w.grid->nId(), 2);
    QVERIFY(timer->isActive());
    for (int i = 0; i < 12; ++i)
        tick(timer);
    QCOMPARE(w.grid->nId(), 14);
    QCOMPARE(g.rowData(1), 6); // the window moved record by record
    // A second call while it runs starts nothing of its own.
    w.grid->DoAction(OvControls::ga_scrollup);
    QCOMPARE(w.grid->nId(), 14);
    keys::setDown(keys::vbKeyLButton, false);
    tick(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(w.grid->nId(), 14);

    // The next press scrolls the other way.
    keys::setDown(keys::vbKeyLButton, true);
    w.grid->DoAction(OvControls::ga_scrollup);
    tick(timer);
    QCOMPARE(w.grid->nId(), 12);
    // A release over the grid stops it at once.
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!timer->isActive());
}

void TstGridPaging::aResizeRelaysOnlyAPageThatNoLongerFits()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 100);
    platform::FlexGrid &g = w.fg();
    scrollBar(w)->setValue(40);
    g.setRow(5);
    QTimer *paint = w.grid->findChild<QTimer *>(u"grdList_painttimer"_s);
    QVERIFY(paint);
    w.script.events.clear();

    // A burst of resizes is painted once; the page still fits, so it stays.
    for (int i = 0; i < 3; ++i)
        emit w.host->Resized();
    QVERIFY(paint->isActive());
    QCoreApplication::processEvents();
    QVERIFY(!paint->isActive());
    QVERIFY(w.script.events.isEmpty());
    QCOMPARE(g.rowData(1), 41);
    QCOMPARE(g.row(), 5);

    // A lower grid: whole rows only, and the page laid out again from the first record.
    const platform::Control gc(&g);
    gc.move(gc.left(), gc.top(), gc.width(), 2300);
    for (int i = 0; i < 3; ++i)
        emit w.host->Resized();
    QCoreApplication::processEvents();
    QCOMPARE(gc.height(), platform::twips::toTwips(platform::twips::px(8 * 270 + 50)));
    QCOMPARE(w.script.events.count(u"evtAfterDisplay"_s), 1);
    QCOMPARE(g.rowData(1), 1);
    QCOMPARE(g.rows(), 1 + 7 + 1);
    QCOMPARE(scrollBar(w)->height(), g.height());
}

QTEST_MAIN(TstGridPaging)
#include "tst_grid_paging.moc"
