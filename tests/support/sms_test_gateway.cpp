#include "sms_test_gateway.h"

#include "test_helpers.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

bool makeCertificate(const QString &dir, const QString &name)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_s,
        { u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
            u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
            u"/CN=localhost"_s, u"-addext"_s, u"subjectAltName=DNS:localhost,IP:127.0.0.1"_s,
            u"-keyout"_s, dir + u'/' + name + u"key.pem"_s, u"-out"_s,
            dir + u'/' + name + u"cert.pem"_s });
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace

SmsTestGateway::SmsTestGateway(const QMap<QString, QString> &env, bool plain)
    : m_plain(plain)
{
    if (!m_dir.isValid() || !makeCertificate(m_dir.path(), {})
        || !makeCertificate(m_dir.path(), u"other"_s))
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SMS_TEST_PASSWORD"_s, QString::fromUtf8(kPassword));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        environment.insert(it.key(), it.value());
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(m_dir.filePath(u"stderr.log"_s));
    QStringList args { dataPath(u"sms/sms_gateway.py"_s), m_dir.filePath(u"cert.pem"_s),
        m_dir.filePath(u"key.pem"_s), QString::fromUtf8(kUser),
        m_dir.filePath(u"requests.jsonl"_s) };
    if (plain)
        args << u"plain"_s;
    m_process.start(u"/usr/bin/python3"_s, args);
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

SmsTestGateway::~SmsTestGateway()
{
    m_process.closeWriteChannel(); // the server ends when its input closes
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SmsTestGateway::url() const
{
    return (m_plain ? u"http"_s : u"https"_s) + u"://localhost:"_s + QString::number(m_port)
        + u"/api/1"_s;
}

QString SmsTestGateway::caFile() const
{
    return m_dir.filePath(u"cert.pem"_s);
}

QString SmsTestGateway::otherCaFile() const
{
    return m_dir.filePath(u"othercert.pem"_s);
}

QList<QJsonObject> SmsTestGateway::requests() const
{
    QList<QJsonObject> list;
    const QByteArray all = readBytes(m_dir.filePath(u"requests.jsonl"_s));
    for (const QByteArray &line : all.split('\n')) {
        if (!line.isEmpty() && line != "<missing>")
            list.append(QJsonDocument::fromJson(line).object());
    }
    return list;
}

} // namespace testsupport
