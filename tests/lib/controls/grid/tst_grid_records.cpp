// Record operations thrown to the host and what the grid shows after them, and the record
// information on the host's status bar, over the test server.
#include "grid_fixture.h"
#include "grid_probe.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::GridProbe;
using OvControls::Ov_C_Grid;

namespace {

const QString kWeights = u"SELECT peso.nIdPeso AS [Id], peso.dFecha AS [Fecha],"
                         u" peso.nPeso AS [Peso], peso.sNota AS [Nota] FROM peso"
                         u" WHERE peso.nIdPeso > ? ORDER BY peso.nIdPeso"_s;
const QString kSeq = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq WHERE nIdSeq <= ?"
                     u" ORDER BY nIdSeq"_s;

struct Thrown
{
    int op;
    qint32 row;
    qint32 col;
};

// The host's handler: records what was thrown, runs its own work and answers.
struct Handler
{
    QList<Thrown> thrown;
    bool answer = false;
    std::function<void(OvControls::eRecOperation)> work;

    void connectTo(Ov_C_Grid &g, QObject *context)
    {
        QObject::connect(&g, &Ov_C_Grid::evtRecOperation, context,
            [this](OvControls::eRecOperation &op, qint32 &row, qint32 &col, bool &success) {
                thrown << Thrown { op, row, col };
                if (work)
                    work(op);
                success = answer;
            });
    }
};

void activate(QWidget *host)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(host, &e);
}

} // namespace

class TstGridRecords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theGate_data();
    void theGate();
    void noOperationInsideAnother();
    void aSimpleGridReloadsAtTheNextActivate_data();
    void aSimpleGridReloadsAtTheNextActivate();
    void anEditableGridReloadsAtOnce();
    void aDeleteKeepsThePage_data();
    void aDeleteKeepsThePage();
    void theRecordInformation();

private:
    void loadWeights(Window &w);
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridRecords::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridRecords::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
}

void TstGridRecords::cleanup()
{
    m_db.reset();
}

void TstGridRecords::loadWeights(Window &w)
{
    w.grid->setColsCtlType(u"nlet"_s);
    w.grid->setColsWidthPercent(u"0,30,30,40"_s);
    w.script.sql = kWeights;
    w.script.values = { 0 };
    w.grid->SendData_Db_To_Grid_Direct();
}

void TstGridRecords::theGate_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("row"); // 1 a note, 2 no note, 4 the new-entry row
    QTest::addColumn<bool>("noteRequired");
    QTest::addColumn<int>("dialogCol");
    QTest::addColumn<int>("col"); // thrown with this column; -1 nothing thrown
    using namespace OvControls;
    QTest::newRow("insert") << int(rop_Insert) << true << 4 << false << -1 << 0;
    QTest::newRow("insert, disabled") << int(rop_Insert) << false << 4 << false << -1 << -1;
    QTest::newRow("insert, a required cell empty")
        << int(rop_Insert) << true << 2 << true << -1 << -1;
    QTest::newRow("delete") << int(rop_Delete) << true << 1 << false << -1 << 0;
    QTest::newRow("delete, disabled") << int(rop_Delete) << false << 1 << false << -1 << -1;
    QTest::newRow("delete on the new-entry row")
        << int(rop_Delete) << true << 4 << false << -1 << -1;
    QTest::newRow("delete, a required cell empty")
        << int(rop_Delete) << true << 2 << true << -1 << 0;
    QTest::newRow("edit") << int(rop_Edit) << true << 1 << false << -1 << 2;
    QTest::newRow("edit, the dialog's column") << int(rop_Edit) << true << 1 << false << 2 << 3;
    QTest::newRow("edit, disabled") << int(rop_Edit) << false << 1 << false << -1 << -1;
    QTest::newRow("edit, a required cell empty") << int(rop_Edit) << true << 2 << true << -1 << -1;
    QTest::newRow("consult, disabled and a required cell empty")
        << int(rop_Consult) << false << 2 << true << -1 << 2;
}

void TstGridRecords::theGate()
{
    QFETCH(int, op);
    QFETCH(bool, enabled);
    QFETCH(int, row);
    QFETCH(bool, noteRequired);
    QFETCH(int, dialogCol);
    QFETCH(int, col);
    Library lib(m_db->name);
    Window w;
    loadWeights(w);
    Handler host;
    host.connectTo(*w.grid, this);
    if (noteRequired)
        w.grid->setColsRequired(u"4"_s);
    w.grid->nColWithItemSelected = dialogCol;
    GridProbe::setEnabled(*w.grid, enabled);
    GridProbe::selectRow(*w.grid, row);
    // The row marker leaves the current column at 0: the event names the column under the
    // mouse.
    const platform::FlexGrid &g = w.fg();
    const int x = platform::twips::px(g.colWidth(0)) + platform::twips::px(g.colWidth(1))
        + platform::twips::px(g.colWidth(2)) / 2;
    const int y = platform::twips::px(g.cellTop() + g.cellHeight() / 2);
    QMouseEvent move(QEvent::MouseMove, QPoint(x, y), w.host->grid->mapToGlobal(QPoint(x, y)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.host->grid, &move);
    QCOMPARE(g.mouseCol(), 2);
    QCOMPARE(w.fg().row(), row);

    GridProbe::throwOperation(*w.grid, OvControls::eRecOperation(op));
    if (col < 0) {
        QVERIFY(host.thrown.isEmpty());
        QCOMPARE(w.grid->RecOperation(), OvControls::rop_Insert);
        return;
    }
    QCOMPARE(host.thrown.size(), 1);
    QCOMPARE(host.thrown[0].op, op);
    QCOMPARE(host.thrown[0].row, row);
    QCOMPARE(host.thrown[0].col, col);
    QCOMPARE(w.grid->RecOperation(), OvControls::eRecOperation(op));
    QCOMPARE(w.grid->nColWithItemSelected, dialogCol);
    // Not carried out: nothing is owed.
    QCOMPARE(GridProbe::pendingReload(*w.grid), 0);
    QCOMPARE(w.grid->RecordsQy(), 3);
}

void TstGridRecords::noOperationInsideAnother()
{
    Library lib(m_db->name);
    Window w;
    loadWeights(w);
    Handler host;
    host.connectTo(*w.grid, this);
    host.work = [&w](OvControls::eRecOperation) {
        GridProbe::throwOperation(*w.grid, OvControls::rop_Insert);
        GridProbe::throwOperation(*w.grid, OvControls::rop_Consult);
    };
    GridProbe::selectRow(*w.grid, 1);
    GridProbe::throwOperation(*w.grid, OvControls::rop_Consult);
    QCOMPARE(host.thrown.size(), 1);

    // A failing handler: its error reaches the caller, and the next operation is thrown.
    host.work = [](OvControls::eRecOperation) { platform::Err::raise(5, u"el anfitrión"_s); };
    QString failure;
    try {
        GridProbe::throwOperation(*w.grid, OvControls::rop_Edit);
    } catch (const OvError &e) {
        failure = e.description;
    }
    QVERIFY2(failure.contains(u"\r\nOv_C_Grid::Throw_RecOperation"_s), qPrintable(failure));
    host.work = nullptr;
    GridProbe::throwOperation(*w.grid, OvControls::rop_Consult);
    QCOMPARE(host.thrown.size(), 3);
}

void TstGridRecords::aSimpleGridReloadsAtTheNextActivate_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("answer");
    QTest::newRow("insert") << int(OvControls::rop_Insert) << true;
    QTest::newRow("insert, not carried out") << int(OvControls::rop_Insert) << false;
    QTest::newRow("edit") << int(OvControls::rop_Edit) << true;
    QTest::newRow("edit, not carried out") << int(OvControls::rop_Edit) << false;
}

void TstGridRecords::aSimpleGridReloadsAtTheNextActivate()
{
    QFETCH(int, op);
    QFETCH(bool, answer);
    Library lib(m_db->name);
    Window w;
    w.host->Load();
    loadWeights(w);
    Handler host;
    host.connectTo(*w.grid, this);
    host.answer = answer;
    // The host's own record window does the work.
    host.work = [this](OvControls::eRecOperation thrown) {
        if (thrown == OvControls::rop_Insert)
            m_db->exec(u"INSERT INTO peso (nIdPaciente, dFecha, nPeso, sNota)"
                       u" VALUES (2, 20240401, 5, 'nuevo')"_s);
        else
            m_db->exec(u"UPDATE peso SET sNota = 'editada' WHERE nIdPeso = 2"_s);
    };
    GridProbe::selectRow(*w.grid, 2);
    GridProbe::throwOperation(*w.grid, OvControls::eRecOperation(op));
    QCOMPARE(host.thrown.size(), 1);
    const bool insert = op == OvControls::rop_Insert;
    QCOMPARE(GridProbe::pendingReload(*w.grid), answer ? (insert ? -2 : -1) : 0);
    QCOMPARE(w.grid->RecordsQy(), 3);
    QCOMPARE(w.fg().textMatrix(2, 4), QString());

    activate(w.host.get());
    QCOMPARE(GridProbe::pendingReload(*w.grid), 0);
    if (!answer) {
        QCOMPARE(w.grid->RecordsQy(), 3);
        QCOMPARE(w.fg().textMatrix(2, 4), QString());
    } else if (insert) {
        // The largest id under the statement, its values bound, is selected.
        QCOMPARE(w.grid->RecordsQy(), 4);
        QCOMPARE(w.grid->nId(), 4);
        QCOMPARE(w.grid->nId(OvControls::rp_MaxInRs), 4);
    } else {
        QCOMPARE(w.fg().row(), 2);
        QCOMPARE(w.fg().textMatrix(2, 4), u"editada"_s);
    }
    // Owed once only.
    m_db->exec(u"DELETE FROM peso WHERE nIdPeso = 1"_s);
    activate(w.host.get());
    QCOMPARE(w.grid->RecordsQy(), answer && insert ? 4 : 3);
}

void TstGridRecords::anEditableGridReloadsAtOnce()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setEditableCells(true);
    loadWeights(w);
    Handler host;
    host.connectTo(*w.grid, this);
    host.answer = true;
    std::unique_ptr<platform::ado::Connection> other = testsupport::rootSession(m_db->name);
    qint32 stored = 0;
    host.work = [&](OvControls::eRecOperation thrown) {
        if (thrown != OvControls::rop_Insert) {
            m_db->exec(u"UPDATE peso SET sNota = 'editada' WHERE nIdPeso = 2"_s);
            return;
        }
        stored = w.grid->SendData_GridRow_To_Db(u"peso"_s, {}, u"nIdPaciente"_s, u"1"_s);
        // Another workstation's row comes after ours.
        other->executeNoRecords(u"INSERT INTO peso (nIdPaciente, sNota) VALUES (2, 'otro')"_s);
        w.grid->setNId(stored);
    };
    platform::FlexGrid &g = w.fg();
    GridProbe::selectRow(*w.grid, 4);
    g.setTextMatrix(4, 2, u"01/04/2024"_s);
    g.setTextMatrix(4, 3, u"5,5"_s);
    g.setTextMatrix(4, 4, u"nueva"_s);
    GridProbe::throwOperation(*w.grid, OvControls::rop_Insert);
    QCOMPARE(stored, 4);
    QCOMPARE(w.grid->RecordsQy(), 5);
    QCOMPARE(g.rowData(g.row()), 4);
    QCOMPARE(w.grid->nId(), stored);
    QCOMPARE(w.row(g.row()), (QStringList { u"4"_s, u"01/04/2024"_s, u"5,500"_s, u"nueva"_s }));

    GridProbe::selectRow(*w.grid, 2);
    GridProbe::throwOperation(*w.grid, OvControls::rop_Edit);
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.textMatrix(2, 4), u"editada"_s);
    QCOMPARE(GridProbe::pendingReload(*w.grid), 0);
}

void TstGridRecords::aDeleteKeepsThePage_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("start"); // the scroll bar's value
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first"); // the first record of the page after
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<int>("idAfter");
    QTest::newRow("inside the result") << 100 << 30 << 5 << 31 << 5 << 36;
    QTest::newRow("on the last page") << 100 << 91 << 3 << 91 << 4 << 95;
    QTest::newRow("a result of one page") << 5 << 0 << 2 << 1 << 2 << 3;
}

void TstGridRecords::aDeleteKeepsThePage()
{
    QFETCH(int, records);
    QFETCH(int, start);
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, rowAfter);
    QFETCH(int, idAfter);
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeq;
    w.script.values = { records };
    w.grid->SendData_Db_To_Grid_Direct();
    w.host->findChild<QScrollBar *>(u"grdList_scroll"_s)->setValue(start);
    GridProbe::selectRow(*w.grid, row);
    const qint32 deleted = w.grid->nId();
    Handler host;
    host.connectTo(*w.grid, this);
    host.answer = true;
    host.work = [this, deleted](OvControls::eRecOperation) {
        m_db->exec(u"DELETE FROM seq WHERE nIdSeq = "_s + QString::number(deleted));
    };
    GridProbe::throwOperation(*w.grid, OvControls::rop_Delete);
    const platform::FlexGrid &g = w.fg();
    QCOMPARE(w.grid->RecordsQy(), records - 1);
    QCOMPARE(g.rowData(1), first);
    QCOMPARE(g.row(), rowAfter);
    QCOMPARE(w.grid->nId(), idAfter);
}

void TstGridRecords::theRecordInformation()
{
    Library lib(m_db->name);
    QStringList more;
    for (int i = 101; i <= 152; ++i)
        more << u"(%1,'Fila %1')"_s.arg(i);
    m_db->exec(u"INSERT INTO seq VALUES "_s + more.join(u','));
    // Nineteen records a page.
    Window w(u"frmList"_s, true, 5450);
    w.host->Load();
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeq;
    w.script.values = { 152 };
    int infos = 0;
    connect(w.grid.get(), &Ov_C_Grid::evtRecInfo, this, [&infos] { ++infos; });
    w.grid->SendData_Db_To_Grid_Direct();
    // Once for the row selected, once for the page shown.
    QCOMPARE(infos, 2);
    OvControls::Frm &frm = *w.host->frm;
    // The panel shows the text as the form manager writes every text: translated, which keeps
    // one leading blank of the two.
    const auto shown = [&lib](const QString &info) { return lib.ado->Translate(info); };
    QCOMPARE(shown(u"  L: 0007/0152  P: 0001/0008"_s), u" L: 0007/0152  P: 0001/0008"_s);
    QCOMPARE(frm.Status_Panel_Get(0), shown(u"  L: 0001/0152  P: 0001/0008"_s));

    GridProbe::selectRow(*w.grid, 7);
    GridProbe::recordInfo(*w.grid);
    QCOMPARE(frm.Status_Panel_Get(0), shown(u"  L: 0007/0152  P: 0001/0008"_s));

    // Another message stays; the figures and the event go on.
    frm.Status_Panel(0, u"Guardado"_s);
    const int before = infos;
    w.host->findChild<QScrollBar *>(u"grdList_scroll"_s)->setValue(19);
    QCOMPARE(frm.Status_Panel_Get(0), u"Guardado"_s);
    QVERIFY(infos > before);
    frm.Status_Panel(0, u"l: antes"_s);
    GridProbe::recordInfo(*w.grid);
    QCOMPARE(frm.Status_Panel_Get(0), shown(u"  L: 0021/0152  P: 0002/0008"_s));
    // Row 1 of a later page moves the page up one record: record 20 stays current, on row 2.
    GridProbe::selectRow(*w.grid, 1);
    QCOMPARE(w.fg().row(), 2);
    QCOMPARE(frm.Status_Panel_Get(0), shown(u"  L: 0020/0152  P: 0002/0008"_s));

    // An empty grid empties the panel whatever it shows.
    frm.Status_Panel(0, u"Guardado"_s);
    const int beforeClean = infos;
    w.grid->CleanAll();
    QCOMPARE(w.fg().rows(), 0);
    QCOMPARE(frm.Status_Panel_Get(0), QString());
    QCOMPARE(infos, beforeClean + 1);
}

QTEST_MAIN(TstGridRecords)
#include "tst_grid_records.moc"
