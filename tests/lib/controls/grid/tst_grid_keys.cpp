// The grid's keys and mouse, driven through its control on a shown window over the test server:
// the record operation each key and toolbar action throws, Enter, Insert, the title click, the
// row copy, tooltips and pointers, drag scrolling and the key help.
#include "grid_fixture.h"

#include "platform/widgets/ui/Keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::eGridAction;
using OvControls::eRecOperation;
namespace keys = platform::keys;

namespace {

const QStringList kOps { u"insert"_s, u"delete"_s, u"edit"_s, u"consult"_s };

// What the host hears: record operations (answered False) and the keys' ends.
struct Heard
{
    explicit Heard(OvControls::Ov_C_Grid &g)
    {
        QObject::connect(&g, &OvControls::Ov_C_Grid::evtRecOperation, &context,
            [this](eRecOperation &op, qint32 &row, qint32 &, bool &) {
                ops << kOps.at(int(op));
                rows << row;
            });
        QObject::connect(&g, &OvControls::Ov_C_Grid::evtKeyUp, &context,
            [this](int &keyCode, int &shift, qint32 &) { keyUps << QPair(keyCode, shift); });
    }
    QStringList ops;
    QList<qint32> rows;
    QList<QPair<int, int>> keyUps;
    QObject context;
};

// The centre of a cell in pixels; every row is as high as the current one.
QPoint cellPoint(const platform::FlexGrid &g, int row, int col)
{
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += g.colWidth(c);
    const int height = g.cellHeight();
    return { platform::twips::px(x + g.colWidth(col) / 2),
        platform::twips::px(row * height + height / 2) };
}

void mouseMoveTo(platform::FlexGrid &g, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(
        QEvent::MouseMove, at, g.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &move);
}

void mouseMoveHeld(platform::FlexGrid &g, QPoint at)
{
    mouseMoveTo(g, at, Qt::LeftButton);
}

} // namespace

class TstGridKeys final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void operations_data();
    void operations();
    void enterMovesTheFocusOn();
    void insertGoesToTheNewEntryRow_data();
    void insertGoesToTheNewEntryRow();
    void titleClicksSortOnlyWhenAllowed_data();
    void titleClicksSortOnlyWhenAllowed();
    void theSelectorsRightClickCopiesTheRow();
    void tooltipsPointersAndDragScrolling();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridKeys::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridKeys::init()
{
    keys::reset();
    platform::ui::TestHook::clear();
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
}

void TstGridKeys::cleanup()
{
    keys::reset();
    m_db.reset();
}

// How: -1 Space with the shift state, -2 a double click on the current row, else a toolbar
// action. What the host is thrown ("" nothing).
void TstGridKeys::operations_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("prioritize");
    QTest::addColumn<bool>("newEntryRow"); // the current row has no id
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("thrown");
    const int space = -1;
    const int dbl = -2;
    QTest::newRow("Space consults") << false << false << false << space << 0 << u"consult"_s;
    QTest::newRow("Ctrl+Space edits") << false << false << false << space << 2 << u"edit"_s;
    QTest::newRow("Ctrl+Shift+Space is Space")
        << false << false << false << space << 3 << u"consult"_s;
    QTest::newRow("editing first: Space edits")
        << false << true << false << space << 0 << u"edit"_s;
    QTest::newRow("editing first: Ctrl+Space consults")
        << false << true << false << space << 2 << u"consult"_s;
    QTest::newRow("editing first: Ctrl+Shift+Space")
        << false << true << false << space << 3 << u"edit"_s;
    QTest::newRow("Space on the new-entry row")
        << false << false << true << space << 0 << u"insert"_s;
    QTest::newRow("Ctrl+Space on it") << false << true << true << space << 2 << u"insert"_s;
    QTest::newRow("an editable grid edits in place")
        << true << false << false << space << 0 << QString();
    QTest::newRow("edit") << false << false << false << int(OvControls::ga_edit) << 0 << u"edit"_s;
    QTest::newRow("edit, editing first")
        << false << true << false << int(OvControls::ga_edit) << 0 << u"edit"_s;
    QTest::newRow("edit on the new-entry row")
        << false << false << true << int(OvControls::ga_edit) << 0 << u"insert"_s;
    QTest::newRow("consult") << false << false << false << int(OvControls::ga_consult) << 0
                             << u"consult"_s;
    QTest::newRow("consult, editing first")
        << false << true << false << int(OvControls::ga_consult) << 0 << u"consult"_s;
    QTest::newRow("consult on the new-entry row")
        << false << false << true << int(OvControls::ga_consult) << 0 << QString();
    QTest::newRow("delete") << false << false << false << int(OvControls::ga_delete) << 0
                            << u"delete"_s;
    QTest::newRow("delete on the new-entry row")
        << false << false << true << int(OvControls::ga_delete) << 0 << QString();
    QTest::newRow("none") << false << false << false << int(OvControls::ga_none) << 0 << QString();
    QTest::newRow("double click") << false << false << false << dbl << 0 << u"consult"_s;
    QTest::newRow("double click, editing first") << false << true << false << dbl << 0 << u"edit"_s;
    QTest::newRow("double click on the new-entry row")
        << false << false << true << dbl << 0 << u"insert"_s;
}

void TstGridKeys::operations()
{
    QFETCH(bool, editable);
    QFETCH(bool, prioritize);
    QFETCH(bool, newEntryRow);
    QFETCH(int, how);
    QFETCH(int, shift);
    QFETCH(QString, thrown);
    Library lib(m_db->name);
    Window w;
    w.grid->setEditableCells(editable);
    w.grid->setPrioritizeEdition(prioritize);
    gridtest::loadSeq(w, 5);
    platform::FlexGrid &g = w.fg();
    const int row = newEntryRow ? g.rows() - 1 : 3;
    g.setRow(row);
    Heard heard(*w.grid);
    if (how == -1) {
        Qt::KeyboardModifiers mods;
        if (shift & 1)
            mods |= Qt::ShiftModifier;
        if (shift & 2)
            mods |= Qt::ControlModifier;
        QTest::keyClick(&g, Qt::Key_Space, mods);
        // The modifiers' own keys come first.
        QCOMPARE(heard.keyUps.constLast(), (QPair<int, int>(32, shift)));
    } else if (how == -2) {
        // A double click's first press and release, then the second press.
        QTest::mouseClick(&g, Qt::LeftButton, {}, cellPoint(g, row, 2));
        QTest::mouseDClick(&g, Qt::LeftButton, {}, cellPoint(g, row, 2));
        QTest::mouseRelease(&g, Qt::LeftButton, {}, cellPoint(g, row, 2));
    } else {
        w.grid->DoAction(eGridAction(how));
    }
    QCOMPARE(heard.ops, thrown.isEmpty() ? QStringList() : QStringList { thrown });
    if (!thrown.isEmpty())
        QCOMPARE(heard.rows.constFirst(), row);
    // Toolbar actions that stand for a key end as the key does.
    if (how > 0 && !thrown.isEmpty())
        QCOMPARE(heard.keyUps.size(), 1);
}

void TstGridKeys::enterMovesTheFocusOn()
{
    Library lib(m_db->name);
    Window w;
    auto *next = new QLineEdit(w.host.get());
    next->setObjectName(u"txtNext"_s);
    platform::Control(next).move(120, 3400, 2000, 300);
    gridtest::loadSeq(w, 5);
    w.host->Load(); // the form manager finds its status bar
    QVERIFY(gridtest::showActive(w));
    platform::FlexGrid &g = w.fg();
    g.setFocus();
    QVERIFY(g.hasFocus());
    // The key help of a grid with rows, and the marker in its focused form.
    QCOMPARE(w.host->frm->Status_Panel_Get(1), u"F12: Opciones"_s);
    QCOMPARE(g.textMatrix(g.row(), 0), u"8"_s);
    Heard heard(*w.grid);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(heard.keyUps, (QList<QPair<int, int>> { { 0, 0 } }));
    QCOMPARE(g.row(), 1); // the control did not move on with it
    QCoreApplication::processEvents();
    QVERIFY(next->hasFocus());
    // Gone to another control, the marker shows the grid without the focus.
    QCOMPARE(g.textMatrix(g.row(), 0), u"0"_s);
    QVERIFY(heard.ops.isEmpty());
}

void TstGridKeys::insertGoesToTheNewEntryRow_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("viaToolbar");
    QTest::newRow("a list, the key") << false << false;
    QTest::newRow("a list, the toolbar") << false << true;
    QTest::newRow("an editable grid") << true << false;
}

void TstGridKeys::insertGoesToTheNewEntryRow()
{
    QFETCH(bool, editable);
    QFETCH(bool, viaToolbar);
    Library lib(m_db->name);
    Window w;
    w.grid->setEditableCells(editable);
    gridtest::loadSeq(w, 100);
    platform::FlexGrid &g = w.fg();
    Heard heard(*w.grid);
    if (viaToolbar)
        w.grid->DoAction(OvControls::ga_add);
    else
        QTest::keyClick(&g, Qt::Key_Insert);
    QCOMPARE(g.rowData(1), 92);
    QCOMPARE(g.rows(), 11);
    QCOMPARE(g.textMatrix(9, 1), u"100"_s);
    QCOMPARE(g.row(), 10);
    QCOMPARE(w.grid->nId(), 0);
    QCOMPARE(heard.ops, editable ? QStringList() : QStringList { u"insert"_s });
    QCOMPARE(heard.keyUps, (QList<QPair<int, int>> { { 45, 0 } }));
}

void TstGridKeys::titleClicksSortOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("ffo");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("asked"); // the sort was looked into
    QTest::newRow("enabled") << true << 20 << true;
    QTest::newRow("not enabled") << false << 20 << false;
    QTest::newRow("an empty grid") << true << 0 << false;
}

void TstGridKeys::titleClicksSortOnlyWhenAllowed()
{
    QFETCH(bool, ffo);
    QFETCH(int, records);
    QFETCH(bool, asked);
    Library lib(m_db->name);
    Window w;
    w.grid->setEnable_Internal_FFO_Operations(ffo);
    gridtest::loadSeq(w, records);
    platform::FlexGrid &g = w.fg();
    // The host allows no sort, so a look into it ends in the refusal.
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtAllowFFO, this,
        [](qint32 &, bool &allowed) { allowed = false; });
    QStringList clicks;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtClick, this,
        [&clicks](bool &titles) { clicks << (titles ? u"titles"_s : u"cells"_s); });
    const QStringList before = w.row(1);
    QTest::mouseClick(&g, Qt::LeftButton, {}, cellPoint(g, 0, 2));
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(shown.at(0).prompt, u"No está permitido ordenar por esta columna."_s);
        QCOMPARE(shown.at(0).title, u"Aviso"_s);
    }
    QCOMPARE(clicks, QStringList { u"titles"_s });
    QCOMPARE(w.row(1), before);
    QVERIFY(g.row() >= g.fixedRows() || g.rows() <= 1);
}

void TstGridKeys::theSelectorsRightClickCopiesTheRow()
{
    Library lib(m_db->name);
    m_db->exec(u"CREATE TABLE copia (nIdCopia INT PRIMARY KEY, sA VARCHAR(5), sB VARCHAR(5),"
               u" sX VARCHAR(5), sC VARCHAR(5))"_s);
    m_db->exec(u"INSERT INTO copia VALUES (1,'A','B','X','C'), (2,'D','E','F','G')"_s);
    Window w;
    w.grid->setColsCtlType(u"ntttt"_s);
    w.grid->setColsWidthPercent(u"0,30,30,0,30"_s);
    w.script.sql = u"SELECT nIdCopia AS [Id], sA AS [Texto], sB AS [Nota], sX AS [Fecha],"
                   u" sC AS [Peso] FROM copia ORDER BY nIdCopia"_s;
    w.grid->SendData_Db_To_Grid_Direct();
    platform::FlexGrid &g = w.fg();
    QGuiApplication::clipboard()->setText(u"antes"_s);
    QTest::mouseClick(&g, Qt::RightButton, {}, cellPoint(g, 1, 0));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"A\tB\tC\t"_s);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"La fila ha sido copiada al portapapeles."_s);
    QCOMPARE(shown.at(0).title, u"Aviso"_s);
    QCOMPARE(shown.at(0).style, int(platform::ui::vbExclamation));
    // The row under the mouse, whichever is current.
    QTest::mouseClick(&g, Qt::RightButton, {}, cellPoint(g, 2, 0));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"D\tE\tG\t"_s);
    QCOMPARE(g.row(), 1);
}

void TstGridKeys::tooltipsPointersAndDragScrolling()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsHelp(u"El número|La fila"_s);
    gridtest::loadSeq(w, 60);
    QVERIFY(gridtest::showActive(w));
    platform::FlexGrid &g = w.fg();
    bool hostTakesIt = false;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtColsHelp, this,
        [&hostTakesIt](qint32 &col, QString &help, bool &taken) {
            help = help + u" ("_s + QString::number(col) + u')';
            taken = hostTakesIt;
        });
    mouseMoveTo(g, cellPoint(g, 3, 2));
    QCOMPARE(g.toolTip(), u"La fila (2)"_s);
    QCOMPARE(g.mousePointer(), 0);
    hostTakesIt = true;
    mouseMoveTo(g, cellPoint(g, 4, 2));
    QCOMPARE(g.toolTip(), QString());
    hostTakesIt = false;
    // The last record row of the full page, with records beyond it, shows where a drag scrolls;
    // the first row of the first page does not; the top-left cell fits the columns.
    mouseMoveTo(g, cellPoint(g, 10, 2));
    QCOMPARE(g.mousePointer(), 7);
    mouseMoveTo(g, cellPoint(g, 1, 2));
    QCOMPARE(g.mousePointer(), 0);
    mouseMoveTo(g, cellPoint(g, 0, 0));
    QCOMPARE(g.mousePointer(), 9);

    QTimer *timer = w.grid->findChild<QTimer *>(u"grdList_scrolltimer"_s);
    timer->setInterval(3600 * 1000); // no tick of its own
    const QPoint start = cellPoint(g, 5, 2);
    // A drag is measured from the mouse's last move.
    mouseMoveTo(g, start);
    QTest::mousePress(&g, Qt::LeftButton, {}, start);
    QCOMPARE(w.grid->nId(), 5);
    // Slowly up: 5 pixels are 75 twips.
    mouseMoveHeld(g, start - QPoint(0, 5));
    QCOMPARE(w.grid->nId(), 5);
    QVERIFY(!timer->isActive());
    // Quickly up, 150 twips since the last move: the next records while the button is held.
    mouseMoveHeld(g, start - QPoint(0, 15));
    QCOMPARE(w.grid->nId(), 6);
    QVERIFY(timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(w.grid->nId(), 7);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, start - QPoint(0, 15));
    QVERIFY(!timer->isActive());
    QCOMPARE(w.grid->nId(), 7);
    // Down, quickly: the previous records.
    mouseMoveTo(g, start);
    QTest::mousePress(&g, Qt::LeftButton, {}, start);
    mouseMoveHeld(g, start + QPoint(0, 15));
    QCOMPARE(w.grid->nId(), 4);
    // The focus gone, the scrolling stops.
    QVERIFY(timer->isActive());
    g.clearFocus();
    QVERIFY(!timer->isActive());
}

QTEST_MAIN(TstGridKeys)
#include "tst_grid_keys.moc"
