// The hospitalisation page and its care entry editor: the days of a stay, the entries and who
// may change them, the editor's saves, and the stay's report.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_THosp.h"
#include "CN_F_THospDet.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "pdf_words.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
using Kivora::CN_F;
using Kivora::CN_F_THosp;
using Kivora::CN_F_THospDet;
using Kivora::CN_M::current;

namespace {

Kivora::AA_M::State &g()
{
    return Kivora::AA_M::g();
}

// Consultation 1003 (Bruno) holds a stay with two entries of the same day and one earlier.
void hospFixture(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM cnshospitem"_s);
    db.exec(u"DELETE FROM cnshosp"_s);
    db.exec(u"INSERT INTO cnshosp (nIdConsulta, dIngreso, dEgreso, sUbicacion, sEstado,"
            u" nIdEmpleado, sObservaciones, sConclusiones) VALUES (1003, 20240115, 20240117,"
            u" 'Box 3', 'Estable', 1, 'Suero', 'Alta sin incidencias')"_s);
    db.exec(u"INSERT INTO cnshospitem (nIdCnsHospItem, nIdConsulta, dEstadia, hEstadia, sPauta,"
            u" sObservaciones) VALUES (501, 1003, 20240116, 900, 'Mañana', 'come'),"
            u" (502, 1003, 20240116, 2000, 'Noche', 'duerme'),"
            u" (503, 1003, 20240115, 1200, 'Ingreso', 'llega')"_s);
}

} // namespace

class TstHospPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init()
    {
        m.init();
        hospFixture(m.demo->db);
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 25)));
    }
    void cleanup() { m.cleanup(); }
    void days_data();
    void days();
    void newStay();
    void entryRights_data();
    void entryRights();
    void deleteAsks();
    void entryEditor();
    void failedEntrySave();
    void pastesStopAtTheColumn();
    void report();

private:
    CN_F_THosp *openNew(CN_F *w);
    CN_F_THosp *openStored(CN_F *w, int op);
    cnstest::Program m;
};

CN_F_THosp *TstHospPage::openNew(CN_F *w)
{
    w->lblIdPaciente->setText(u"911"_s);
    w->lblIdCliente->setText(u"901"_s);
    w->txtNombrePaciente_XX->setText(u"Bruno"_s);
    w->reload();
    w->ab->click(u"bnNew"_s);
    cnstest::settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    if (!header)
        return nullptr;
    header->opEsp[2]->click();
    header->cmdOK_Click();
    cnstest::settle();
    return cnstest::loaded<CN_F_THosp>();
}

CN_F_THosp *TstHospPage::openStored(CN_F *w, int op)
{
    QVariant column = u"Id"_s;
    if (w->gd->FFO_Find(column, u"1003"_s, true, false) <= 0)
        return nullptr;
    w->gd->DoAction(op == OvControls::rop_Edit ? OvControls::ga_edit : OvControls::ga_consult);
    cnstest::settle();
    return cnstest::loaded<CN_F_THosp>();
}

void TstHospPage::days_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("days"); // -99: none
    QTest::newRow("same day") << u"01/03/2024"_s << u"01/03/2024"_s << 1;
    QTest::newRow("1st to 3rd") << u"01/03/2024"_s << u"03/03/2024"_s << 3;
    QTest::newRow("across a month") << u"28/02/2024"_s << u"01/03/2024"_s << 3;
    QTest::newRow("reversed") << u"03/03/2024"_s << u"01/03/2024"_s << -1;
    QTest::newRow("no discharge") << u"01/03/2024"_s << QString() << -99;
    QTest::newRow("no admission") << QString() << u"01/03/2024"_s << -99;
}

void TstHospPage::days()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, days);
    const std::optional<int> n = CN_F_THosp::stayDays(in, out);
    QCOMPARE(n.value_or(-99), days);
}

void TstHospPage::newStay()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_THosp *page = openNew(w);
    QVERIFY(page);
    QCOMPARE(page->txtHospIngreso_LD->text(), u"01/03/2024"_s);
    QVERIFY(page->lblDiasHospitalizado_NU->text().isEmpty());
    // Nothing that needs a stored consultation opens before the first save.
    ui::TestHook::clear();
    page->abGrid_ToolClick(u"bnNew"_s);
    cnstest::settle();
    QVERIFY(!cnstest::loaded<CN_F_THospDet>());
    g().sModuleParam.clear();
    // The handler itself: the tool is disabled while the registry has no window for its key.
    page->extraToolClick(u"bnPets"_s);
    QVERIFY(g().sModuleParam.isEmpty());
    // The save stores the consultation with its stay; the tools then use its patient.
    page->txtHospEgreso_LD->setText(u"03/03/2024"_s);
    page->setDays();
    QCOMPARE(page->lblDiasHospitalizado_NU->text(),
        u"3 "_s + Kivora::AA_M::oAdo().Translate(u"día/s"_s));
    page->txtUbicacion_TX->setText(u"Box 1"_s);
    page->ab->click(u"bnSave"_s);
    cnstest::settle();
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshosp WHERE nIdConsulta=%1 AND dIngreso=20240301"
                     u" AND dEgreso=20240303 AND sUbicacion='Box 1'"_s.arg(id)),
        1);
    page->extraToolClick(u"bnPets"_s);
    cnstest::settle();
    QCOMPARE(g().sModuleParam, u"911"_s);
    shelltest::closeChildWindows();
}

void TstHospPage::entryRights_data()
{
    QTest::addColumn<bool>("readOnlyUser");
    QTest::addColumn<bool>("unalterable");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("message"); // 0: the editor opens
    const int ins = OvControls::rop_Insert;
    const int edit = OvControls::rop_Edit;
    const int consult = OvControls::rop_Consult;
    QTest::newRow("full, insert") << false << false << ins << 0;
    QTest::newRow("full, edit") << false << false << edit << 0;
    QTest::newRow("full, consult") << false << false << consult << 0;
    QTest::newRow("locked, insert") << false << true << ins << 145;
    QTest::newRow("locked, edit") << false << true << edit << 145;
    QTest::newRow("locked, consult") << false << true << consult << 0;
    QTest::newRow("read-only, insert") << true << false << ins << 110;
    QTest::newRow("read-only, edit") << true << false << edit << 110;
    QTest::newRow("read-only, consult") << true << false << consult << 0;
}

void TstHospPage::entryRights()
{
    QFETCH(bool, readOnlyUser);
    QFETCH(bool, unalterable);
    QFETCH(int, op);
    QFETCH(int, message);
    g().bConsultasInalterables = unalterable;
    CN_F *w = m.open();
    QVERIFY(w);
    if (readOnlyUser)
        w->frm()->nUserPermission = OvControls::up_readonly;
    // A consult-only list opens its consultations to consult.
    CN_F_THosp *page = openStored(w, readOnlyUser ? OvControls::rop_Consult : OvControls::rop_Edit);
    QVERIFY(page);
    // Latest time first within one date.
    QVERIFY2(page->gridHospitalizacion->rows() >= 4,
        qPrintable(QString::number(page->gridHospitalizacion->rows())));
    QCOMPARE(page->gridHospitalizacion->textMatrix(1, 1), u"503"_s);
    QCOMPARE(page->gridHospitalizacion->textMatrix(2, 1), u"502"_s);
    QCOMPARE(page->gridHospitalizacion->textMatrix(3, 1), u"501"_s);
    page->gridHospitalizacion->setRow(2);
    ui::TestHook::clear();
    page->abGrid_ToolClick(op == OvControls::rop_Insert ? u"bnNew"_s
            : op == OvControls::rop_Edit                ? u"bnEdit"_s
                                                        : u"bnConsult"_s);
    cnstest::settle();
    CN_F_THospDet *editor = cnstest::loaded<CN_F_THospDet>();
    if (message == 0) {
        QVERIFY(editor);
        QCOMPARE(editor->editable(), op != OvControls::rop_Consult);
        QCOMPARE(editor->txtEstadia_LD->isEnabled(), op != OvControls::rop_Consult);
        if (op != OvControls::rop_Insert) {
            QCOMPARE(editor->lblnId->text(), u"502"_s);
            QCOMPARE(editor->cboPauta_TX->currentText(), u"Noche"_s);
        }
    } else {
        QVERIFY(!editor);
        QVERIFY(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(message)));
    }
    shelltest::closeChildWindows();
}

void TstHospPage::deleteAsks()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_THosp *page = openStored(w, OvControls::rop_Edit);
    QVERIFY(page);
    page->gridHospitalizacion->setRow(1);
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    page->abGrid_ToolClick(u"bnDelete"_s);
    cnstest::settle();
    QVERIFY(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(144)));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdConsulta=1003"_s), 3);
    ui::TestHook::pushAnswer(ui::vbYes);
    page->gridHospitalizacion->setRow(1);
    page->abGrid_ToolClick(u"bnDelete"_s);
    cnstest::settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdConsulta=1003"_s), 2);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdCnsHospItem=503"_s), 0);
    shelltest::closeChildWindows();
}

void TstHospPage::entryEditor()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_THosp *page = openStored(w, OvControls::rop_Edit);
    QVERIFY(page);
    // A new entry: today and now; Esc stores nothing.
    page->abGrid_ToolClick(u"bnNew"_s);
    cnstest::settle();
    CN_F_THospDet *editor = cnstest::loaded<CN_F_THospDet>();
    QVERIFY(editor);
    QCOMPARE(editor->lblnId->text(), u"0"_s);
    QCOMPARE(editor->txtEstadia_LD->text(), u"01/03/2024"_s);
    QCOMPARE(editor->txtEstadia_HR->text(), u"10:25"_s);
    QCOMPARE(editor->txtMedicacion.size(), 12);
    QCOMPARE(editor->txtMedicacion.at(8)->objectName(), u"txtMedicacio09_TX"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    cnstest::settle();
    QVERIFY(!cnstest::loaded<CN_F_THospDet>());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem"_s), 3);
    // Two saves, one row; the twelve medication pairs stored apart.
    page->abGrid_ToolClick(u"bnNew"_s);
    cnstest::settle();
    editor = cnstest::loaded<CN_F_THospDet>();
    QVERIFY(editor);
    editor->cboPauta_TX->setEditText(u"Tarde, 'fluidos'"_s);
    for (int i = 0; i < 12; ++i) {
        editor->txtMedicacion.at(i)->setText(u"med %1"_s.arg(i + 1));
        editor->ckMedicaciones.at(i)->setChecked(i % 2 == 0);
    }
    QVERIFY(editor->fileSave());
    const qint32 id = editor->lblnId->text().toInt();
    QVERIFY(id > 0);
    editor->txtObservaciones_TX->setPlainText(u"segunda"_s);
    QVERIFY(editor->fileSave());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdConsulta=1003"_s), 4);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdCnsHospItem=%1"
                     u" AND sObservaciones='segunda' AND sMedicaciones09='med 9'"
                     u" AND bMedicaciones09=1 AND bMedicaciones10=0"
                     u" AND sMedicaciones12='med 12' AND bMedicaciones12=0"_s.arg(id)),
        1);
    editor->Unload();
    cnstest::settle();
    // The close after a save shows the stored entry in the list.
    bool listed = false;
    for (int r = 1; r < page->gridHospitalizacion->rows(); ++r)
        listed = listed || page->gridHospitalizacion->textMatrix(r, 1) == QString::number(id);
    QVERIFY(listed);
    // An entry opened to consult writes nothing.
    page->gridHospitalizacion->setRow(1);
    page->abGrid_ToolClick(u"bnConsult"_s);
    cnstest::settle();
    editor = cnstest::loaded<CN_F_THospDet>();
    QVERIFY(editor);
    QVERIFY(!editor->txtMedicacion.first()->isEnabled());
    QVERIFY(!editor->ab->tools(u"bnSave"_s).enabled());
    QVERIFY(!editor->fileSave());
    shelltest::closeChildWindows();
}

void TstHospPage::failedEntrySave()
{
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_THosp *page = openStored(w, OvControls::rop_Edit);
    QVERIFY(page);
    page->abGrid_ToolClick(u"bnNew"_s);
    cnstest::settle();
    CN_F_THospDet *editor = cnstest::loaded<CN_F_THospDet>();
    QVERIFY(editor);
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE UPDATE ON cnshospitem FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'"_s);
    editor->cboPauta_TX->setEditText(u"falla"_s);
    ui::TestHook::clear();
    QVERIFY(!editor->fileSave());
    QCOMPARE(editor->lblnId->text(), u"0"_s);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem"_s), 3);
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    m.demo->db.exec(u"DROP TRIGGER IF EXISTS kvt_fail"_s);
    shelltest::closeChildWindows();
}

// A paste longer than the state's and the plan's columns stops at them, and what is stored is
// what the box shows.
void TstHospPage::pastesStopAtTheColumn()
{
    QString pasted;
    for (int i = 0; i < 300; ++i)
        pasted += QChar(u'a' + i % 26);
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_THosp *page = openNew(w);
    QVERIFY(page);
    page->cboEstado_TX->lineEdit()->insert(pasted);
    QCOMPARE(page->cboEstado_TX->currentText(), pasted.left(250));
    page->ab->click(u"bnSave"_s);
    cnstest::settle();
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(
        m.count(u"SELECT COUNT(*) FROM cnshosp WHERE nIdConsulta=%1 AND sEstado='%2'"_s.arg(id).arg(
            pasted.left(250))),
        1);
    shelltest::closeChildWindows();
    cnstest::settle();

    w = m.open();
    QVERIFY(w);
    page = openStored(w, OvControls::rop_Edit);
    QVERIFY(page);
    page->abGrid_ToolClick(u"bnNew"_s);
    cnstest::settle();
    CN_F_THospDet *editor = cnstest::loaded<CN_F_THospDet>();
    QVERIFY(editor);
    editor->cboPauta_TX->lineEdit()->insert(pasted);
    QCOMPARE(editor->cboPauta_TX->currentText(), pasted.left(250));
    QVERIFY(editor->fileSave());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnshospitem WHERE nIdCnsHospItem=%1 AND sPauta='%2'"_s
                         .arg(editor->lblnId->text().toInt())
                         .arg(pasted.left(250))),
        1);
    shelltest::closeChildWindows();
}

void TstHospPage::report()
{
    shelltest::closeChildWindows();
    shelltest::resetProgram();
    m.inst = shelltest::installation(m.demo->db.name);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m.inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    QVERIFY(QFile::copy(shipped + u"/CnsHosp.xml"_s, reports + u"/CnsHosp.xml"_s));
    Kivora::AA_M::setProgramFolder(m.inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdSucursal = 1;
    g().nIdEmpleado = 1;
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
    QVERIFY(!Kivora::XX_M_Informes::CnsHosp(0));
    QVERIFY(Kivora::XX_M_Informes::CnsHosp(1003));
    cnstest::settle();
    QCOMPARE(Kivora::XX_F_Viewer::instance().sExportTypes, u"P"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"hosp.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QString all;
    for (const testsupport::PdfPage &p : testsupport::readPdf(pdf))
        all += p.lines().join(u'\n');
    for (const QString &word : { u"Hospitalización"_s, u"Bruno"_s, u"Prieto, Luis"_s, u"Box 3"_s,
             u"Estable"_s, u"Ana Vet"_s, u"Alta sin incidencias"_s, u"Mañana"_s, u"Noche"_s,
             u"Ingreso"_s, u"20:00"_s, u"15/01/2024"_s })
        QVERIFY2(all.contains(word), qPrintable(word + u" in:\n"_s + all));
    Kivora::XX_F_Viewer::instance().Unload();
    cnstest::settle();
}

QTEST_MAIN(TstHospPage)
#include "tst_hosp_page.moc"
