// Finding in a column and sorting by a title: the match of one stored value (a table of cases,
// no database), where the record found is shown, and the sort over the test server.
#include "grid_fixture.h"
#include "grid_probe.h"

#include "controls/grid/GridFind.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Vb.h"

#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::GridProbe;
using OvControls::Ov_C_Grid;

namespace {

const QString kSeq = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq WHERE nIdSeq <= ?"
                     u" ORDER BY nIdSeq"_s;
const QString kList = u"SELECT nIdLista AS [Id], sNombre AS [Nombre], nGrupo AS [Grupo]"
                      u" FROM lista ORDER BY nIdLista"_s;

bool haveServer()
{
    return !testsupport::testPort().isEmpty();
}

void loadSeq(Window &w, const QString &sql, const QVariantList &values)
{
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = sql;
    w.script.values = values;
    w.grid->SendData_Db_To_Grid_Direct();
}

QScrollBar *scrollBar(const Window &w)
{
    return w.host->findChild<QScrollBar *>(u"grdList_scroll"_s);
}

} // namespace

class TstGridFind final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneValueMatches_data();
    void oneValueMatches();
    void theRecordFoundIsShown_data();
    void theRecordFoundIsShown();
    void theSearchGoesOnAndWraps();
    void nothingToFind();
    void aSortTogglesAndKeepsTheHostsValues_data();
    void aSortTogglesAndKeepsTheHostsValues();
    void aSortByTheResultsEnds();
    void aSortCutByTop_data();
    void aSortCutByTop();
    void columnsThatCannotBeSorted_data();
    void columnsThatCannotBeSorted();
    void gridsThatAreNotSorted();
    void whichColumnsAreOffered();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridFind::initTestCase()
{
    gridtest::prepare();
}

void TstGridFind::init()
{
    platform::ui::TestHook::clear();
    if (haveServer() && QByteArray(QTest::currentTestFunction()) != "oneValueMatches") {
        m_db = std::make_unique<testsupport::ScratchDatabase>();
        gridtest::createTables(*m_db);
    }
}

void TstGridFind::cleanup()
{
    m_db.reset();
}

void TstGridFind::oneValueMatches_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("matches");
    const QVariant note(u"Tras la vacuna"_s);
    QTest::newRow("begins, any case") << 0 << u"tRAS"_s << false << false << note << true;
    QTest::newRow("begins only") << 0 << u"vacuna"_s << false << false << note << false;
    QTest::newRow("internal words") << 3 << u"vacuna"_s << false << true << note << true;
    QTest::newRow("complete word") << 1 << u"tras la vacuna"_s << true << false << note << true;
    QTest::newRow("complete word, not all") << 0 << u"tras"_s << true << false << note << false;
    QTest::newRow("both flags: complete wins") << 0 << u"vacuna"_s << true << true << note << false;
    QTest::newRow("a number in a text column")
        << 0 << u"12"_s << false << false << QVariant(125) << true;
    QTest::newRow("% is a character")
        << 0 << u"%"_s << false << true << QVariant(u"abc"_s) << false;
    QTest::newRow("% found") << 0 << u"5%"_s << false << true << QVariant(u"un 5% más"_s) << true;
    QTest::newRow("_ is a character")
        << 0 << u"a_"_s << false << false << QVariant(u"ab"_s) << false;
    QTest::newRow("_ found") << 0 << u"a_"_s << false << false << QVariant(u"a_b"_s) << true;
    QTest::newRow("an apostrophe")
        << 0 << u"d'a"_s << false << false << QVariant(u"d'acuerdo"_s) << true;
    QTest::newRow("no text: Null never")
        << 0 << QString() << false << false << platform::vb::Null() << false;
    QTest::newRow("check: no") << 2 << u"no"_s << false << false << QVariant(0) << true;
    QTest::newRow("check: no, a yes") << 2 << u"No"_s << false << false << QVariant(1) << false;
    QTest::newRow("check: 0") << 2 << u"0"_s << false << false << QVariant(0) << true;
    QTest::newRow("check: anything else") << 2 << u"sí"_s << false << false << QVariant(1) << true;
    QTest::newRow("check: a flag") << 2 << u"x"_s << false << false << QVariant(true) << true;
    QTest::newRow("check: not 0") << 2 << u"x"_s << false << false << QVariant(0) << false;
    QTest::newRow("decimal comma") << 10 << u"12,5"_s << false << false << QVariant(12.5) << true;
    QTest::newRow("decimal point") << 8 << u"12.5"_s << false << false << QVariant(12.5) << true;
    QTest::newRow("not the same number")
        << 7 << u"12,5"_s << false << false << QVariant(12.55) << false;
    QTest::newRow("a number held as text")
        << 12 << u"12,5"_s << false << false << QVariant(u"12.500"_s) << true;
    QTest::newRow("letters read 0") << 7 << u"doce"_s << false << false << QVariant(0) << true;
    QTest::newRow("letters, not 12") << 7 << u"doce"_s << false << false << QVariant(12) << false;
    QTest::newRow("Null is no 0") << 7 << u"0"_s << false << false << platform::vb::Null() << false;
    QTest::newRow("a day-first date")
        << 5 << u"31/01/2024"_s << false << false << QVariant(20240131) << true;
    QTest::newRow("another day") << 5 << u"30/01/2024"_s << false << false << QVariant(20240131)
                                 << false;
    QTest::newRow("a year and month")
        << 4 << u"01/2024"_s << false << false << QVariant(202401) << true;
    QTest::newRow("a time") << 6 << u"09:30"_s << false << false << QVariant(930) << true;
}

void TstGridFind::oneValueMatches()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(bool, internal);
    QFETCH(QVariant, value);
    QFETCH(bool, matches);
    const OvControls::GridFind::Criterion criterion(code, text, complete, internal);
    QCOMPARE(criterion.matches(value), matches);
}

void TstGridFind::theRecordFoundIsShown_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("first"); // the page's first record
    QTest::addColumn<int>("row");
    QTest::newRow("the 3rd of 100") << 100 << u"3"_s << 2 << 2;
    QTest::newRow("the 99th of 100") << 100 << u"99"_s << 82 << 18;
    QTest::newRow("the first") << 100 << u"1"_s << 1 << 1;
    QTest::newRow("in a result of 5") << 5 << u"4"_s << 1 << 4;
}

void TstGridFind::theRecordFoundIsShown()
{
    if (!haveServer())
        QSKIP("no test server");
    QFETCH(int, records);
    QFETCH(QString, id);
    QFETCH(int, first);
    QFETCH(int, row);
    Library lib(m_db->name);
    // Twenty records a page.
    Window w(u"frmList"_s, true, 5720);
    loadSeq(w, kSeq, { records });
    QVariant col = 1;
    QCOMPARE(w.grid->FFO_Find(col, id), id.toInt());
    const platform::FlexGrid &g = w.fg();
    QCOMPARE(g.rowData(1), first);
    QCOMPARE(g.row(), row);
    QCOMPARE(w.grid->nId(), id.toInt());
}

void TstGridFind::theSearchGoesOnAndWraps()
{
    if (!haveServer())
        QSKIP("no test server");
    Library lib(m_db->name);
    Window w;
    loadSeq(w, kSeq, { 100 });
    // By title, which becomes the column's number.
    QVariant col = u"Texto"_s;
    QCOMPARE(w.grid->FFO_Find(col, u"fila 9"_s), 9);
    QCOMPARE(col, QVariant(2));
    QCOMPARE(w.grid->FFO_Find(col, u"fila 9"_s), 90);
    QCOMPARE(w.grid->FFO_Find(col, u"LA 10"_s, false, true), 100);
    // From the last record: round to the first.
    QCOMPARE(w.grid->FFO_Find(col, u"fila 1"_s, true), 1);
    // The only match is the current record.
    QCOMPARE(w.grid->FFO_Find(col, u"fila 1"_s, true), 1);
    QCOMPARE(w.fg().row(), 1);
    QCOMPARE(w.grid->nId(), 1);
}

void TstGridFind::nothingToFind()
{
    if (!haveServer())
        QSKIP("no test server");
    Library lib(m_db->name);
    Window w;
    loadSeq(w, kSeq, { 100 });
    w.host->Load();
    scrollBar(w)->setValue(40);
    GridProbe::selectRow(*w.grid, 5);
    int infos = 0;
    connect(w.grid.get(), &Ov_C_Grid::evtRecInfo, this, [&infos] { ++infos; });
    QVariant col = 2;
    QCOMPARE(w.grid->FFO_Find(col, u"nada"_s), 0);
    QVariant unknown = u"Nada"_s;
    QCOMPARE(w.grid->FFO_Find(unknown, u"fila"_s), 0);
    QVariant beyond = 3;
    QCOMPARE(w.grid->FFO_Find(beyond, u"fila"_s), 0);
    QCOMPARE(w.fg().rowData(1), 41);
    QCOMPARE(w.fg().row(), 5);
    QCOMPARE(infos, 0);
    // The recordset stays on the selected record.
    QCOMPARE(w.grid->pRecordset()->AbsolutePosition(), 45);

    Window empty(u"frmEmpty"_s);
    loadSeq(empty, kSeq, { 0 });
    QVERIFY(empty.grid->EmptyGrid());
    QCOMPARE(empty.grid->FFO_Find(col, u"fila"_s), 0);
}

void TstGridFind::aSortTogglesAndKeepsTheHostsValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QVariantList>("kept");
    QTest::newRow("a condition's value") << kSeq << QVariantList { 60 } << QVariantList { 60 };
    QTest::newRow("the order's value goes with it")
        << u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq WHERE nIdSeq <= ?"
           u" ORDER BY FIELD(nIdSeq, ?) DESC, nIdSeq"_s
        << QVariantList { 60, 3 } << QVariantList { 60 };
}

void TstGridFind::aSortTogglesAndKeepsTheHostsValues()
{
    if (!haveServer())
        QSKIP("no test server");
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QVariantList, kept);
    Library lib(m_db->name);
    Window w;
    loadSeq(w, sql, values);
    scrollBar(w)->setValue(20);
    GridProbe::selectRow(*w.grid, 5);
    const platform::FlexGrid &g = w.fg();

    // The ends run upwards: descending.
    w.grid->FFO_OrderBy(1);
    QVERIFY2(w.grid->SQL().endsWith(u"ORDER BY NIDSEQ DESC"_s), qPrintable(w.grid->SQL()));
    QCOMPARE(w.grid->SQLValues(), kept);
    QCOMPARE(w.grid->RecordsQy(), 60);
    QCOMPARE(g.textMatrix(1, 1), u"60"_s);
    QCOMPARE(g.row(), 1);
    QCOMPARE(scrollBar(w)->value(), 0);
    QCOMPARE(w.grid->nId(), 60);

    w.grid->FFO_OrderBy(1);
    QVERIFY(w.grid->SQL().endsWith(u"ORDER BY NIDSEQ ASC"_s));
    QCOMPARE(g.textMatrix(1, 1), u"1"_s);
    QCOMPARE(g.textMatrix(2, 2), u"Fila 2"_s);
}

void TstGridFind::aSortByTheResultsEnds()
{
    if (!haveServer())
        QSKIP("no test server");
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"ntn"_s);
    w.grid->setColsWidthPercent(u"0,50,50"_s);
    w.script.sql = kList;
    w.grid->SendData_Db_To_Grid_Direct();
    const platform::FlexGrid &g = w.fg();
    // Equal ends: descending.
    w.grid->FFO_OrderBy(3);
    QCOMPARE(g.textMatrix(1, 3), u"5"_s);
    QCOMPARE(g.textMatrix(3, 3), u"3"_s);
    // A text column whose first value comes before its last.
    w.grid->FFO_OrderBy(2);
    QCOMPARE(g.textMatrix(1, 2), u"Nombre 20"_s);
    w.grid->FFO_OrderBy(2);
    QCOMPARE(g.textMatrix(1, 2), u"Nombre 01"_s);
}

void TstGridFind::aSortCutByTop_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("the result reaches the count") << u"Texto TOP 100"_s << false;
    QTest::newRow("the result holds fewer") << u"Texto TOP 101"_s << true;
}

void TstGridFind::aSortCutByTop()
{
    if (!haveServer())
        QSKIP("no test server");
    QFETCH(QString, title);
    QFETCH(bool, sorted);
    Library lib(m_db->name);
    Window w;
    const QString sql = QString(kSeq).replace(u"[Texto]"_s, u"["_s + title + u"]"_s);
    loadSeq(w, sql, { 100 });
    const QString before = w.grid->SQL();
    w.grid->FFO_OrderBy(1);
    QCOMPARE(w.grid->SQL() != before, sorted);
    QCOMPARE(w.fg().textMatrix(1, 1), sorted ? u"100"_s : u"1"_s);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstGridFind::columnsThatCannotBeSorted_data()
{
    QTest::addColumn<bool>("expression");
    QTest::newRow("an expression") << true;
    QTest::newRow("fields that do not match the result") << false;
}

void TstGridFind::columnsThatCannotBeSorted()
{
    if (!haveServer())
        QSKIP("no test server");
    QFETCH(bool, expression);
    Library lib(m_db->name);
    Window w;
    if (expression) {
        loadSeq(w, QString(kSeq).replace(u"sTexto AS"_s, u"UPPER(sTexto) AS"_s), { 100 });
    } else {
        w.grid->setColsCtlType(u"ntt"_s);
        w.grid->setColsWidthPercent(u"0,50,50"_s);
        w.script.sql = u"SELECT nIdSeq AS [Id], sTexto AS [Texto], sTexto AS [Nota] FROM seq"
                       u" ORDER BY nIdSeq"_s;
        w.grid->SendData_Db_To_Grid_Direct();
        // The host cuts a field from the statement that runs.
        connect(w.grid.get(), &Ov_C_Grid::evtChangeSql, this, [](QString &statement) {
            statement = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq ORDER BY nIdSeq"_s;
        });
        w.grid->SendData_Db_To_Grid_Direct();
        QVERIFY(!w.grid->ColsDbFldsUsable());
    }
    scrollBar(w)->setValue(20);
    GridProbe::selectRow(*w.grid, 5);
    const QString before = w.grid->SQL();
    w.grid->FFO_OrderBy(2);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].prompt, u"No está permitido ordenar por esta columna."_s);
    QCOMPARE(shown[0].title, u"Aviso"_s);
    QCOMPARE(shown[0].style, int(platform::ui::vbExclamation));
    QCOMPARE(w.grid->SQL(), before);
    QCOMPARE(scrollBar(w)->value(), 0);
    QCOMPARE(w.fg().rowData(1), 1);
    QCOMPARE(w.fg().row(), 1);
}

void TstGridFind::gridsThatAreNotSorted()
{
    if (!haveServer())
        QSKIP("no test server");
    Library lib(m_db->name);
    Window editable;
    editable.grid->setEditableCells(true);
    loadSeq(editable, kSeq, { 100 });
    const QString sql = editable.grid->SQL();
    editable.grid->FFO_OrderBy(1);
    QCOMPARE(editable.grid->SQL(), sql);
    QCOMPARE(editable.fg().textMatrix(1, 1), u"1"_s);

    Window one(u"frmOne"_s);
    loadSeq(one, kSeq, { 1 });
    one.grid->FFO_OrderBy(1);
    QCOMPARE(one.grid->SQL(), sql);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstGridFind::whichColumnsAreOffered()
{
    if (!haveServer())
        QSKIP("no test server");
    Library lib(m_db->name);
    Window w;
    loadSeq(w, QString(kSeq).replace(u"sTexto AS"_s, u"UPPER(sTexto) AS"_s), { 10 });
    QList<qint32> asked;
    bool answer = true;
    QVERIFY(w.grid->Col_FFO_Allowed(1));
    connect(w.grid.get(), &Ov_C_Grid::evtAllowFFO, this, [&](qint32 &nCol, bool &RV_bSuccess) {
        asked << nCol;
        QVERIFY(RV_bSuccess);
        RV_bSuccess = answer;
    });
    QVERIFY(!w.grid->Col_FFO_Allowed(u"Texto"_s));
    QVERIFY(asked.isEmpty());
    answer = false;
    QVERIFY(!w.grid->Col_FFO_Allowed(u"Id"_s));
    QCOMPARE(asked, QList<qint32> { 1 });
}

QTEST_MAIN(TstGridFind)
#include "tst_grid_find.moc"
