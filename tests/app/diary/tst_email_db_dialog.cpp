// The document e-mail dialog against the tests' SMTP server on the run's demo database: the
// message and its PDF as the server got them, the log row only for an accepted mail, the
// checks before a send, the connection by the branch's SSL flag, the address picker, and the
// preview's e-mail tool.
#include "messaging_fixture.h"
#include "shell_fixture.h"
#include "smtp_test_server.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CE_F_Detalle.h"
#include "XX_F_Selector.h"
#include "XX_F_Viewer.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/mail/SmtpMail.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CE_F_Detalle;
using Kivora::AA_M::g;
using messagingtest::SmtpTestServer;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

// Some bytes of every value, as a PDF is to the mail: binary, with CR, LF and NUL.
QByteArray documentBytes()
{
    QByteArray b = "%PDF-1.4\r\n";
    for (int i = 0; i < 3000; ++i)
        b.append(char(i * 37 % 256));
    return b + "\n%%EOF\n";
}

} // namespace

class TstEmailDbDialog final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sendsTheDocument();
    void logsInWithTheSealedPassword();
    void refusedRecipient();
    void checksBeforeSending_data();
    void checksBeforeSending();
    void connectionBySslFlag_data();
    void connectionBySslFlag();
    void addressPicker();
    void previewTool();

private:
    // The program on the fixture with the branch's mail settings (with sealed, the password
    // sealed under a key of the installation's own); the dialog opened as the main window's
    // child, its texts filled.
    CE_F_Detalle *open(int port, bool ssl, bool auth, const QString &caFile,
        const QString &portText = {}, bool sealed = false);
    void fill(CE_F_Detalle *w, const QString &address, const QString &subject = u"Su factura"_s,
        const QString &body = u"Adjuntamos la factura."_s)
    {
        w->txtCorreo_TX->setText(address);
        w->txtAsunto_TX->setText(subject);
        w->txtContenido_TX->setPlainText(body);
    }
    bool sent(CE_F_Detalle *w)
    {
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QElapsedTimer waited;
        waited.start();
        while (w->sending() && waited.elapsed() < 30000)
            QTest::qWait(10);
        return !w->sending();
    }
    QString rows()
    {
        return m_demo->db
            .value(u"SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', nIdUsuario, dEnvio, hEnvio,"
                   u" sCorreoElectronico, sDestinatario, sAsunto) ORDER BY nIdCorreoElectronico"
                   u" SEPARATOR '\\n'), '') FROM correoelectronico"_s)
            .toString();
    }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstEmailDbDialog::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstEmailDbDialog::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstEmailDbDialog::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    if (m_inst) {
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    }
    Kivora::XX_F_Viewer::emailDialogFactory() = {};
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

CE_F_Detalle *TstEmailDbDialog::open(
    int port, bool ssl, bool auth, const QString &caFile, const QString &portText, bool sealed)
{
    messagingtest::messagingFixture(m_demo->db, u"u"_s, u"p"_s, u"s"_s);
    m_demo->db.exec(u"UPDATE sucursal SET sEmailSvr = 'localhost', nEmailPrt = "_s
        + (portText.isEmpty() ? QString::number(port) : portText) + u", sEmailUsr = '"_s
        + QString::fromUtf8(SmtpTestServer::kUser) + u"', sEmailPwd = '"_s
        + QString::fromUtf8(SmtpTestServer::kPassword) + u"', bEmailAut = "_s
        + (auth ? u"1"_s : u"0"_s) + u", bEmailSsl = "_s + (ssl ? u"1"_s : u"0"_s)
        + u" WHERE nIdSucursal = 1"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    if (sealed) {
        const QString keyFile = m_inst->path(u"Data/Kivora.key"_s);
        if (!platform::Secret::makeKey(keyFile))
            return nullptr;
        m_demo->db.exec(u"UPDATE sucursal SET sEmailPwd = '"_s
            + platform::Secret::seal(
                QString::fromUtf8(SmtpTestServer::kPassword), *platform::Secret::loadKey(keyFile))
            + u"' WHERE nIdSucursal = 1"_s);
    }
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    if (!Kivora::AA_M::Init())
        return nullptr;
    g().nIdUsuario = 1;
    Kivora::AA_M::Load_Gi_User(QString());
    g().nIdUsuario = 7; // the attachment's name follows the logged user's id
    g().nIdEmpleado = 1;
    g().dWorkDate = 20240315;
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 29), QTime(18, 5, 0)));
    QDir().mkpath(g().sPathExport);
    testsupport::writeBytes(CE_F_Detalle::attachmentPath(7), documentBytes());
    Kivora::AA_M::mainWindow().showMain();
    // The tests' server shows a certificate of its own, trusted through [Mail] CaFile.
    if (!caFile.isEmpty())
        Kivora::AA_M::oUniversal().File_IniWrite(g().sPathIni, u"Mail"_s, u"CaFile"_s, caFile);
    // Without the key the system's store: no file of its own.
    if (Kivora::AA_M::mainWindow().mailControl().caFile() != caFile)
        return nullptr;
    Kivora::AA_M::mainWindow().mailControl().setTimeLimitMs(20000);
    ui::TestHook::clear();
    auto *w = new CE_F_Detalle();
    if (!Kivora::AA_M::mainWindow().frm()->FormChild(w))
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    while (w->frm()->FormCurrentState() != OvControls::fcs_Activated && waited.elapsed() < 10000)
        QTest::qWait(10);
    return w->frm()->FormCurrentState() == OvControls::fcs_Activated ? w : nullptr;
}

// The server gets the To, the subject encoded, the body and the PDF byte for byte; the log
// holds the trimmed address, the typed one and the subject. Two sends, two rows.
void TstEmailDbDialog::sendsTheDocument()
{
    SmtpTestServer server(u"starttls"_s);
    QVERIFY(server.port() > 0);
    CE_F_Detalle *w = open(server.port(), false, true, server.caFile());
    QVERIFY(w);
    const QString subject = u"Factura nº 12 — Añil [x] \\ ->"_s;
    fill(w, u" dueno@example.com "_s, subject, u"Hola:\nAdjuntamos la factura de Toby.\n"_s);
    QVERIFY(sent(w));
    QCOMPARE(shelltest::shownBoxes(), QString());
    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject m = messages[0];
    QCOMPARE(m.value(u"rcpt_tos"_s).toArray().at(0).toString(), u"dueno@example.com"_s);
    QCOMPARE(m.value(u"to"_s).toString(), u"dueno@example.com"_s);
    QCOMPARE(m.value(u"from"_s).toString(), QString::fromUtf8(SmtpTestServer::kUser));
    QCOMPARE(m.value(u"subject"_s).toString(), subject);
    QVERIFY(m.value(u"subject_raw"_s).toString().startsWith(u"=?UTF-8?"_s, Qt::CaseInsensitive));
    QCOMPARE(m.value(u"body"_s).toString().replace(u"\r\n"_s, u"\n"_s),
        u"Hola:\nAdjuntamos la factura de Toby.\n"_s);
    QVERIFY(m.value(u"tls"_s).toBool());
    QCOMPARE(m.value(u"user"_s).toString(), QString::fromUtf8(SmtpTestServer::kUser));
    const QJsonArray attachments = m.value(u"attachments"_s).toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject a = attachments[0].toObject();
    QCOMPARE(a.value(u"filename"_s).toString(), u"Doc_7.pdf"_s);
    QCOMPARE(a.value(u"content_type"_s).toString(), u"application/pdf"_s);
    QCOMPARE(a.value(u"data"_s).toString().toLatin1(), documentBytes());
    QCOMPARE(rows(), u"7|20240315|1805|dueno@example.com| dueno@example.com |"_s + subject);
    // The dialog keeps its texts for the next address.
    QCOMPARE(w->txtAsunto_TX->text(), subject);
    QVERIFY(w->cmdOK->isEnabled());
    w->txtCorreo_TX->setText(u"otro@example.com"_s);
    QVERIFY(sent(w));
    QCOMPARE(server.messages().size(), 2);
    QCOMPARE(rows().split(u'\n').size(), 2);
    QVERIFY(rows().endsWith(u"7|20240315|1805|otro@example.com|otro@example.com|"_s + subject));
}

// The server refuses the recipient: message 228 with the reason, no row, the texts stay.
// The branch keeps its password sealed: the mail control opens it with the installation's
// key and logs in with it, and the row stays sealed.
void TstEmailDbDialog::logsInWithTheSealedPassword()
{
    SmtpTestServer server(u"starttls"_s);
    QVERIFY(server.port() > 0);
    CE_F_Detalle *w = open(server.port(), false, true, server.caFile(), {}, true);
    QVERIFY(w);
    fill(w, u"dueno@example.com"_s);
    QVERIFY(sent(w));
    QCOMPARE(shelltest::shownBoxes(), QString());
    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].value(u"user"_s).toString(), QString::fromUtf8(SmtpTestServer::kUser));
    const QString stored
        = m_demo->db.value(u"SELECT sEmailPwd FROM sucursal WHERE nIdSucursal = 1"_s).toString();
    QVERIFY(platform::Secret::isSealed(stored));
    QVERIFY(!stored.contains(QString::fromUtf8(SmtpTestServer::kPassword)));
    QVERIFY(!testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s))
                 .contains(SmtpTestServer::kPassword));
}

void TstEmailDbDialog::refusedRecipient()
{
    SmtpTestServer server(u"starttls"_s);
    QVERIFY(server.port() > 0);
    CE_F_Detalle *w = open(server.port(), false, true, server.caFile());
    QVERIFY(w);
    fill(w, u"rechazado@example.com"_s);
    QVERIFY(sent(w));
    const QString boxes = shelltest::shownBoxes();
    QVERIFY2(boxes.startsWith(
                 u"Operación Cancelada | No se ha podido enviar. Revise config de servidor !"_s),
        qPrintable(boxes));
    QVERIFY2(boxes.contains(u"550"_s), qPrintable(boxes));
    QVERIFY(!boxes.contains(QString::fromUtf8(SmtpTestServer::kPassword)));
    QCOMPARE(rows(), QString());
    QCOMPARE(w->txtCorreo_TX->text(), u"rechazado@example.com"_s);
    QCOMPARE(w->txtContenido_TX->toPlainText(), u"Adjuntamos la factura."_s);
    QVERIFY(w->cmdOK->isEnabled());
    QVERIFY(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s))
                .contains("CE_F_Detalle::cmdOK_Click"));
}

void TstEmailDbDialog::checksBeforeSending_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<bool>("removePdf");
    QTest::addColumn<QString>("box");
    QTest::newRow("no dot after the at") << u"a@b"_s << u"x"_s << QString() << false
                                         << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("a line feed") << u"ana@ejemplo.es\nBcc: x@y.com"_s << u"x"_s << QString()
                                 << false << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("a carriage return") << u"ana@ejemplo.es\r"_s << u"x"_s << QString() << false
                                       << u"Aviso | El valor ingresado no es válido."_s;
    QTest::newRow("no document") << u"ana@ejemplo.es"_s << u"x"_s << QString() << true
                                 << u"Aviso | No se ha cargado un documento para enviar!"_s;
    QTest::newRow("port 70000")
        << u"ana@ejemplo.es"_s << u"x"_s << u"70000"_s << false
        << u"Operación Cancelada | No se ha podido enviar. Revise config de servidor !\n\n"
           u"El puerto del servidor de correo no es válido."_s;
    QTest::newRow("a body of 0,00") << u"ana@ejemplo.es"_s << u"0,00"_s << QString() << false
                                    << u"Aviso | Ha omitido completar un campo."_s;
}

// Refused before anything leaves: nothing at the server, no row.
void TstEmailDbDialog::checksBeforeSending()
{
    QFETCH(QString, address);
    QFETCH(QString, body);
    QFETCH(QString, portText);
    QFETCH(bool, removePdf);
    QFETCH(QString, box);
    SmtpTestServer server(u"plain"_s);
    QVERIFY(server.port() > 0);
    CE_F_Detalle *w = open(server.port(), false, false, {}, portText);
    QVERIFY(w);
    if (removePdf)
        QFile::remove(CE_F_Detalle::attachmentPath(7));
    fill(w, address, u"Asunto"_s, body);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QVERIFY(!w->sending());
    QCOMPARE(shelltest::shownBoxes(), box);
    QCOMPARE(rows(), QString());
    QVERIFY(server.messages().isEmpty());
}

void TstEmailDbDialog::connectionBySslFlag_data()
{
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<bool>("auth");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("securityMode");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("tls");
    // Off port 465, SSL on asks STARTTLS and sends nothing without it.
    QTest::newRow("SSL on, a server without STARTTLS")
        << true << false << u"plain"_s << 0 << false << false;
    QTest::newRow("SSL on, STARTTLS offered") << true << true << u"starttls"_s << 0 << true << true;
    QTest::newRow("SSL off, no login, no STARTTLS")
        << false << false << u"plain"_s << 1 << true << false;
    QTest::newRow("SSL off, STARTTLS offered")
        << false << false << u"starttls"_s << 1 << true << true;
    // A login never crosses the network in the clear.
    QTest::newRow("SSL off, a login, no STARTTLS")
        << false << true << u"plain"_s << 1 << false << false;
}

// The flag gives the mode and the SSL value; the connection follows the mail control's rule.
void TstEmailDbDialog::connectionBySslFlag()
{
    QFETCH(bool, ssl);
    QFETCH(bool, auth);
    QFETCH(QString, mode);
    QFETCH(int, securityMode);
    QFETCH(bool, delivered);
    QFETCH(bool, tls);
    SmtpTestServer server(mode);
    QVERIFY(server.port() > 0);
    CE_F_Detalle *w = open(server.port(), ssl, auth, server.caFile());
    QVERIFY(w);
    fill(w, u"ana@ejemplo.es"_s);
    QVERIFY(sent(w));
    platform::SmtpMail &mail = Kivora::AA_M::mainWindow().mailControl();
    QCOMPARE(mail.securityMode(), securityMode);
    QCOMPARE(mail.useSsl(), ssl);
    QVERIFY(mail.hasAttachment());
    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), delivered ? 1 : 0);
    QCOMPARE(rows().isEmpty(), !delivered);
    QCOMPARE(shelltest::shownBoxes().isEmpty(), delivered);
    if (delivered)
        QCOMPARE(messages[0].value(u"tls"_s).toBool(), tls);
}

// The picker offers each active client once per active patient; the address lands in the box.
void TstEmailDbDialog::addressPicker()
{
    CE_F_Detalle *w = open(25, false, false, {});
    QVERIFY(w);
    QTest::mouseClick(w->cmdFillEMail_TX, Qt::LeftButton);
    settle();
    Kivora::XX_F_Selector *picker = shelltest::loadedForm<Kivora::XX_F_Selector>();
    QVERIFY(picker);
    QElapsedTimer waited;
    waited.start();
    while ((!picker->gd() || picker->gd()->RecordsQy() == 0) && waited.elapsed() < 10000)
        QTest::qWait(10);
    QVERIFY(picker->gd());
    QStringList offered;
    platform::ado::Recordset *rs = picker->gd()->pRecordset();
    QVERIFY(rs);
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        offered << rs->Fields(0).Value().toString() + u'/' + rs->Fields(2).Value().toString();
    }
    offered.sort();
    QCOMPARE(offered, (QStringList { u"5/51"_s, u"5/52"_s, u"6/61"_s, u"7/71"_s }));
    picker->gd()->nId_Go(OvControls::go_Selected, 6);
    picker->itemChoose();
    settle();
    QCOMPARE(w->txtCorreo_TX->text(), u"luis@ejemplo.es"_s);
    QCOMPARE(g().nCurrentClient, 6);
}

// The preview's tool writes the document whole as Doc_<user>.pdf and opens the dialog
// through the program's slot; without one, message 188.
void TstEmailDbDialog::previewTool()
{
    CE_F_Detalle *first = open(25, false, false, {});
    QVERIFY(first);
    shelltest::closeChildWindows();
    settle();
    QFile::remove(CE_F_Detalle::attachmentPath(7));
    platform::ReportPrinter &vp = Kivora::XX_F_Viewer::vp();
    vp.StartDoc();
    vp.setParagraph(u"Factura 12"_s);
    vp.EndDoc();
    Kivora::XX_F_Viewer &viewer = Kivora::XX_F_Viewer::instance();
    viewer.Show();
    settle();
    ui::TestHook::clear();
    QVERIFY(!viewer.emailDocument());
    QCOMPARE(
        shelltest::shownBoxes(), u"Operación Cancelada | El módulo externo no está disponible."_s);
    QVERIFY(testsupport::readBytes(CE_F_Detalle::attachmentPath(7)).startsWith("%PDF"));
    Kivora::XX_F_Viewer::emailDialogFactory() = [] { return new CE_F_Detalle(); };
    QVERIFY(viewer.emailDocument());
    settle();
    const bool opened = shelltest::loadedForm<CE_F_Detalle>() != nullptr;
    QVERIFY(opened);
    QVERIFY(!QFile::exists(CE_F_Detalle::attachmentPath(7) + u".part"_s));
}

QTEST_MAIN(TstEmailDbDialog)
#include "tst_email_db_dialog.moc"
