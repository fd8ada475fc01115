#include "platform/core/mail/SmtpMessage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <QUuid>

namespace platform::smtp {

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool hasControl(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString bareHost(const QString &server)
{
    QString host = server.trimmed();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    return host;
}

bool isIpv6(const QString &host)
{
    QHostAddress address;
    return host.contains(u':') && address.setAddress(host)
        && address.protocol() == QAbstractSocket::IPv6Protocol;
}

// Letters, digits, dots, hyphens: nothing that could add a user, a port or a path to the URL.
bool isHostName(const QString &host)
{
    if (host.isEmpty() || host.size() > 253 || host.startsWith(u'.') || host.startsWith(u'-'))
        return false;
    for (QChar c : host) {
        const char16_t u = c.unicode();
        const bool alnum
            = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!alnum && u != u'.' && u != u'-' && u != u'_')
            return false;
    }
    return true;
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// The address part of a caller's text for the checks: the address itself, or a reason.
QString addressRefusal(const QString &text, const AddressCheck &check, bool sender)
{
    const QString address = parseMailbox(text).address;
    if (address.isEmpty() || hasControl(address) || !check || !check(address))
        return sender ? QStringLiteral("The sender address is not valid.")
                      : QStringLiteral("The recipient address is not valid.");
    if (wireAddress(address).isEmpty())
        return sender ? QStringLiteral("The domain of the sender address is not valid.")
                      : QStringLiteral("The domain of the recipient address is not valid.");
    return {};
}

bool isPlainHeaderText(const QString &value)
{
    if (value.size() > 900 || value.contains(QLatin1String("=?")))
        return false;
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

} // namespace

int effectivePort(const Job &job)
{
    return job.port == 0 ? 25 : job.port;
}

Tls tlsRule(const Job &job)
{
    if (job.useSsl)
        return effectivePort(job) == kImplicitTlsPort ? Tls::Implicit : Tls::Required;
    // Credentials never cross the network in the clear.
    return job.authenticate ? Tls::Required : Tls::WhenOffered;
}

QString refusal(const Job &job, const AddressCheck &addressCheck)
{
    const QString host = bareHost(job.server);
    if (host.isEmpty())
        return QStringLiteral("No mail server is set.");
    if (!isHostName(host) && !isIpv6(host))
        return QStringLiteral("The mail server name is not valid.");
    if (job.port < 0 || job.port > 65535)
        return QStringLiteral("The mail port is not valid.");

    const QString from = job.from.trimmed();
    const QString to = job.recipient.trimmed();
    // Checked before trimming: a line break anywhere is refused, not cut away.
    if (hasLineBreak(job.from))
        return QStringLiteral("A line break is not allowed in the sender address.");
    if (hasLineBreak(job.recipient))
        return QStringLiteral("A line break is not allowed in the recipient address.");
    if (hasLineBreak(job.subject))
        return QStringLiteral("A line break is not allowed in the subject.");
    if (hasControl(from))
        return QStringLiteral("The sender address is not valid.");
    if (hasControl(to))
        return QStringLiteral("The recipient address is not valid.");
    if (const QString why = addressRefusal(from, addressCheck, true); !why.isEmpty())
        return why;
    if (const QString why = addressRefusal(to, addressCheck, false); !why.isEmpty())
        return why;
    if (job.authenticate && job.userName.isEmpty())
        return QStringLiteral("No user name is set for authentication.");

    if (job.hasAttachment) {
        const QFileInfo file(job.attachment);
        if (hasLineBreak(file.fileName()))
            return QStringLiteral("A line break is not allowed in the attachment's name.");
        if (job.attachment.isEmpty() || !file.isFile() || !file.isReadable())
            return QStringLiteral("The attachment was not found: %1").arg(file.fileName());
    }
    return {};
}

QByteArray url(const Job &job)
{
    QString host = bareHost(job.server);
    if (isIpv6(host))
        host = u'[' + host + u']';
    const QString scheme
        = tlsRule(job) == Tls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return (scheme + QLatin1String("://") + host + u':' + QString::number(effectivePort(job)))
        .toUtf8();
}

QByteArray encodeHeaderValue(const QString &value)
{
    if (isPlainHeaderText(value))
        return value.toLatin1();
    // 45 bytes make 60 base64 characters, so each word stays within 75; a character is never
    // split between two words.
    constexpr qsizetype kWordBytes = 45;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype n = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QByteArray bytes = value.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > kWordBytes) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
        i += n;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray &word : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

Mailbox parseMailbox(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype open = t.lastIndexOf(u'<');
    if (!t.endsWith(u'>') || open < 0)
        return { {}, t };
    QString name = t.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        QString unquoted;
        for (qsizetype i = 1; i + 1 < name.size(); ++i) {
            if (name.at(i) == u'\\' && i + 2 < name.size())
                ++i;
            unquoted += name.at(i);
        }
        name = unquoted;
    }
    return { name, t.mid(open + 1, t.size() - open - 2).trimmed() };
}

bool needsSmtpUtf8(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    return !isAscii(at < 0 ? address : address.left(at));
}

QByteArray wireAddress(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return {};
    const QString domain = address.mid(at + 1);
    const QByteArray ace = isAscii(domain) ? domain.toLatin1() : QUrl::toAce(domain);
    if (ace.isEmpty())
        return {};
    return address.left(at).toUtf8() + '@' + ace;
}

QByteArray headerMailbox(const Mailbox &mailbox)
{
    const QByteArray address = wireAddress(mailbox.address);
    if (mailbox.name.isEmpty())
        return address;
    QByteArray name;
    if (isPlainHeaderText(mailbox.name)) {
        name = '"' + mailbox.name.toLatin1().replace("\\", "\\\\").replace("\"", "\\\"") + '"';
    } else {
        name = encodeHeaderValue(mailbox.name);
    }
    return name + " <" + address + '>';
}

QByteArray attachmentDisposition(const QString &fileName)
{
    if (isPlainHeaderText(fileName) && fileName.size() < 200) {
        return "Content-Disposition: attachment; filename=\""
            + fileName.toLatin1().replace("\\", "\\\\").replace("\"", "\\\"") + '"';
    }
    // RFC 2231: UTF-8, every byte but the attribute characters as %XX.
    static const QByteArray keep = "!#$&+-.^_`|~";
    QList<QByteArray> pieces { QByteArray() };
    for (qsizetype i = 0; i < fileName.size();) {
        const qsizetype n = fileName.at(i).isHighSurrogate() && i + 1 < fileName.size() ? 2 : 1;
        QByteArray encoded;
        for (const char byte : fileName.mid(i, n).toUtf8()) {
            const auto b = static_cast<unsigned char>(byte);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
                || keep.contains(char(b)))
                encoded += char(b);
            else
                encoded += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        }
        // A character is never split between two pieces.
        if (pieces.last().size() + encoded.size() > 60)
            pieces.append(QByteArray());
        pieces.last() += encoded;
        i += n;
    }
    if (pieces.size() == 1)
        return "Content-Disposition: attachment; filename*=UTF-8''" + pieces.first();
    QByteArray out = "Content-Disposition: attachment";
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        out += ";\r\n filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "")
            + pieces.at(i);
    }
    return out;
}

QList<QByteArray> headers(const Job &job)
{
    const Mailbox from = parseMailbox(job.from);
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    const QByteArray fromAddress = wireAddress(from.address);
    return {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + headerMailbox(from),
        "To: " + headerMailbox(parseMailbox(job.recipient)),
        "Subject: " + encodeHeaderValue(job.subject),
        "Message-ID: <" + id + '@' + fromAddress.mid(fromAddress.lastIndexOf('@') + 1) + '>',
    };
}

QByteArray bodyBytes(const QString &body)
{
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text.toUtf8();
}

QString withoutSecret(QString text, const QString &password)
{
    if (!password.isEmpty())
        text.replace(password, QLatin1String("********"));
    return text;
}

} // namespace platform::smtp
