// The analyser results page and its result editor, over the rows an outside program left
// (tests/data/consultations/analyser_rows.tsv): the picker, the attach, who may change rows.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_TAnalisisIdexx.h"
#include "CN_F_TAnalisisIdexxDetalle.h"
#include "XX_F_Selector.h"
#include "XX_M_Message.h"

#include "platform/core/sql/SqlQuote.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
using Kivora::CN_F;
using Kivora::CN_F_TAnalisisIdexx;
using Kivora::CN_F_TAnalisisIdexxDetalle;
using Kivora::CN_M::current;

namespace {

// The rows as the outside program writes them: tab-separated, "\N" for NULL.
void analyserRows(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM cnsanalisisidexx"_s);
    QFile file(QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/consultations/analyser_rows.tsv"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList columns = lines.first().split(u'\t');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList values;
        for (const QString &v : lines.at(i).split(u'\t'))
            values << (v == u"\\N"_s ? u"NULL"_s : platform::sql::quote(v));
        db.exec(u"INSERT INTO cnsanalisisidexx ("_s + columns.join(u',') + u") VALUES ("_s
            + values.join(u',') + u")"_s);
    }
}

} // namespace

class TstLabAnalyser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init()
    {
        m.init();
        analyserRows(m.demo->db);
    }
    void cleanup() { m.cleanup(); }
    void pickAndAttach_data();
    void pickAndAttach();
    void storedConsultation();
    void readOnlyUser();
    void deleteAndEdit();

private:
    CN_F_TAnalisisIdexx *openNew(CN_F *w);
    QStringList pickerRows(Kivora::XX_F_Selector *picker);
    cnstest::Program m;
};

CN_F_TAnalisisIdexx *TstLabAnalyser::openNew(CN_F *w)
{
    w->lblIdPaciente->setText(u"910"_s);
    w->lblIdCliente->setText(u"900"_s);
    w->txtNombrePaciente_XX->setText(u"Kira"_s);
    w->reload();
    w->ab->click(u"bnNew"_s);
    cnstest::settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    if (!header)
        return nullptr;
    header->opEsp[7]->click();
    header->cmdOK_Click();
    cnstest::settle();
    return cnstest::loaded<CN_F_TAnalisisIdexx>();
}

QStringList TstLabAnalyser::pickerRows(Kivora::XX_F_Selector *picker)
{
    QStringList rows;
    platform::ado::Recordset *rs = picker->gd() ? picker->gd()->pRecordset() : nullptr;
    if (!rs || rs->RecordCount() <= 0)
        return rows;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        rows << rs->Fields(0).Value().toString() + u" "_s + rs->Fields(1).Value().toString();
    }
    return rows;
}

void TstLabAnalyser::pickAndAttach_data()
{
    QTest::addColumn<QString>("patientId");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("codes"); // the rows shown, in order
    QTest::newRow("quoted id") << u"O'NALA"_s << u"01/03/2024"_s
                               << QStringList { u"GLU"_s, u"WBC"_s };
    // The row already attached to consultation 1008 stays there.
    QTest::newRow("partly attached")
        << u"KIRA-01"_s << u"01/03/2024"_s << QStringList { u"GLU"_s, u"CREA"_s, u"BUN"_s };
}

void TstLabAnalyser::pickAndAttach()
{
    QFETCH(QString, patientId);
    QFETCH(QString, date);
    QFETCH(QStringList, codes);
    // The header offers the analyser's type on a workstation with an analyser.
    Kivora::AA_M::g().nIdexxPort = 1;
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TAnalisisIdexx *page = openNew(w);
    QVERIFY(page);
    QCOMPARE(current().nCurrentConsultation, 0);
    QCOMPARE(page->gd->RecordsQy(), 0);
    page->abGrid_ToolClick(u"bnGetData"_s);
    cnstest::settle();
    auto *picker = cnstest::loaded<Kivora::XX_F_Selector>();
    QVERIFY(picker);
    // Waiting tests only, oldest first.
    QCOMPARE(pickerRows(picker),
        (QStringList {
            u"0 BRUNO"_s, u"20240301 KIRA-01"_s, u"20240301 O'NALA"_s, u"20240305 KIRA-01"_s }));
    // What a pick writes into the page's labels.
    picker->Unload();
    cnstest::settle();
    page->lblPatientIdDate->setText(date);
    page->lblPatientId->setText(patientId);
    page->gd->SendData_Db_To_Grid();
    cnstest::settle();
    QStringList shown;
    for (int r = 1; r <= page->gd->RecordsQy(); ++r)
        shown << page->gridSeleccionados->textMatrix(r, 6);
    QCOMPARE(shown, codes);
    const qint64 consultations = m.count(u"SELECT COUNT(*) FROM consulta"_s);
    page->abGrid_ToolClick(u"bnSave"_s);
    cnstest::settle();
    const qint32 id = current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), consultations + 1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdConsulta=%1"_s.arg(id)),
        codes.size());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdConsulta=1008"_s), 1);
    QCOMPARE(m.count(u"SELECT nIdPaciente FROM consulta WHERE nIdConsulta=%1"_s.arg(id)), 910);
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=910"_s), 20240301);
    QVERIFY(!page->abGrid->tools(u"bnGetData"_s).enabled());
    QVERIFY(!page->abGrid->tools(u"bnSave"_s).enabled());
    QCOMPARE(page->gd->RecordsQy(), codes.size());
    shelltest::closeChildWindows();
}

void TstLabAnalyser::storedConsultation()
{
    m.demo->db.exec(u"UPDATE cnsanalisisidexx SET nIdConsulta=1008 WHERE sName='HCT'"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    QVariant column = u"Id"_s;
    QVERIFY(w->gd->FFO_Find(column, u"1008"_s, true, false) > 0);
    w->gd->DoAction(OvControls::ga_edit);
    cnstest::settle();
    auto *page = cnstest::loaded<CN_F_TAnalisisIdexx>();
    QVERIFY(page);
    // The attached ALT and the HCT.
    QCOMPARE(page->gd->RecordsQy(), 2);
    QVERIFY(!page->abGrid->tools(u"bnGetData"_s).enabled());
    QVERIFY(!page->abGrid->tools(u"bnSave"_s).enabled());
    QVERIFY(page->Caption().contains(u"Bruno"_s));
    shelltest::closeChildWindows();
}

void TstLabAnalyser::readOnlyUser()
{
    m.demo->db.exec(u"UPDATE cnsanalisisidexx SET nIdConsulta=1008 WHERE sName='HCT'"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    w->frm()->nUserPermission = OvControls::up_readonly;
    QVariant column = u"Id"_s;
    QVERIFY(w->gd->FFO_Find(column, u"1008"_s, true, false) > 0);
    w->gd->DoAction(OvControls::ga_consult);
    cnstest::settle();
    auto *page = cnstest::loaded<CN_F_TAnalisisIdexx>();
    QVERIFY(page);
    QVERIFY(!page->fullRights());
    const QString refused = Kivora::XX_M_Message::messageText(110);
    ui::TestHook::clear();
    page->abGrid->tools(u"bnGetData"_s).setEnabled(true);
    page->abGrid_ToolClick(u"bnGetData"_s);
    page->abGrid_ToolClick(u"bnSave"_s);
    for (OvControls::eRecOperation op : { OvControls::rop_Edit, OvControls::rop_Delete }) {
        bool ok = false;
        qint32 row = 1;
        qint32 col = 1;
        emit page->gd->evtRecOperation(op, row, col, ok);
        QVERIFY(!ok);
    }
    cnstest::settle();
    QCOMPARE(shelltest::shownBoxes().count(refused), 4);
    QVERIFY(!cnstest::loaded<Kivora::XX_F_Selector>());
    QVERIFY(!cnstest::loaded<CN_F_TAnalisisIdexxDetalle>());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdConsulta=1008"_s), 2);
    shelltest::closeChildWindows();
}

void TstLabAnalyser::deleteAndEdit()
{
    m.demo->db.exec(u"UPDATE cnsanalisisidexx SET nIdConsulta=1008 WHERE sName='HCT'"_s);
    CN_F *w = m.open();
    QVERIFY(w);
    QVariant column = u"Id"_s;
    QVERIFY(w->gd->FFO_Find(column, u"1008"_s, true, false) > 0);
    w->gd->DoAction(OvControls::ga_edit);
    cnstest::settle();
    auto *page = cnstest::loaded<CN_F_TAnalisisIdexx>();
    QVERIFY(page);
    // The editor opens on the current row with the focus in the notes, and writes that
    // row's result and notes only.
    page->gridSeleccionados->setRow(2);
    const qint32 target = page->gd->nId();
    const qint32 other = page->gridSeleccionados->textMatrix(1, 1).toInt();
    page->abGrid_ToolClick(u"bnEdit"_s);
    cnstest::settle();
    auto *editor = cnstest::loaded<CN_F_TAnalisisIdexxDetalle>();
    QVERIFY(editor);
    QCOMPARE(editor->lblnId->text(), QString::number(target));
    QCOMPARE(editor->txtResultado_TX->maxLength(), 6);
    editor->txtResultado_TX->setText(u"12,5"_s);
    editor->txtNotas_TX->setPlainText(u"revisar \\ otra vez"_s + QString(60, u'x'));
    QCOMPARE(editor->txtNotas_TX->toPlainText().size(), 50);
    editor->cmdOK_Click();
    cnstest::settle();
    QVERIFY(!cnstest::loaded<CN_F_TAnalisisIdexxDetalle>());
    QCOMPARE(
        m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdCnsAnalisisIdexx=%1"
                u" AND sValue='12,5' AND sNotes LIKE 'revisar \\\\\\\\ otra vez%%'"_s.arg(target)),
        1);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdCnsAnalisisIdexx=%1"
                     u" AND sValue='12,5'"_s.arg(other)),
        0);
    QCOMPARE(page->gd->nId(), target);
    // Delete asks first.
    ui::TestHook::clear();
    ui::TestHook::pushAnswer(ui::vbNo);
    page->abGrid_ToolClick(u"bnDelete"_s);
    cnstest::settle();
    QVERIFY(shelltest::shownBoxes().contains(Kivora::XX_M_Message::messageText(144)));
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdConsulta=1008"_s), 2);
    ui::TestHook::pushAnswer(ui::vbYes);
    page->abGrid_ToolClick(u"bnDelete"_s);
    cnstest::settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsanalisisidexx WHERE nIdConsulta=1008"_s), 1);
    shelltest::closeChildWindows();
}

QTEST_MAIN(TstLabAnalyser)
#include "tst_lab_analyser.moc"
