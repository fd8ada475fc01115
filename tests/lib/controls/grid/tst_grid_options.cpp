// What an apply of the options dialog does to the grid's statement: the filters narrow the
// host's own condition, an apply without them brings it back, an order replaces the host's.
#include "grid_fixture.h"

#include "controls/grid/Ov_F_Grid.h"
#include "platform/core/vb/OvError.h"

#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;

class TstGridOptions final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        m_db = std::make_unique<testsupport::ScratchDatabase>();
        gridtest::createTables(*m_db);
    }
    void cleanup() { m_db.reset(); }
    void filtersNarrowTheHostsCondition();
    void aRefusedApplyKeepsTheGrid();
    void openingTheDialog_data();
    void openingTheDialog();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridOptions::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridOptions::filtersNarrowTheHostsCondition()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 50);
    QCOMPARE(w.grid->RecordsQy(), 50);
    w.grid->SQL_Apply({}, u"(NIDSEQ >= 45)"_s, {});
    QCOMPARE(w.grid->RecordsQy(), 6);
    QCOMPARE(w.grid->SQLValues(), QVariantList { 50 });
    // The next apply starts from the host's statement again.
    w.grid->SQL_Apply({}, u"(NIDSEQ <= 3)"_s, u"NIDSEQ DESC"_s);
    QCOMPARE(w.grid->RecordsQy(), 3);
    QCOMPARE(w.fg().textMatrix(1, 1), u"3"_s);
    w.grid->SQL_Apply({}, {}, {});
    QCOMPARE(w.grid->RecordsQy(), 50);
    QCOMPARE(w.fg().textMatrix(1, 1), u"1"_s);
}

void TstGridOptions::aRefusedApplyKeepsTheGrid()
{
    Library lib(m_db->name);
    Window w;
    gridtest::loadSeq(w, 20);
    const QString sql = w.grid->SQL();
    bool refused = false;
    try {
        w.grid->SQL_Apply({}, u"(NADA >= 1)"_s, {});
    } catch (const OvError &) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(w.grid->SQL(), sql);
    QCOMPARE(w.grid->SQLValues(), QVariantList { 20 });
    QCOMPARE(w.grid->RecordsQy(), 20);
    w.grid->RefreshData();
    QCOMPARE(w.grid->RecordsQy(), 20);
}

void TstGridOptions::openingTheDialog_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a master user's list") << u"master"_s << QString() << true;
    QTest::newRow("not a master user")
        << u"user"_s << u"Sólo los usuarios del grupo Maestro pueden acceder a esta opción."_s
        << false;
    QTest::newRow("a static grid")
        << u"static"_s << u"Esta es una tabla estática que no puede ser manipulada."_s << false;
    QTest::newRow("no rows") << u"empty"_s << QString() << false;
    QTest::newRow("on the shown page of its tabs") << u"tab1"_s << QString() << true;
    QTest::newRow("on a page not shown") << u"tab0"_s << QString() << false;
    QTest::newRow("in tabs without its page set") << u"tab-1"_s << QString() << true;
}

void TstGridOptions::openingTheDialog()
{
    QFETCH(QString, grid);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    Library lib(m_db->name);
    Window w;
    w.grid->setIsMasterUser(grid != u"user"_s);
    w.grid->setEnable_Internal_FFO_Operations(grid != u"static"_s);
    w.grid->setEditableCells(true);
    w.grid->setGridWindowHiddenOptions(u"5"_s);
    gridtest::loadSeq(w, 5);
    if (grid == u"empty"_s)
        w.grid->CleanAll();
    if (grid.startsWith(u"tab"_s)) {
        // The grid on the second page of the window's tabs, that page shown.
        auto *tabs = new QTabWidget(w.host.get());
        tabs->setObjectName(u"SSTab1"_s);
        tabs->addTab(new QWidget, u"Uno"_s);
        auto *page = new QWidget;
        tabs->addTab(page, u"Dos"_s);
        tabs->setCurrentIndex(1);
        w.host->grid->setParent(page);
        w.grid->nInTab = qint16(grid.mid(3).toInt());
    }
    QVERIFY(gridtest::showActive(w));
    // The dialog, once up, is closed again at once.
    QTimer::singleShot(0, this, [] {
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (auto *dialog = qobject_cast<OvControls::Ov_F_Grid *>(f)) {
                QVERIFY(QTest::qWaitForWindowActive(dialog->outerWidget()));
                dialog->Unload();
            }
        }
    });
    int after = 0;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtAfterOptions, this, [&after] { ++after; });
    platform::ui::TestHook::clear();
    w.grid->DoAction(OvControls::ga_options);
    QCOMPARE(after, opened ? 1 : 0);
    const auto shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(shown.first().prompt, message);
        QCOMPARE(shown.first().title, u"Aviso"_s);
        QCOMPARE(QApplication::focusWidget(), w.host->grid);
    }
    // An editable grid loses its order and filter tools.
    QCOMPARE(w.grid->sGdWndDisabledOptions, opened ? u"1,2,5"_s : u"5"_s);
}

QTEST_MAIN(TstGridOptions)
#include "tst_grid_options.moc"
