#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

namespace platform {

namespace sms {
class Worker;
struct Reply;
} // namespace sms

// The SMS gateway client: an account (user, password, sender), a list of messages, and the
// gateway's answer to the last request. Requests go over HTTPS (libcurl) on a worker thread
// of the object's own, one connection kept open between them; their outcome arrives on the
// object's thread through Finished. The request format is in SMS-GATEWAY.md beside this file.
//
// A send sends the listed messages that have not been sent yet, one request each; a message
// is never sent twice. The account's user and password travel only in the Authorization
// header of an encrypted connection (plain HTTP is taken only to a loopback host, for tests)
// and appear in no status or error text.
class SmsGateway final : public QObject
{
    Q_OBJECT

public:
    // Why the last request did not succeed.
    enum class Failure {
        None, // answered with status "1"
        Refused, // answered with another status, or refused before leaving (number, address)
        ConnectionRefused, // nothing listens at the gateway's address
        Network, // no route, TLS, timeout and every other failure of the transport
    };

    explicit SmsGateway(QObject *parent = nullptr);
    ~SmsGateway() override;

    // The account.
    void setUser(const QString &user) { m_user = user; }
    void setPassword(const QString &password) { m_password = password; }
    void setSender(const QString &sender) { m_sender = sender; }
    QString user() const { return m_user; }
    QString sender() const { return m_sender; }

    // Where and how: the gateway's base address, a PEM file of the certificates to trust
    // (empty: the system's store) and the time one request may take.
    void setGatewayUrl(const QString &url) { m_gatewayUrl = url; }
    QString gatewayUrl() const { return m_gatewayUrl; }
    void setCaFile(const QString &path) { m_caFile = path; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds > 0 ? seconds : 30; }
    int timeoutSeconds() const { return m_timeoutSeconds; }

    // The message list.
    void addMessage(const QString &id, const QString &number, const QString &text,
        const QString &sender, bool receipt);
    void clearMessages();
    int messageCount() const { return int(m_messages.size()); }
    // Texts longer than this are refused without a request (0: no limit).
    void setMaxTextLength(int length) { m_maxTextLength = length; }
    // The id sent with the next requests; empty: "id_" and the message's id.
    void setRequestId(const QString &id) { m_requestId = id; }

    // Sends the messages not sent yet. The texts and the flag are kept for the component's
    // calling form and mean nothing here. Finished follows, also when nothing had to go.
    void send(const QString &sOption1 = {}, const QString &sOption2 = {}, bool bFlag = false);
    // Asks the account's credits; Finished follows.
    void queryCredits(
        const QString &sOption1 = {}, const QString &sOption2 = {}, bool bFlag = false);
    // A send or credits query has not finished yet.
    bool busy() const { return m_busy; }
    // Runs the thread's events (no user input) until the request in flight ends, at most
    // timeoutMs; true when none is in flight any more.
    bool waitForFinished(int timeoutMs);

    // The last answer.
    QString status() const { return m_status; }
    QString credits() const { return m_credits; }
    QString errorText() const { return m_error; }
    Failure failure() const { return m_failure; }
    // "<accepted>/<added>" of the messages added since the list was last cleared.
    QString summary() const;

    // Whether a gateway address may be used: https, or http to a loopback host. Empty when
    // it may, else why not.
    static QString addressRefusal(const QString &url);
    // A number the gateway takes: 6 to 15 digits.
    static bool numberIsValid(const QString &number);
    // Senders are cut to this many characters.
    static constexpr int kSenderLength = 11;

signals:
    // The request made by send or queryCredits has ended; status() and the rest tell how.
    void Finished();

private:
    struct Message
    {
        QString id;
        QString number;
        QString text;
        QString sender;
        bool receipt = true;
        bool sent = false;
    };
    void sendNext();
    void finish();
    void finishLater();
    void take(const sms::Reply &reply, bool counts);
    void refuse(const QString &error);

    QString m_user;
    QString m_password;
    QString m_sender;
    QString m_gatewayUrl;
    QString m_caFile;
    int m_timeoutSeconds = 30;
    int m_maxTextLength = 0;
    QString m_requestId;
    QList<Message> m_messages;
    qsizetype m_nextUnsent = 0;
    int m_accepted = 0;
    int m_added = 0;

    QString m_status;
    QString m_credits;
    QString m_error;
    Failure m_failure = Failure::None;
    bool m_busy = false;
    quint64 m_ticket = 0;

    QThread m_thread;
    sms::Worker *m_worker = nullptr;
};

} // namespace platform
