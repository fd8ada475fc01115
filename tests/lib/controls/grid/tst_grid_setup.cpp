// The grid object over its host's grid control: what set-up does to the control and the host,
// and what the object leaves behind.
#include "grid_fixture.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;

class TstGridSetup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gridtest::prepare(); }
    void preparesTheControl();
    void addsNamedControlsAndTakesThemAway_data();
    void addsNamedControlsAndTakesThemAway();
    void aHostGoneFirstIsSafe();
    void anObjectNeverSetUpLeavesQuietly();
    void simplePropertiesBeforeTheFirstLoad();
};

void TstGridSetup::preparesTheControl()
{
    Library lib;
    Window w;
    const platform::FlexGrid &g = w.fg();
    const platform::Control gc(w.host->grid);
    QCOMPARE(g.rows(), 0);
    QCOMPARE(g.cols(), 3);
    QCOMPARE(g.fixedCols(), 2);
    QCOMPARE(g.rowHeightMin(), 270);
    QCOMPARE(g.selectionMode(), 1);
    QCOMPARE(g.scrollBars(), 0);
    QCOMPARE(g.highLight(), 0);
    QCOMPARE(g.gridColor(), 0x808080);
    QCOMPARE(g.backColorBkg(), 0x808080);
    QCOMPARE(g.mousePointer(), 99);
    // Room for the scroll bar, and whole rows: eleven of 270 twips and the border's 50.
    QCOMPARE(gc.width(), 9000);
    QCOMPARE(gc.height() / 270, 11);
    QCOMPARE(w.grid->sControlName, u"grdList"_s);
    QCOMPARE(w.grid->nInTab, qint16(-1));
    QCOMPARE(w.grid->FormCurrent(), w.host.get());
    // Only the host makes a user a master user.
    QVERIFY(!w.grid->isMasterUser());
    QVERIFY(!w.grid->Enable_Internal_FFO_Operations());
}

void TstGridSetup::addsNamedControlsAndTakesThemAway_data()
{
    QTest::addColumn<bool>("scrollbar");
    QTest::newRow("with its scroll bar") << true;
    QTest::newRow("without") << false;
}

void TstGridSetup::addsNamedControlsAndTakesThemAway()
{
    QFETCH(bool, scrollbar);
    Library lib;
    Window w(u"frmList"_s, scrollbar);
    const QStringList names { u"grdList_textbox"_s, u"grdList_combo"_s, u"grdList_frameCk"_s,
        u"grdList_checkbox"_s, u"grdList_scroll"_s };
    for (const QString &name : names)
        QVERIFY2(!platform::findControl(w.host.get(), name).isNull(), qPrintable(name));
    auto *frame = qobject_cast<QFrame *>(platform::findControl(w.host.get(), names[2]).widget());
    QVERIFY(frame && !frame->isVisibleTo(w.host.get()));
    QCOMPARE(platform::findControl(w.host.get(), names[0]).widget()->parentWidget(), frame);
    QCOMPARE(platform::findControl(w.host.get(), names[3]).widget()->parentWidget(), frame);

    const platform::Control gc(w.host->grid);
    const platform::Control sb(platform::findControl(w.host.get(), names[4]));
    QCOMPARE(sb.visible(), scrollbar);
    QCOMPARE(gc.width(), scrollbar ? 9000 : 9180);
    if (scrollbar) {
        // It stands over the grid's right edge, as tall as the grid (to the pixel).
        QVERIFY(qAbs(sb.left() - (gc.left() + gc.width() - 100)) < 15);
        QCOMPARE(sb.top(), gc.top());
        QCOMPARE(sb.height(), gc.height());
    }

    w.grid.reset();
    for (const QString &name : names)
        QVERIFY2(platform::findControl(w.host.get(), name).isNull(), qPrintable(name));
}

void TstGridSetup::aHostGoneFirstIsSafe()
{
    Library lib;
    Window w;
    w.host.reset();
    w.grid.reset();
}

void TstGridSetup::anObjectNeverSetUpLeavesQuietly()
{
    Library lib;
    auto host = std::make_unique<gridtest::Host>();
    const int before = int(platform::Controls(host.get()).size());
    {
        OvControls::Ov_C_Grid grid;
        QCOMPARE(grid.RecordsQy(), 0);
    }
    QCOMPARE(int(platform::Controls(host.get()).size()), before);
}

void TstGridSetup::simplePropertiesBeforeTheFirstLoad()
{
    Library lib;
    Window w;
    QCOMPARE(w.grid->RecordsQy(), 0);
    QVERIFY(w.grid->pRecordset());
    QCOMPARE(w.grid->pRecordset()->State(), int(platform::ado::adStateClosed));
    w.grid->setBorder(5);
    QCOMPARE(w.grid->Border(), 5);
    // Kept, and applied once the grid has more columns than that.
    w.grid->setColsFixed(3);
    QCOMPARE(w.grid->ColsFixed(), qint16(2));
    QCOMPARE(w.grid->CellText(), QString());
    QCOMPARE(w.grid->ColWidth(1), 0);
}

QTEST_MAIN(TstGridSetup)
#include "tst_grid_setup.moc"
