// The server's own certificate: made with openssl, named for every way a PC of the practice
// may reach it, and known to the client PCs by its fingerprint.
#include "objects/server/MariaDbServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>

namespace OvObjects {

namespace {

QString subjectAltNames()
{
    QStringList names { QStringLiteral("DNS:localhost") };
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9.-]+$"));
    const QString host = QHostInfo::localHostName();
    if (!host.isEmpty() && plainName.match(host).hasMatch() && host != QLatin1String("localhost"))
        names.prepend(QStringLiteral("DNS:") + host);
    QStringList addresses { QStringLiteral("127.0.0.1") };
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !addresses.contains(a.toString()))
            addresses << a.toString();
    for (const QString &a : addresses)
        names << QStringLiteral("IP:") + a;
    return names.join(QLatin1Char(','));
}

} // namespace

bool MariaDbServer::makeCertificate(bool replace)
{
    if (!replace && QFileInfo::exists(certificatePath()) && QFileInfo::exists(keyPath()))
        return true;
    const QString dir = tlsDirPath();
    if (!QDir().mkpath(dir)
        || !QFile::setPermissions(
            dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        m_error = QStringLiteral("cannot make the folder ") + dir;
        return false;
    }
    // Written beside and renamed: a server never reads half a pair.
    const QString cert = certificatePath() + QStringLiteral(".new");
    const QString key = keyPath() + QStringLiteral(".new");
    QFile::remove(cert);
    QFile::remove(key);
    QString host = QHostInfo::localHostName();
    if (host.isEmpty() || host.contains(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-sha256"),
            QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + host, QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=") + subjectAltNames(), QStringLiteral("-keyout"), key,
            QStringLiteral("-out"), cert });
    const bool ran = p.waitForStarted(10000) && p.waitForFinished(60000)
        && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ran || !QFileInfo::exists(cert) || !QFileInfo::exists(key)) {
        m_error = QStringLiteral("openssl could not make the server's certificate: ")
            + QString::fromLocal8Bit(p.readAll()).trimmed().right(1000);
        QFile::remove(cert);
        QFile::remove(key);
        return false;
    }
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(cert, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(certificatePath());
    QFile::remove(keyPath());
    if (!QFile::rename(key, keyPath()) || !QFile::rename(cert, certificatePath())) {
        m_error = QStringLiteral("cannot name the certificate in ") + dir;
        return false;
    }
    return true;
}

QString MariaDbServer::fingerprint(const QString &certificateFile)
{
    QFile f(certificateFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.read(1 << 20);
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const qsizetype from = pem.indexOf(begin);
    const qsizetype to = pem.indexOf("-----END CERTIFICATE-----", from);
    if (from < 0 || to < 0)
        return {};
    const QByteArray der
        = QByteArray::fromBase64(pem.mid(from + begin.size(), to - from - begin.size()));
    if (der.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha1).toHex());
}

} // namespace OvObjects
