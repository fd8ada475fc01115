#pragma once

// The SMS gateway of the tests (tests/data/sms/sms_gateway.py) on a free port of 127.0.0.1,
// over TLS with a certificate made for it at start, ended with the object.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class SmsTestGateway final
{
public:
    static constexpr const char *kUser = "clinica";
    static constexpr const char *kPassword = "Sms-Pw'7\\x";

    // env: SMS_TEST_CREDITS, SMS_TEST_REFUSED, SMS_TEST_DELAY, SMS_TEST_STATUS,
    // SMS_TEST_DROP_AFTER as the server
    // reads them. plain: HTTP without TLS.
    explicit SmsTestGateway(const QMap<QString, QString> &env = {}, bool plain = false);
    ~SmsTestGateway();
    SmsTestGateway(const SmsTestGateway &) = delete;
    SmsTestGateway &operator=(const SmsTestGateway &) = delete;

    // 0 when it did not start.
    int port() const { return m_port; }
    // "https://localhost:<port>/api/1" (http for a plain one).
    QString url() const;
    // The certificate the server shows, for the client's CA file.
    QString caFile() const;
    // A certificate of another authority, which the server's is not.
    QString otherCaFile() const;
    // The requests the server got, in order.
    QList<QJsonObject> requests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_plain = false;
};

} // namespace testsupport
