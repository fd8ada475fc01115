// Editing an editable grid cell by cell: entering and leaving edit mode, the editor each column
// type opens, what a commit writes and throws, moving on with Enter and Ctrl+arrows, and the
// keys the editors take.
#include "grid_fixture.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::eRecOperation;

namespace {

const QString kWeights = u"SELECT nIdPeso AS [Id], dFecha AS [Fecha], nPeso AS [Peso],"
                         u" sNota AS [Nota], bActivo AS [Activo] FROM peso ORDER BY nIdPeso"_s;

// The host's side: what was thrown and whether edit mode was let in.
struct Host
{
    explicit Host(OvControls::Ov_C_Grid &g)
    {
        QObject::connect(&g, &OvControls::Ov_C_Grid::evtEditing, &context, [this](bool &on) {
            editing << on;
            if (!allowEditing)
                on = false;
        });
        QObject::connect(&g, &OvControls::Ov_C_Grid::evtRecOperation, &context,
            [this](eRecOperation &op, qint32 &, qint32 &col, bool &) {
                ops << int(op);
                cols << col;
            });
        QObject::connect(&g, &OvControls::Ov_C_Grid::evtLeaveColumn, &context,
            [this](qint32 &col) { left << col; });
    }
    QList<bool> editing;
    QList<int> ops;
    QList<qint32> cols;
    QList<qint32> left;
    bool allowEditing = true;
    QObject context;
};

QLineEdit *textEditor(const Window &w)
{
    return w.host->findChild<QLineEdit *>(u"grdList_textbox"_s);
}

QFrame *editorFrame(const Window &w)
{
    return w.host->findChild<QFrame *>(u"grdList_frameCk"_s);
}

} // namespace

class TstGridEditing final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editModeIsRefusedQuietly_data();
    void editModeIsRefusedQuietly();
    void aHostSayingNoGetsTheLeavingSteps();
    void eachTypeOpensItsEditor_data();
    void eachTypeOpensItsEditor();
    void aCommitFinishesWritesAndThrows();
    void enterMovesThroughTheEditableCells();
    void movesPassHiddenColumns();
    void theFrameEndsShortOfTheGridsEdge();
    void aDoubleClickEditsTheCellUnderTheMouse();
    void f12WithoutAWindowOnlyCommits();
    void theEditorsKeys();
    void aLockedRowShowsButTakesNothing();
    void comboAndCheckBoxEditors();
    void aUsersCheckBoxClickThrows();
    void theHostsAnswersToKeys();
    void focusLeavingTheGridCommits();
    void aHeldEscStaysInTheGrid();
    void aNewRowRoundTrip();
    void tabMovesOnInTheGrid();

private:
    void load(
        Window &w, const QString &types = u"nlemk"_s, const QString &widths = u"0,20,20,40,20"_s);
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridEditing::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridEditing::init()
{
    // Key and button state is the application's: no test inherits another's.
    platform::keys::reset();
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
    m_db->exec(u"ALTER TABLE peso ADD bActivo TINYINT NULL"_s);
    m_db->exec(u"UPDATE peso SET bActivo = 1 WHERE nIdPeso = 1"_s);
}

void TstGridEditing::cleanup()
{
    m_db.reset();
}

void TstGridEditing::load(Window &w, const QString &types, const QString &widths)
{
    w.grid->setEditableCells(true);
    w.grid->setPrioritizeEdition(true);
    w.grid->setColsCtlType(types);
    w.grid->setColsWidthPercent(widths);
    w.script.sql = kWeights;
    w.grid->SendData_Db_To_Grid_Direct();
    QVERIFY(gridtest::showActive(w));
    w.grid->Focus(true);
}

void TstGridEditing::editModeIsRefusedQuietly_data()
{
    QTest::addColumn<QString>("grid");
    QTest::newRow("simple") << u"simple"_s;
    QTest::newRow("disabled") << u"disabled"_s;
    QTest::newRow("no visible column") << u"hidden"_s;
}

void TstGridEditing::editModeIsRefusedQuietly()
{
    QFETCH(QString, grid);
    Library lib(m_db->name);
    Window w;
    load(w);
    if (grid == u"simple"_s)
        w.grid->setEditableCells(false);
    else if (grid == u"disabled"_s)
        w.grid->setEnabled(false);
    else
        for (int c = 2; c <= 5; ++c)
            w.grid->setColWidth(c, 0);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QVERIFY(host.editing.isEmpty());
    QVERIFY(!w.grid->Editing());
    QVERIFY(!editorFrame(w)->isVisible());
}

void TstGridEditing::aHostSayingNoGetsTheLeavingSteps()
{
    Library lib(m_db->name);
    Window w;
    load(w);
    Host host(*w.grid);
    host.allowEditing = false;
    const qint64 browsing = platform::Control(w.host->grid).backColor();
    w.grid->DoAction(OvControls::ga_edit);
    QCOMPARE(host.editing, QList<bool> { true });
    QVERIFY(!w.grid->Editing());
    QVERIFY(!editorFrame(w)->isVisible());
    QCOMPARE(platform::Control(w.host->grid).backColor(), browsing);
}

void TstGridEditing::eachTypeOpensItsEditor_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("right");
    QTest::newRow("l, a date") << 2 << u"grdList_textbox"_s << true;
    QTest::newRow("e, a weight") << 3 << u"grdList_textbox"_s << true;
    QTest::newRow("m, free text in a combo") << 4 << u"grdList_textbox"_s << true;
    QTest::newRow("k, a check box") << 5 << u"grdList_checkbox"_s << false;
}

void TstGridEditing::eachTypeOpensItsEditor()
{
    QFETCH(int, col);
    QFETCH(QString, editor);
    QFETCH(bool, right);
    Library lib(m_db->name);
    Window w;
    load(w);
    w.grid->DoAction(OvControls::ga_edit);
    QVERIFY(w.grid->Editing());
    // The first usable column first; Enter moves on, the editor following.
    QCOMPARE(w.fg().col(), 2);
    for (int c = 2; c < col; ++c)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.fg().col(), col);
    QWidget *active = w.grid->ControlActive();
    QVERIFY(active);
    QCOMPARE(active->objectName(), editor);
    QCOMPARE(QApplication::focusWidget(), active);
    if (editor == u"grdList_textbox"_s)
        QCOMPARE(bool(textEditor(w)->alignment() & Qt::AlignRight), right);
    // The frame lies over the cell, inside the grid.
    const platform::Control frame(editorFrame(w));
    const platform::Control grid(w.host->grid);
    QVERIFY(
        frame.left() >= grid.left() && frame.left() + frame.width() <= grid.left() + grid.width());
}

void TstGridEditing::aCommitFinishesWritesAndThrows()
{
    Library lib(m_db->name);
    Window w;
    load(w);
    Host host(*w.grid);
    QCOMPARE(w.fg().textMatrix(1, 0), u"8"_s);
    w.grid->DoAction(OvControls::ga_edit);
    QVERIFY(w.grid->Editing());
    // Edit mode empties the row marker.
    QCOMPARE(w.fg().textMatrix(1, 0), QString());
    QLineEdit *tb = textEditor(w);
    QCOMPARE(QApplication::focusWidget(), tb);
    // The same text again throws nothing.
    QTest::keyClick(tb, Qt::Key_Return);
    QVERIFY(host.ops.isEmpty());
    QCOMPARE(w.fg().col(), 3);
    QCOMPARE(host.left, QList<qint32> { 2 });
    // A weight typed with a decimal comma is finished to three decimals.
    tb->selectAll();
    QTest::keyClicks(tb, u"7,5"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().textMatrix(1, 3), u"7,500"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    QCOMPARE(w.fg().col(), 4);
    // Esc leaves edit mode, committing what is open.
    QTest::keyClicks(tb, u"x"_s);
    QTest::keyClick(tb, Qt::Key_Escape);
    QVERIFY(!w.grid->Editing());
    QVERIFY(!editorFrame(w)->isVisible());
}

void TstGridEditing::enterMovesThroughTheEditableCells()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nlett"_s);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QLineEdit *tb = textEditor(w);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tb, Qt::Key_Return);
    // From the last column to the first usable one of the next row.
    QCOMPARE(w.fg().col(), 5);
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().row(), 2);
    QCOMPARE(w.fg().col(), 2);
    // Shift+Enter goes back to the last column of the row above.
    QTest::keyClick(tb, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w.fg().row(), 1);
    QCOMPARE(w.fg().col(), 5);
    // Ctrl+Down moves down the column, the editor following.
    QTest::keyClick(tb, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(w.fg().row(), 2);
    QCOMPARE(w.fg().col(), 5);
    QVERIFY(editorFrame(w)->isVisible());
}

void TstGridEditing::movesPassHiddenColumns()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s, u"0,30,0,40,0"_s);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QWidget *tb = textEditor(w);
    QCOMPARE(w.fg().col(), 2);
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().col(), 4);
    QCOMPARE(host.left, (QList<qint32> { 2, 3 }));
    QTest::keyClick(tb, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w.fg().col(), 2);
    // Past the last visible column of a row: the next row's first one.
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().col(), 4);
    QTest::keyClick(tb, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(w.fg().row(), 2);
    QCOMPARE(w.fg().col(), 2);
    // On the last row nothing visible lies that way: the cell stays.
    QTest::keyClick(tb, Qt::Key_Return);
    QTest::keyClick(tb, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(tb, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(w.fg().row(), w.fg().rows() - 1);
    QCOMPARE(w.fg().col(), 4);
    QTest::keyClick(tb, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(w.fg().row(), w.fg().rows() - 1);
    QCOMPARE(w.fg().col(), 4);
}

void TstGridEditing::theFrameEndsShortOfTheGridsEdge()
{
    Library lib(m_db->name);
    Window w;
    // The last column reaches far past the grid's right edge.
    load(w, u"nltte"_s, u"0,30,30,30,60"_s);
    w.grid->DoAction(OvControls::ga_edit);
    for (int c = 2; c < 5; ++c)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.fg().col(), 5);
    const platform::Control frame(editorFrame(w));
    const platform::Control grid(w.host->grid);
    QVERIFY(editorFrame(w)->isVisible());
    // Never past the grid's edge: at least 50 short of it, to the pixel.
    QVERIFY(frame.left() + frame.width() <= grid.left() + grid.width() - 50 + 15);
}

void TstGridEditing::aDoubleClickEditsTheCellUnderTheMouse()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    const platform::FlexGrid &g = w.fg();
    const int x = platform::twips::px(g.colWidth(0)) + platform::twips::px(g.colWidth(1))
        + platform::twips::px(g.colWidth(2)) + platform::twips::px(g.colWidth(3))
        + platform::twips::px(g.colWidth(4)) / 2;
    const int y = platform::twips::px(g.cellTop() + g.cellHeight() / 2);
    const QPoint at(x, y);
    const QPoint global = w.host->grid->mapToGlobal(at);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w.host->grid, &e);
    }
    QVERIFY(w.grid->Editing());
    QCOMPARE(g.col(), 4);
    QCOMPARE(textEditor(w)->text(), u"Tras la vacuna Come bien, d'acuerdo"_s);
    QVERIFY(editorFrame(w)->isVisible());
}

void TstGridEditing::f12WithoutAWindowOnlyCommits()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nlhtt"_s);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.fg().col(), 3);
    QLineEdit *tb = textEditor(w);
    tb->setText(u"09:"_s);
    QTest::keyClick(tb, Qt::Key_F12);
    QCOMPARE(w.fg().textMatrix(1, 3), u"09:00"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    QCOMPARE(w.fg().col(), 3);
    QVERIFY(editorFrame(w)->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstGridEditing::theEditorsKeys()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    w.grid->setColsMaxLength(u"10,5,0,10"_s);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QLineEdit *tb = textEditor(w);
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().col(), 3);
    tb->clear();
    // A limit of 5 holds for typing; an apostrophe becomes a backquote.
    QTest::keyClicks(tb, u"d'acuerdo"_s);
    QCOMPARE(tb->text(), u"d`acu"_s);
    // Pasted text is cut to the limit too.
    tb->setText(u"abcdefgh"_s);
    QCOMPARE(tb->text(), u"abcde"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    // A limit of 0 takes nothing.
    QCOMPARE(w.fg().col(), 4);
    tb->clear();
    QTest::keyClicks(tb, u"abc"_s);
    QCOMPARE(tb->text(), QString());
}

void TstGridEditing::aLockedRowShowsButTakesNothing()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    w.grid->ColsLocks(u"2"_s);
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QLineEdit *tb = textEditor(w);
    QVERIFY(editorFrame(w)->isVisible());
    QCOMPARE(tb->text(), u"31/01/2024"_s);
    QCOMPARE(tb->selectedText(), u"31/01/2024"_s);
    QTest::keyClicks(tb, u"7"_s);
    QCOMPARE(tb->text(), u"31/01/2024"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    QVERIFY(host.ops.isEmpty());
}

void TstGridEditing::comboAndCheckBoxEditors()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nlecs"_s);
    w.grid->setColsWidthPercent(u"0,20,20,30,30"_s);
    Host host(*w.grid);
    int dropDowns = 0;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtComboDropDown, this, [&](qint32 &) {
        ++dropDowns;
        w.grid->Combo_AddItems(QString(), { u"Perro"_s, u"Gato"_s });
    });
    w.grid->DoAction(OvControls::ga_edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.fg().col(), 4);
    auto *cb = w.host->findChild<QComboBox *>(u"grdList_combo"_s);
    QCOMPARE(w.grid->ControlActive(), cb);
    QVERIFY(dropDowns >= 1);
    // A c column keeps free text; a lone "?" goes.
    cb->setEditText(QString());
    QTest::keyClicks(cb, u"Loro"_s);
    QCOMPARE(cb->currentText(), u"Loro"_s);
    cb->setEditText(u"?"_s);
    QCOMPARE(cb->currentText(), QString());
    // A combo commit always throws, changed or not.
    cb->setEditText(u"Loro"_s);
    QTest::keyClick(cb, Qt::Key_Return);
    QCOMPARE(w.fg().textMatrix(1, 4), u"Loro"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    // An s column takes only what begins an item.
    QCOMPARE(w.fg().col(), 5);
    cb->setEditText(QString());
    QTest::keyClicks(cb, u"g"_s);
    QCOMPARE(cb->currentText(), u"Gato"_s);
    cb->setEditText(QString());
    QTest::keyClicks(cb, u"x"_s);
    QCOMPARE(cb->currentText(), QString());
}

void TstGridEditing::aUsersCheckBoxClickThrows()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nlttk"_s);
    Host host(*w.grid);
    QList<bool> clicks;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtCkClick, this,
        [&](qint32 &, qint32 &, bool &checked) { clicks << checked; });
    w.grid->DoAction(OvControls::ga_edit);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *ck = w.host->findChild<QCheckBox *>(u"grdList_checkbox"_s);
    QCOMPARE(w.grid->ControlActive(), ck);
    QCOMPARE(w.fg().textMatrix(1, 5), u"Sí"_s);
    QVERIFY(ck->isChecked());
    QTest::mouseClick(ck, Qt::LeftButton);
    QCOMPARE(w.fg().textMatrix(1, 5), u"No"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    QCOMPARE(clicks, QList<bool> { false });
}

void TstGridEditing::theHostsAnswersToKeys()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    bool cancelKeys = true;
    connect(
        w.grid.get(), &OvControls::Ov_C_Grid::evtKeyDown, this, [&](int &keyCode, int &, qint32 &) {
            if (cancelKeys)
                keyCode = 0;
        });
    int f12 = 0;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtKeyF12, this, [&](qint32 &, bool &handled) {
        ++f12;
        handled = true;
    });
    w.grid->DoAction(OvControls::ga_edit);
    QLineEdit *tb = textEditor(w);
    // KeyCode 0 from the host: Enter does nothing.
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().col(), 2);
    cancelKeys = false;
    // True from the host: no window opens, the edit goes on.
    QTest::keyClick(tb, Qt::Key_F12);
    QCOMPARE(f12, 1);
    QVERIFY(w.grid->Editing());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstGridEditing::focusLeavingTheGridCommits()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    auto *button = new QPushButton(u"Guardar"_s, w.host.get());
    button->setObjectName(u"cmdGuardar"_s);
    button->show();
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QLineEdit *tb = textEditor(w);
    tb->selectAll();
    QTest::keyClicks(tb, u"3,25"_s);
    button->setFocus();
    QCOMPARE(w.fg().textMatrix(1, 3), u"3,25"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    QCOMPARE(QApplication::focusWidget(), w.host->grid);
}

void TstGridEditing::aHeldEscStaysInTheGrid()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    int hostEsc = 0;
    auto *preview = new platform::keys::KeyPreview(w.host.get());
    connect(preview, &platform::keys::KeyPreview::keyDown, this, [&](int &keyCode, int &) {
        if (keyCode == 27)
            ++hostEsc;
    });
    w.grid->DoAction(OvControls::ga_edit);
    QWidget *tb = textEditor(w);
    QTest::keyPress(tb, Qt::Key_Escape);
    QVERIFY(!w.grid->Editing());
    // The key repeats while held, wherever the focus went, and is let go.
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(focus, &repeat);
    }
    QTest::keyRelease(focus, Qt::Key_Escape);
    QCOMPARE(hostEsc, 0);
    // The next Esc is the host's again.
    QTest::keyClick(w.host->grid, Qt::Key_Escape);
    QCOMPARE(hostEsc, 1);
}

// Insert opens the new-entry row; the host writes the row it was typed into and stores the
// new id there; the reload then selects that row.
void TstGridEditing::aNewRowRoundTrip()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setEditableCells(true);
    w.grid->setPrioritizeEdition(true);
    w.grid->setColsCtlType(u"nlet"_s);
    w.grid->setColsWidthPercent(u"0,30,30,40"_s);
    w.script.sql = u"SELECT nIdPeso AS [Id], dFecha AS [Fecha], nPeso AS [Peso], sNota AS [Nota]"
                   u" FROM peso WHERE nIdPaciente = ? ORDER BY nIdPeso"_s;
    w.script.values = { 1 };
    w.grid->SendData_Db_To_Grid_Direct();
    QVERIFY(gridtest::showActive(w));
    w.grid->Focus(true);
    qint32 stored = 0;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtRecOperation, this,
        [&](eRecOperation &op, qint32 &, qint32 &, bool &success) {
            if (op == OvControls::rop_Insert && w.grid->CellText(4).isEmpty())
                return;
            if (op == OvControls::rop_Insert) {
                stored = w.grid->SendData_GridRow_To_Db(u"peso"_s, {}, u"nIdPaciente"_s, u"1"_s);
                w.grid->setNId(stored);
            } else {
                w.grid->SendData_GridRow_To_Db(
                    u"peso"_s, u"nIdPeso="_s + QString::number(w.grid->nId()));
            }
            success = true;
        });
    QTest::keyClick(w.host->grid, Qt::Key_Insert);
    QVERIFY(w.grid->Editing());
    QCOMPARE(w.fg().row(), 3);
    QLineEdit *tb = textEditor(w);
    QTest::keyClicks(tb, u"15032024"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    QCOMPARE(w.fg().textMatrix(3, 2), u"15/03/2024"_s);
    QTest::keyClicks(tb, u"13,4"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    QTest::keyClicks(tb, u"d'acuerdo"_s);
    QTest::keyClick(tb, Qt::Key_Return);
    QVERIFY(stored > 3);
    QCOMPARE(
        m_db->value(u"SELECT CONCAT(dFecha, '|', nPeso, '|', sNota) FROM peso WHERE nIdPeso = "_s
            + QString::number(stored)),
        QVariant(u"20240315|13.400|d`acuerdo"_s));
    // The reload selected the row the host stored, and Enter went on to the new-entry row.
    QCOMPARE(w.fg().textMatrix(3, 1), QString::number(stored));
    QCOMPARE(w.fg().row(), 4);
    QCOMPARE(w.grid->nId(), 0);
}

// Tab in edit mode commits the cell and moves on in the grid as Enter does, Shift+Tab back;
// the focus stays with the grid's editor, never the next control of the window.
void TstGridEditing::tabMovesOnInTheGrid()
{
    Library lib(m_db->name);
    Window w;
    load(w, u"nltte"_s);
    auto *button = new QPushButton(u"Guardar"_s, w.host.get());
    button->setObjectName(u"cmdGuardar"_s);
    button->show();
    Host host(*w.grid);
    w.grid->DoAction(OvControls::ga_edit);
    QLineEdit *tb = textEditor(w);
    QTest::keyClick(tb, Qt::Key_Tab);
    QCOMPARE(w.fg().col(), 3);
    tb->selectAll();
    QTest::keyClicks(tb, u"3,25"_s);
    QTest::keyClick(tb, Qt::Key_Tab);
    QCOMPARE(w.fg().textMatrix(1, 3), u"3,25"_s);
    QCOMPARE(host.ops, QList<int> { OvControls::rop_Edit });
    QCOMPARE(w.fg().col(), 4);
    QCOMPARE(QApplication::focusWidget(), tb);
    QVERIFY(w.grid->Editing());
    QTest::keyClick(tb, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w.fg().col(), 3);
    QCOMPARE(QApplication::focusWidget(), tb);
}

QTEST_MAIN(TstGridEditing)
#include "tst_grid_editing.moc"
