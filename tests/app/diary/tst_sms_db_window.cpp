// The SMS window against the tests' gateway on the run's demo database with the messaging
// fixture: the recipients its parameter lists, the account, a run and its log rows, refused
// recipients, no gateway at all, the read-only right, a close during a run, and the tools.
#include "messaging_fixture.h"
#include "shell_fixture.h"
#include "sms_test_gateway.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "SM_F.h"
#include "SM_F_Historial.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "free_port.h"
#include "platform/core/mail/SmsGateway.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::SM_F;
using Kivora::AA_M::g;
using testsupport::SmsTestGateway;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

QStringList texts(const QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

void moveAll(SM_F *w)
{
    for (int i = 0; i < w->lstOrig->count(); ++i)
        w->lstOrig->item(i)->setSelected(true);
    QTest::mouseClick(w->cmdDer, Qt::LeftButton);
}

} // namespace

class TstSmsDbWindow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void parameter_data();
    void parameter();
    void account_data();
    void account();
    void aRun();
    void refusedRecipients();
    void noGateway();
    void readOnly();
    void closingDuringARun();
    void gatewayLostMidRun();
    void checksBeforeSending();
    void tools();

private:
    // Starts the program on the fixture with the gateway's settings, then opens the window.
    SM_F *open(const SmsTestGateway &server, const QString &param, bool readOnly = false,
        const QString &sender = u"Clínica Sol"_s, const QString &url = {});
    QString rows(const QString &columns);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstSmsDbWindow::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstSmsDbWindow::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstSmsDbWindow::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    if (m_inst) {
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    }
    Kivora::XX_M_Module::clearWindows();
    platform::desktop::setOpenUrlHandler({});
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

SM_F *TstSmsDbWindow::open(const SmsTestGateway &server, const QString &param, bool readOnly,
    const QString &sender, const QString &url)
{
    messagingtest::messagingFixture(m_demo->db, QString::fromUtf8(SmsTestGateway::kUser),
        QString::fromUtf8(SmsTestGateway::kPassword), sender);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name, {},
        u"[Sms]\r\nGatewayUrl="_s + (url.isEmpty() ? server.url() : url) + u"\r\nCaFile="_s
            + server.caFile()
            + u"\r\nTimeoutSeconds=10\r\nCreditsUrl=https://creditos.example/comprar?x=1\r\n"_s);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    if (!Kivora::AA_M::Init())
        return nullptr;
    g().nIdUsuario = 1;
    Kivora::AA_M::Load_Gi_User(u"admin"_s);
    g().nIdEmpleado = 1;
    g().dWorkDate = 20240315;
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 29), QTime(9, 7, 0)));
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
    SM_F *w = nullptr;
    if (readOnly) {
        // What the launcher does for a consult-only right.
        g().sModuleParam = param;
        w = new SM_F();
        w->frm()->nUserPermission = OvControls::up_readonly;
        if (!Kivora::AA_M::mainWindow().frm()->FormChild(w))
            return nullptr;
    } else {
        Kivora::XX_M_Module::registerWindow(u"sms"_s, [] { return new SM_F(); });
        Kivora::XX_M_Module::ShellMod(u"sms"_s, param);
        w = shelltest::loadedForm<SM_F>();
    }
    if (!w)
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    while ((w->frm()->FormCurrentState() != OvControls::fcs_Activated || w->querying())
        && waited.elapsed() < 20000)
        QTest::qWait(10);
    return w->frm()->FormCurrentState() == OvControls::fcs_Activated && !w->querying() ? w
                                                                                       : nullptr;
}

QString TstSmsDbWindow::rows(const QString &columns)
{
    return m_demo->db
        .value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', "_s + columns
            + u") ORDER BY nIdSms SEPARATOR '\\n'), '') FROM sms"_s)
        .toString();
}

void TstSmsDbWindow::parameter_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("reported");
    QTest::newRow("one client of a list")
        << u"1|cliente.nIdCliente IN (5)"_s << QStringList { u"Ana O'Brien [x] -> 600 11 22 33"_s }
        << false;
    QTest::newRow("a client record") << u"1|cliente.nIdCliente=6"_s
                                     << QStringList { u"Luis \\ -> Pérez -> 611223344"_s } << false;
    QTest::newRow("an inactive client") << u"1|cliente.nIdCliente=8"_s << QStringList {} << false;
    QTest::newRow("an empty list") << u"1|false"_s << QStringList {} << false;
    QTest::newRow("the suppliers")
        << u"2|"_s << QStringList { u"Piensos Norte -> 611000001"_s } << false;
    QTest::newRow("an employee") << u"3|empleado.nIdEmpleado=1"_s
                                 << QStringList { u"Marta -> 622000001"_s } << false;
    QTest::newRow("no parameter") << QString() << QStringList {} << false;
    QTest::newRow("another kind") << u"4|"_s << QStringList {} << false;
    QTest::newRow("a condition the statement refuses")
        << u"1|cliente.nIdCliente IN ("_s << QStringList {} << true;
}

// What the parameter lists at opening; a broken condition fills nothing and is reported,
// and the window goes on.
void TstSmsDbWindow::parameter()
{
    QFETCH(QString, param);
    QFETCH(QStringList, listed);
    QFETCH(bool, reported);
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, param);
    QVERIFY(w);
    QStringList shown = texts(w->lstOrig);
    shown.sort();
    QCOMPARE(shown, listed);
    QCOMPARE(w->lblCreditosRestantes->text(), u"100"_s);
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QCOMPARE(log.contains("SM_F::Form_Activate"), reported);
    // The option buttons list every active one with a mobile, the parameter notwithstanding.
    QTest::mouseClick(w->opClientes_TX, Qt::LeftButton);
    QCOMPARE(w->lstOrig->count(), 4);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstSmsDbWindow::account_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("sent");
    QTest::newRow("none: the default") << QString() << u"Kivora"_s;
    QTest::newRow("fifteen characters") << u"VeterinariaSol1"_s << u"Veterinaria"_s;
    QTest::newRow("quotes and brackets") << u"Sol''s [1]"_s << u"Sol's [1]"_s;
}

// The sender each message carries; the whole name stays the window's.
void TstSmsDbWindow::account()
{
    QFETCH(QString, sender);
    QFETCH(QString, sent);
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5)"_s, false, sender);
    QVERIFY(w);
    moveAll(w);
    w->txtMensaje_TX->setPlainText(u"Hola"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnSend"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!w->sending() && !w->querying(), 20000);
    const QList<QJsonObject> requests = server.requests();
    QCOMPARE(requests.size(), 3); // credits, the message, credits again
    QCOMPARE(requests[1].value(u"body"_s).toObject().value(u"sender"_s).toString(), sent);
    QCOMPARE(w->lblCreditosRestantes->text(), u"99"_s);
}

// Three recipients, one after the other: the status line counts them from 0, the log holds
// each as listed with its merged text, the user, the work date and the PC's time.
void TstSmsDbWindow::aRun()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5,6)"_s);
    QVERIFY(w);
    moveAll(w);
    w->txtNuevoNombre_TX->setText(u"Tienda [Norte] [NAME]"_s);
    w->txtNuevoValor_TX->setText(u"+34 (644) 55-66.77"_s);
    QTest::mouseClick(w->cmdAgregar, Qt::LeftButton);
    QCOMPARE(w->lstDest->count(), 3);
    // A typed apostrophe becomes a grave accent as the text boxes do; the names bring theirs.
    w->txtMensaje_TX->setPlainText(u"Hola [NAME], vacuna de [name]: 'mañana' \\ -> [NAME]"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    QStringList status;
    w->ab->click(u"bnSend"_s);
    QVERIFY(w->sending());
    QVERIFY(!w->ab->tools(u"bnSend"_s).enabled());
    QVERIFY(w->runGateway());
    connect(w->runGateway(), &platform::SmsGateway::Finished, this,
        [w, &status] { status << w->frm()->Status_Panel_Get(0); });
    QTRY_VERIFY_WITH_TIMEOUT(!w->sending(), 20000);
    status << w->frm()->Status_Panel_Get(0);
    QCOMPARE(status,
        (QStringList {
            u"Complete 0/2"_s, u"Complete 1/2"_s, u"Complete 2/2"_s, u"Sms Enviados: 3/3"_s }));
    QVERIFY(w->ab->tools(u"bnSend"_s).enabled());
    QCOMPARE(rows(u"nIdUsuario, dEnvio, hEnvio, sMovil, sDestinatario, sMensaje"_s),
        u"1|20240315|907|600 11 22 33|Ana O'Brien [x]|Hola Ana O'Brien [x], vacuna de [name]:"
        u" `mañana` \\ -> Ana O'Brien [x]\n"
        u"1|20240315|907|611223344|Luis \\ -> Pérez|Hola Luis \\ -> Pérez, vacuna de [name]:"
        u" `mañana` \\ -> Luis \\ -> Pérez\n"
        u"1|20240315|907|+34 (644) 55-66.77|Tienda [Norte] [NAME]|Hola Tienda [Norte] [NAME],"
        u" vacuna de [name]: `mañana` \\ -> Tienda [Norte] [NAME]"_s);
    // The credits are asked again once the run is over.
    QTRY_VERIFY_WITH_TIMEOUT(!w->querying(), 20000);
    const QList<QJsonObject> requests = server.requests();
    QCOMPARE(requests.size(), 5);
    QStringList to;
    for (int i = 1; i <= 3; ++i) {
        const QJsonObject body = requests[i].value(u"body"_s).toObject();
        to << body.value(u"to"_s).toString();
        QCOMPARE(body.value(u"request_id"_s).toString(), u"id_"_s + QString::number(i - 1));
        QCOMPARE(body.value(u"sender"_s).toString(), u"Clínica Sol"_s);
    }
    // In list order, which is the sorted order.
    QCOMPARE(to, (QStringList { u"600112233"_s, u"611223344"_s, u"34644556677"_s }));
    QCOMPARE(requests[4].value(u"path"_s).toString(), u"/api/1/credits"_s);
    // Sending empties nothing.
    QCOMPARE(w->lstDest->count(), 3);
    QCOMPARE(shelltest::shownBoxes(),
        u"Confirmación | Se enviará el mensaje a los destinatarios seleccionados.\r\n"
        u"¿Está seguro de proceder?"_s);
}

// Recipients the gateway or the checks refuse are not logged, are counted, and are listed
// at the end; a text longer than the log's column is not sent.
void TstSmsDbWindow::refusedRecipients()
{
    SmsTestGateway server({ { u"SMS_TEST_REFUSED"_s, u"699999999"_s } });
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5,9)"_s);
    QVERIFY(w);
    moveAll(w);
    w->txtNuevoNombre_TX->setText(u"Letras"_s);
    w->txtNuevoValor_TX->setText(u"abc"_s);
    QTest::mouseClick(w->cmdAgregar, Qt::LeftButton);
    w->txtMensaje_TX->setPlainText(u"Hola [NAME]"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnSend"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!w->sending(), 20000);
    QCOMPARE(w->frm()->Status_Panel_Get(0), u"Sms Enviados: 1/3"_s);
    QCOMPARE(rows(u"sDestinatario"_s), u"Ana O'Brien [x]"_s);
    const QString boxes = shelltest::shownBoxes();
    QVERIFY2(boxes.contains(u"Letras (abc): Número no válido"_s), qPrintable(boxes));
    QVERIFY2(boxes.contains(u"Zoe Rechazada (699999999): number refused"_s), qPrintable(boxes));
    QVERIFY(!boxes.contains(u"Ana"_s));
    // "abc" never reached the gateway.
    QTRY_VERIFY_WITH_TIMEOUT(!w->querying(), 20000);
    QCOMPARE(server.requests().size(), 4);

    // 26 markers make 390 characters with Ana's name: more than the log holds.
    ui::TestHook::clear();
    w->txtMensaje_TX->setPlainText(QString(u"[NAME]"_s).repeated(26));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnSend"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!w->sending() && !w->querying(), 20000);
    QCOMPARE(rows(u"sDestinatario"_s), u"Ana O'Brien [x]"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"Texto demasiado largo"_s));
}

// Nothing listens at the gateway's address: 130 and then 31 at opening, the program goes
// on, and a send is refused for want of credits.
void TstSmsDbWindow::noGateway()
{
    SmsTestGateway server;
    const int port = testsupport::freePort();
    QVERIFY(port > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5)"_s, false, u"Sol"_s,
        u"https://127.0.0.1:%1/api/1"_s.arg(port));
    QVERIFY(w);
    const QStringList boxes = shelltest::shownBoxes().split(u'\n');
    QVERIFY2(boxes.size() >= 3, qPrintable(boxes.join(u'\n')));
    QCOMPARE(boxes.first(), u"Operación Cancelada | Se ha denegado la conexión!"_s);
    QCOMPARE(boxes.last(),
        u"Aviso | Necesita créditos para el envío de Sms. Contáctenos en soporte@kivora.example"_s);
    QVERIFY(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s))
                .contains("SM_F::Form_Activate"));
    QCOMPARE(w->lblCreditosRestantes->text(), QString());
    moveAll(w);
    w->txtMensaje_TX->setPlainText(u"Hola"_s);
    ui::TestHook::clear();
    w->ab->click(u"bnSend"_s);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | No posee créditos restantes."_s);
    QVERIFY(!w->sending());
    QVERIFY(shelltest::ends().isEmpty());
}

// Consult only: no moves, no send, no credits page; typing a recipient in still works.
void TstSmsDbWindow::readOnly()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    QStringList opened;
    platform::desktop::setOpenUrlHandler([&opened](const QUrl &u) {
        opened << u.toString();
        return true;
    });
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5)"_s, true);
    QVERIFY(w);
    QVERIFY(!w->cmdDer->isEnabled());
    QVERIFY(!w->cmdIzq->isEnabled());
    w->txtNuevoNombre_TX->setText(u"Ana"_s);
    w->txtNuevoValor_TX->setText(u"600000000"_s);
    QTest::mouseClick(w->cmdAgregar, Qt::LeftButton);
    QCOMPARE(texts(w->lstDest), QStringList { u"Ana -> 600000000"_s });
    w->txtMensaje_TX->setPlainText(u"Hola"_s);
    w->ab->click(u"bnSend"_s);
    w->ab->click(u"bnCredits"_s);
    QCOMPARE(shelltest::shownBoxes(),
        u"Aviso | No tiene permiso para realizar esta operación.\n"
        u"Aviso | No tiene permiso para realizar esta operación."_s);
    QVERIFY(opened.isEmpty());
    QVERIFY(!w->sending());
    QCOMPARE(server.requests().size(), 1); // the credits at opening
    // The history opens, with the same right.
    w->ab->click(u"bnHistory"_s);
    settle();
    Kivora::SM_F_Historial *history = shelltest::loadedForm<Kivora::SM_F_Historial>();
    QVERIFY(history);
    QCOMPARE(history->frm()->nUserPermission, OvControls::up_readonly);
}

// Closed while a request is on its way: the close waits for it, logs it, and sends nothing
// more.
void TstSmsDbWindow::closingDuringARun()
{
    SmsTestGateway server({ { u"SMS_TEST_DELAY"_s, u"0.4"_s } });
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5,6,9)"_s);
    QVERIFY(w);
    moveAll(w);
    w->txtMensaje_TX->setPlainText(u"Hola"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnSend"_s);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 2, 10000);
    QVERIFY(w->sending());
    QVERIFY(w->unloadFor(platform::vbFormControlMenu));
    settle();
    QCOMPARE(rows(u"sDestinatario"_s), u"Ana O'Brien [x]"_s);
    QCOMPARE(server.requests().size(), 2);
    QVERIFY(!w || !platform::Form::loadedForms().contains(w));
}

// The gateway goes away after two answers: the run stops there, the two sent are logged,
// and the rest are listed as not sent.
void TstSmsDbWindow::gatewayLostMidRun()
{
    SmsTestGateway server({ { u"SMS_TEST_DROP_AFTER"_s, u"2"_s } });
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5,6,9)"_s);
    QVERIFY(w);
    moveAll(w);
    w->txtNuevoNombre_TX->setText(u"Zz Último"_s);
    w->txtNuevoValor_TX->setText(u"600999888"_s);
    QTest::mouseClick(w->cmdAgregar, Qt::LeftButton);
    QCOMPARE(w->lstDest->count(), 4);
    w->txtMensaje_TX->setPlainText(u"Hola [NAME]"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnSend"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!w->sending(), 20000);
    QCOMPARE(rows(u"sDestinatario, sMensaje"_s),
        u"Ana O'Brien [x]|Hola Ana O'Brien [x]\n"
        u"Luis \\ -> Pérez|Hola Luis \\ -> Pérez"_s);
    const QString boxes = shelltest::shownBoxes();
    QVERIFY2(boxes.contains(u"Zoe Rechazada (699999999): "_s), qPrintable(boxes));
    QVERIFY2(boxes.contains(u"Zz Último (600999888)"_s), qPrintable(boxes));
    // Nothing went after the one lost.
    QTRY_VERIFY_WITH_TIMEOUT(!w->querying(), 20000);
    for (const QJsonObject &request : server.requests())
        QVERIFY(request.value(u"body"_s).toObject().value(u"to"_s).toString() != u"600999888"_s);
    QVERIFY(w->ab->tools(u"bnSend"_s).enabled());
}

void TstSmsDbWindow::checksBeforeSending()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    SM_F *w = open(server, u"1|cliente.nIdCliente IN (5)"_s);
    QVERIFY(w);
    w->ab->click(u"bnSend"_s);
    w->txtMensaje_TX->setPlainText(u"Hola"_s);
    w->ab->click(u"bnSend"_s);
    moveAll(w);
    ui::TestHook::pushAnswer(ui::vbNo);
    w->ab->click(u"bnSend"_s);
    QCOMPARE(shelltest::shownBoxes(),
        u"Aviso | El mensaje no puede estar en blanco.\n"
        u"Aviso | Debe existir al menos un destinatario.\n"
        u"Confirmación | Se enviará el mensaje a los destinatarios seleccionados.\r\n"
        u"¿Está seguro de proceder?"_s);
    QVERIFY(!w->sending());
    QCOMPARE(server.requests().size(), 1);

    // Characters left, at each key release; the name marker is appended at the end.
    w->txtMensaje_TX->clear();
    QCOMPARE(w->lblCaracteres->text(), QString());
    QTest::keyClicks(w->txtMensaje_TX, u"Hola a todos"_s);
    QCOMPARE(w->lblCaracteres->text(), u" (Caracteres restantes: 148)"_s);
    QTest::mouseClick(w->cmdInsertName, Qt::LeftButton);
    QCOMPARE(w->txtMensaje_TX->toPlainText(), u"Hola a todos[NAME]"_s);
    QCOMPARE(w->lblCaracteres->text(), u" (Caracteres restantes: 148)"_s);
    QCOMPARE(w->txtMensaje_TX->textCursor().position(), 18);
}

void TstSmsDbWindow::tools()
{
    SmsTestGateway server;
    QVERIFY(server.port() > 0);
    QStringList opened;
    platform::desktop::setOpenUrlHandler([&opened](const QUrl &u) {
        opened << u.toString();
        return true;
    });
    SM_F *w = open(server, u"1|"_s);
    QVERIFY(w);
    w->ab->click(u"bnCredits"_s);
    QCOMPARE(opened, QStringList { u"https://creditos.example/comprar?x=1"_s });
    // Only an https page is opened.
    m_inst->writeIni(QString::fromUtf8(testsupport::readBytes(m_inst->iniPath()))
                         .replace(u"https://creditos.example"_s, u"http://creditos.example"_s));
    opened.clear();
    w->ab->click(u"bnCredits"_s);
    QVERIFY(opened.isEmpty());
    QVERIFY(shelltest::shownBoxes().contains(u"No hay conexión"_s));
}

QTEST_MAIN(TstSmsDbWindow)
#include "tst_sms_db_window.moc"
