#pragma once

// The SMTP server of the tests (tests/data/smtp/smtp_server.py, aiosmtpd) on a free port of
// 127.0.0.1 with a certificate made for it, ended with the object.

#include "port_server.h"
#include "test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace messagingtest {

class SmtpTestServer final
{
public:
    static constexpr const char *kUser = "clinica@kivora.test";
    static constexpr const char *kPassword = "Pw-7x!Q9";

    // mode: starttls, plain or tls, as the server takes it.
    explicit SmtpTestServer(const QString &mode)
    {
        using namespace Qt::StringLiterals;
        if (!m_dir.isValid())
            return;
        if (!testsupport::makeTestCertificate(m_dir.path()))
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SMTP_TEST_PASSWORD"_s, QString::fromUtf8(kPassword));
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_port = testsupport::startPortServer(m_process,
            { testsupport::dataPath(u"smtp/smtp_server.py"_s), mode, m_dir.filePath(u"cert.pem"_s),
                m_dir.filePath(u"key.pem"_s), QString::fromUtf8(kUser), m_dir.path() });
    }

    ~SmtpTestServer() { testsupport::stopPortServer(m_process); }

    int port() const { return m_port; }
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> list;
        const QByteArray all
            = testsupport::readBytes(m_dir.filePath(QStringLiteral("messages.jsonl")));
        for (const QByteArray &line : all.split('\n')) {
            if (!line.isEmpty() && line != "<missing>")
                list.append(QJsonDocument::fromJson(line).object());
        }
        return list;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace messagingtest
