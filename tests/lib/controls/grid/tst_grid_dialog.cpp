// The grid's options dialog over a loaded grid: what its pages find, order, filter, show and
// size, the row colour, the export to files, and the saved layout.
#include "grid_fixture.h"

#include "controls/forms/Ov_C_Box.h"
#include "controls/grid/Ov_F_Grid.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Keys.h"
#include "zip_entries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;
using OvControls::Ov_F_Grid;
using platform::ui::TestHook;

namespace {

// Weights with the id and the note hidden: columns 01 and 04 start in the missing list.
const QString kPesoSql = u"SELECT nIdPeso AS [Id], dFecha AS [Fecha], nPeso AS [Peso],"
                         u" sNota AS [Nota], mImporte AS [Importe] FROM peso"
                         u" WHERE nIdPaciente > ? ORDER BY nIdPeso"_s;

const QString kExcelFilter
    = u"Excel Files (*.xlsx)|*.xlsx|.xls (texto)|*.xls|All Files (*.*)|*.*"_s;

void loadPeso(Window &w)
{
    w.grid->setColsCtlType(u"ndntm"_s);
    w.grid->setColsWidthPercent(u"0,30,30,0,40"_s);
    w.script.sql = kPesoSql;
    w.script.values = { 0 };
    w.grid->SendData_Db_To_Grid_Direct();
}

// Opens the dialog as the user does and runs drive while it is shown; the dialog is closed
// afterwards if drive left it open. False when no dialog came up and took the keyboard.
bool withDialog(Window &w, const std::function<void(Ov_F_Grid &)> &drive)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        for (platform::Form *f : platform::Form::loadedForms()) {
            if (auto *dialog = qobject_cast<Ov_F_Grid *>(f)) {
                ran = QTest::qWaitForWindowActive(dialog->outerWidget());
                if (ran)
                    drive(*dialog);
                if (dialog->isLoaded())
                    dialog->Unload();
                return;
            }
        }
    });
    w.grid->DoAction(OvControls::ga_options);
    return ran;
}

void openable(Window &w)
{
    w.grid->setIsMasterUser(true);
    w.grid->setEnable_Internal_FFO_Operations(true);
}

void choose(QComboBox *cbo, const QString &title)
{
    cbo->setCurrentIndex(cbo->findText(title));
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void select(QListWidget *list, const QString &text, bool click = false)
{
    QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    if (click) {
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        item->setSelected(true);
    }
}

} // namespace

class TstGridDialog final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        platform::keys::reset();
        TestHook::clear();
        m_db = std::make_unique<testsupport::ScratchDatabase>();
        gridtest::createTables(*m_db);
    }
    void cleanup() { m_db.reset(); }
    void theDialogsFrameAndTools();
    void searchStartsOnTheColumnUnderTheMouse();
    void searchAndEditTheFoundItem();
    void filtersAndOrderReloadTheGrid();
    void aFailedApplyLeavesNothingPending();
    void theColourCombo();
    void anExpressionColumnIsInNoCombo();
    void columnListsFollowTheWidths();
    void widthsAreReadAndWritten();
    void exportsToEachFormat_data();
    void exportsToEachFormat();
    void theWorkbookExport();
    void aLargeExportAsksFirst();
    void saveAndResetTheLayout_data();
    void saveAndResetTheLayout();

private:
    std::unique_ptr<testsupport::ScratchDatabase> m_db;
};

void TstGridDialog::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set: no test server");
    gridtest::prepare();
}

void TstGridDialog::theDialogsFrameAndTools()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    w.grid->setGridWindowHiddenOptions(u"3,5"_s);
    loadPeso(w);
    QVERIFY(gridtest::showActive(w));
    const bool opened = withDialog(w, [&](Ov_F_Grid &d) {
        QCOMPARE(d.Caption(), u"Opciones de la tabla"_s);
        QVERIFY(w.grid->bOptionDialogActive);
        const platform::BarBand band = d.ActiveBar31->bands(u"tbMiniForm"_s);
        QCOMPARE(band.toolNames(),
            QStringList({ u"bnBusqueda"_s, u"bnOrden"_s, u"bnFiltro"_s, u"bnColumnas"_s,
                u"bnDiferenciacion"_s, u"bnExportacion"_s, u"bnGrabacion"_s }));
        QList<bool> shown;
        for (int i = 0; i < band.count(); ++i)
            shown << band.tools(i).visible();
        QCOMPARE(shown, QList<bool>({ true, true, true, false, true, false, true }));
        QVERIFY(d.Fr.at(0)->isVisible());
        QCOMPARE(d.cmdOK->text(), u"Buscar"_s);
        // Each tool its frame and its OK caption; export and saving hide the OK.
        const QList<QPair<QString, QString>> pages { { u"bnOrden"_s, u"Ordenar"_s },
            { u"bnFiltro"_s, u"Filtrar"_s }, { u"bnDiferenciacion"_s, u"Diferenciar"_s },
            { u"bnGrabacion"_s, QString() } };
        for (const auto &[tool, ok] : pages) {
            d.ActiveBar31->click(tool);
            QCOMPARE(d.cmdOK->isVisible(), !ok.isEmpty());
            if (!ok.isEmpty())
                QCOMPARE(d.cmdOK->text(), ok);
        }
        QVERIFY(d.Fr.at(6)->isVisible());
        QVERIFY(QApplication::focusWidget() == d.cmdGrabar);
        // Esc goes back to the search frame, and from there closes the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(d.Fr.at(0)->isVisible());
        QVERIFY(d.isLoaded());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isLoaded());
    });
    QVERIFY(opened);
    QVERIFY(!w.grid->bOptionDialogActive);
}

void TstGridDialog::searchStartsOnTheColumnUnderTheMouse()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    loadPeso(w);
    QVERIFY(gridtest::showActive(w));
    // Over the "Peso" column, the third.
    platform::FlexGrid &g = w.fg();
    int x = 0;
    for (int c = 0; c < 3; ++c)
        x += g.colWidth(c);
    const QPoint at(
        platform::twips::px(x + g.colWidth(3) / 2), platform::twips::px(g.cellHeight()));
    QMouseEvent move(QEvent::MouseMove, at, g.mapToGlobal(at), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&g, &move);
    QCOMPARE(w.grid->MouseCol(), 3);
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        QCOMPARE(d.cboLoc_Col_SN->currentText(), u"Peso"_s);
        QCOMPARE(d.frm->Ov_C_Box_Get(d.txtLoc_Buscar_TX)->style(), OvControls::S_NU);
        // Every combo lists the five columns with their place in the titles.
        for (QComboBox *cbo :
            { d.cboLoc_Col_SN, d.cboOrd_Col_SN.at(4), d.cboFil_Col_SN.at(0), d.cboColor_Col_SN }) {
            QCOMPARE(cbo->count(), 5);
            QCOMPARE(cbo->itemData(3).toInt(), 3);
        }
        // A filter column of dates styles both bounds.
        choose(d.cboFil_Col_SN.at(1), u"Fecha"_s);
        QCOMPARE(d.frm->Ov_C_Box_Get(d.txtFil_Desde_TX.at(1))->style(), OvControls::S_SD);
        QCOMPARE(d.frm->Ov_C_Box_Get(d.txtFil_Hasta_TX.at(1))->style(), OvControls::S_SD);
    }));
}

void TstGridDialog::searchAndEditTheFoundItem()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    gridtest::loadSeq(w, 30);
    QVERIFY(gridtest::showActive(w));
    QList<int> operations;
    QList<qint32> columns;
    connect(w.grid.get(), &OvControls::Ov_C_Grid::evtRecOperation, this,
        [&](OvControls::eRecOperation &op, qint32 &, qint32 &col, bool &) {
            operations << int(op);
            columns << col;
        });
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        choose(d.cboLoc_Col_SN, u"Texto"_s);
        // F3 with no text leaves the result as it was.
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F3);
        QCOMPARE(d.LblSearchResult->text(), QString());
        d.txtLoc_Buscar_TX->setText(u"FILA 2"_s);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F3);
        QCOMPARE(d.LblSearchResult->text(), u"Item encontrado en la fila 2"_s);
        d.ckInternalWords_TX->setChecked(true);
        d.txtLoc_Buscar_TX->setText(u"LA 17"_s);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F3);
        QCOMPARE(d.LblSearchResult->text(), u"Item encontrado en la fila 17"_s);
        d.ckCompleteWord_TX->setChecked(true);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F3);
        QCOMPARE(d.LblSearchResult->text(), u"Item no encontrado"_s);
        d.ckCompleteWord_TX->setChecked(false);
        d.ckInternalWords_TX->setChecked(false);
        d.txtLoc_Buscar_TX->setText(u"FILA 17"_s);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F3);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F4);
    }));
    QCOMPARE(w.grid->nId(), 17);
    QCOMPARE(operations, QList<int>({ int(OvControls::rop_Edit) }));
    QCOMPARE(columns, QList<qint32>({ 2 }));
    QCOMPARE(w.grid->nColWithItemSelected, -1);
}

void TstGridDialog::filtersAndOrderReloadTheGrid()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    gridtest::loadSeq(w, 50);
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        choose(d.cboFil_Col_SN.at(2), u"Id"_s);
        d.txtFil_Desde_TX.at(2)->setText(u"41"_s);
        choose(d.cboOrd_Col_SN.at(1), u"Id"_s);
        d.ckOrd_TX.at(1)->setChecked(true);
        // OK applies every page whatever the frame shows.
        d.cmdOK->click();
        QCOMPARE(w.grid->RecordsQy(), 10);
        QCOMPARE(w.fg().textMatrix(1, 1), u"50"_s);
        // The host's own condition still holds: 50 records at most.
        d.txtFil_Desde_TX.at(2)->clear();
        d.txtFil_Hasta_TX.at(2)->setText(u"3"_s);
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F2);
        QCOMPARE(w.grid->RecordsQy(), 3);
        d.txtFil_Hasta_TX.at(2)->clear();
        QTest::keyClick(d.txtLoc_Buscar_TX, Qt::Key_F2);
        QCOMPARE(w.grid->RecordsQy(), 50);
        QCOMPARE(w.fg().textMatrix(1, 1), u"50"_s);
    }));
    QCOMPARE(TestHook::shown().size(), 0);
}

void TstGridDialog::aFailedApplyLeavesNothingPending()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    gridtest::loadSeq(w, 20);
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        // A column whose field is gone makes the server refuse the statement.
        m_db->exec(u"ALTER TABLE seq CHANGE sTexto sOtro VARCHAR(20) NULL"_s);
        choose(d.cboOrd_Col_SN.at(0), u"Texto"_s);
        d.cmdOK->click();
        const auto shown = TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, u"Ov_F_Grid::FinalProcessing"_s);
        QVERIFY(shown.first().prompt.contains(u" - "_s));
        QCOMPARE(w.grid->RecordsQy(), 20);
        // Nothing of the failed apply is added to the next one.
        choose(d.cboOrd_Col_SN.at(0), u"Id"_s);
        d.ckOrd_TX.at(0)->setChecked(true);
        TestHook::clear();
        m_db->exec(u"ALTER TABLE seq CHANGE sOtro sTexto VARCHAR(20) NULL"_s);
        d.cmdOK->click();
        QCOMPARE(TestHook::shown().size(), 0);
        QCOMPARE(w.fg().textMatrix(1, 1), u"20"_s);
    }));
}

void TstGridDialog::theColourCombo()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    loadPeso(w);
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        choose(d.cboColor_Col_SN, u"Peso"_s);
        d.cmdOK->click();
        QCOMPARE(w.grid->RowsColorAltern().toInt(), 3);
        d.cboColor_Col_SN->setCurrentIndex(-1);
        d.cboColor_Col_SN->setEditText({});
        d.cmdOK->click();
        QCOMPARE(w.grid->RowsColorAltern().toInt(), 0);
    }));
}

void TstGridDialog::anExpressionColumnIsInNoCombo()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    w.grid->setColsCtlType(u"ntt"_s);
    w.script.sql = u"SELECT nIdSeq AS [Id], sTexto AS [Texto], CONCAT(sTexto, '!') AS [Grito]"
                   u" FROM seq WHERE nIdSeq <= ? ORDER BY nIdSeq"_s;
    w.script.values = { 5 };
    w.grid->SendData_Db_To_Grid_Direct();
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        const QList<QComboBox *> combos = d.findChildren<QComboBox *>();
        QCOMPARE(combos.size(), 12);
        for (QComboBox *cbo : combos) {
            QCOMPARE(cbo->count(), 2);
            QCOMPARE(cbo->findText(u"Grito"_s), -1);
        }
        // The lists still hold every column.
        QCOMPARE(d.LstPresent_TX->count(), 3);
    }));
}

void TstGridDialog::columnListsFollowTheWidths()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    loadPeso(w);
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        QCOMPARE(entries(d.LstMissing_TX), QStringList({ u"01 - Id"_s, u"04 - Nota"_s }));
        QCOMPARE(entries(d.LstPresent_TX),
            QStringList({ u"02 - Fecha"_s, u"03 - Peso"_s, u"05 - Importe"_s }));
        // The note comes back at the column model's default width; the date goes.
        select(d.LstMissing_TX, u"04 - Nota"_s);
        d.cmdCols.at(0)->click();
        select(d.LstPresent_TX, u"02 - Fecha"_s);
        d.cmdCols.at(1)->click();
        QCOMPARE(entries(d.LstMissing_TX), QStringList({ u"01 - Id"_s, u"02 - Fecha"_s }));
        QCOMPARE(entries(d.LstPresent_TX).last(), u"04 - Nota"_s);
        // The lists reach the grid only at the apply.
        QCOMPARE(w.grid->ColWidth(4), 0);
        d.cmdOK->click();
        QCOMPARE(w.grid->ColWidth(2), 0);
        QVERIFY(w.grid->ColWidth(4) > 0);
        QVERIFY(w.grid->ColWidth(3) > 0);
    }));
}

void TstGridDialog::widthsAreReadAndWritten()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    loadPeso(w);
    w.grid->setColsToGdSize(false);
    w.grid->setColWidth(3, 1200);
    w.grid->setColWidth(5, 9000);
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        d.ActiveBar31->click(u"bnColumnas"_s);
        select(d.LstPresent_TX, u"03 - Peso"_s, true);
        QCOMPARE(d.txtCols_Ancho_NU->text(), u"1200"_s);
        QCOMPARE(d.HScrollColWidth->value(), 1200);
        // Reading 9000 moves the bar to its end, which writes 7000 to both selected columns.
        select(d.LstPresent_TX, u"05 - Importe"_s, true);
        QCOMPARE(d.txtCols_Ancho_NU->text(), u"7000"_s);
        QCOMPARE(w.grid->ColWidth(5), 7000);
        QCOMPARE(w.grid->ColWidth(3), 7000);
        // Typed widths and PageDown in the box.
        d.txtCols_Ancho_NU->setFocus();
        d.txtCols_Ancho_NU->setText(u"2000"_s);
        QTest::keyRelease(d.txtCols_Ancho_NU, Qt::Key_0);
        QCOMPARE(w.grid->ColWidth(3), 2000);
        QTest::keyClick(d.txtCols_Ancho_NU, Qt::Key_PageDown);
        QCOMPARE(d.txtCols_Ancho_NU->text(), u"2050"_s);
        QCOMPARE(w.grid->ColWidth(5), 2050);
        // An empty box counts as 0.
        d.txtCols_Ancho_NU->clear();
        QTest::keyClick(d.txtCols_Ancho_NU, Qt::Key_PageDown);
        QCOMPARE(w.grid->ColWidth(5), 50);
        // With nothing selected a move of the bar disables both width controls.
        d.LstPresent_TX->clearSelection();
        w.grid->setColsToGdSize(true);
        d.HScrollColWidth->setValue(300);
        QVERIFY(!w.grid->ColsToGdSize());
        QVERIFY(!d.txtCols_Ancho_NU->isEnabled());
        QVERIFY(!d.HScrollColWidth->isEnabled());
        QCOMPARE(d.txtCols_Ancho_NU->text(), QString());
    }));
}

void TstGridDialog::exportsToEachFormat_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QString>("filter");
    QTest::newRow("excel, the text kind")
        << u"opExport_Excel_TX"_s << u"export.xls"_s << kExcelFilter;
    QTest::newRow("text") << u"opExport_Text_TX"_s << u"export.txt"_s
                          << u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*"_s;
    QTest::newRow("html") << u"opExport_Html_TX"_s << u"export.htm"_s
                          << u"Html Files (*.htm)|*.htm|All Files (*.*)|*.*"_s;
    QTest::newRow("xml") << u"opExport_Xml_TX"_s << u"export.xml"_s
                         << u"Xml Files (*.xml)|*.xml|All Files (*.*)|*.*"_s;
}

void TstGridDialog::exportsToEachFormat()
{
    QFETCH(QString, option);
    QFETCH(QString, golden);
    QFETCH(QString, filter);
    Library lib(m_db->name);
    Window w;
    openable(w);
    w.grid->setColsCtlType(u"ntn"_s);
    w.grid->setColsWidthPercent(u"20,80,0"_s);
    w.script.sql = u"SELECT nIdLista AS [Id], sNombre AS [Nombre], nGrupo AS [Grupo] FROM lista"
                   u" WHERE nIdLista <= ? ORDER BY nIdLista"_s;
    w.script.values = { 3 };
    w.grid->SendData_Db_To_Grid_Direct();
    w.grid->setDirectory_For_Export(lib.inst.root);
    QVERIFY(gridtest::showActive(w));
    const QString file = lib.inst.root + u'/' + golden;
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        d.ActiveBar31->click(u"bnExportacion"_s);
        d.findChild<QRadioButton *>(option)->setChecked(true);
        TestHook::pushText(file);
        d.cmdExportDir->click();
        QCOMPARE(d.exportFile(), file);
        // The apply forgets the last export.
        d.cmdOK->click();
        QCOMPARE(d.exportFile(), QString());
    }));
    const auto shown = TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, u"SaveFile"_s);
    QCOMPARE(shown.first().title, u"Seleccione la carpeta y archivo de exportación"_s);
    QCOMPARE(shown.first().defaultText, lib.inst.root);
    QCOMPARE(shown.first().prompt, filter);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(KIVORA_TEST_DATA_DIR "/grid/") + golden);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected.readAll());
}

// The spreadsheet choice writes a workbook by default: the titles as the grid shows them, the
// hidden column left out, dates and amounts typed.
void TstGridDialog::theWorkbookExport()
{
    Library lib(m_db->name);
    Window w;
    openable(w);
    w.grid->setColsCtlType(u"nlntm"_s);
    w.grid->setColsWidthPercent(u"10,30,20,0,40"_s);
    w.script.sql = kPesoSql;
    w.script.values = { 0 };
    w.grid->SendData_Db_To_Grid_Direct();
    w.grid->setDirectory_For_Export(lib.inst.root);
    QVERIFY(gridtest::showActive(w));
    const QString file = lib.inst.root + u"/pesos.xlsx"_s;
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        d.ActiveBar31->click(u"bnExportacion"_s);
        QVERIFY(d.opExport_Excel_TX->isChecked());
        TestHook::pushText(lib.inst.root + u"/pesos"_s); // the extension comes from the kind
        d.cmdExportDir->click();
        QCOMPARE(d.exportFile(), file);
    }));
    QCOMPARE(TestHook::shown().first().prompt, kExcelFilter);
    const QMap<QString, QByteArray> zip = testsupport::zipEntries(file);
    const QString sheet = QString::fromUtf8(zip.value(u"xl/worksheets/sheet1.xml"_s));
    const QString strings = QString::fromUtf8(zip.value(u"xl/sharedStrings.xml"_s));
    for (const QString &title : { u"Id"_s, u"Fecha"_s, u"Peso"_s, u"Importe"_s })
        QVERIFY2(strings.contains(u"<t>"_s + title + u"</t>"_s), qPrintable(strings));
    QVERIFY(!strings.contains(u"Nota"_s) && !strings.contains(u"fecha"_s));
    // Row 2: 31 January 2024 as its day number under a date format, 12.5 and 10.1234 numbers.
    const auto value = [&](const QString &ref) {
        const QRegularExpression re(u"<c r=\""_s + ref + u"\"([^>]*)><v>([^<]*)</v>"_s);
        const QRegularExpressionMatch m = re.match(sheet);
        return m.hasMatch() && !m.captured(1).contains(u"t=\"s\""_s) ? m.captured(2) : QString();
    };
    QCOMPARE(value(u"B2"_s), u"45322"_s);
    QCOMPARE(value(u"C2"_s), u"12.5"_s);
    QCOMPARE(value(u"D2"_s), u"10.1234"_s);
    QCOMPARE(value(u"D3"_s), QString()); // no amount, no cell
}

void TstGridDialog::aLargeExportAsksFirst()
{
    m_db->exec(u"CREATE TABLE big (nId INT PRIMARY KEY)"_s);
    m_db->exec(u"INSERT INTO big SELECT seq FROM seq_1_to_5001"_s);
    Library lib(m_db->name);
    Window w;
    openable(w);
    w.grid->setColsCtlType(u"n"_s);
    w.script.sql = u"SELECT nId AS [Id] FROM big WHERE nId <= ? ORDER BY nId"_s;
    const QString file = lib.inst.root + u"/big.txt"_s;
    for (const int records : { 5000, 5001 }) {
        w.script.values = { records };
        w.grid->SendData_Db_To_Grid_Direct();
        QVERIFY(gridtest::showActive(w));
        TestHook::clear();
        QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
            d.opExport_Text_TX->setChecked(true);
            if (records > 5000)
                TestHook::pushAnswer(platform::ui::vbCancel);
            else
                TestHook::pushCancel();
            d.cmdExportDir->click();
            QCOMPARE(d.exportFile(), QString());
        }));
        const auto shown = TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, records > 5000 ? u"MsgBox"_s : u"SaveFile"_s);
        if (records > 5000)
            QCOMPARE(shown.first().title, u"Confirmación"_s);
        QVERIFY(!QFile::exists(file));
    }
}

void TstGridDialog::saveAndResetTheLayout_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("save") << false;
    QTest::newRow("reset") << true;
}

void TstGridDialog::saveAndResetTheLayout()
{
    QFETCH(bool, reset);
    Library lib(m_db->name);
    Window w;
    openable(w);
    loadPeso(w);
    w.grid->setRowsColorAltern(2);
    const bool fit = w.grid->ColsToGdSize();
    QVERIFY(gridtest::showActive(w));
    QVERIFY(withDialog(w, [&](Ov_F_Grid &d) {
        d.ActiveBar31->click(u"bnGrabacion"_s);
        (reset ? d.cmdVolverOriginal : d.cmdGrabar)->click();
        QVERIFY(!d.isLoaded());
    }));
    const auto shown = TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt, u"Por favor, reinicie este módulo para ver los cambios"_s);
    OvObjects::Ov_C_Universal u;
    const QString ini = lib.inst.iniPath();
    const QString section = u"frmList_grdList"_s;
    // An emptied key reads as the default given.
    QCOMPARE(u.File_IniRead(ini, section, u"RowsColorAltern"_s, u"-"_s), reset ? u"-"_s : u"2"_s);
    QCOMPARE(
        u.File_IniRead(ini, section, u"ColsToGdSize"_s, u"-"_s), reset || fit ? u"Y"_s : u"N"_s);
    QCOMPARE(u.File_IniRead(ini, section, u"ColsWidth"_s, u"-"_s) == u"-"_s, reset);
}

QTEST_MAIN(TstGridDialog)
#include "tst_grid_dialog.moc"
