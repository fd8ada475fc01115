#include "platform/core/mail/SmtpTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <curl/curl.h>

#include <memory>

namespace platform::smtp {

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;
using ListPtr = std::unique_ptr<curl_slist, CurlDeleter>;
using MimePtr = std::unique_ptr<curl_mime, CurlDeleter>;

ListPtr listOf(const QList<QByteArray> &lines)
{
    curl_slist *list = nullptr;
    for (const QByteArray &line : lines)
        list = curl_slist_append(list, line.constData());
    return ListPtr(list);
}

QString reasonFor(CURLcode code, const char *errorBuffer, const Job &job)
{
    const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed()
                                          : QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral(
            "The server does not offer an encrypted connection (STARTTLS); nothing was sent.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("The server's certificate was not accepted: %1").arg(detail);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The server refused the user name or password.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The server did not answer within %1 s.")
            .arg(double(job.timeLimitMs) / 1000.0);
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("The send was cancelled.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The mail server %1 was not found.").arg(job.server.trimmed());
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No connection to the mail server: %1").arg(detail);
    default:
        return QStringLiteral("The message was not sent: %1").arg(detail);
    }
}

// About the size of the message as it leaves: headers, the body in quoted-printable, the
// attachment in base64 lines, and the MIME frame.
qint64 expectedSize(const QList<QByteArray> &headerLines, const QByteArray &body, const Job &job)
{
    qint64 size = 400;
    for (const QByteArray &line : headerLines)
        size += line.size() + 2;
    qint64 quoted = 0;
    for (char c : body) {
        const auto u = static_cast<unsigned char>(c);
        quoted += (u >= 32 && u < 127 && u != '=') || u == '\r' || u == '\n' ? 1 : 3;
    }
    size += quoted + quoted / 75 * 3;
    if (job.hasAttachment) {
        const qint64 encoded = (QFileInfo(job.attachment).size() + 2) / 3 * 4;
        size += encoded + encoded / 76 * 2;
    }
    return size;
}

// What the connection's options point at, kept alive while curl uses them.
struct Connection
{
    QByteArray address;
    QByteArray caFile;
    QByteArray user;
    QByteArray password;
    ListPtr routes;
};

void setUp(CURL *c, const Job &job, Connection &conn, char *errorBuffer)
{
    conn.address = url(job);
    curl_easy_setopt(c, CURLOPT_URL, conn.address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(job.timeLimitMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(job.timeLimitMs));
    switch (tlsRule(job)) {
    case Tls::Implicit:
    case Tls::Required:
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    case Tls::WhenOffered:
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        break;
    }
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    conn.caFile = QFile::encodeName(job.caFile);
    if (!conn.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, conn.caFile.constData());
    conn.routes = listOf([&job] {
        QList<QByteArray> lines;
        for (const QString &route : job.connectTo)
            lines.append(route.toUtf8());
        return lines;
    }());
    if (conn.routes)
        curl_easy_setopt(c, CURLOPT_CONNECT_TO, conn.routes.get());
    conn.user = job.userName.toUtf8();
    conn.password = job.password.toUtf8();
    if (job.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, conn.user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, conn.password.constData());
    }
}

// Whether the server's EHLO answers offer SMTPUTF8, seen in curl's trace of what it read.
int seeCapabilities(CURL *, curl_infotype type, char *data, size_t size, void *offered)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArrayView line(data, qsizetype(size));
    if (line.size() >= 4 && line.startsWith("250") && line.sliced(4).trimmed() == "SMTPUTF8")
        *static_cast<bool *>(offered) = true;
    return 0;
}

} // namespace

// What curl's progress calls need: where to report, and the last percentage reported.
struct TransferContext
{
    Transfer *transfer;
    quint64 id;
    int lastPercent = -1;

    qint64 expectedBytes = 1;

    static int onProgress(void *data, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow)
    {
        auto *self = static_cast<TransferContext *>(data);
        if (self->transfer->m_stop)
            return 1;
        if (upNow <= 0)
            return 0;
        // curl does not know the size of an encoded message beforehand.
        if (upTotal <= 0)
            upTotal = self->expectedBytes;
        if (self->lastPercent < 0)
            emit self->transfer->status(self->id, QStringLiteral("Sending message"));
        // 100 waits for the server's acceptance.
        const int percent = int(qMin<curl_off_t>(99, upNow * 100 / upTotal));
        if (percent != self->lastPercent) {
            self->lastPercent = percent;
            emit self->transfer->progress(self->id, percent);
        }
        return 0;
    }
};

void Transfer::run(quint64 id, const Job &job, const QString &refused)
{
    if (m_stop)
        return;
    const QString reason = refused.isEmpty() ? send(id, job) : refused;
    if (reason.isEmpty()) {
        emit progress(id, 100);
        emit sent(id);
    } else {
        emit failed(id, withoutSecret(reason, job.password));
    }
}

// A mailbox with a non-ASCII local part goes only to a server that offers SMTPUTF8: a
// connection of its own asks, before anything is sent. Empty when it does.
QString Transfer::smtpUtf8Refusal(const Job &job, const QString &from, const QString &to)
{
    CurlPtr curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("The mail library could not be started.");
    CURL *c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Connection conn;
    setUp(c, job, conn, errorBuffer);
    bool offered = false;
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &seeCapabilities);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &offered);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        return reasonFor(code, errorBuffer, job);
    if (offered)
        return {};
    return QStringLiteral("The mail server does not accept an address with accents or other "
                          "non-ASCII characters before the \"@\" (it does not offer SMTPUTF8); "
                          "nothing was sent: %1")
        .arg(needsSmtpUtf8(from) ? from : to);
}

QString Transfer::send(quint64 id, const Job &job)
{
    CurlPtr curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("The mail library could not be started.");
    CURL *c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferContext context { this, id };

    emit status(id,
        QStringLiteral("Connecting to %1 port %2")
            .arg(job.server.trimmed())
            .arg(effectivePort(job)));

    Connection conn;
    setUp(c, job, conn, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TransferContext::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &context);

    const QString fromAddress = parseMailbox(job.from).address;
    const QString toAddress = parseMailbox(job.recipient).address;
    if (needsSmtpUtf8(fromAddress) || needsSmtpUtf8(toAddress)) {
        if (const QString why = smtpUtf8Refusal(job, fromAddress, toAddress); !why.isEmpty())
            return why;
    }
    // curl says SMTPUTF8 in MAIL FROM itself when the server offered it.
    const QByteArray mailFrom = '<' + wireAddress(fromAddress) + '>';
    ListPtr recipients = listOf({ '<' + wireAddress(toAddress) + '>' });
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    const QList<QByteArray> headerLines = headers(job);
    ListPtr headerList = listOf(headerLines);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    MimePtr mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = bodyBytes(job.body);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    if (job.hasAttachment) {
        curl_mimepart *file = curl_mime_addpart(mime.get());
        const QByteArray type = QMimeDatabase()
                                    .mimeTypeForFile(job.attachment, QMimeDatabase::MatchExtension)
                                    .name()
                                    .toLatin1();
        if (curl_mime_filedata(file, QFile::encodeName(job.attachment).constData()) != CURLE_OK)
            return QStringLiteral("The attachment was not found: %1")
                .arg(QFileInfo(job.attachment).fileName());
        curl_mime_type(file, type.isEmpty() ? "application/octet-stream" : type.constData());
        curl_mime_encoder(file, "base64");
        // curl would write the name as raw UTF-8: the part carries its own disposition.
        curl_mime_filename(file, nullptr);
        curl_mime_headers(file,
            listOf({ attachmentDisposition(QFileInfo(job.attachment).fileName()) }).release(), 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    context.expectedBytes = expectedSize(headerLines, body, job);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        return reasonFor(code, errorBuffer, job);
    emit status(id, QStringLiteral("Message accepted by the server"));
    return {};
}

} // namespace platform::smtp
