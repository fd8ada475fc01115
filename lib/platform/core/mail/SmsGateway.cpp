#include "platform/core/mail/SmsGateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace sms {

struct Request
{
    QByteArray url;
    QByteArray body;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    long timeoutMs = 30000;
};

struct Reply
{
    CURLcode code = CURLE_OK;
    long httpStatus = 0;
    QByteArray reason; // the status line's reason phrase
    QByteArray body;
    QString error; // the transport's own text when code is not CURLE_OK
};

// Performs the requests on its thread, one easy handle for all of them, so the connection to
// the gateway stays open from one to the next.
class Worker final : public QObject
{
public:
    ~Worker() override
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
        curl_slist_free_all(m_headers);
    }

    Reply perform(const Request &request)
    {
        Reply reply;
        if (!m_curl)
            m_curl = curl_easy_init();
        if (!m_curl) {
            reply.code = CURLE_FAILED_INIT;
            reply.error = QStringLiteral("The HTTP library could not be started.");
            return reply;
        }
        CURL *c = m_curl;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // The handle keeps its settings from one request to the next; only what differs is
        // set again, so the connection and its TLS session stay in use.
        if (!m_configured) {
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            m_headers
                = curl_slist_append(m_headers, "Content-Type: application/json; charset=utf-8");
            m_headers = curl_slist_append(m_headers, "Accept: application/json");
            m_headers = curl_slist_append(m_headers, "Expect:");
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, m_headers);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Worker::onBody);
            curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
            m_configured = true;
        }
        if (request.caFile != m_caFile) {
            m_caFile = request.caFile;
            curl_easy_setopt(
                c, CURLOPT_CAINFO, m_caFile.isEmpty() ? nullptr : m_caFile.constData());
        }
        m_url = request.url;
        m_user = request.user;
        m_password = request.password;
        m_body = request.body;
        curl_easy_setopt(c, CURLOPT_URL, m_url.constData());
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, m_body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(m_body.size()));
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);

        reply.code = curl_easy_perform(c);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.httpStatus);
        if (reply.code != CURLE_OK) {
            reply.error = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed()
                                         : QString::fromUtf8(curl_easy_strerror(reply.code));
        }
        return reply;
    }

    std::atomic_bool stop = false;

private:
    static size_t onBody(char *data, size_t size, size_t count, void *user)
    {
        auto *reply = static_cast<Reply *>(user);
        // An answer is a small JSON object: anything beyond a megabyte is no answer of ours.
        if (reply->body.size() > (1 << 20))
            return 0;
        reply->body.append(data, qsizetype(size * count));
        return size * count;
    }

    static size_t onHeader(char *data, size_t size, size_t count, void *user)
    {
        auto *reply = static_cast<Reply *>(user);
        const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
        // The last status line counts (an authentication challenge may come first).
        if (line.startsWith("HTTP/")) {
            const qsizetype first = line.indexOf(' ');
            const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
            reply->reason = second < 0 ? QByteArray() : line.mid(second + 1).trimmed();
        }
        return size * count;
    }

    static int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Worker *>(user)->stop ? 1 : 0;
    }

    CURL *m_curl = nullptr;
    curl_slist *m_headers = nullptr;
    bool m_configured = false;
    // What the handle points at must live while it may use it.
    QByteArray m_caFile;
    QByteArray m_url;
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_body;
};

} // namespace sms

namespace {

QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

SmsGateway::SmsGateway(QObject *parent)
    : QObject(parent)
{
    // Once per program, before any worker thread uses the library.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_worker = new sms::Worker;
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("SmsGateway"));
    m_thread.start();
}

SmsGateway::~SmsGateway()
{
    m_worker->stop = true;
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void SmsGateway::addMessage(const QString &id, const QString &number, const QString &text,
    const QString &sender, bool receipt)
{
    m_messages.append({ id, number, text, sender.left(kSenderLength), receipt, false });
    ++m_added;
}

void SmsGateway::clearMessages()
{
    m_messages.clear();
    m_nextUnsent = 0;
    m_accepted = 0;
    m_added = 0;
}

QString SmsGateway::summary() const
{
    return QString::number(m_accepted) + u'/' + QString::number(m_added);
}

QString SmsGateway::addressRefusal(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return QStringLiteral("The SMS gateway's address is not valid.");
    const QString scheme = u.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return {};
    if (scheme == QStringLiteral("http") && isLoopback(u.host()))
        return {};
    return QStringLiteral("The SMS gateway must be reached over https.");
}

bool SmsGateway::numberIsValid(const QString &number)
{
    if (number.size() < 6 || number.size() > 15)
        return false;
    for (QChar c : number) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void SmsGateway::send(const QString &, const QString &, bool)
{
    if (m_busy)
        return;
    m_busy = true;
    ++m_ticket;
    sendNext();
}

void SmsGateway::sendNext()
{
    // Messages leave in the order they were added, so the first unsent one is the next.
    if (m_nextUnsent >= m_messages.size()) {
        finishLater();
        return;
    }
    Message &m = m_messages[m_nextUnsent++];
    m.sent = true; // whatever comes of it, it is never sent again
    if (const QString refused = addressRefusal(m_gatewayUrl); !refused.isEmpty()) {
        m_status = QStringLiteral("0");
        m_error = refused;
        m_failure = Failure::Network;
        finishLater();
        return;
    }
    if (!numberIsValid(m.number)) {
        refuse(QStringLiteral("Número no válido"));
        sendNext();
        return;
    }
    if (m_maxTextLength > 0 && m.text.size() > m_maxTextLength) {
        refuse(QStringLiteral("Texto demasiado largo"));
        sendNext();
        return;
    }
    QJsonObject body;
    body.insert(QStringLiteral("request_id"),
        m_requestId.isEmpty() ? QStringLiteral("id_") + m.id : m_requestId);
    body.insert(QStringLiteral("id"), m.id);
    body.insert(QStringLiteral("to"), m.number);
    body.insert(QStringLiteral("text"), m.text);
    body.insert(QStringLiteral("sender"), m.sender.left(kSenderLength));
    body.insert(QStringLiteral("receipt"), m.receipt);
    sms::Request request;
    QString base = m_gatewayUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    request.url = (base + QStringLiteral("/messages")).toUtf8();
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.user = m_user.toUtf8();
    request.password = m_password.toUtf8();
    request.caFile = QFile::encodeName(m_caFile);
    request.timeoutMs = long(m_timeoutSeconds) * 1000;
    const quint64 ticket = m_ticket;
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, request, ticket] {
            const sms::Reply reply = worker->perform(request);
            QMetaObject::invokeMethod(
                this,
                [this, reply, ticket] {
                    if (ticket != m_ticket)
                        return;
                    take(reply, true);
                    // Nothing left to send: the answer is told now, not one more pass later.
                    if (m_failure == Failure::ConnectionRefused || m_failure == Failure::Network
                        || m_nextUnsent >= m_messages.size())
                        finish();
                    else
                        sendNext();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SmsGateway::queryCredits(const QString &, const QString &, bool)
{
    if (m_busy)
        return;
    m_busy = true;
    const quint64 ticket = ++m_ticket;
    if (const QString refused = addressRefusal(m_gatewayUrl); !refused.isEmpty()) {
        QTimer::singleShot(0, this, [this, refused, ticket] {
            if (ticket != m_ticket)
                return;
            m_status = QStringLiteral("0");
            m_error = refused;
            m_failure = Failure::Network;
            finish();
        });
        return;
    }
    sms::Request request;
    QString base = m_gatewayUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    request.url = (base + QStringLiteral("/credits")).toUtf8();
    request.user = m_user.toUtf8();
    request.password = m_password.toUtf8();
    request.caFile = QFile::encodeName(m_caFile);
    request.timeoutMs = long(m_timeoutSeconds) * 1000;
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, request, ticket] {
            const sms::Reply reply = worker->perform(request);
            QMetaObject::invokeMethod(
                this,
                [this, reply, ticket] {
                    if (ticket != m_ticket)
                        return;
                    take(reply, false);
                    finish();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SmsGateway::refuse(const QString &error)
{
    m_status = QStringLiteral("0");
    m_error = error;
    m_failure = Failure::Refused;
}

void SmsGateway::take(const sms::Reply &reply, bool counts)
{
    m_error.clear();
    if (reply.code != CURLE_OK) {
        m_status = QStringLiteral("0");
        m_failure
            = reply.code == CURLE_COULDNT_CONNECT ? Failure::ConnectionRefused : Failure::Network;
        switch (reply.code) {
        case CURLE_OPERATION_TIMEDOUT:
            m_error = QStringLiteral("The SMS gateway did not answer within %1 s.")
                          .arg(m_timeoutSeconds);
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            m_error = QStringLiteral("The SMS gateway's certificate was not accepted: %1")
                          .arg(reply.error);
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            m_error = QStringLiteral("The request was cancelled.");
            break;
        default:
            m_error = QStringLiteral("No connection to the SMS gateway: %1").arg(reply.error);
            break;
        }
    } else if (reply.httpStatus != 200) {
        m_status = QStringLiteral("0");
        m_failure = Failure::Refused;
        m_error = reply.reason.isEmpty() ? QStringLiteral("HTTP %1").arg(reply.httpStatus)
                                         : QString::fromUtf8(reply.reason);
    } else {
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        m_status = textOf(answer.value(QStringLiteral("status")));
        m_error = textOf(answer.value(QStringLiteral("error")));
        const QJsonValue credits = answer.value(QStringLiteral("credits"));
        if (!credits.isUndefined() && !credits.isNull())
            m_credits = textOf(credits);
        if (m_status == QStringLiteral("1")) {
            m_failure = Failure::None;
            if (counts)
                ++m_accepted;
        } else {
            m_failure = Failure::Refused;
            if (m_status.isEmpty())
                m_status = QStringLiteral("0");
            if (m_error.isEmpty())
                m_error = QStringLiteral("The SMS gateway refused the request.");
        }
    }
    // Whatever the gateway or the library wrote, the password stays out of it.
    if (!m_password.isEmpty())
        m_error.replace(m_password, QStringLiteral("********"));
}

void SmsGateway::finishLater()
{
    // Finished never comes from inside the call that started the request.
    QTimer::singleShot(0, this, [this, ticket = m_ticket] {
        if (ticket == m_ticket)
            finish();
    });
}

void SmsGateway::finish()
{
    m_busy = false;
    emit Finished();
}

bool SmsGateway::waitForFinished(int timeoutMs)
{
    if (!m_busy)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SmsGateway::Finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !m_busy;
}

} // namespace platform
