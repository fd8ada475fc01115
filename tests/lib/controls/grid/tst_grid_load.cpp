// Loading a host's query from the test server: titles, cells by type, widths, the new-entry row,
// paging over the one result, refusals, and the layout saved per window and grid.
#include "grid_fixture.h"

#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvObjects::Ov_M_File::File_IniRead;
using OvObjects::Ov_M_File::File_IniWrite;

namespace {

const QString kWeights = u"SELECT peso.nIdPeso AS [Id], peso.dFecha AS [Fecha],"
                         u" peso.nPeso AS [Peso], peso.sNota AS [Nota],"
                         u" paciente.sPaciente AS [Paciente] FROM peso INNER JOIN paciente"
                         u" ON peso.nIdPaciente = paciente.nIdPaciente ORDER BY peso.nIdPeso"_s;
const QString kSeq = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq WHERE nIdSeq <= ?"
                     u" ORDER BY nIdSeq"_s;

QString errorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const OvError &e) {
        return e.description;
    }
    return {};
}

} // namespace

class TstGridLoad final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheFirstPage_data();
    void showsTheFirstPage();
    void pagesOverTheOneResult();
    void anEmptyResult_data();
    void anEmptyResult();
    void aCancelledLoadChangesNothing();
    void aRefusedStatementLeavesTheGridAsItWas();
    void fieldsBehindTheColumns();
    void fittingTheColumnsToTheGrid();
    void typeListsShorterThanTheFields_data();
    void typeListsShorterThanTheFields();
    void textLengthsNeverPassTheField();
    void savedLayoutRoundTrip();
    void savedLayoutFlags_data();
    void savedLayoutFlags();
    void aSavedListOfAnotherCountIsIgnored();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridLoad::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridLoad::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
}

void TstGridLoad::cleanup()
{
    m_db.reset();
}

void TstGridLoad::showsTheFirstPage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("third");
    QTest::newRow("es") << u"es"_s
                        << QStringList { u"Id"_s, u"Fecha"_s, u"Peso"_s, u"Nota"_s, u"Paciente"_s }
                        << QStringList { u"1"_s, u"31/01/2024"_s, u"12,500"_s,
                               u"Tras la vacuna Come bien, d'acuerdo"_s, u"Toby"_s }
                        << QStringList { u"3"_s, u"05/11/2023"_s, u"4,125"_s, QString(),
                               u"Luna"_s };
    QTest::newRow("en") << u"en"_s
                        << QStringList { u"Id"_s, u"Date"_s, u"Weight"_s, u"Note"_s, u"Patient"_s }
                        << QStringList { u"1"_s, u"01/31/2024"_s, u"12,500"_s,
                               u"Tras la vacuna Come bien, d'acuerdo"_s, u"Toby"_s }
                        << QStringList { u"3"_s, u"11/05/2023"_s, u"4,125"_s, QString(),
                               u"Luna"_s };
}

void TstGridLoad::showsTheFirstPage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, first);
    QFETCH(QStringList, third);
    Library lib(m_db->name, lang);
    QVERIFY(lib.opened);
    Window w;
    w.grid->setColsCtlType(u"nlett"_s);
    w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    w.script.sql = kWeights;
    QVERIFY(!w.grid->SendData_Db_To_Grid());
    QCOMPARE(w.script.events,
        (QStringList { u"evtCancelDisplay"_s, u"evtBuildSQL"_s, u"evtChangeSql"_s,
            u"Elaborando Listado..."_s, u"Listado obtenido"_s, u"evtAfterDisplay"_s }));
    QVERIFY(!QGuiApplication::overrideCursor());

    const platform::FlexGrid &g = w.fg();
    QCOMPARE(g.cols(), 6);
    QCOMPARE(g.rows(), 5); // titles, three records, the new-entry row
    QCOMPARE(g.fixedRows(), 1);
    QCOMPARE(g.fixedCols(), 2);
    QCOMPARE(w.row(0), titles);
    QCOMPARE(w.grid->vColsAliases, titles);
    QCOMPARE(w.row(1), first);
    QCOMPARE(w.row(3), third);
    QCOMPARE(w.row(4), QStringList(5, QString()));
    QCOMPARE(g.rowData(1), 1);
    QCOMPARE(g.rowData(3), 3);
    QCOMPARE(g.rowData(4), 0);
    // The translated titles are the result's column names.
    QVERIFY(w.grid->SQL().contains(u"["_s + titles[1] + u"]"_s));
    // Widths: the selector 220, then the percentages of 9000 - 200 - 220.
    QCOMPARE(w.grid->ColsWidth(), u"220,0,1716,1287,3432,2145"_s);
    QCOMPARE(g.colAlignment(4), 1);
    QCOMPARE(g.colAlignment(3), 9);
    QCOMPARE(g.row(), 1);
    QCOMPARE(w.grid->RecordsQy(), 3);
    QCOMPARE(w.grid->CellText(), u"1"_s);
    QCOMPARE(w.grid->CellText(titles[4]), u"Toby"_s);
    QCOMPARE(w.grid->CellNu(3, 2), 12.5);
}

void TstGridLoad::pagesOverTheOneResult()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeq;
    w.script.values = { 60 };
    w.grid->SendData_Db_To_Grid_Direct();
    const platform::FlexGrid &g = w.fg();
    // Ten records of a page, then the new-entry row.
    QCOMPARE(g.rows(), 12);
    QCOMPARE(g.textMatrix(10, 2), u"Fila 10"_s);
    QCOMPARE(w.grid->SQLValues(), QVariantList { 60 });
    auto *sb = w.host->findChild<QScrollBar *>(u"grdList_scroll"_s);
    QCOMPARE(sb->maximum(), 60 - 9);

    int statements = 0;
    connect(lib.ado->GetConnection(), &platform::ado::Connection::ExecuteComplete, this,
        [&statements] { ++statements; });
    w.grid->Page_Movement(34);
    QCOMPARE(g.rowData(1), 11);
    QCOMPARE(sb->value(), 10);
    sb->setValue(44);
    QCOMPARE(g.rowData(1), 45);
    QCOMPARE(statements, 0);

    // Fifty records left, the page showing record 45 first: a reload ends the page at the
    // last record, the new-entry row in view.
    m_db->exec(u"DELETE FROM seq WHERE nIdSeq > 50"_s);
    w.grid->RefreshData();
    QCOMPARE(w.grid->RecordsQy(), 50);
    QCOMPARE(g.rowData(1), 45);
    w.grid->RefreshData();
    QCOMPARE(statements, 2);
    QCOMPARE(g.rowData(1), 42);
    QCOMPARE(g.rows(), 11);
    QCOMPARE(g.textMatrix(9, 2), u"Fila 50"_s);
    QCOMPARE(g.textMatrix(10, 2), QString());
}

void TstGridLoad::anEmptyResult_data()
{
    QTest::addColumn<bool>("noEmptyRow");
    QTest::newRow("with the new-entry row") << false;
    QTest::newRow("without it") << true;
}

void TstGridLoad::anEmptyResult()
{
    QFETCH(bool, noEmptyRow);
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.grid->setDontPutLastEmptyRow(noEmptyRow);
    w.grid->setDefaultDataForLastLine(u",nueva"_s);
    QCOMPARE(w.grid->DefaultDataForLastLine(), u"\t\tnueva"_s);
    w.script.sql = kSeq;
    w.script.values = { 0 };
    w.grid->SendData_Db_To_Grid();
    const platform::FlexGrid &g = w.fg();
    QCOMPARE(w.script.events.last(), u"evtAfterDisplay"_s);
    if (noEmptyRow) {
        QCOMPARE(g.rows(), 0);
        return;
    }
    QCOMPARE(g.rows(), 2);
    QCOMPARE(w.row(0), (QStringList { u"Id"_s, u"Texto"_s }));
    QCOMPARE(w.row(1), (QStringList { QString(), u"nueva"_s }));
    QCOMPARE(w.grid->ColsWidth(), u"220,0,8580"_s);
    QCOMPARE(w.host->findChild<QScrollBar *>(u"grdList_scroll"_s)->maximum(), 0);
}

void TstGridLoad::aCancelledLoadChangesNothing()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeq;
    w.script.values = { 5 };
    w.grid->SendData_Db_To_Grid();
    const QStringList before = w.row(3);
    w.script.cancel = true;
    w.script.values = { 1 };
    w.script.events.clear();
    QVERIFY(!w.grid->SendData_Db_To_Grid());
    QCOMPARE(w.script.events, QStringList { u"evtCancelDisplay"_s });
    QCOMPARE(w.row(3), before);
    QCOMPARE(w.grid->RecordsQy(), 5);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstGridLoad::aRefusedStatementLeavesTheGridAsItWas()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeq;
    w.script.values = { 5 };
    w.grid->SendData_Db_To_Grid();
    const QString sql = w.grid->SQL();
    const platform::ado::Recordset *rs = w.grid->pRecordset();
    const QStringList before = w.row(2);

    w.script.sql = u"SELECT nIdSeq AS [Id], sNada AS [Texto] FROM seq"_s;
    w.script.values.clear();
    const QString failure = errorText([&] { w.grid->SendData_Db_To_Grid(); });
    QVERIFY(!failure.isEmpty());
    QVERIFY2(failure.contains(u"\r\nOv_C_Ado::GetRs SQL="_s), qPrintable(failure));
    QVERIFY(failure.contains(u"\r\nOv_C_Grid::Page_Display nPaso: 5"_s));
    QVERIFY(failure.contains(u"\r\nOv_C_Grid::Display"_s));
    QVERIFY(failure.contains(u"\r\nOv_C_Grid::SendData_Db_To_Grid"_s));
    QCOMPARE(w.grid->SQL(), sql);
    QCOMPARE(w.grid->SQLValues(), QVariantList { 5 });
    QCOMPARE(w.grid->pRecordset(), rs);
    QCOMPARE(w.row(2), before);
    QVERIFY(w.fg().redraw());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The old statement still serves.
    w.grid->RefreshData();
    QCOMPARE(w.grid->RecordsQy(), 5);
}

void TstGridLoad::fieldsBehindTheColumns()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nlett"_s);
    w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    w.script.sql = kWeights;
    w.grid->SendData_Db_To_Grid();
    QVERIFY(w.grid->ColsDbFldsUsable());
    QCOMPARE(w.grid->ColsDbFlds_Get(1).toString(), u"PESO.DFECHA"_s);
    QCOMPARE(w.grid->ColsDbFlds_Get(-1, false).toStringList(),
        (QStringList { u"nidpeso"_s, u"dfecha"_s, u"npeso"_s, u"snota"_s, u"spaciente"_s }));
    // The list itself keeps its table names.
    QCOMPARE(w.grid->ColsDbFlds_Get(4).toString(), u"PACIENTE.SPACIENTE"_s);
    QCOMPARE(w.grid->ColsDbVals_Get().size(), 5);
}

void TstGridLoad::fittingTheColumnsToTheGrid()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"ntt"_s);
    w.grid->setColsWidthPercent(u"10,10,10"_s);
    w.grid->setColsToGdSize(false);
    w.script.sql = u"SELECT nIdSeq AS [Id], sTexto AS [Texto], sTexto AS [Nota] FROM seq"_s;
    w.grid->SendData_Db_To_Grid();
    w.grid->setColWidth(1, 1500);
    w.grid->setColWidth(2, 0);
    w.grid->setColWidth(3, 3000);
    QCOMPARE(w.grid->ColsWidth(), u"220,1500,0,3000"_s);
    w.grid->ColsToFullSize();
    QCOMPARE(w.grid->ColsWidth(), u"220,2860,0,5720"_s);
    QVERIFY(!w.grid->ColsToGdSize());
}

void TstGridLoad::typeListsShorterThanTheFields_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one letter short: the last column is text") << u"nlet"_s << true;
    QTest::newRow("two letters short") << u"nle"_s << false;
}

void TstGridLoad::typeListsShorterThanTheFields()
{
    QFETCH(QString, types);
    QFETCH(bool, shown);
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(types);
    w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    w.script.sql = kWeights;
    const QString failure = errorText([&] { w.grid->SendData_Db_To_Grid(); });
    QCOMPARE(failure.isEmpty(), shown);
    if (shown)
        QCOMPARE(w.fg().textMatrix(1, 5), u"Toby"_s);
    else
        QVERIFY2(failure.contains(u"\r\nOv_C_Grid::Page_Display nPaso: 7"_s), qPrintable(failure));
    QVERIFY(w.fg().redraw());
}

void TstGridLoad::textLengthsNeverPassTheField()
{
    Library lib(m_db->name);
    Window w;
    w.grid->setColsCtlType(u"nlet"_s);
    w.grid->setColsWidthPercent(u"0,20,15,65"_s);
    QCOMPARE(w.grid->ColMaxLength(4), -1);
    w.grid->setColsMaxLength(u"0,0,300"_s);
    w.script.sql = u"SELECT nIdPeso AS [Id], dFecha AS [Fecha], nPeso AS [Peso],"
                   u" sNota AS [Nota] FROM peso"_s;
    w.grid->SendData_Db_To_Grid();
    QCOMPARE(w.grid->ColsMaxLength(), u"0,0,0,0,300"_s);
    QCOMPARE(w.grid->ColMaxLength(4), 120);
    w.grid->setColsMaxLength(u"0,0,30"_s);
    QCOMPARE(w.grid->ColMaxLength(4), 30);
    // A number's or a date's field size is no count of characters: a typed date stays whole.
    w.grid->setColsMaxLength(u"10,10,30"_s);
    QCOMPARE(w.grid->ColMaxLength(2), 10);
    QCOMPARE(w.grid->ColMaxLength(3), 10);
}

void TstGridLoad::savedLayoutRoundTrip()
{
    Library lib(m_db->name);
    const QString ini = lib.inst.iniPath();
    {
        Window w;
        QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"ColsToGdSize"_s), u"Y"_s);
        QVERIFY(w.grid->ColsToGdSize());
        w.grid->setColsCtlType(u"nlett"_s);
        w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
        QCOMPARE(w.grid->ColsWidthPercent(), u"0;20;15;40;25"_s);
        w.script.sql = kWeights;
        w.grid->SendData_Db_To_Grid();
        w.grid->setColWidth(2, 1500);
        w.grid->setColsToGdSize(false);
        w.grid->setRowsColorAltern(5);
        w.grid->Settings_Save(false);
    }
    QCOMPARE(
        File_IniRead(ini, u"frmList_grdList"_s, u"ColsWidth"_s), u"220,0,1500,1287,3432,2145"_s);
    QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"RowsColorAltern"_s), u"5"_s);
    QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"ColsToGdSize"_s), u"N"_s);
    // Another grid of the same window name keeps its own section.
    QCOMPARE(File_IniRead(ini, u"frmOther_grdList"_s, u"ColsWidth"_s), u"0"_s);

    Window again;
    QVERIFY(!again.grid->ColsToGdSize());
    QCOMPARE(again.grid->RowsColorAltern().toInt(), 5);
    again.grid->setColsCtlType(u"nlett"_s);
    again.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    QCOMPARE(again.grid->ColsWidthPercent(), u"0;17,4825;15,0000;40,0000;25,0000"_s);
    again.script.sql = kWeights;
    again.grid->SendData_Db_To_Grid();
    QCOMPARE(again.grid->ColsWidth(), u"220,0,1500,1287,3432,2145"_s);

    // The reset brings the host's own list back and forgets the rest.
    again.grid->Settings_Save(true);
    QCOMPARE(again.grid->ColsWidthPercent(), u"0;20;15;40;25"_s);
    QCOMPARE(again.grid->RowsColorAltern().toInt(), 0);
    QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"ColsWidth"_s), u"0"_s);
    QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"RowsColorAltern"_s), u"0"_s);
    QCOMPARE(File_IniRead(ini, u"frmList_grdList"_s, u"ColsToGdSize"_s), u"Y"_s);
}

void TstGridLoad::savedLayoutFlags_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fit");
    QTest::newRow("y") << u"y"_s << true;
    QTest::newRow("N") << u"N"_s << false;
    QTest::newRow("anything else") << u"abc"_s << false;
}

void TstGridLoad::savedLayoutFlags()
{
    QFETCH(QString, stored);
    QFETCH(bool, fit);
    Library lib(m_db->name);
    File_IniWrite(lib.inst.iniPath(), u"frmList_grdList"_s, u"ColsToGdSize"_s, stored);
    File_IniWrite(lib.inst.iniPath(), u"frmList_grdList"_s, u"RowsColorAltern"_s, u"x3"_s);
    Window w;
    QCOMPARE(w.grid->ColsToGdSize(), fit);
    QCOMPARE(w.grid->RowsColorAltern().toInt(), 0);
    // A crosstab is never refitted, whatever is asked.
    w.script.sql = u"TRANSFORM Sum(n) AS [N] SELECT nIdSeq AS [Id] FROM seq PIVOT m"_s;
    QVERIFY(!w.grid->SQL().isEmpty());
    w.grid->setColsToGdSize(true);
    QVERIFY(!w.grid->ColsToGdSize());
    w.grid->Settings_Save(false);
    QCOMPARE(File_IniRead(lib.inst.iniPath(), u"frmList_grdList"_s, u"ColsToGdSize"_s), u"N"_s);
}

void TstGridLoad::aSavedListOfAnotherCountIsIgnored()
{
    Library lib(m_db->name);
    File_IniWrite(lib.inst.iniPath(), u"frmList_grdList"_s, u"ColsWidth"_s, u"220,0,4000"_s);
    Window w;
    w.grid->setColsCtlType(u"nlett"_s);
    w.grid->setColsWidthPercent(u"0,20,15,40,25"_s);
    w.script.sql = kWeights;
    w.grid->SendData_Db_To_Grid();
    QCOMPARE(w.grid->ColsWidth(), u"220,0,1716,1287,3432,2145"_s);
}

QTEST_MAIN(TstGridLoad)
#include "tst_grid_load.moc"
