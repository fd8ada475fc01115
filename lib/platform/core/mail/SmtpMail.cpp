#include "platform/core/mail/SmtpMail.h"

#include "platform/core/mail/SmtpTransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

SmtpMail::SmtpMail(smtp::AddressCheck addressCheck, QObject *parent)
    : QObject(parent)
    , m_addressCheck(std::move(addressCheck))
{
    // Once per program, before any worker thread uses the library.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    m_transfer = new smtp::Transfer;
    m_transfer->moveToThread(&m_thread);
    connect(m_transfer, &smtp::Transfer::status, this,
        [this](quint64, const QString &text) { emit StatusText(text); });
    connect(m_transfer, &smtp::Transfer::progress, this,
        [this](quint64, int percent) { emit Progress(percent); });
    connect(m_transfer, &smtp::Transfer::failed, this, &SmtpMail::fail);
    connect(m_transfer, &smtp::Transfer::sent, this, &SmtpMail::succeed);
    m_thread.setObjectName(QStringLiteral("SmtpMail"));
    m_thread.start();
}

SmtpMail::~SmtpMail()
{
    m_transfer->stop();
    m_thread.quit();
    m_thread.wait();
    delete m_transfer;
}

QString SmtpMail::refusal() const
{
    return smtp::withoutSecret(smtp::refusal(m_job, m_addressCheck), m_job.password);
}

quint64 SmtpMail::Send()
{
    const quint64 id = ++m_lastId;
    ++m_pending;
    // The values are taken now: what a caller sets afterwards belongs to its next send.
    QMetaObject::invokeMethod(
        m_transfer,
        [transfer = m_transfer, id, job = m_job, refused = refusal()] {
            transfer->run(id, job, refused);
        },
        Qt::QueuedConnection);
    return id;
}

QString SmtpMail::progressText(int percent)
{
    return QStringLiteral("Complete ") + QString::number(percent) + u'%';
}

QString SmtpMail::sentText()
{
    return QStringLiteral("Send successful.");
}

void SmtpMail::fail(quint64 id, const QString &reason)
{
    --m_pending;
    emit Message(reason);
    emit Finished(id, false, reason);
}

void SmtpMail::succeed(quint64 id)
{
    --m_pending;
    emit Sent();
    emit Finished(id, true, {});
}

} // namespace platform
