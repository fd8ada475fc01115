// The reminders the main window fires on the restored demo database, logged in as cnavarro
// (user 3), on a fixed clock: which are due, one per activation, claimed once, shown or
// mailed, and a mail that cannot leave shown in its box instead.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"

#include "controls/forms/Frm.h"

#include "platform/core/mail/SmtpMail.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

constexpr int kUser = 3;

QStringList boxTexts()
{
    QStringList texts;
    for (const ui::Shown &s : ui::TestHook::shown())
        texts << s.title + u" | "_s + s.prompt;
    return texts;
}

} // namespace

class TstShellDbReminders final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void dueReminders_data();
    void dueReminders();
    void onePerActivation();
    void aReminderIsClaimedOnce();
    void aMailThatCannotLeaveShowsItsBox();
    void theMailControlsTextsInTheStatusBar();

private:
    void addReminder(int id, const QString &text, int day, int time, int user = kUser,
        int patient = 0, const QString &email = {}, int delivered = 0);
    int delivered(int id);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    int m_activePatient = 0;
    int m_inactivePatient = 0;
};

void TstShellDbReminders::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    const QVariantList patients
        = m_demo->db.column(u"SELECT nIdPaciente FROM paciente ORDER BY nIdPaciente LIMIT 2"_s);
    QCOMPARE(patients.size(), 2);
    m_activePatient = patients.at(0).toInt();
    m_inactivePatient = patients.at(1).toInt();
    m_demo->db.exec(
        u"UPDATE paciente SET bActivo = 1 WHERE nIdPaciente = %1"_s.arg(m_activePatient));
    m_demo->db.exec(
        u"UPDATE paciente SET bActivo = 0 WHERE nIdPaciente = %1"_s.arg(m_inactivePatient));
}

void TstShellDbReminders::cleanupTestCase()
{
    platform::Clock::reset();
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbReminders::init()
{
    shelltest::resetProgram();
    m_demo->db.exec(u"DELETE FROM recordatorio"_s);
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = kUser;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    ui::TestHook::clear();
}

void TstShellDbReminders::cleanup()
{
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

void TstShellDbReminders::addReminder(int id, const QString &text, int day, int time, int user,
    int patient, const QString &email, int isDelivered)
{
    m_demo->db.exec(u"INSERT INTO recordatorio (nIdRecordatorio, sRecordatorio, dAviso, hAviso,"
                    u" sEmail, nIdCliente, nIdPaciente, bAvisado, nIdUsuario) VALUES"
                    u" (%1, '%2', %3, %4, '%5', 0, %6, %7, %8)"_s.arg(id)
                        .arg(text)
                        .arg(day)
                        .arg(time)
                        .arg(email)
                        .arg(patient)
                        .arg(isDelivered)
                        .arg(user));
}

int TstShellDbReminders::delivered(int id)
{
    return m_demo->db
        .value(u"SELECT bAvisado FROM recordatorio WHERE nIdRecordatorio = %1"_s.arg(id))
        .toInt();
}

void TstShellDbReminders::dueReminders_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("patient"); // 1 active, 2 inactive
    QTest::addColumn<int>("alreadyDelivered");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("marked");
    const QDateTime at1759(QDate(2024, 3, 12), QTime(17, 59));
    const QDateTime at1800(QDate(2024, 3, 12), QTime(18, 0));
    QTest::newRow("today, not yet its time")
        << at1759 << 20240312 << 1800 << kUser << 0 << 0 << false << false;
    QTest::newRow("today, its time")
        << at1800 << 20240312 << 1800 << kUser << 0 << 0 << true << true;
    QTest::newRow("yesterday's, not before its hour")
        << at1759 << 20240311 << 1800 << kUser << 0 << 0 << false << false;
    QTest::newRow("yesterday's, from its hour")
        << at1800 << 20240311 << 1800 << kUser << 0 << 0 << true << true;
    QTest::newRow("two days ago") << at1800 << 20240310 << 900 << kUser << 0 << 0 << false << false;
    QTest::newRow("another user's") << at1800 << 20240312 << 900 << 1 << 0 << 0 << false << false;
    QTest::newRow("delivered before")
        << at1800 << 20240312 << 900 << kUser << 0 << 1 << false << true;
    QTest::newRow("an active patient's")
        << at1800 << 20240312 << 900 << kUser << 1 << 0 << true << true;
    QTest::newRow("an inactive patient's, marked and never shown")
        << at1800 << 20240312 << 900 << kUser << 2 << 0 << false << true;
    QTest::newRow("on the 1st, the last day of February")
        << QDateTime(QDate(2024, 3, 1), QTime(10, 0)) << 20240229 << 930 << kUser << 0 << 0 << true
        << true;
}

void TstShellDbReminders::dueReminders()
{
    QFETCH(QDateTime, now);
    QFETCH(int, day);
    QFETCH(int, time);
    QFETCH(int, user);
    QFETCH(int, patient);
    QFETCH(int, alreadyDelivered);
    QFETCH(bool, shown);
    QFETCH(bool, marked);
    platform::Clock::setFixed(now);
    g().dWorkDate = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    const int patientId = patient == 1 ? m_activePatient : patient == 2 ? m_inactivePatient : 0;
    addReminder(
        7, u"Llamar a la señora García"_s, day, time, user, patientId, {}, alreadyDelivered);
    Kivora::AA_M::mainWindow().showReminders();
    const QStringList boxes = boxTexts();
    QCOMPARE(boxes.size(), shown ? 1 : 0);
    if (shown) {
        const QString date = u"%1/%2/%3"_s.arg(day % 100, 2, 10, QLatin1Char('0'))
                                 .arg(day / 100 % 100, 2, 10, QLatin1Char('0'))
                                 .arg(day / 10000);
        const QString hour = u"%1:%2"_s.arg(time / 100, 2, 10, QLatin1Char('0'))
                                 .arg(time % 100, 2, 10, QLatin1Char('0'));
        QCOMPARE(boxes.first(),
            u"Recordatorio "_s + date + u' ' + hour + u" | Llamar a la señora García"_s);
    }
    QCOMPARE(delivered(7), marked ? 1 : 0);
}

void TstShellDbReminders::onePerActivation()
{
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
    g().dWorkDate = 20240312;
    addReminder(1, u"Primero"_s, 20240312, 900);
    addReminder(2, u"Segundo"_s, 20240312, 1000);
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    main.showReminders();
    QCOMPARE(boxTexts().size(), 1);
    QCOMPARE(delivered(1) + delivered(2), 1);
    main.showReminders();
    QCOMPARE(boxTexts().size(), 2);
    QCOMPARE(delivered(1) + delivered(2), 2);
    main.showReminders();
    QCOMPARE(boxTexts().size(), 2);
}

void TstShellDbReminders::aReminderIsClaimedOnce()
{
    addReminder(5, u"Uno"_s, 20240312, 900);
    QVERIFY(Kivora::AA_F::claimReminder(5));
    QVERIFY(!Kivora::AA_F::claimReminder(5));
    // Another workstation's session got there first.
    addReminder(6, u"Otro"_s, 20240312, 900);
    m_demo->db.exec(u"UPDATE recordatorio SET bAvisado = 1 WHERE nIdRecordatorio = 6"_s);
    QVERIFY(!Kivora::AA_F::claimReminder(6));
}

void TstShellDbReminders::aMailThatCannotLeaveShowsItsBox()
{
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
    g().dWorkDate = 20240312;
    // No mail server for the branch: the send fails.
    m_demo->db.exec(u"UPDATE sucursal SET sEmailSvr = '', sEmailUsr = 'clinica@kivora.example'"_s);
    addReminder(3, u"Vacuna de Toby"_s, 20240312, 900, kUser, 0, u"  cliente@kivora.example "_s);
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    main.showReminders();
    QCOMPARE(delivered(3), 1);
    platform::SmtpMail &mail = main.mailControl();
    QCOMPARE(mail.recipient(), u"cliente@kivora.example"_s);
    QCOMPARE(mail.subject(), u"Recordatorio"_s);
    QCOMPARE(mail.body(), u"Vacuna de Toby"_s);
    QCOMPARE(mail.from(), u"clinica@kivora.example"_s);
    QTRY_COMPARE(boxTexts().size(), 1);
    QCOMPARE(boxTexts().first(), u"Recordatorio 12/03/2024 09:00 | Vacuna de Toby"_s);
}

void TstShellDbReminders::theMailControlsTextsInTheStatusBar()
{
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    main.showMain();
    platform::SmtpMail &mail = main.mailControl();
    emit mail.Progress(40);
    QCOMPARE(main.frm()->Status_Panel_Get(0), u"Complete 40%"_s);
    emit mail.StatusText(u"  Sending message\r\n"_s);
    QCOMPARE(main.frm()->Status_Panel_Get(0), u"Sending message"_s);
    emit mail.Message(u" The server did not answer within 120 s."_s);
    QCOMPARE(main.frm()->Status_Panel_Get(0), u" The server did not answer within 120 s."_s);
    emit mail.Sent();
    QCOMPARE(main.frm()->Status_Panel_Get(0), u"Send successful."_s);
}

QTEST_MAIN(TstShellDbReminders)
#include "tst_shell_db_reminders.moc"
