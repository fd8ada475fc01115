#include "sms_test_gateway.h"

#include "port_server.h"
#include "test_helpers.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace testsupport {

SmsTestGateway::SmsTestGateway(const QMap<QString, QString> &env, bool plain)
    : m_plain(plain)
{
    if (!m_dir.isValid() || !makeTestCertificate(m_dir.path(), {}, u"DNS:localhost,IP:127.0.0.1"_s)
        || !makeTestCertificate(m_dir.path(), u"other"_s, u"DNS:localhost,IP:127.0.0.1"_s))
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
    m_port = startPortServer(m_process, args);
}

SmsTestGateway::~SmsTestGateway()
{
    stopPortServer(m_process);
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
