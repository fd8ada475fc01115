// "C:<folder>": the tool writes what a client PC needs into a folder of the operator's
// naming: a Kivora.ini that names this PC and pins its certificate, the installation's key
// and the certificate, for this account alone.
#include "tool_fixture.h"

#include "connection/ClientSetup.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/files/IniFile.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

unsigned mode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString iniValue(const QString &file, const QString &key)
{
    return platform::ini::keyValue(u"Database"_s, key, file).value_or(u"<absent>"_s);
}

} // namespace

class TstAdminClientSetup final : public QObject
{
    Q_OBJECT

private slots:
    void writesTheClientPcSetUp();
};

void TstAdminClientSetup::writesTheClientPcSetUp()
{
    if (QStandardPaths::findExecutable(u"openssl"_s).isEmpty())
        QSKIP("no openssl on this machine");
    auto inst = admintest::installation();
    const QString folder = inst->path(u"Export/pc-recepcion"_s);
    const auto env = admintest::silentRunEnvironment(24817);
    const admintest::Run first = admintest::runProgram(
        inst->path(u"Exe/kivora-admin"_s), { u"C:"_s + folder }, env, 120000);
    QVERIFY2(first.status == 0, qPrintable(first.out + first.err));

    const QString ini = folder + u"/Kivora.ini"_s;
    const QString key = folder + u"/Kivora.key"_s;
    const QString ca = folder + u"/Kivora-ca.pem"_s;
    for (const QString &file : { ini, key, ca, inst->path(u"Data/Kivora.key"_s) })
        QCOMPARE(u"%1 %2"_s.arg(file).arg(mode(file), 0, 8), u"%1 600"_s.arg(file));
    QCOMPARE(mode(folder), 0700u);

    QCOMPARE(iniValue(ini, u"Server"_s), Admin::ClientSetup::serverAddress(u"127.0.0.1"_s));
    QCOMPARE(iniValue(ini, u"Port"_s), u"24817"_s);
    const QString fingerprint = iniValue(ini, u"TlsFingerprint"_s);
    QVERIFY(!fingerprint.isEmpty());
    QCOMPARE(fingerprint, OvObjects::MariaDbServer::fingerprint(ca));
    // The certificate is the one the server PC's server shows.
    QDirIterator certs(inst->path(u"Data/Database"_s), { u"server-cert.pem"_s }, QDir::Files,
        QDirIterator::Subdirectories);
    QVERIFY(certs.hasNext());
    QCOMPARE(bytes(ca), bytes(certs.next()));
    // The installation's key, which opens what the server PC sealed.
    QCOMPARE(bytes(key), bytes(inst->path(u"Data/Kivora.key"_s)));
    const auto loaded = platform::Secret::loadKey(key);
    QVERIFY(loaded);

    // Again into the same folder: the key is never made anew, the pin stays.
    const admintest::Run second = admintest::runProgram(
        inst->path(u"Exe/kivora-admin"_s), { u"C:"_s + folder }, env, 120000);
    QVERIFY2(second.status == 0, qPrintable(second.out + second.err));
    QCOMPARE(platform::Secret::loadKey(key), loaded);
    QCOMPARE(iniValue(ini, u"TlsFingerprint"_s), fingerprint);
}

QTEST_GUILESS_MAIN(TstAdminClientSetup)
#include "tst_admin_client_setup.moc"
