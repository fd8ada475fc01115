#include "platform/core/mail/SmtpMessage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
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

QString domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    return at < 0 ? QStringLiteral("localhost") : address.mid(at + 1);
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
    if (from.isEmpty() || hasControl(from) || !addressCheck || !addressCheck(from))
        return QStringLiteral("The sender address is not valid.");
    if (to.isEmpty() || hasControl(to) || !addressCheck(to))
        return QStringLiteral("The recipient address is not valid.");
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

QList<QByteArray> headers(const Job &job)
{
    const QString from = job.from.trimmed();
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    return {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + from.toUtf8(),
        "To: " + job.recipient.trimmed().toUtf8(),
        "Subject: " + encodeHeaderValue(job.subject),
        "Message-ID: <" + id + '@' + domainOf(from).toUtf8() + '>',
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
