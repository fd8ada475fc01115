#pragma once

#include "platform/core/mail/SmtpMessage.h"

#include <QObject>

#include <atomic>

namespace platform::smtp {

// Sends one job after another over libcurl, on the thread it lives on, and reports each
// send's steps by its number.
class Transfer final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A refused job only reports its refusal, in its turn among the others.
    void run(quint64 id, const Job &job, const QString &refused);
    // Ends the running send at its next progress call and skips the queued ones.
    void stop() { m_stop = true; }

signals:
    void status(quint64 id, const QString &text);
    void progress(quint64 id, int percent);
    void failed(quint64 id, const QString &reason);
    void sent(quint64 id);

private:
    friend struct TransferContext;
    QString send(quint64 id, const Job &job);
    QString smtpUtf8Refusal(const Job &job, const QString &from, const QString &to);

    std::atomic_bool m_stop = false;
};

} // namespace platform::smtp
