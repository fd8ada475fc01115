// The patient record's fields over the run's demo database with the test's own rows: the
// leaving reason as stored, shown and saved; Ctrl+A in its boxes; the last visit stamped
// only by a user who may change the record.
#include "clients_program.h"
#include "patient_record_fixture.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Paciente.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"

#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::CC_F_Paciente;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

class TstDbPatientFields final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void leavingReason_data();
    void leavingReason();
    void selectAllKey_data();
    void selectAllKey();
    void lastVisit_data();
    void lastVisit();

private:
    CC_F_Paciente *openRecord(qint32 patient, qint32 client);
    QVariant value(const QString &sql) { return m_demo->db.value(sql); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    CC_F *m_list = nullptr;
};

void TstDbPatientFields::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDbPatientFields::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstDbPatientFields::init()
{
    clientstest::patientFixture(m_demo->db);
    m_inst = clientstest::startProgram(m_demo->db.name);
    QVERIFY(m_inst);
    g().bCreacionTiposDesdeFichas = false;
    platform::Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    CC_F::patientRecordFactory() = [] { return new CC_F_Paciente(); };
    ui::TestHook::clear();
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    settle();
    m_list = shelltest::loadedForm<CC_F>();
    QVERIFY(m_list);
    m_list->frm()->nUserPermission = OvControls::up_all;
}

void TstDbPatientFields::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    m_list = nullptr;
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

CC_F_Paciente *TstDbPatientFields::openRecord(qint32 patient, qint32 client)
{
    g().nCurrentPatient = patient;
    g().nCurrentClient = client;
    auto *rec = new CC_F_Paciente();
    if (!m_list->frm()->FormChild(rec))
        return nullptr;
    settle();
    QDeadlineTimer deadline(10000);
    while (rec->frm()->FormCurrentState() != OvControls::fcs_Activated && !deadline.hasExpired())
        QTest::qWait(10);
    return rec->frm()->FormCurrentState() == OvControls::fcs_Activated ? rec : nullptr;
}

// A stored reason shows and saves as stored, whatever the leaving date; the user passing
// through the date box changes nothing; only a leaving date typed anew gives the death.
void TstDbPatientFields::leavingReason_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    const QList<QString> reasons { u"Cambio domicilio"_s, u"Fallecimiento"_s,
        u"Traslado a otra clínica"_s, u"Extraviado"_s, u"Donado / adopción"_s, QString() };
    for (const QString &reason : reasons) {
        QTest::addRow("'%s' with a date", qPrintable(reason))
            << reason << 20230105 << QString() << reason;
        QTest::addRow("'%s' without a date", qPrintable(reason))
            << reason << 0 << QString() << reason;
    }
    QTest::newRow("a new date typed over a reason")
        << u"Cambio domicilio"_s << 20230105 << u"01/06/2024"_s << u"Fallecimiento"_s;
    QTest::newRow("a first date typed") << QString() << 0 << u"01/06/2024"_s << u"Fallecimiento"_s;
}

void TstDbPatientFields::leavingReason()
{
    QFETCH(QString, reason);
    QFETCH(int, date);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    m_demo->db.exec(u"UPDATE paciente SET dBaja = "_s + (date ? QString::number(date) : u"NULL"_s)
        + u", sCausaBaja = '"_s + reason + u"' WHERE nIdPaciente = 42"_s);
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QCOMPARE(rec->txtCausaBaja_TX->text(), reason);
    // Through the date box and on, as with Tab: its leaving runs the rule.
    if (!typed.isEmpty()) {
        rec->txtFechaBaja_LD->selectAll();
        QTest::keyClicks(rec->txtFechaBaja_LD, typed);
    }
    rec->txtFechaBaja_LD_LostFocus();
    settle();
    if (!typed.isEmpty())
        QCOMPARE(rec->txtFechaBaja_LD->text(), typed);
    QCOMPARE(rec->txtCausaBaja_TX->text(), saved);
    rec->fileSave();
    settle();
    QCOMPARE(
        value(u"SELECT IFNULL(sCausaBaja, '') FROM paciente WHERE nIdPaciente = 42"_s).toString(),
        saved);
    if (typed.isEmpty())
        QCOMPARE(
            value(u"SELECT IFNULL(dBaja, 0) FROM paciente WHERE nIdPaciente = 42"_s).toInt(), date);
}

// Ctrl+A selects the whole text and adds nothing, in a text box and in a look-up list, so
// a save with new lookup rows allowed stores no new species.
void TstDbPatientFields::selectAllKey_data()
{
    QTest::addColumn<QString>("box");
    QTest::addRow("name box") << u"txtPaciente_TX"_s;
    QTest::addRow("species list") << u"cboEspecie_SR"_s;
    QTest::addRow("breed list") << u"cboRaza_SR"_s;
}

void TstDbPatientFields::selectAllKey()
{
    QFETCH(QString, box);
    g().bCreacionTiposDesdeFichas = true;
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    auto *target = rec->findChild<QWidget *>(box);
    QVERIFY(target);
    auto *combo = qobject_cast<QComboBox *>(target);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(target);
    QVERIFY(edit);
    const QString before = edit->text();
    QVERIFY(!before.isEmpty());
    const QString rows = value(u"SELECT CONCAT((SELECT COUNT(*) FROM tipoespecie), '|',"
                               u" (SELECT COUNT(*) FROM tiporaza))"_s)
                             .toString();
    target->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->text(), before);
    QCOMPARE(edit->selectedText(), before);
    rec->fileSave();
    settle();
    QCOMPARE(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tipoespecie), '|',"
                   u" (SELECT COUNT(*) FROM tiporaza))"_s)
                 .toString(),
        rows);
    QCOMPARE(value(u"SELECT CONCAT(sPaciente, '|', nIdTipoEspecie, '|', nIdTipoRaza) FROM paciente"
                   u" WHERE nIdPaciente = 42"_s)
                 .toString(),
        u"Toby|901|901"_s);
}

// A later activation recomputes the last visit; only with the right to change the record is
// it stored, and the record then shows the stored row.
void TstDbPatientFields::lastVisit_data()
{
    QTest::addColumn<int>("permission");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addRow("full right") << int(OvControls::up_all) << 20240310 << u"10/03/2024"_s;
    QTest::addRow("read-only") << int(OvControls::up_readonly) << 20200101 << u"01/01/2020"_s;
}

void TstDbPatientFields::lastVisit()
{
    QFETCH(int, permission);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    m_demo->db.exec(u"UPDATE paciente SET dUltimaVisita = 20200101 WHERE nIdPaciente = 42"_s);
    m_list->frm()->nUserPermission = OvControls::eUserPermission(permission);
    CC_F_Paciente *rec = openRecord(42, 901);
    QVERIFY(rec);
    QMdiArea *area = Kivora::AA_M::mainWindow().area();
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(rec->subWindow());
    settle();
    // The record shows what is stored.
    QCOMPARE(rec->lblUltimaVisita_LD->text(), shown);
    QCOMPARE(value(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente = 42"_s).toInt(), stored);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstDbPatientFields)
#include "tst_db_patient_fields.moc"
