#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// One e-mail as the mail control sends it, and the rules that turn its values into an SMTP
// conversation: which connection, which headers, which checks. No network here.
namespace platform::smtp {

// Tells whether a text is an e-mail address the system accepts.
using AddressCheck = std::function<bool(const QString &)>;

// The port that means TLS from the first byte when SSL is on.
inline constexpr int kImplicitTlsPort = 465;
// A send gives up after this long, connection and transfer together.
inline constexpr int kDefaultTimeLimitMs = 120000;

struct Job
{
    int securityMode = 1; // kept as given; the connection follows useSsl
    QString server;
    int port = 25; // 0 means 25
    QString userName;
    QString password;
    QString from;
    bool authenticate = false;
    bool useSsl = false;
    bool hasAttachment = false;
    QString subject;
    QString attachment; // a file path, sent when hasAttachment is on
    QString body;
    QString recipient;

    QString caFile; // empty: the system's certificate store
    int timeLimitMs = kDefaultTimeLimitMs;
    QStringList connectTo; // "host:port:other-host:other-port", as curl's --connect-to
};

// An address as the caller gives it: "Name <address>", "\"Name\" <address>" or the address.
struct Mailbox
{
    QString name;
    QString address;
};
Mailbox parseMailbox(const QString &text);

// True when the part before the "@" holds a character outside ASCII: such an address can
// only be sent to a server that offers SMTPUTF8.
bool needsSmtpUtf8(const QString &address);
// The address as it leaves: the domain in its IDNA (ASCII) form; empty when the domain has
// none.
QByteArray wireAddress(const QString &address);
// A mailbox for the From and To headers: the name as a quoted string or RFC 2047 encoded
// words, then the address in its wire form.
QByteArray headerMailbox(const Mailbox &mailbox);
// The attachment's Content-Disposition header: the name quoted when it is printable ASCII,
// else as RFC 2231 UTF-8 (filename*=UTF-8''...), in continuations past a line's length.
QByteArray attachmentDisposition(const QString &fileName);

// How the connection is secured.
enum class Tls {
    Implicit, // TLS from the first byte (smtps)
    Required, // STARTTLS, or no send
    WhenOffered, // STARTTLS when the server offers it, else plain
};

int effectivePort(const Job &job);
Tls tlsRule(const Job &job);

// Why the job cannot be sent, or empty when it can. Every header value is checked here.
QString refusal(const Job &job, const AddressCheck &addressCheck);

// "smtp://host:port" or "smtps://host:port" for a job that refusal() accepts.
QByteArray url(const Job &job);

// A header value as RFC 2047 encoded words (UTF-8, base64), folded between words; a value of
// printable ASCII that fits a line is kept as it is.
QByteArray encodeHeaderValue(const QString &value);

// The top-level headers of the message: Date, From, To, Subject, Message-ID.
QList<QByteArray> headers(const Job &job);

// The body as UTF-8 with CR LF line ends.
QByteArray bodyBytes(const QString &body);

// A text with the password hidden, for anything the control shows or hands on.
QString withoutSecret(QString text, const QString &password);

} // namespace platform::smtp
