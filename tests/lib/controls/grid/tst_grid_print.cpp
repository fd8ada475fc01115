// The list printed from a loaded grid: the whole result of its statement, with the host's values
// bound, as a table in a report printer, read back from the PDF it writes.
#include "grid_fixture.h"
#include "pdf_words.h"

#include "platform/core/os/Clock.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/ReportPreview.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Keys.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using platform::ReportPreview;
using platform::ReportPrinter;

namespace {

const QString kList = u"SELECT nIdLst AS [Id], sTexto AS [Texto], nCant AS [Cantidad],"
                      u" sSecreto AS [Secreto], qPct AS [Porcentaje], sActivo AS [Activo],"
                      u" sOculto AS [Oculto], mImporte AS [Importe] FROM lst"
                      u" WHERE nIdLst <= ? ORDER BY nIdLst"_s;
const QString kMil = u"SELECT nIdMil AS [Id], sTexto AS [Texto] FROM mil WHERE nIdMil <= ?"
                     u" ORDER BY nIdMil"_s;

QStringList allLines(const QString &pdf)
{
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        lines << page.lines();
    return lines;
}

} // namespace

class TstGridPrint final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsTheWholeList();
    void narrowColumnsKeepWholeWords();
    void anEmptyRerunPrintsNoData();
    void escClosesTheDocumentWithTheRowsDone();
    void progress_data();
    void progress();
    void inputWaitsButEscGetsThrough();
    void aFailingStatementShowsItsOwnError();

private:
    void loadMil(Window &w, int records);

    std::unique_ptr<testsupport::ScratchDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TstGridPrint::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridPrint::init()
{
    // The list goes to the temporary folder: one of each test's own.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    platform::keys::reset();
    platform::ui::TestHook::clear();
    m_db = std::make_unique<testsupport::ScratchDatabase>();
    m_db->exec(u"CREATE TABLE lst (nIdLst INT PRIMARY KEY, sTexto VARCHAR(40), nCant INT,"
               u" sSecreto VARCHAR(20), qPct DECIMAL(10,4), sActivo VARCHAR(12),"
               u" sOculto VARCHAR(20), mImporte DECIMAL(12,4))"_s);
    m_db->exec(u"INSERT INTO lst VALUES"
               u" (1, 'Uno|dos;tres', 7, 'SECRETO1', 12.3456, '1', 'OCULTO1', 10.5),"
               u" (2, 'Dos', 8, 'SECRETO2', 0.125, 'VERDADERO', 'OCULTO2', 3),"
               u" (3, 'Tres', 9, 'SECRETO3', 1, '', 'OCULTO3', 0),"
               u" (4, 'Cuatro', 10, 'SECRETO4', 2, 'true', 'OCULTO4', 1.005),"
               u" (5, 'Cinco', 11, 'SECRETO5', 3, '0', 'OCULTO5', 2)"_s);
    m_db->exec(u"CREATE TABLE mil (nIdMil INT PRIMARY KEY, sTexto VARCHAR(20))"_s);
    m_db->exec(u"INSERT INTO mil WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r"
               u" WHERE n < 1000) SELECT n, CONCAT('Fila ', n) FROM r"_s);
}

void TstGridPrint::cleanup()
{
    platform::keys::reset();
    m_db.reset();
    qunsetenv("TMPDIR");
    m_tmp.reset();
}

void TstGridPrint::loadMil(Window &w, int records)
{
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kMil;
    w.script.values = { records };
    w.grid->SendData_Db_To_Grid_Direct();
}

void TstGridPrint::printsTheWholeList()
{
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    w.grid->setColsCtlType(u"ntntqktm"_s);
    w.grid->setColsWidthPercent(u"10,20,10,10,10,10,0,10"_s);
    w.script.sql = kList;
    w.script.values = { 4 }; // the host's value: a fifth record is never printed
    w.grid->SendData_Db_To_Grid_Direct();
    QCOMPARE(w.grid->RecordsQy(), 4);

    ReportPreview preview;
    preview.setObjectName(u"frmPreview"_s);
    ReportPrinter vp(&preview);
    preview.setDocument(&vp);
    QString title = u"Listado de prueba"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, u"no such printer"_s, title, u"Clínica {Kivora}"_s,
        u"Antes de la tabla"_s, u"Al final"_s, true, true, false, u"Arial"_s, 8, u"1, 3,4"_s);
    QVERIFY(!w.grid->bPrintGrid);
    QCOMPARE(platform::ui::TestHook::shown().size(), 0);
    QVERIFY(!vp.IsDocOpen());
    QCOMPARE(vp.Tag(), u"List"_s);
    QCOMPARE(vp.ExportFormat(), 4);
    QVERIFY(preview.isVisible()); // the printer's window comes forward

    const QFileInfo file(vp.ExportFile());
    QCOMPARE(file.absolutePath(), QFileInfo(m_tmp->path()).absoluteFilePath());
    QVERIFY2(file.fileName().startsWith(u"Listado-"_s) && file.fileName().endsWith(u".pdf"_s)
            && file.fileName().size() == 18,
        qPrintable(file.fileName()));
    const QStringList lines = allLines(file.filePath());
    const QString text = lines.join(u'\n');
    QVERIFY2(lines.contains(u"Listado de prueba"_s), qPrintable(text));
    QVERIFY2(lines.contains(u"Página 1"_s), qPrintable(text));
    QVERIFY(text.contains(u"Clínica {Kivora}"_s));
    QVERIFY(text.contains(platform::vb::CStr(platform::Clock::today())));
    QVERIFY(lines.contains(u"Antes de la tabla"_s));
    QVERIFY(lines.contains(u"Al final"_s));
    // Columns 1 and 4 excepted, 7 hidden; " 3" excepts nothing. Every decimal kind has two
    // decimals; a "|" and a ";" stay inside their cell.
    QVERIFY2(lines.contains(u"Texto Cantidad Porcentaje Activo Importe"_s), qPrintable(text));
    QVERIFY2(lines.contains(u"Uno|dos;tres 7 12,35 Sí 10,50"_s), qPrintable(text));
    QVERIFY(lines.contains(u"Dos 8 0,13 Sí 3,00"_s));
    QVERIFY(lines.contains(u"Tres 9 1,00 No 0,00"_s));
    QVERIFY(lines.contains(u"Cuatro 10 2,00 Sí 1,01"_s));
    QVERIFY(!text.contains(u"Cinco"_s));
    QVERIFY(!text.contains(u"SECRETO"_s));
    QVERIFY(!text.contains(u"OCULTO"_s));
    QVERIFY(!text.contains(u"Secreto"_s));
    QVERIFY(!lines.contains(u"Id"_s));

    // Every list has a file of its own; a printer on the grid's own window leaves it as it is.
    ReportPrinter onHost(w.host.get());
    QString again = u"Otro"_s;
    w.grid->SendData_Grid_To_VsPrinter(onHost, {}, again);
    QVERIFY(onHost.ExportFile() != file.filePath());
    QVERIFY(allLines(onHost.ExportFile()).contains(u"Otro"_s));
    QVERIFY(QFileInfo::exists(file.filePath()));
    QVERIFY(!w.host->isVisible());
}

// In a column too narrow for its text the words that fit stay whole and the rest gives way
// to an ellipsis; a single word wider than the column is cut with one. No amount prints as
// nothing.
void TstGridPrint::narrowColumnsKeepWholeWords()
{
    m_db->exec(
        u"CREATE TABLE trat (nId INT PRIMARY KEY, sTexto VARCHAR(60), mImporte DECIMAL(8,2))"_s);
    m_db->exec(u"INSERT INTO trat VALUES (1, 'Desparasitación interna', 12.5),"
               u" (2, 'Vacuna', NULL), (3, 'Antiparasitariointernoyexternocompleto', 3)"_s);
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    w.grid->setColsCtlType(u"ntm"_s);
    w.grid->setColsWidthPercent(u"10,18,20"_s);
    w.script.sql = u"SELECT nId AS [Id], sTexto AS [Tratamiento], mImporte AS [Importe]"
                   u" FROM trat WHERE nId <= ? ORDER BY nId"_s;
    w.script.values = { 3 };
    w.grid->SendData_Db_To_Grid_Direct();
    ReportPrinter vp;
    QString title = u"Tratamientos"_s;
    w.grid->SendData_Grid_To_VsPrinter(
        vp, {}, title, {}, {}, {}, true, false, false, u"Arial"_s, 8, u"1"_s);
    const QStringList lines = allLines(vp.ExportFile());
    const QString text = lines.join(u'\n');
    QVERIFY2(lines.contains(u"Desparasitación… 12,50"_s), qPrintable(text));
    QVERIFY2(lines.contains(u"Vacuna"_s), qPrintable(text)); // no 0,00
    QVERIFY(!text.contains(u"0,00"_s));
    QVERIFY(!text.contains(u"Desparasit\n"_s) && !text.contains(u"interna"_s));
    const QString cut = lines.filter(u"Antiparasitario"_s).value(0).section(u' ', 0, 0);
    QVERIFY2(cut.endsWith(u"…"_s) && cut.size() > 6, qPrintable(text));
    QVERIFY(u"Antiparasitariointernoyexternocompleto"_s.startsWith(cut.chopped(1)));
    QVERIFY(lines.filter(u"Antiparasitario"_s).value(0).endsWith(u" 3,00"_s));
}

void TstGridPrint::anEmptyRerunPrintsNoData()
{
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    loadMil(w, 3);
    m_db->exec(u"DELETE FROM mil"_s);
    ReportPreview preview;
    ReportPrinter vp(&preview);
    QString title = u"Vacío"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, {}, title, {}, {}, u"Comentario final"_s);
    const QStringList lines = allLines(vp.ExportFile());
    QVERIFY2(lines.contains(u"No hay datos disponibles."_s), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"Vacío"_s));
    QVERIFY(lines.contains(u"Comentario final"_s));
    QVERIFY(!lines.contains(u"Texto"_s));
    QVERIFY(preview.isVisible());
    QCOMPARE(w.grid->RecordsQy(), 3); // the grid's own result is not touched
    QVERIFY(w.script.events.contains(u"Cancelar Impresion"_s));
}

void TstGridPrint::escClosesTheDocumentWithTheRowsDone()
{
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    loadMil(w, 1000);
    QList<double> progress;
    bool printingSeen = false;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtProgressPercent, this, [&](QVariant &percent) {
        progress << percent.toDouble();
        printingSeen = printingSeen || w.grid->bPrintGrid;
        platform::keys::setDown(platform::keys::vbKeyEscape, true);
    });
    w.script.events.clear();
    ReportPreview preview;
    ReportPrinter vp(&preview);
    QString title = u"Cancelado"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, {}, title, {}, {}, u"Nunca impreso"_s);
    QVERIFY(printingSeen);
    QVERIFY(!w.grid->bPrintGrid);
    QVERIFY(!vp.IsDocOpen());
    QCOMPARE(w.script.events, (QStringList { u"Cancelar Impresion"_s, u"Fin Impresion"_s }));
    QCOMPARE(progress.size(), 2);
    QCOMPARE(float(progress.at(0)), 0.1f);
    QCOMPARE(progress.at(1), 0.0);
    QVERIFY(!preview.isVisible());
    const QStringList lines = allLines(vp.ExportFile());
    QVERIFY2(lines.contains(u"Fila 1"_s), qPrintable(lines.join(u'\n')));
    QVERIFY(!lines.contains(u"Fila 2"_s));
    QVERIFY(!lines.contains(u"Nunca impreso"_s));
}

void TstGridPrint::progress_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("3") << 3 << QList<double> { 0 };
    // Records 1 to 5, 95 to 105 and so on round to a whole ten; the last one gives 0.
    QList<double> thousand;
    const auto add = [&thousand](int from, int to) {
        for (int k = from; k <= to; ++k)
            thousand << double(float(k * 100) / 1000.0f);
    };
    add(1, 5);
    for (int t = 1; t <= 9; ++t)
        add(t * 100 - 5, t * 100 + 5);
    add(995, 999);
    thousand << 0;
    QTest::newRow("1000") << 1000 << thousand;
}

void TstGridPrint::progress()
{
    QFETCH(int, records);
    QFETCH(QList<double>, expected);
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    loadMil(w, records);
    QList<double> progress;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtProgressPercent, this,
        [&progress](QVariant &percent) { progress << percent.toDouble(); });
    ReportPrinter vp;
    QString title = u"Progreso"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, {}, title);
    QCOMPARE(progress, expected);
    const QStringList lines = allLines(vp.ExportFile());
    QVERIFY(lines.contains(u"Fila %1"_s.arg(records)));
}

// Between rows the waiting events run: a typed key waits for the end of the list, an Esc
// stops it.
void TstGridPrint::inputWaitsButEscGetsThrough()
{
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    loadMil(w, 1000);
    QLineEdit box;
    box.setObjectName(u"txtOther"_s);
    QCoreApplication::postEvent(
        &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s));
    QCoreApplication::postEvent(
        &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QString typedWhilePrinting = u"-"_s;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtMessageToParent, this, [&](QString &msg) {
        if (msg == u"Fin Impresion"_s)
            typedWhilePrinting = box.text();
    });
    ReportPrinter vp;
    QString title = u"Esperas"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, {}, title);
    QCOMPARE(typedWhilePrinting, QString()); // cancelled, and nothing typed meanwhile
    const QStringList lines = allLines(vp.ExportFile());
    QVERIFY(lines.contains(u"Fila 100"_s));
    QVERIFY(!lines.contains(u"Fila 101"_s));
    QCoreApplication::processEvents();
    QCOMPARE(box.text(), u"a"_s); // the key came through once the list was done
}

void TstGridPrint::aFailingStatementShowsItsOwnError()
{
    Library lib(m_db->name);
    QVERIFY(lib.opened);
    Window w;
    loadMil(w, 3);
    m_db->exec(u"DROP TABLE mil"_s);
    ReportPrinter vp;
    QString title = u"Fallo"_s;
    w.grid->SendData_Grid_To_VsPrinter(vp, {}, title);
    QVERIFY(!w.grid->bPrintGrid);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    // The statement's own failure, with the database layer's trail.
    QVERIFY2(shown.at(0).prompt.contains(u"\r\nOv_C_Ado::GetRs SQL="_s)
            && shown.at(0).prompt.contains(u"from mil"_s),
        qPrintable(shown.at(0).prompt));
    QVERIFY(!shown.at(0).prompt.contains(u"impresora"_s));
    QCOMPARE(shown.at(0).title, u"Error"_s);
    QCOMPARE(shown.at(0).style & platform::ui::vbExclamation, int(platform::ui::vbExclamation));
}

QTEST_MAIN(TstGridPrint)
#include "tst_grid_print.moc"
