#pragma once

// The SMTP server of the tests (tests/data/smtp/smtp_server.py, aiosmtpd) on a free port of
// 127.0.0.1 with a certificate made for it, ended with the object.

#include "test_helpers.h"

#include <QElapsedTimer>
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
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(u"openssl"_s,
            { u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                u"/CN=localhost"_s, u"-addext"_s, u"subjectAltName=DNS:localhost"_s, u"-keyout"_s,
                m_dir.filePath(u"key.pem"_s), u"-out"_s, m_dir.filePath(u"cert.pem"_s) });
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SMTP_TEST_PASSWORD"_s, QString::fromUtf8(kPassword));
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(u"/usr/bin/python3"_s,
            { testsupport::dataPath(u"smtp/smtp_server.py"_s), mode, m_dir.filePath(u"cert.pem"_s),
                m_dir.filePath(u"key.pem"_s), QString::fromUtf8(kUser), m_dir.path() });
        QElapsedTimer waited;
        waited.start();
        QByteArray out;
        while (!out.contains('\n') && waited.elapsed() < 15000
            && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(500);
            out += m_process.readAllStandardOutput();
        }
        if (out.startsWith("PORT "))
            m_port = out.mid(5).trimmed().toInt();
    }

    ~SmtpTestServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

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
