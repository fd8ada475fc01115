#include "connection/ClientSetup.h"

#include "L.h"
#include "connection/L_Ado.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace Admin::ClientSetup {

using namespace Qt::StringLiterals;

namespace {

bool copyPrivate(const QString &from, const QString &to, QString *why)
{
    QFile::remove(to);
    if (!QFile::copy(from, to) || !platform::files::makePrivateFile(to)) {
        *why = u"cannot copy "_s + from + u" to "_s + to;
        return false;
    }
    return true;
}

} // namespace

QString serverAddress(const QString &bindAddress)
{
    const QHostAddress bound(bindAddress.trimmed());
    if (!bound.isNull() && !bound.isLoopback() && bound != QHostAddress::AnyIPv4
        && bound != QHostAddress::AnyIPv6)
        return bound.toString();
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QHostInfo::localHostName();
}

bool write(const QString &folder, QString *why)
{
    if (folder.trimmed().isEmpty()) {
        *why = u"no folder was named"_s;
        return false;
    }
    // A folder made here holds the key: for this account alone. One the operator had keeps
    // its mode.
    if (!(QFileInfo(folder).isDir() || platform::files::makePrivateFolder(folder))) {
        *why = u"cannot make the folder "_s + folder;
        return false;
    }
    OvObjects::MariaDbServer server = L_Ado::localServer();
    if (!server.makeCertificate()) {
        *why = server.lastError();
        return false;
    }
    const QString fingerprint = OvObjects::MariaDbServer::fingerprint(server.certificatePath());
    const QString key = L::paths().data + u"/Kivora.key"_s;
    if (!QFileInfo::exists(key) && !platform::Secret::makeKey(key, why))
        return false;
    const QString ini = u"[Database]\r\nServer="_s + serverAddress(server.options().bindAddress)
        + u"\r\nPort="_s + QString::number(server.options().port) + u"\r\nTlsFingerprint="_s
        + fingerprint + u"\r\n"_s;
    const QString iniFile = QDir(folder).filePath(u"Kivora.ini"_s);
    QFile::remove(iniFile);
    if (!platform::text::writeAtomic(iniFile, ini)) {
        *why = u"cannot write "_s + iniFile;
        return false;
    }
    return copyPrivate(key, QDir(folder).filePath(u"Kivora.key"_s), why)
        && copyPrivate(server.certificatePath(), QDir(folder).filePath(u"Kivora-ca.pem"_s), why);
}

} // namespace Admin::ClientSetup
