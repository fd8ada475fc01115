#pragma once

#include "platform/core/mail/SmtpMessage.h"

#include <QObject>
#include <QThread>

namespace platform {

namespace smtp {
class Transfer;
}

// The mail control: the values of one e-mail, set in the order callers give them, and a send
// that returns at once. The mail leaves over SMTP on a worker thread of the control's own;
// its events arrive on the thread the control lives on. One mail is sent at a time; a send
// made meanwhile waits its turn with the values it was given.
//
// Connections: with SSL on, TLS from the first byte on port 465 and STARTTLS required on any
// other port; with SSL off, STARTTLS when the server offers it, and required when
// authentication is on, so the password never crosses the network in the clear. The
// server's certificate and host name are always checked. The password appears in no event.
class SmtpMail final : public QObject
{
    Q_OBJECT
    // In the order the callers set them.
    Q_PROPERTY(int securityMode READ securityMode WRITE setSecurityMode)
    Q_PROPERTY(QString server READ server WRITE setServer)
    Q_PROPERTY(int port READ port WRITE setPort)
    Q_PROPERTY(QString userName READ userName WRITE setUserName)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(QString from READ from WRITE setFrom)
    Q_PROPERTY(bool authenticate READ authenticate WRITE setAuthenticate)
    Q_PROPERTY(bool useSsl READ useSsl WRITE setUseSsl)
    Q_PROPERTY(bool hasAttachment READ hasAttachment WRITE setHasAttachment)
    Q_PROPERTY(QString subject READ subject WRITE setSubject)
    Q_PROPERTY(QString attachment READ attachment WRITE setAttachment)
    Q_PROPERTY(QString body READ body WRITE setBody)
    Q_PROPERTY(QString recipient READ recipient WRITE setRecipient)
    Q_PROPERTY(QString caFile READ caFile WRITE setCaFile)

public:
    // Sender and recipient must pass addressCheck; without one no mail is sent.
    explicit SmtpMail(smtp::AddressCheck addressCheck, QObject *parent = nullptr);
    ~SmtpMail() override;

    int securityMode() const { return m_job.securityMode; }
    void setSecurityMode(int mode) { m_job.securityMode = mode; }
    QString server() const { return m_job.server; }
    void setServer(const QString &server) { m_job.server = server; }
    int port() const { return m_job.port; }
    void setPort(int port) { m_job.port = port; }
    QString userName() const { return m_job.userName; }
    void setUserName(const QString &name) { m_job.userName = name; }
    QString password() const { return m_job.password; }
    void setPassword(const QString &password) { m_job.password = password; }
    QString from() const { return m_job.from; }
    void setFrom(const QString &address) { m_job.from = address; }
    bool authenticate() const { return m_job.authenticate; }
    void setAuthenticate(bool on) { m_job.authenticate = on; }
    bool useSsl() const { return m_job.useSsl; }
    void setUseSsl(bool on) { m_job.useSsl = on; }
    bool hasAttachment() const { return m_job.hasAttachment; }
    void setHasAttachment(bool on) { m_job.hasAttachment = on; }
    QString subject() const { return m_job.subject; }
    void setSubject(const QString &subject) { m_job.subject = subject; }
    QString attachment() const { return m_job.attachment; }
    void setAttachment(const QString &path) { m_job.attachment = path; }
    QString body() const { return m_job.body; }
    void setBody(const QString &body) { m_job.body = body; }
    QString recipient() const { return m_job.recipient; }
    void setRecipient(const QString &address) { m_job.recipient = address; }

    // A PEM file of the certificates to trust; empty: the system's store.
    QString caFile() const { return m_job.caFile; }
    void setCaFile(const QString &path) { m_job.caFile = path; }
    // How long one send may take before it gives up (120 s unless changed).
    int timeLimitMs() const { return m_job.timeLimitMs; }
    void setTimeLimitMs(int ms) { m_job.timeLimitMs = ms; }
    // Routes a server and port to another address ("host:port:other-host:other-port"), for
    // a relay reached through a tunnel; the name checked against the certificate stays the
    // server's.
    QStringList connectTo() const { return m_job.connectTo; }
    void setConnectTo(const QStringList &routes) { m_job.connectTo = routes; }

    // Why the current values cannot be sent, or empty when they can.
    QString refusal() const;
    // Queues the current values for sending and returns the send's number (above 0). Its
    // outcome arrives in Finished; a refused send fails there too, never at once.
    quint64 Send();
    // Sends queued or running.
    int pending() const { return m_pending; }

    // The status line texts of the events.
    static QString progressText(int percent);
    static QString sentText();

signals:
    void Progress(int percent);
    void StatusText(const QString &text);
    // A send failed; the text says why.
    void Message(const QString &text);
    void Sent();
    // The outcome of the send Send() numbered, after the events above.
    void Finished(quint64 id, bool ok, const QString &reason);

private:
    void fail(quint64 id, const QString &reason);
    void succeed(quint64 id);

    smtp::AddressCheck m_addressCheck;
    smtp::Job m_job;
    QThread m_thread;
    smtp::Transfer *m_transfer = nullptr;
    quint64 m_lastId = 0;
    int m_pending = 0;
};

} // namespace platform
