// The SMS history on the run's demo database: its statement and columns, the delete by id
// after the question, the read-only right, the options for master users only, and the
// printed list.
#include "messaging_fixture.h"
#include "pdf_words.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "SM_F_Historial.h"
#include "XX_F_Viewer.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::SM_F_Historial;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

class TstSmsDbHistory final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void emptyTable();
    void listsEveryRow();
    void deleteAsksFirst();
    void readOnlyRefusesTheDelete();
    void optionsForMasterUsersOnly();
    void printsTheList();

private:
    SM_F_Historial *open(qint32 user, bool readOnly = false, bool withRows = true);
    QString ids()
    {
        return m_demo->db
            .value(u"SELECT IFNULL(GROUP_CONCAT(nIdSms ORDER BY nIdSms), '') FROM sms"_s)
            .toString();
    }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstSmsDbHistory::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstSmsDbHistory::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstSmsDbHistory::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    if (m_inst) {
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    }
    shelltest::resetProgram();
    m_inst.reset();
}

SM_F_Historial *TstSmsDbHistory::open(qint32 user, bool readOnly, bool withRows)
{
    messagingtest::messagingFixture(m_demo->db, u"u"_s, u"p"_s, u"s"_s);
    if (withRows) {
        // The third row's user is gone.
        m_demo->db.exec(
            u"INSERT INTO sms (nIdSms, nIdUsuario, dEnvio, hEnvio, sMovil, sDestinatario,"
            u" sMensaje) VALUES (1, 1, 20240301, 905, '600 11 22 33', 'Ana O''Brien [x]', 'Hola'),"
            u" (2, 3, 20240302, 1730, '611223344', 'Luis \\\\ -> Pérez', 'Cita mañana'),"
            u" (3, 99, 20240303, 10, '622000001', 'Marta', 'Turno')"_s);
    }
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    if (!Kivora::AA_M::Init())
        return nullptr;
    g().nIdUsuario = user;
    Kivora::AA_M::Load_Gi_User(QString());
    g().nIdEmpleado = 1;
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
    auto *w = new SM_F_Historial();
    w->frm()->nUserPermission = readOnly ? OvControls::up_readonly : OvControls::up_all;
    if (!Kivora::AA_M::mainWindow().frm()->FormChild(w))
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    while (w->frm()->FormCurrentState() != OvControls::fcs_Activated && waited.elapsed() < 10000)
        QTest::qWait(10);
    return w->frm()->FormCurrentState() == OvControls::fcs_Activated ? w : nullptr;
}

void TstSmsDbHistory::emptyTable()
{
    SM_F_Historial *w = open(1, false, false);
    QVERIFY(w);
    QCOMPARE(w->gdHistorial->RecordsQy(), 0);
    w->abHistorial->click(u"bnDelete"_s);
    settle();
    QCOMPARE(shelltest::shownBoxes(), QString());
}

// Newest first, with the user's name; a user who is gone leaves the user empty.
void TstSmsDbHistory::listsEveryRow()
{
    SM_F_Historial *w = open(1);
    QVERIFY(w);
    QCOMPARE(w->gdHistorial->RecordsQy(), 3);
    QStringList rows;
    platform::ado::Recordset *rs = w->gdHistorial->pRecordset();
    QVERIFY(rs);
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << rs->Fields(c).Value().toString();
        rows << cells.join(u'|');
    }
    QCOMPARE(rows,
        (QStringList { u"3||20240303|10|622000001|Marta|Turno"_s,
            u"2|cnavarro|20240302|1730|611223344|Luis \\ -> Pérez|Cita mañana"_s,
            u"1|admin|20240301|905|600 11 22 33|Ana O'Brien [x]|Hola"_s }));
    QCOMPARE(w->gdHistorial->ColsHidden(u"ID"_s), u"1"_s);
    QCOMPARE(w->gdHistorial->CellText(u"Hora"_s), u"00:10"_s);
}

// Question 102 first: No keeps the row, Yes removes that row only.
void TstSmsDbHistory::deleteAsksFirst()
{
    SM_F_Historial *w = open(1);
    QVERIFY(w);
    w->gdHistorial->nId_Go(OvControls::go_Selected, 2);
    QCOMPARE(w->gdHistorial->nId(), 2);
    ui::TestHook::pushAnswer(ui::vbNo);
    w->abHistorial->click(u"bnDelete"_s);
    settle();
    QCOMPARE(ids(), u"1,2,3"_s);
    QCOMPARE(shelltest::shownBoxes(), u"Confirmación | ¿Está seguro de realizar la operación?"_s);
    ui::TestHook::clear();
    w->gdHistorial->nId_Go(OvControls::go_Selected, 2);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->abHistorial->click(u"bnDelete"_s);
    settle();
    QCOMPARE(ids(), u"1,3"_s);
    QCOMPARE(w->gdHistorial->RecordsQy(), 2);
}

void TstSmsDbHistory::readOnlyRefusesTheDelete()
{
    SM_F_Historial *w = open(1, true);
    QVERIFY(w);
    w->gdHistorial->nId_Go(OvControls::go_Selected, 1);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->abHistorial->click(u"bnDelete"_s);
    settle();
    QCOMPARE(ids(), u"1,2,3"_s);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | No tiene permiso para realizar esta operación."_s);
}

// A user outside the master group gets the grid's refusal instead of its options.
void TstSmsDbHistory::optionsForMasterUsersOnly()
{
    SM_F_Historial *w = open(3);
    QVERIFY(w);
    QVERIFY(!w->gdHistorial->isMasterUser());
    w->abHistorial->click(u"bnOptions"_s);
    settle();
    QCOMPARE(shelltest::shownBoxes(),
        u"Aviso | Sólo los usuarios del grupo Maestro pueden acceder a esta opción."_s);
    shelltest::closeChildWindows();
    settle();
    SM_F_Historial *master = open(1);
    QVERIFY(master);
    QVERIFY(master->gdHistorial->isMasterUser());
}

// The list into the preview: the title and the branch on its page.
void TstSmsDbHistory::printsTheList()
{
    SM_F_Historial *w = open(1);
    QVERIFY(w);
    w->abHistorial->click(u"bnList"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(Kivora::XX_F_Viewer::vp().PageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    const QList<testsupport::PdfPage> pages = testsupport::readPdf(pdf);
    QCOMPARE(pages.size(), 1);
    const QString text = pages[0].lines().join(u'\n');
    QVERIFY2(text.contains(u"Sms Enviados"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Central (1)"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Luis \\ -> Pérez"_s), qPrintable(text));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstSmsDbHistory)
#include "tst_sms_db_history.moc"
