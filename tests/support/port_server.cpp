#include "port_server.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace testsupport {

bool makeTestCertificate(const QString &dir, const QString &prefix, const QString &subjectAltName)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_s,
        { u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
            u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
            u"/CN=localhost"_s, u"-addext"_s, u"subjectAltName="_s + subjectAltName, u"-keyout"_s,
            dir + u'/' + prefix + u"key.pem"_s, u"-out"_s, dir + u'/' + prefix + u"cert.pem"_s });
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

int startPortServer(QProcess &process, const QStringList &arguments)
{
    process.start(u"/usr/bin/python3"_s, arguments);
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    while (!out.contains('\n') && waited.elapsed() < 15000
        && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(500);
        out += process.readAllStandardOutput();
    }
    return out.startsWith("PORT ") ? out.mid(5).trimmed().toInt() : 0;
}

void stopPortServer(QProcess &process)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace testsupport
