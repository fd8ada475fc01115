// Writing the current grid row into its table on the test server: an insert stores the cells
// as typed and hands back the server's id, an update writes the edited cells only, and a row
// that cannot be written as it stands is refused whole.
#include "grid_fixture.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;

namespace {

const QString kWeights = u"SELECT peso.nIdPeso AS [Id], peso.dFecha AS [Fecha],"
                         u" peso.hHora AS [Hora], peso.nPeso AS [Peso],"
                         u" peso.mImporte AS [Importe], peso.sNota AS [Nota],"
                         u" paciente.sPaciente AS [Paciente] FROM peso INNER JOIN paciente"
                         u" ON peso.nIdPaciente = paciente.nIdPaciente ORDER BY peso.nIdPeso"_s;
// The same with the note an expression.
const QString kUpperNote
    = QString(kWeights).replace(u"peso.sNota AS [Nota]"_s, u"UPPER(peso.sNota) AS [Nota]"_s);
// What runs in place of the weights once the host cuts the last field.
const QString kNoPatient = u"SELECT peso.nIdPeso AS [Id], peso.dFecha AS [Fecha],"
                           u" peso.hHora AS [Hora], peso.nPeso AS [Peso],"
                           u" peso.mImporte AS [Importe], peso.sNota AS [Nota] FROM peso"
                           u" ORDER BY peso.nIdPeso"_s;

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

class TstGridWriteBack final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void anInsertStoresTheCellsAsTyped_data();
    void anInsertStoresTheCellsAsTyped();
    void anUpdateWritesTheEditedCellsOnly();
    void aRowThatCannotBeWrittenIsRefusedWhole_data();
    void aRowThatCannotBeWrittenIsRefusedWhole();

private:
    void load(Window &w, const QString &sql);
    QVariantList weights();
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridWriteBack::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridWriteBack::init()
{
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    gridtest::createTables(*m_db);
}

void TstGridWriteBack::cleanup()
{
    m_db.reset();
}

void TstGridWriteBack::load(Window &w, const QString &sql)
{
    w.grid->setColsCtlType(u"nlhemtt"_s);
    w.grid->setColsWidthPercent(u"0,15,10,15,15,30,15"_s);
    w.script.sql = sql;
    w.grid->SendData_Db_To_Grid_Direct();
}

// Every stored weight, as one text a row.
QVariantList TstGridWriteBack::weights()
{
    return m_db->column(u"SELECT CONCAT_WS('|', nIdPeso, nIdPaciente, IFNULL(dFecha, '-'),"
                        u" IFNULL(nPeso, '-'), IFNULL(sNota, '-'), IFNULL(mImporte, '-'),"
                        u" IFNULL(hHora, '-')) FROM peso ORDER BY nIdPeso"_s);
}

void TstGridWriteBack::anInsertStoresTheCellsAsTyped_data()
{
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QString>("otherFlds");
    QTest::addColumn<QString>("otherVals");
    QTest::newRow("the patient looked up") << QString() << QString() << QString();
    QTest::newRow("the patient given apart") << u"sPaciente"_s << u"nIdPaciente"_s << u"2"_s;
}

void TstGridWriteBack::anInsertStoresTheCellsAsTyped()
{
    QFETCH(QString, excluded);
    QFETCH(QString, otherFlds);
    QFETCH(QString, otherVals);
    Library lib(m_db->name);
    Window w;
    load(w, kWeights);
    platform::FlexGrid &g = w.fg();
    QCOMPARE(g.rows(), 5);
    const QString note = u"d'Artagnan \\ C:\\x\r\nsegunda línea"_s;
    g.setRow(4);
    const QStringList cells { u"29/02/2024"_s, u"08:05"_s, u"12,345"_s, u"7,5"_s, note, u"Luna"_s };
    for (int c = 2; c <= 7; ++c)
        g.setTextMatrix(4, c, cells.at(c - 2));

    // Another workstation adds a weight after each statement of ours.
    std::unique_ptr<platform::ado::Connection> other = testsupport::rootSession(m_db->name);
    const QMetaObject::Connection hook = connect(
        lib.ado->GetConnection(), &platform::ado::Connection::ExecuteComplete, this, [&other] {
            other->executeNoRecords(u"INSERT INTO peso (nIdPaciente, sNota) VALUES (1, 'otro')"_s);
        });
    const qint32 id = w.grid->SendData_GridRow_To_Db(u"peso"_s, {}, otherFlds, otherVals, excluded);
    disconnect(hook);

    QCOMPARE(id,
        m_db->value(u"SELECT nIdPeso FROM peso WHERE dFecha = 20240229 AND hHora = 805"_s).toInt());
    QVERIFY(m_db->value(u"SELECT MAX(nIdPeso) FROM peso"_s).toInt() > id);
    QCOMPARE(m_db->value(u"SELECT CONCAT_WS('|', nIdPaciente, nPeso, mImporte) FROM peso"
                         u" WHERE nIdPeso = "_s
                     + QString::number(id))
                 .toString(),
        u"2|12.345|7.5000"_s);
    QCOMPARE(
        m_db->value(u"SELECT sNota FROM peso WHERE nIdPeso = "_s + QString::number(id)).toString(),
        note);
}

void TstGridWriteBack::anUpdateWritesTheEditedCellsOnly()
{
    Library lib(m_db->name);
    Window w;
    load(w, kWeights);
    platform::FlexGrid &g = w.fg();
    const QVariantList before = weights();
    // The first weight shows its amount rounded and its note on one line.
    QCOMPARE(w.row(1),
        (QStringList { u"1"_s, u"31/01/2024"_s, u"09:30"_s, u"12,500"_s, u"10,12"_s,
            u"Tras la vacuna Come bien, d'acuerdo"_s, u"Toby"_s }));

    // Nothing edited: nothing to send.
    g.setRow(1);
    QCOMPARE(w.grid->SendData_GridRow_To_Db(u"peso"_s, u"nIdPeso=1"_s), 0);
    QCOMPARE(weights(), before);

    g.setTextMatrix(1, 4, u"13,25"_s);
    QCOMPARE(w.grid->SendData_GridRow_To_Db(u"peso"_s, u"nIdPeso=1"_s), 0);
    QVariantList expected = before;
    expected[0] = u"1|1|20240131|13.250|Tras la vacuna\r\nCome bien, d'acuerdo|10.1234|930"_s;
    QCOMPARE(weights(), expected);

    // The joined column stores the other table's key; a quoted key names the row too.
    w.grid->SendData_Db_To_Grid_Direct();
    g.setRow(1);
    g.setTextMatrix(1, 7, u"Luna"_s);
    QCOMPARE(w.grid->SendData_GridRow_To_Db(u"peso"_s, u"nIdPeso = '1'|"_s), 0);
    expected[0] = u"1|2|20240131|13.250|Tras la vacuna\r\nCome bien, d'acuerdo|10.1234|930"_s;
    QCOMPARE(weights(), expected);
}

void TstGridWriteBack::aRowThatCannotBeWrittenIsRefusedWhole_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("flds");
    QTest::addColumn<QString>("vals");
    const QString none;
    QTest::newRow("a missing row") << kWeights << u"nIdPeso=99"_s << 4 << u"13"_s
                                   << u"No record of peso"_s << u"NPESO"_s << u"13"_s;
    QTest::newRow("a second condition")
        << kWeights << u"nIdPeso=1 OR 1=1"_s << 4 << u"13"_s << u"The condition"_s << none << none;
    QTest::newRow("a second statement") << kWeights << u"nIdPeso=1; DELETE FROM peso"_s << 4
                                        << u"13"_s << u"The condition"_s << none << none;
    QTest::newRow("a comment") << kWeights << u"nIdPeso=1 -- nada"_s << 4 << u"13"_s
                               << u"The condition"_s << none << none;
    QTest::newRow("not the key") << kWeights << u"nIdPaciente=1"_s << 4 << u"13"_s
                                 << u"The condition"_s << none << none;
    QTest::newRow("an unmatched patient")
        << kWeights << none << 7 << u"Nadie"_s << u"No record of"_s
        << u"DFECHA, HHORA, NPESO, MIMPORTE, SNOTA"_s << u"20240301, 1000, 5, 1, 'x'"_s;
    QTest::newRow("an unreadable weight")
        << kWeights << none << 4 << u"doce"_s << u"does not read"_s << u"DFECHA, HHORA"_s
        << u"20240301, 1000"_s;
    QTest::newRow("an unreadable amount")
        << kWeights << none << 5 << u"siete"_s << u"does not read"_s << u"DFECHA, HHORA, NPESO"_s
        << u"20240301, 1000, 5"_s;
    QTest::newRow("an unreadable date")
        << kWeights << none << 2 << u"mañana"_s << u"does not read"_s << none << none;
    QTest::newRow("an unreadable time")
        << kWeights << none << 3 << u"8h"_s << u"does not read"_s << u"DFECHA"_s << u"20240301"_s;
    QTest::newRow("an expression")
        << kUpperNote << none << 4 << u"5"_s << u"no plain field"_s
        << u"DFECHA, HHORA, NPESO, MIMPORTE"_s << u"20240301, 1000, 5, 1"_s;
    QTest::newRow("fields that do not match the columns")
        << kNoPatient << none << 4 << u"5"_s << u"do not match"_s << none << none;
}

void TstGridWriteBack::aRowThatCannotBeWrittenIsRefusedWhole()
{
    QFETCH(QString, sql);
    QFETCH(QString, where);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, why);
    QFETCH(QString, flds);
    QFETCH(QString, vals);
    Library lib(m_db->name);
    Window w;
    if (sql == kNoPatient) {
        // The host cuts a field from the statement that runs: the analysed fields no longer
        // match the result.
        load(w, kWeights);
        connect(w.grid.get(), &OvControls::Ov_C_Grid::evtChangeSql, this,
            [](QString &statement) { statement = kNoPatient; });
        w.grid->SendData_Db_To_Grid_Direct();
        QVERIFY(!w.grid->ColsDbFldsUsable());
    } else {
        load(w, sql);
    }
    platform::FlexGrid &g = w.fg();
    const int row = where.isEmpty() ? g.rows() - 1 : 1;
    if (where.isEmpty()) {
        const QStringList cells { u"01/03/2024"_s, u"10:00"_s, u"5"_s, u"1"_s, u"x"_s, u"Toby"_s };
        for (int c = 2; c < g.cols(); ++c)
            g.setTextMatrix(row, c, cells.at(c - 2));
    }
    g.setRow(row);
    g.setTextMatrix(row, col, text);
    const QVariantList before = weights();

    const QString failure = errorText([&] { w.grid->SendData_GridRow_To_Db(u"peso"_s, where); });
    QVERIFY2(failure.contains(why), qPrintable(failure));
    QVERIFY2(
        failure.endsWith(u"\r\nOv_C_Grid::SendData_GridRow_To_Db sTable: peso\r\nsLineNewFlds: "_s
            + flds + u"\r\nsLineNewVals: "_s + vals + u"\r\nvWhere: "_s + where),
        qPrintable(failure));
    QCOMPARE(weights(), before);
}

QTEST_MAIN(TstGridWriteBack)
#include "tst_grid_writeback.moc"
