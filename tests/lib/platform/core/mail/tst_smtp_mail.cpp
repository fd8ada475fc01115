#include "platform/core/mail/SmtpMail.h"

#include "objects/ovshared/Ov_M_String.h"

#include "port_server.h"
#include "test_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::SmtpMail;

namespace {

const QString kUser = u"clinica@kivora.test"_s;
const QString kPassword = u"Pw-7x!Q9"_s;

// A private SMTP server (aiosmtpd) on a free port of 127.0.0.1, ended with the test. It keeps
// what it was told and what it accepted in a folder of its own.
class SmtpServer
{
public:
    SmtpServer(const QString &mode, const QString &certDir, bool smtpUtf8 = false)
    {
        if (!m_records.isValid())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SMTP_TEST_PASSWORD"_s, kPassword);
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QStringList args { testsupport::dataPath(u"smtp/smtp_server.py"_s), mode,
            certDir + u"/cert.pem"_s, certDir + u"/key.pem"_s, kUser, m_records.path() };
        if (smtpUtf8)
            args << u"smtputf8"_s;
        m_port = testsupport::startPortServer(m_process, args);
    }

    // The server ends when its input closes.
    ~SmtpServer() { testsupport::stopPortServer(m_process); }

    int port() const { return m_port; }

    QStringList commands() const
    {
        return QString::fromUtf8(testsupport::readBytes(m_records.filePath(u"commands.log"_s)))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> list;
        const QByteArray all = testsupport::readBytes(m_records.filePath(u"messages.jsonl"_s));
        for (const QByteArray &line : all.split('\n')) {
            if (!line.isEmpty() && line != "<missing>")
                list.append(QJsonDocument::fromJson(line).object());
        }
        return list;
    }

private:
    QTemporaryDir m_records;
    QProcess m_process;
    int m_port = 0;
};

// Everything the control told, in order, as one line each.
struct Events
{
    explicit Events(SmtpMail &mail)
        : finished(&mail, &SmtpMail::Finished)
    {
        QObject::connect(&mail, &SmtpMail::Progress, &mail,
            [this](int percent) { lines.append(u"progress "_s + QString::number(percent)); });
        QObject::connect(&mail, &SmtpMail::StatusText, &mail,
            [this](const QString &text) { lines.append(u"status "_s + text); });
        QObject::connect(&mail, &SmtpMail::Message, &mail,
            [this](const QString &text) { lines.append(u"message "_s + text); });
        QObject::connect(&mail, &SmtpMail::Sent, &mail, [this] { lines.append(u"sent"_s); });
        QObject::connect(
            &mail, &SmtpMail::Finished, &mail, [this](quint64 id, bool ok, const QString &reason) {
                lines.append(u"finished %1 %2"_s.arg(id).arg(ok ? u"ok"_s : u"failed"_s));
                outcomes.append({ id, ok, reason });
            });
    }

    struct Outcome
    {
        quint64 id;
        bool ok;
        QString reason;
    };

    // Waits until count sends have finished; false when they did not within 30 s.
    bool waitFinished(qsizetype count = 1)
    {
        QElapsedTimer waited;
        waited.start();
        while (outcomes.size() < count && waited.elapsed() < 30000)
            finished.wait(int(30000 - waited.elapsed()));
        return outcomes.size() >= count;
    }

    QSignalSpy finished;
    QStringList lines;
    QList<Outcome> outcomes;
};

// The thirteen values as the reminder sets them, then the test's own.
void configure(SmtpMail &mail, int port, bool ssl, bool auth, const QString &caFile)
{
    mail.setSecurityMode(ssl ? 0 : 1);
    mail.setServer(u"localhost"_s);
    mail.setPort(port);
    mail.setUserName(kUser);
    mail.setPassword(kPassword);
    mail.setFrom(kUser);
    mail.setAuthenticate(auth);
    mail.setUseSsl(ssl);
    mail.setHasAttachment(false);
    mail.setSubject(u"Recordatorio"_s);
    mail.setAttachment({});
    mail.setBody(u"Vacuna de Rex mañana a las 10:00."_s);
    mail.setRecipient(u"  dueno@example.com \t"_s);
    mail.setCaFile(caFile);
    mail.setTimeLimitMs(20000);
}

// Every line the program logged while the tests ran.
QStringList &logged()
{
    static QStringList lines;
    return lines;
}

void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged().append(text);
    fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

class TstSmtpMail final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void deliversTheMessage();
    void encodesTheSubject_data();
    void encodesTheSubject();
    void sendsTheAttachment();
    void encodesNamesAndAddresses();
    void nonAsciiLocalPart_data();
    void nonAsciiLocalPart();
    void securityRules_data();
    void securityRules();
    void refusesBadValues_data();
    void refusesBadValues();
    void statusTexts();
    void queuesLaterSends();
    void givesUpAtTheTimeLimit();
    void endsARunningSendWhenDestroyed();

private:
    QTemporaryDir m_certs;
    QString trusted() const { return m_certs.filePath(u"cert.pem"_s); }
    QString untrusted() const { return m_certs.filePath(u"othercert.pem"_s); }
};

void TstSmtpMail::initTestCase()
{
    QVERIFY(m_certs.isValid());
    QVERIFY(testsupport::makeTestCertificate(m_certs.path(), {}));
    QVERIFY(testsupport::makeTestCertificate(m_certs.path(), u"other"_s));
    qInstallMessageHandler(&keepLogLine);
}

void TstSmtpMail::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
    // Nothing the control logged, in any send, names the password.
    for (const QString &line : std::as_const(logged()))
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
}

static platform::smtp::AddressCheck emailCheck()
{
    return &OvObjects::Ov_M_String::Str_EmailIsValid;
}

void TstSmtpMail::deliversTheMessage()
{
    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, true, trusted());
    // A lone "." line would end the data early without the SMTP escaping.
    mail.setBody(u"Vacuna de Rex mañana.\n.\nLínea después del punto\r\nÚltima"_s);

    const quint64 id = mail.Send();
    QVERIFY(id > 0);
    QVERIFY(events.waitFinished());
    QVERIFY2(events.outcomes.first().ok, qPrintable(events.outcomes.first().reason));
    QCOMPARE(events.outcomes.first().id, id);

    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject m = messages.first();
    QCOMPARE(m[u"mail_from"_s].toString(), kUser);
    QCOMPARE(m[u"rcpt_tos"_s].toArray(), QJsonArray({ u"dueno@example.com"_s }));
    QCOMPARE(m[u"from"_s].toString(), kUser);
    QCOMPARE(m[u"to"_s].toString(), u"dueno@example.com"_s);
    QCOMPARE(m[u"subject"_s].toString(), u"Recordatorio"_s);
    QCOMPARE(m[u"charset"_s].toString(), u"utf-8"_s);
    QString body = m[u"body"_s].toString().replace(u"\r\n"_s, u"\n"_s);
    while (body.endsWith(u'\n'))
        body.chop(1);
    QCOMPARE(body, u"Vacuna de Rex mañana.\n.\nLínea después del punto\nÚltima"_s);
    QVERIFY(!m[u"date"_s].toString().isEmpty() && m[u"date"_s].toString() != u"None"_s);
    QVERIFY(m[u"message_id"_s].toString().endsWith(u"@kivora.test>"_s));
    QVERIFY(m[u"tls"_s].toBool());
    QCOMPARE(m[u"user"_s].toString(), kUser);
    QVERIFY(m[u"attachments"_s].toArray().isEmpty());

    // Encryption first, credentials after.
    const QStringList commands = server.commands();
    QVERIFY(commands.indexOf(u"STARTTLS"_s) >= 0);
    QVERIFY(commands.indexOf(u"STARTTLS"_s) < commands.indexOf(u"AUTH PLAIN"_s));
}

void TstSmtpMail::encodesTheSubject_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("encoded");

    QTest::newRow("plain") << u"Recordatorio"_s << false;
    QTest::newRow("pt") << u"Lembrete: vacinação do cão às 18h"_s << true;
    // Longer than one encoded word: split between characters, never inside one.
    QTest::newRow("long pt") << u"Atenção: a consulta de revisão do João e da Conceição "
                                u"mudou para sábado às 9h30 — confirmação necessária 🐾"_s
                             << true;
    QTest::newRow("looks encoded") << u"=?UTF-8?B?SGk=?="_s << true;
}

void TstSmtpMail::encodesTheSubject()
{
    QFETCH(QString, subject);
    QFETCH(bool, encoded);

    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, false, trusted());
    mail.setSubject(subject);
    mail.Send();
    QVERIFY(events.waitFinished());
    QVERIFY2(events.outcomes.first().ok, qPrintable(events.outcomes.first().reason));

    const QJsonObject m = server.messages().value(0);
    QCOMPARE(m[u"subject"_s].toString(), subject);
    const QString raw = m[u"subject_raw"_s].toString();
    QCOMPARE(raw.startsWith(u"=?UTF-8?B?"_s), encoded);
    for (QChar c : raw)
        QVERIFY2(c.unicode() < 128, "the subject left as 8-bit text");
    if (!encoded)
        return;
    // Each word is whole on its own: at most 75 characters, and whole UTF-8 characters.
    const QStringList words = raw.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        QVERIFY2(word.size() <= 75 && word.startsWith(u"=?UTF-8?B?"_s) && word.endsWith(u"?="_s),
            qPrintable(word));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text
            = utf8.decode(QByteArray::fromBase64(word.mid(10).chopped(2).toLatin1()));
        QVERIFY2(!utf8.hasError() && !text.isEmpty(), qPrintable(word));
    }
}

void TstSmtpMail::sendsTheAttachment()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Doc_7.pdf"_s);
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        pdf += char(i);
    testsupport::writeBytes(path, pdf);

    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, true, trusted());
    mail.setHasAttachment(true);
    mail.setAttachment(path);
    mail.Send();
    // The flag off: the path is not sent.
    mail.setHasAttachment(false);
    mail.Send();
    QVERIFY(events.waitFinished(2));
    QVERIFY2(events.outcomes.at(0).ok, qPrintable(events.outcomes.at(0).reason));
    QVERIFY2(events.outcomes.at(1).ok, qPrintable(events.outcomes.at(1).reason));

    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 2);
    const QJsonArray attachments = messages.at(0)[u"attachments"_s].toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject file = attachments.first().toObject();
    QCOMPARE(file[u"filename"_s].toString(), u"Doc_7.pdf"_s);
    QCOMPARE(file[u"content_type"_s].toString(), u"application/pdf"_s);
    QCOMPARE(file[u"data"_s].toString().toLatin1(), pdf);
    QCOMPARE(
        messages.at(0)[u"body"_s].toString().trimmed(), u"Vacuna de Rex mañana a las 10:00."_s);
    QVERIFY(messages.at(1)[u"attachments"_s].toArray().isEmpty());
}

// Display names, the attachment's name and a domain outside ASCII leave encoded, and the
// server's parser reads them back exactly.
void TstSmtpMail::encodesNamesAndAddresses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList names { u"Informe Núñez.pdf"_s,
        u"Historia clínica de «Toby» — vacunación, desparasitación y revisión anual 2026.pdf"_s,
        u"Plain \"quoted\" name.pdf"_s };
    for (const QString &name : names)
        testsupport::writeBytes(dir.filePath(name), "%PDF-1.4\n" + name.toUtf8());

    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, true, trusted());
    mail.setFrom(u"Clínica Veterinaria Sur <"_s + kUser + u'>');
    mail.setRecipient(u" José Núñez Ibáñez <dueno@example.com> "_s);
    mail.setHasAttachment(true);
    for (const QString &name : names) {
        mail.setAttachment(dir.filePath(name));
        mail.Send();
    }
    mail.setHasAttachment(false);
    mail.setRecipient(u"\"Smith, John\" <ana@münchen.example>"_s);
    mail.Send();
    QVERIFY(events.waitFinished(4));
    for (const auto &outcome : std::as_const(events.outcomes))
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));

    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 4);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QJsonObject m = messages.at(i);
        QCOMPARE(m[u"mail_from"_s].toString(), kUser);
        QCOMPARE(m[u"rcpt_tos"_s].toArray(), QJsonArray({ u"dueno@example.com"_s }));
        QCOMPARE(m[u"to"_s].toString(), u"José Núñez Ibáñez <dueno@example.com>"_s);
        QCOMPARE(m[u"from"_s].toString(), u"Clínica Veterinaria Sur <"_s + kUser + u'>');
        QVERIFY(!m[u"smtp_utf8"_s].toBool());
        const QJsonObject file = m[u"attachments"_s].toArray().at(0).toObject();
        QCOMPARE(file[u"filename"_s].toString(), names.at(i));
        QCOMPARE(file[u"data"_s].toString().toLatin1(), "%PDF-1.4\n" + names.at(i).toUtf8());
        // Nothing but ASCII in the headers as they came.
        for (const QString &raw : { m[u"to_raw"_s].toString(), m[u"from_raw"_s].toString(),
                 file[u"disposition_raw"_s].toString() }) {
            for (QChar c : raw)
                QVERIFY2(c.unicode() < 128, qPrintable(raw));
        }
    }
    QVERIFY(messages.at(0)[u"attachments"_s]
                .toArray()
                .at(0)
                .toObject()[u"disposition_raw"_s]
                .toString()
                .contains(u"filename*=UTF-8''Informe%20N%C3%BA%C3%B1ez.pdf"_s));
    const QJsonObject idn = messages.at(3);
    QCOMPARE(idn[u"rcpt_tos"_s].toArray(), QJsonArray({ u"ana@xn--mnchen-3ya.example"_s }));
    QCOMPARE(idn[u"to"_s].toString(), u"\"Smith, John\" <ana@xn--mnchen-3ya.example>"_s);
}

void TstSmtpMail::nonAsciiLocalPart_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("field"); // recipient or from
    QTest::newRow("recipient, offered") << true << u"recipient"_s;
    QTest::newRow("recipient, not offered") << false << u"recipient"_s;
    QTest::newRow("sender, not offered") << false << u"from"_s;
}

// An address with accents before the "@" goes only to a server that offers SMTPUTF8; to any
// other, nothing is sent and the reason says why.
void TstSmtpMail::nonAsciiLocalPart()
{
    QFETCH(bool, offered);
    QFETCH(QString, field);
    SmtpServer server(u"starttls"_s, m_certs.path(), offered);
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, true, trusted());
    const QString address = u"josé.núñez@example.com"_s;
    mail.setProperty(field.toLatin1().constData(), QString(u"José <"_s + address + u'>'));
    QCOMPARE(mail.refusal(), QString());
    mail.Send();
    QVERIFY(events.waitFinished());
    const auto result = events.outcomes.first();
    const QList<QJsonObject> messages = server.messages();
    if (!offered) {
        QVERIFY(!result.ok);
        QCOMPARE(result.reason,
            u"The mail server does not accept an address with accents or other non-ASCII "
            u"characters before the \"@\" (it does not offer SMTPUTF8); nothing was sent: "_s
                + address);
        QVERIFY(messages.isEmpty());
        QVERIFY(!server.commands().contains(u"MAIL"_s));
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(messages.size(), 1);
    const QJsonObject m = messages.first();
    QVERIFY(m[u"smtp_utf8"_s].toBool());
    QCOMPARE(m[u"rcpt_tos"_s].toArray(), QJsonArray({ address }));
    QCOMPARE(m[u"to"_s].toString(), u"José <"_s + address + u'>');
}

void TstSmtpMail::securityRules_data()
{
    QTest::addColumn<QString>("offer"); // the server: starttls, plain (no STARTTLS) or tls
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<int>("port"); // -1: the server's own port, otherwise routed to it
    QTest::addColumn<bool>("auth");
    QTest::addColumn<QString>("ca"); // trusted, other, system
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("outcome"); // tls, clear or a part of the failure reason

    const QString pw = kPassword;
    const QString lh = u"localhost"_s;
    // SSL off.
    QTest::newRow("off, STARTTLS offered: used")
        << u"starttls"_s << false << -1 << false << u"trusted"_s << lh << pw << u"tls"_s;
    QTest::newRow("off, not offered: clear")
        << u"plain"_s << false << -1 << false << u"trusted"_s << lh << pw << u"clear"_s;
    QTest::newRow("off, auth, offered: AUTH inside")
        << u"starttls"_s << false << -1 << true << u"trusted"_s << lh << pw << u"tls"_s;
    QTest::newRow("off, auth, not offered: no AUTH")
        << u"plain"_s << false << -1 << true << u"trusted"_s << lh << pw << u"STARTTLS"_s;
    QTest::newRow("off, offered, untrusted: no fallback")
        << u"starttls"_s << false << -1 << false << u"other"_s << lh << pw << u"certificate"_s;
    QTest::newRow("port 0 is 25") << u"starttls"_s << false << 0 << true << u"trusted"_s << lh << pw
                                  << u"tls"_s;
    // SSL on.
    QTest::newRow("on, 465: TLS from the start")
        << u"tls"_s << true << 465 << true << u"trusted"_s << lh << pw << u"tls"_s;
    QTest::newRow("on, 465, plain server: no SMTP in clear")
        << u"plain"_s << true << 465 << true << u"trusted"_s << lh << pw << u"not sent"_s;
    QTest::newRow("on, other port: STARTTLS")
        << u"starttls"_s << true << -1 << true << u"trusted"_s << lh << pw << u"tls"_s;
    QTest::newRow("on, other port, not offered")
        << u"plain"_s << true << -1 << false << u"trusted"_s << lh << pw << u"STARTTLS"_s;
    // Certificates and names.
    QTest::newRow("system store: self-signed refused")
        << u"starttls"_s << false << -1 << true << u"system"_s << lh << pw << u"certificate"_s;
    QTest::newRow("465, other certificate")
        << u"tls"_s << true << 465 << true << u"other"_s << lh << pw << u"certificate"_s;
    QTest::newRow("name not in certificate") << u"starttls"_s << false << -1 << true << u"trusted"_s
                                             << u"127.0.0.1"_s << pw << u"certificate"_s;
    QTest::newRow("wrong password") << u"starttls"_s << false << -1 << true << u"trusted"_s << lh
                                    << u"wrong-"_s + pw << u"user name or password"_s;
}

void TstSmtpMail::securityRules()
{
    QFETCH(QString, offer);
    QFETCH(bool, ssl);
    QFETCH(int, port);
    QFETCH(bool, auth);
    QFETCH(QString, ca);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(QString, outcome);

    SmtpServer server(offer, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, port < 0 ? server.port() : port, ssl, auth,
        ca == u"trusted"_s     ? trusted()
            : ca == u"other"_s ? untrusted()
                               : QString());
    mail.setServer(host);
    mail.setPassword(password);
    if (port >= 0) {
        // The server stands for one on a port a test cannot take.
        mail.setConnectTo(
            { u"%1:%2:127.0.0.1:%3"_s.arg(host).arg(port ? port : 25).arg(server.port()) });
    }
    mail.Send();
    QVERIFY(events.waitFinished());
    const auto result = events.outcomes.first();
    const QList<QJsonObject> messages = server.messages();
    const QStringList commands = server.commands();

    if (outcome == u"tls"_s || outcome == u"clear"_s) {
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(events.lines.filter(u"sent"_s).size(), 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first()[u"tls"_s].toBool(), outcome == u"tls"_s);
        QCOMPARE(messages.first()[u"user"_s].toString(), auth ? kUser : QString());
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.contains(outcome), qPrintable(result.reason));
        QVERIFY(events.lines.contains(u"message "_s + result.reason));
        QVERIFY(!events.lines.contains(u"sent"_s));
        QVERIFY(messages.isEmpty());
        QVERIFY(!commands.contains(u"MAIL"_s));
    }
    // Credentials go only where they are asked for, and only encrypted.
    const bool authSent = !commands.filter(u"AUTH "_s).isEmpty();
    QCOMPARE(authSent, auth && (outcome == u"tls"_s || outcome.contains(u"password"_s)));
    if (offer == u"plain"_s)
        QVERIFY(!authSent);

    for (const QString &line : std::as_const(events.lines))
        QVERIFY2(!line.contains(password), qPrintable(line));
}

void TstSmtpMail::refusesBadValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");

    QTest::newRow("line break in subject") << u"subject"_s << u"Hola\r\nBcc: otro@example.com"_s
                                           << u"A line break is not allowed in the subject."_s;
    QTest::newRow("LF in recipient") << u"recipient"_s << u"a@example.com\nb@example.com"_s
                                     << u"A line break is not allowed in the recipient address."_s;
    QTest::newRow("CR in sender") << u"from"_s << u"clinica@kivora.test\r"_s
                                  << u"A line break is not allowed in the sender address."_s;
    QTest::newRow("recipient not an address")
        << u"recipient"_s << u"dueno(at)example.com"_s << u"The recipient address is not valid."_s;
    QTest::newRow("recipient with a tab inside")
        << u"recipient"_s << u"due\tno@example.com"_s << u"The recipient address is not valid."_s;
    QTest::newRow("empty recipient")
        << u"recipient"_s << u"  "_s << u"The recipient address is not valid."_s;
    QTest::newRow("sender not an address")
        << u"from"_s << u"clinica"_s << u"The sender address is not valid."_s;
    QTest::newRow("empty server") << u"server"_s << u""_s << u"No mail server is set."_s;
    QTest::newRow("server with a path")
        << u"server"_s << u"evil.example/x"_s << u"The mail server name is not valid."_s;
    QTest::newRow("server with a user")
        << u"server"_s << u"u@localhost"_s << u"The mail server name is not valid."_s;
    QTest::newRow("port too large") << u"port"_s << u"70000"_s << u"The mail port is not valid."_s;
    QTest::newRow("missing attachment") << u"attachment"_s << u"/nonexistent/Doc_7.pdf"_s
                                        << u"The attachment was not found: Doc_7.pdf"_s;
    QTest::newRow("password never in a refusal")
        << u"attachment"_s << u"/nonexistent/"_s + kPassword
        << u"The attachment was not found: ********"_s;
}

void TstSmtpMail::refusesBadValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reason);

    // A listener that only counts who connects: a refused send never gets that far.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, listener.serverPort(), false, true, trusted());
    if (field == u"port"_s)
        mail.setPort(value.toInt());
    else if (field == u"attachment"_s) {
        mail.setHasAttachment(true);
        mail.setAttachment(value);
    } else
        mail.setProperty(field.toLatin1().constData(), value);

    QCOMPARE(mail.refusal(), reason);
    mail.Send();
    QVERIFY(events.waitFinished());
    QCOMPARE(events.outcomes.first().ok, false);
    QCOMPARE(events.outcomes.first().reason, reason);
    QCOMPARE(events.lines, QStringList({ u"message "_s + reason, u"finished 1 failed"_s }));
    QVERIFY(!listener.hasPendingConnections());
}

void TstSmtpMail::statusTexts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Doc_1.pdf"_s);
    testsupport::writeBytes(path, QByteArray(400000, 'k'));
    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);

    SmtpMail mail(emailCheck());
    // The status line as the main window's handlers write it.
    QStringList panel;
    connect(&mail, &SmtpMail::Progress, this,
        [&panel](int percent) { panel.append(SmtpMail::progressText(percent)); });
    connect(&mail, &SmtpMail::StatusText, this,
        [&panel](const QString &text) { panel.append(OvObjects::Ov_M_String::Str_Trim(text)); });
    connect(&mail, &SmtpMail::Message, this, [&panel](const QString &text) { panel.append(text); });
    connect(&mail, &SmtpMail::Sent, this, [&panel] { panel.append(SmtpMail::sentText()); });
    Events events(mail);

    configure(mail, server.port(), false, true, trusted());
    mail.setHasAttachment(true);
    mail.setAttachment(path);
    mail.Send();
    mail.setPassword(u"not-"_s + kPassword); // the next send fails at the login
    mail.Send();
    QVERIFY(events.waitFinished(2));
    QVERIFY2(events.outcomes.at(0).ok, qPrintable(events.outcomes.at(0).reason));
    QVERIFY(!events.outcomes.at(1).ok);

    const qsizetype split = panel.indexOf(u"Send successful."_s);
    QVERIFY(split > 0);
    const QStringList first = panel.mid(0, split + 1);
    const QStringList second = panel.mid(split + 1);
    QCOMPARE(first.first(), u"Connecting to localhost port %1"_s.arg(server.port()));
    QVERIFY(first.contains(u"Sending message"_s));
    QCOMPARE(first.mid(first.size() - 3),
        QStringList(
            { u"Message accepted by the server"_s, u"Complete 100%"_s, u"Send successful."_s }));
    // The percentage climbs through the transfer.
    int last = -1;
    int steps = 0;
    for (const QString &line : first) {
        if (!line.startsWith(u"Complete "_s))
            continue;
        QVERIFY(line.endsWith(u'%'));
        const int percent = line.mid(9).chopped(1).toInt();
        QVERIFY2(percent > last, qPrintable(line));
        last = percent;
        ++steps;
    }
    QVERIFY(steps > 2);

    QCOMPARE(second,
        QStringList({ u"Connecting to localhost port %1"_s.arg(server.port()),
            u"The server refused the user name or password."_s }));
}

void TstSmtpMail::queuesLaterSends()
{
    SmtpServer server(u"starttls"_s, m_certs.path());
    QVERIFY(server.port() > 0);
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, server.port(), false, true, trusted());
    mail.setSubject(u"Primero"_s);
    const quint64 first = mail.Send();
    mail.setSubject(u"Mal\r\nformado"_s);
    const quint64 refused = mail.Send();
    mail.setSubject(u"Segundo"_s);
    const quint64 second = mail.Send();
    QCOMPARE(mail.pending(), 3);
    QVERIFY(events.waitFinished(3));
    QCOMPARE(mail.pending(), 0);

    // Each send keeps the values it was given, and they finish in the order they were made.
    QCOMPARE(events.outcomes.at(0).id, first);
    QCOMPARE(events.outcomes.at(1).id, refused);
    QCOMPARE(events.outcomes.at(2).id, second);
    QVERIFY(events.outcomes.at(0).ok);
    QVERIFY(!events.outcomes.at(1).ok);
    QVERIFY(events.outcomes.at(2).ok);
    const QList<QJsonObject> messages = server.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0)[u"subject"_s].toString(), u"Primero"_s);
    QCOMPARE(messages.at(1)[u"subject"_s].toString(), u"Segundo"_s);

    // One connection at a time: the second opens after the first said goodbye (the server
    // logs QUIT before it answers it, and curl waits for that answer).
    const QStringList opens = server.commands().filter(QRegularExpression(u"^(CONNECT|QUIT)$"_s));
    QCOMPARE(opens, QStringList({ u"CONNECT"_s, u"QUIT"_s, u"CONNECT"_s, u"QUIT"_s }));
    // The second send's events begin after the first's outcome.
    const qsizetype firstDone = events.lines.indexOf(u"finished %1 ok"_s.arg(first));
    const qsizetype secondStart
        = events.lines.lastIndexOf(QRegularExpression(u"status Connecting.*"_s));
    QVERIFY(firstDone >= 0 && secondStart > firstDone);
}

void TstSmtpMail::givesUpAtTheTimeLimit()
{
    // A server that takes the connection and never greets.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    SmtpMail mail(emailCheck());
    Events events(mail);
    configure(mail, silent.serverPort(), false, true, trusted());
    mail.setServer(u"127.0.0.1"_s);
    mail.setTimeLimitMs(300);
    mail.Send();
    QVERIFY(events.waitFinished());
    QVERIFY(silent.hasPendingConnections() || silent.waitForNewConnection(5000));
    QCOMPARE(events.outcomes.first().ok, false);
    QCOMPARE(events.outcomes.first().reason, u"The server did not answer within 0.3 s."_s);
    QVERIFY(events.lines.contains(u"message The server did not answer within 0.3 s."_s));
}

void TstSmtpMail::endsARunningSendWhenDestroyed()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer timer;
    {
        SmtpMail mail(emailCheck());
        QCOMPARE(mail.timeLimitMs(), 120000);
        configure(mail, silent.serverPort(), false, false, trusted());
        mail.setServer(u"127.0.0.1"_s);
        mail.setTimeLimitMs(120000);
        mail.Send();
        mail.Send(); // queued, never started
        QVERIFY(silent.waitForNewConnection(10000));
        timer.start();
    }
    // The program's end does not wait for the send's time limit.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TstSmtpMail)
#include "tst_smtp_mail.moc"
