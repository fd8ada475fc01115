#include "UpdateSignature.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

namespace Updater::Signature {

using namespace Qt::StringLiterals;

namespace {

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray readHexKey(const QString &path, qsizetype size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024)
        return {};
    const QByteArray key = QByteArray::fromHex(f.readAll().trimmed());
    return key.size() == size ? key : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.setPermissions(mode);
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

bool makeKeyPair(const QString &dir, QString *why)
{
    const QString secret = dir + u"/kivora-update.key"_s;
    const QString pub = dir + u"/kivora-update.pub"_s;
    if (!ready() || !QDir().mkpath(dir) || QFile::exists(secret) || QFile::exists(pub)) {
        *why = dir + u": a key pair is there already, or the folder cannot be written"_s;
        return false;
    }
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    QByteArray skHex = QByteArray(reinterpret_cast<const char *>(sk), sizeof sk).toHex() + '\n';
    sodium_memzero(sk, sizeof sk);
    const bool ok = writeFile(secret, skHex, QFile::ReadOwner | QFile::WriteOwner)
        && writeFile(pub, QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toHex() + '\n',
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    sodium_memzero(skHex.data(), size_t(skHex.size()));
    if (!ok)
        *why = dir + u": the key pair cannot be written"_s;
    return ok;
}

bool signFile(
    const QString &file, const QString &secretKeyFile, const QString &sigFile, QString *why)
{
    QByteArray sk = readHexKey(secretKeyFile, crypto_sign_SECRETKEYBYTES);
    QFile in(file);
    if (!ready() || sk.isEmpty()) {
        *why = secretKeyFile + u": not a secret key"_s;
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        sodium_memzero(sk.data(), size_t(sk.size()));
        *why = file + u": cannot be read"_s;
        return false;
    }
    const uchar *data = in.size() ? in.map(0, in.size()) : nullptr;
    unsigned char sig[crypto_sign_BYTES];
    const bool signedOk = (data || !in.size())
        && crypto_sign_detached(sig, nullptr, data, quint64(in.size()),
               reinterpret_cast<const unsigned char *>(sk.constData()))
            == 0;
    sodium_memzero(sk.data(), size_t(sk.size()));
    QFile::remove(sigFile);
    if (!signedOk
        || !writeFile(sigFile, QByteArray(reinterpret_cast<const char *>(sig), sizeof sig),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        *why = sigFile + u": cannot be written"_s;
        return false;
    }
    return true;
}

bool verifyFile(const QString &file, const QString &sigFile, const QString &trustedKeysDir)
{
    if (!ready())
        return false;
    QFile s(sigFile);
    if (!s.open(QIODevice::ReadOnly) || s.size() != crypto_sign_BYTES)
        return false;
    const QByteArray sig = s.readAll();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() == 0)
        return false;
    const uchar *data = in.map(0, in.size());
    if (!data)
        return false;
    const QStringList keys = QDir(trustedKeysDir).entryList({ u"*.pub"_s }, QDir::Files);
    for (const QString &name : keys) {
        const QByteArray pk = readHexKey(trustedKeysDir + u'/' + name, crypto_sign_PUBLICKEYBYTES);
        if (!pk.isEmpty()
            && crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                   data, quint64(in.size()),
                   reinterpret_cast<const unsigned char *>(pk.constData()))
                == 0)
            return true;
    }
    return false;
}

} // namespace Updater::Signature
