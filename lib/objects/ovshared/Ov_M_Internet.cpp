#include "objects/ovshared/Ov_M_Internet.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace OvObjects::Ov_M_Internet {

namespace {

std::atomic<int> g_timeoutMs { 10000 };

const QLatin1String kAgent("OvObjects");

// Connection flags; ConnType names the first one set, in the order LAN, Modem, Proxy.
enum : unsigned {
    ConnModem = 0x01,
    ConnLan = 0x02,
    ConnProxy = 0x04,
};

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QNetworkProxy proxyFor(const QUrl &url)
{
    if (isLoopbackHost(url.host()))
        return QNetworkProxy::NoProxy;
    const QList<QNetworkProxy> proxies
        = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

// Runs on the worker thread: the first HTTP response, whatever its status, is an answer.
bool httpAnswers(const QUrl &url, int timeoutMs)
{
    QNetworkAccessManager manager;
    manager.setProxy(proxyFor(url));
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(kAgent));
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool answered = false;
    QScopedPointer<QNetworkReply> reply(manager.get(request));
    const auto check = [&] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            answered = true;
            loop.quit();
        }
    };
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, &loop, check);
    QObject::connect(reply.data(), &QNetworkReply::finished, &loop, [&] {
        check();
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    else
        check();
    if (!reply->isFinished())
        reply->abort();
    return answered;
}

// An FTP server greets with a 2xx line.
bool ftpAnswers(const QUrl &url, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(url.host(), quint16(url.port(21)));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    const bool greeted = socket.readLine().startsWith('2');
    socket.write("QUIT\r\n");
    socket.waitForBytesWritten(200);
    return greeted;
}

} // namespace

void setPingTimeout(int milliseconds)
{
    g_timeoutMs = milliseconds > 0 ? milliseconds : 1;
}

int pingTimeout()
{
    return g_timeoutMs;
}

bool Inet_Ping(const QString &sUrl)
{
    const QUrl url(sUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const bool http = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!http && scheme != QLatin1String("ftp"))
        return false;

    // The work runs on a thread of its own with its own event loop, so the caller's windows
    // receive no events meanwhile; the time-out bounds the wait.
    const int timeoutMs = g_timeoutMs;
    bool answered = false;
    QScopedPointer<QThread> worker(QThread::create(
        [&] { answered = http ? httpAnswers(url, timeoutMs) : ftpAnswers(url, timeoutMs); }));
    worker->start();
    worker->wait();
    return answered;
}

bool Inet_IsWebConnected()
{
    QString ignored;
    return Inet_IsWebConnected(ignored);
}

bool Inet_IsWebConnected(QString &ConnType)
{
    ConnType.clear();
    unsigned flags = 0;
    for (const QNetworkInterface &nif : QNetworkInterface::allInterfaces()) {
        const auto f = nif.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning)
            || (f & QNetworkInterface::IsLoopBack))
            continue;
        bool hasAddress = false;
        for (const QNetworkAddressEntry &entry : nif.addressEntries()) {
            if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                hasAddress = true;
        }
        if (!hasAddress)
            continue;
        flags |= (f & QNetworkInterface::IsPointToPoint) || nif.type() == QNetworkInterface::Ppp
            ? ConnModem
            : ConnLan;
    }
    for (const char *name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY" }) {
        if (!qEnvironmentVariableIsEmpty(name))
            flags |= ConnProxy;
    }
    if (flags & ConnLan)
        ConnType = QStringLiteral("LAN");
    else if (flags & ConnModem)
        ConnType = QStringLiteral("Modem");
    else if (flags & ConnProxy)
        ConnType = QStringLiteral("Proxy");
    return (flags & (ConnLan | ConnModem | ConnProxy)) != 0;
}

} // namespace OvObjects::Ov_M_Internet
