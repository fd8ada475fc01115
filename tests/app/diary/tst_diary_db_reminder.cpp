// The new-reminder dialog: its nine-part parameter, the warning 30 minutes before, what
// "Aceptar" stores (bound, as typed) and the result that names the stored reminder.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "RE_F_Recordatorio.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::RE_F_Recordatorio;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

using shelltest::settle;

// A window that opens the dialog and keeps what its closes hand back.
class Opener final : public platform::Form
{
    Q_OBJECT

public:
    Opener()
    {
        setObjectName(u"RE_Opener"_s);
        setCaption(u"Abre"_s);
        setMDIChild(true);
        m_frm = new OvControls::Frm(this);
        QObject::connect(
            m_frm, &OvControls::Frm::evtAfterChild, this, [this](QString &param, bool &cancelled) {
                results << param + (cancelled ? u" cancelled"_s : QString());
            });
    }
    OvControls::Frm *frm() const { return m_frm; }
    QStringList results;

private:
    OvControls::Frm *m_frm;
};

template <typename T> T *activated()
{
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            found = shelltest::activatedForm<T>();
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

class TstDiaryDbReminder final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void warningTime_data();
    void warningTime();
    void parameter_data();
    void parameter();
    void stores_data();
    void stores();
    void updatesByItsId();
    void clientEmail();
    void closeBoxStoresNothing();

private:
    RE_F_Recordatorio *openDialog(const QString &param);
    QString value(const QString &sql) { return m_demo->db.value(sql).toString(); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    Opener *m_opener = nullptr;
};

void TstDiaryDbReminder::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDiaryDbReminder::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryDbReminder::init()
{
    m_demo->db.exec(u"DELETE FROM recordatorio"_s);
    m_demo->db.exec(u"DELETE FROM cliente WHERE nIdCliente IN (1, 2)"_s);
    m_demo->db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, sEMail) VALUES"
                    u" (1, 'García, Ana', 1, 'ana@ejemplo.es'), (2, 'Sin Correo', 1, NULL)"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdUsuario = 3;
    g().nIdEmpleado = 1;
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    Kivora::AA_M::mainWindow().showMain();
    m_opener = new Opener();
    QVERIFY(Kivora::AA_M::mainWindow().frm()->FormChild(m_opener));
    QVERIFY(activated<Opener>());
    ui::TestHook::clear();
}

void TstDiaryDbReminder::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

RE_F_Recordatorio *TstDiaryDbReminder::openDialog(const QString &param)
{
    if (!m_opener->frm()->FormChild(new RE_F_Recordatorio(), param))
        return nullptr;
    return activated<RE_F_Recordatorio>();
}

void TstDiaryDbReminder::warningTime_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half past ten") << u"10:30"_s << u"10:00"_s;
    QTest::newRow("before midnight, same day") << u"00:10"_s << u"23:40"_s;
    QTest::newRow("to midnight") << u"00:30"_s << u"00:00"_s;
    QTest::newRow("one digit hour") << u"9:15"_s << u"08:45"_s;
    QTest::newRow("no time") << u"ab"_s << QString();
    QTest::newRow("out of range") << u"25:00"_s << QString();
}

void TstDiaryDbReminder::warningTime()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(RE_F_Recordatorio::warningTime(given), shown);
}

void TstDiaryDbReminder::parameter_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QStringList>("shown"); // id, text, day, time, mail, idc, idp, patient, client
    QTest::newRow("from a vaccination")
        << u"0|Rabia (Toby - García, Ana)|14/01/2025|10:30||1|101|Toby|García, Ana"_s
        << QStringList { u"0"_s, u"Rabia (Toby - García, Ana)"_s, u"14/01/2025"_s, u"10:00"_s,
               QString(), u"1"_s, u"101"_s, u"Toby"_s, u"García, Ana"_s };
    QTest::newRow("no next date")
        << u"0|Rabia (Toby - García, Ana)||10:30||1|101|Toby|García, Ana"_s
        << QStringList { u"0"_s, u"Rabia (Toby - García, Ana)"_s, QString(), u"10:00"_s, QString(),
               u"1"_s, u"101"_s, u"Toby"_s, u"García, Ana"_s };
    QTest::newRow("names 0 are none, missing parts read 0")
        << u"0|Llamar|15/03/2024|00:10|a@b.es|0|0|0|0"_s
        << QStringList { u"0"_s, u"Llamar"_s, u"15/03/2024"_s, u"23:40"_s, u"a@b.es"_s, u"0"_s,
               u"0"_s, QString(), QString() };
    QTest::newRow("short") << u"0|Llamar"_s
                           << QStringList { u"0"_s, u"Llamar"_s, QString(), QString(), QString(),
                                  u"0"_s, u"0"_s, QString(), QString() };
}

void TstDiaryDbReminder::parameter()
{
    QFETCH(QString, param);
    QFETCH(QStringList, shown);
    RE_F_Recordatorio *d = openDialog(param);
    QVERIFY(d);
    QCOMPARE(d->Caption(), u"Nuevo Recordatorio"_s);
    QCOMPARE((QStringList { d->lblnId->text(), d->txtRecordatorio_TX->toPlainText(),
                 d->txtFecha_LD->text(), d->txtHora_HR->text(), d->txtEMail_HM->text(),
                 d->lblIdCliente->text(), d->lblIdPaciente->text(), d->txtNombrePaciente_XX->text(),
                 d->txtNombreCliente_XX->text() }),
        shown);
    QCOMPARE(d->frm()->sParam, u"RE_F_Recordatorio|0"_s);
}

void TstDiaryDbReminder::stores_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<bool>("stored");
    QTest::newRow("all three") << u"Vacuna de Toby"_s << u"14/01/2025"_s << u"10:00"_s << QString()
                               << true;
    QTest::newRow("apostrophe and comma, as typed")
        << u"O'Brien, llamar; \\ 100%"_s << u"15/03/2024"_s << u"23:40"_s << u"o'b@x.es"_s << true;
    QTest::newRow("empty text") << QString() << u"14/01/2025"_s << u"10:00"_s << QString() << false;
    QTest::newRow("no day") << u"Texto"_s << QString() << u"10:00"_s << QString() << false;
    QTest::newRow("a day that is none")
        << u"Texto"_s << u"31/02/2024"_s << u"10:00"_s << QString() << false;
    QTest::newRow("00:00") << u"Texto"_s << u"14/01/2025"_s << u"00:00"_s << QString() << false;
}

void TstDiaryDbReminder::stores()
{
    QFETCH(QString, text);
    QFETCH(QString, day);
    QFETCH(QString, time);
    QFETCH(QString, mail);
    QFETCH(bool, stored);
    RE_F_Recordatorio *d = openDialog(u"0|x||||1|101|Toby|García, Ana"_s);
    QVERIFY(d);
    d->txtRecordatorio_TX->setPlainText(text);
    d->txtFecha_LD->setText(day);
    d->txtHora_HR->setText(time);
    d->txtEMail_HM->setText(mail);
    // What the boxes hold is what is stored (the text boxes write a typed apostrophe as a grave
    // accent).
    text = d->txtRecordatorio_TX->toPlainText();
    mail = d->txtEMail_HM->text();
    d->cmdOK_Click();
    settle();
    // The dialog closes either way, by code, and names what it stored.
    for (platform::Form *f : platform::Form::loadedForms())
        QVERIFY(!qobject_cast<RE_F_Recordatorio *>(f));
    const QString id = value(u"SELECT IFNULL(MAX(nIdRecordatorio), 0) FROM recordatorio"_s);
    QCOMPARE(m_opener->results, QStringList { u"RE_F_Recordatorio|"_s + id });
    QCOMPARE(id != u"0"_s, stored);
    if (!stored)
        return;
    const QString ymd = day.mid(6, 4) + day.mid(3, 2) + day.left(2);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdCliente, nIdPaciente, sRecordatorio, dAviso,"
                   u" hAviso, nIdUsuario, IFNULL(sEmail, 'null'), bAvisado) FROM recordatorio"_s),
        QStringList({ u"1"_s, u"101"_s, text, ymd, QString::number(time.remove(u':').toInt()),
                        u"3"_s, mail, u"0"_s })
            .join(u'|'));
}

void TstDiaryDbReminder::updatesByItsId()
{
    m_demo->db.exec(u"INSERT INTO recordatorio (nIdRecordatorio, sRecordatorio, dAviso, hAviso,"
                    u" nIdUsuario) VALUES (40, 'antes', 20240101, 900, 3), (41, 'otro', 20240101,"
                    u" 900, 3)"_s);
    RE_F_Recordatorio *d = openDialog(u"40|antes|01/01/2024|09:30"_s);
    QVERIFY(d);
    d->txtRecordatorio_TX->setPlainText(u"después, con coma"_s);
    d->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM recordatorio"_s), u"2"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', sRecordatorio, hAviso) FROM recordatorio"
                   u" WHERE nIdRecordatorio=40"_s),
        u"después, con coma|900"_s);
    QCOMPARE(
        value(u"SELECT sRecordatorio FROM recordatorio WHERE nIdRecordatorio=41"_s), u"otro"_s);
    QCOMPARE(m_opener->results, QStringList { u"RE_F_Recordatorio|40"_s });
}

void TstDiaryDbReminder::clientEmail()
{
    RE_F_Recordatorio *d = openDialog(u"0|x|||||||"_s);
    QVERIFY(d);
    // No client shown: nothing.
    d->txtEMail_HM->setText(u"typed@x.es"_s);
    d->cmdFillEMail_TX_Click();
    QCOMPARE(d->txtEMail_HM->text(), u"typed@x.es"_s);
    d->lblIdCliente->setText(u"1"_s);
    d->cmdFillEMail_TX_Click();
    QCOMPARE(d->txtEMail_HM->text(), u"ana@ejemplo.es"_s);
    d->lblIdCliente->setText(u"2"_s);
    d->cmdFillEMail_TX_Click();
    QCOMPARE(d->txtEMail_HM->text(), QString());
    // Delete in a name box empties the ids and names, not the address.
    d->lblIdCliente->setText(u"1"_s);
    d->txtNombreCliente_XX->setText(u"García, Ana"_s);
    d->txtEMail_HM->setText(u"keep@x.es"_s);
    QTest::keyClick(d->txtNombreCliente_XX, Qt::Key_Delete);
    QVERIFY(d->lblIdCliente->text().isEmpty() && d->txtNombreCliente_XX->text().isEmpty());
    QCOMPARE(d->txtEMail_HM->text(), u"keep@x.es"_s);
}

void TstDiaryDbReminder::closeBoxStoresNothing()
{
    RE_F_Recordatorio *d = openDialog(u"0|Texto|14/01/2025|10:30"_s);
    QVERIFY(d);
    d->unloadFor(platform::vbFormControlMenu);
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM recordatorio"_s), u"0"_s);
    QCOMPARE(m_opener->results, QStringList { u"RE_F_Recordatorio|0 cancelled"_s });
}

QTEST_MAIN(TstDiaryDbReminder)
#include "tst_diary_db_reminder.moc"
