// A window's data grid from the kit: the settings it is given, each grid event reaching the
// window's handler once (also after a second set-up), and the grid's release.
#include "kit/ListGrid.h"

#include "controls/grid/Ov_C_Grid.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QMap>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;
using OvControls::Ov_C_Grid;

namespace {

// Settings that reach no server: the master user's right is read from the database.
const Kivora::kit::ListGridSettings kOffline {
    .types = u"ntt"_s, .widths = u"0,50,50"_s, .exportFolder = false, .masterUser = false
};

// Every event handler, counting its calls by name.
Kivora::kit::ListGridEvents counting(QMap<QString, int> &calls)
{
    Kivora::kit::ListGridEvents events;
    events.buildSql = [&calls](QString &, QString &, QVariantList &) { ++calls[u"buildSql"_s]; };
    events.recOperation = [&calls](int op, bool &success) {
        QCOMPARE(op, int(OvControls::rop_Delete));
        success = true;
        ++calls[u"recOperation"_s];
    };
    events.cancelDisplay = [&calls](bool &) { ++calls[u"cancelDisplay"_s]; };
    events.dblClick = [&calls](bool &, bool &) { ++calls[u"dblClick"_s]; };
    events.afterDisplay = [&calls] { ++calls[u"afterDisplay"_s]; };
    events.comboDropDown = [&calls](qint32 &) { ++calls[u"comboDropDown"_s]; };
    events.allowFfo = [&calls](qint32 &, bool &) { ++calls[u"allowFfo"_s]; };
    events.keyUp = [&calls](int &, int &, qint32 &) { ++calls[u"keyUp"_s]; };
    return events;
}

// Raises every event once; true when a handler answered the record operation.
bool emitAll(Ov_C_Grid &gd)
{
    QString sql;
    QString replacing;
    QVariantList values;
    emit gd.evtBuildSQL(sql, replacing, values);
    OvControls::eRecOperation op = OvControls::rop_Delete;
    qint32 row = 1;
    qint32 col = 1;
    bool flag = false;
    bool success = false;
    emit gd.evtRecOperation(op, row, col, success);
    const bool answered = success;
    emit gd.evtCancelDisplay(flag);
    emit gd.evtDblClick(flag, success);
    emit gd.evtAfterDisplay();
    emit gd.evtComboDropDown(col);
    emit gd.evtAllowFFO(col, success);
    int key = 0;
    int shift = 0;
    emit gd.evtKeyUp(key, shift, row);
    return answered;
}

} // namespace

class TstKitListGrid final : public QObject
{
    Q_OBJECT

private slots:
    void eachEventReachesItsHandlerOnce();
    void takesTheSettings();
    void releasesTheGrid();
};

void TstKitListGrid::eachEventReachesItsHandlerOnce()
{
    QWidget window;
    auto *host = new platform::FlexGrid(&window);
    Kivora::kit::ListGrid gd;
    QMap<QString, int> calls;
    // Set up twice, as a window loaded again: the first grid and its connections are gone.
    gd.setup(host, &window, counting(calls), kOffline);
    QPointer<Ov_C_Grid> first = gd.get();
    gd.setup(host, &window, counting(calls), kOffline);
    QVERIFY(first.isNull());
    QVERIFY(emitAll(*gd));
    QCOMPARE(calls.size(), 8);
    for (auto it = calls.cbegin(); it != calls.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));

    // Events without a handler are not connected.
    calls.clear();
    gd.setup(host, &window, {}, kOffline);
    QVERIFY(!emitAll(*gd));
    QVERIFY(calls.isEmpty());
}

void TstKitListGrid::takesTheSettings()
{
    QWidget window;
    auto *host = new platform::FlexGrid(&window);
    host->setObjectName(u"grid"_s);
    Kivora::kit::ListGrid gd;
    QVERIFY(!gd);
    Ov_C_Grid &grid = gd.setup(host, &window, {}, kOffline);
    QCOMPARE(gd.get(), &grid);
    QCOMPARE(grid.sControlName, u"grid"_s);
    QVERIFY(grid.Enable_Internal_FFO_Operations());
    QVERIFY(grid.PrioritizeEdition());
    QVERIFY(grid.Directory_For_Export().isEmpty());
    QVERIFY(!grid.isMasterUser());

    Kivora::kit::ListGridSettings own = kOffline;
    own.internalFfo = false;
    own.prioritizeEdition = false;
    Ov_C_Grid &other = gd.setup(host, &window, {}, own);
    QVERIFY(!other.Enable_Internal_FFO_Operations());
    QVERIFY(!other.PrioritizeEdition());
}

void TstKitListGrid::releasesTheGrid()
{
    auto window = std::make_unique<QWidget>();
    auto *host = new platform::FlexGrid(window.get());
    Kivora::kit::ListGrid gd;
    gd.setup(host, window.get(), {}, kOffline);
    QPointer<Ov_C_Grid> grid = gd.get();
    gd.reset();
    QVERIFY(grid.isNull());
    QVERIFY(!gd);

    // Released later: alive until the loop runs, and then gone.
    gd.setup(host, window.get(), {}, kOffline);
    grid = gd.get();
    gd.resetLater();
    QVERIFY(!gd);
    QVERIFY(!grid.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(grid.isNull());

    // A window gone before the loop runs again takes it along.
    gd.setup(host, window.get(), {}, kOffline);
    grid = gd.get();
    gd.resetLater();
    window.reset();
    QVERIFY(grid.isNull());
}

QTEST_MAIN(TstKitListGrid)
#include "tst_kit_listgrid.moc"
