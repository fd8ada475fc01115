#include "platform/core/crypto/Secret.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace platform {

namespace {

const QLatin1String kPrefix("kvs1:");

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

bool Secret::makeKey(const QString &keyFile, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!ready())
        return fail(QStringLiteral("the cryptography library did not start"));
    QFile f(keyFile);
    // NewOnly: a key that exists is never replaced, and only this user may read the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(
            QStringLiteral("cannot create ") + keyFile + QStringLiteral(": ") + f.errorString());
    QByteArray key(kKeyBytes, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    const bool written = f.write(key) == key.size() && f.flush();
    sodium_memzero(key.data(), size_t(key.size()));
    f.close();
    if (!written) {
        QFile::remove(keyFile);
        return fail(QStringLiteral("cannot write ") + keyFile);
    }
    return true;
}

std::optional<QByteArray> Secret::loadKey(const QString &keyFile)
{
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() != kKeyBytes)
        return std::nullopt;
    const QByteArray key = f.readAll();
    if (key.size() != kKeyBytes)
        return std::nullopt;
    return key;
}

bool Secret::isSealed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString Secret::seal(const QString &clear, const QByteArray &key)
{
    if (clear.isEmpty() || key.size() != kKeyBytes || !ready())
        return {};
    const QByteArray text = clear.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(text.constData()), quint64(text.size()), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> Secret::open(const QString &stored, const QByteArray &key)
{
    if (!isSealed(stored) || key.size() != kKeyBytes || !ready())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &box = *decoded;
    const qsizetype head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (box.size() < head)
        return std::nullopt;
    QByteArray text(box.size() - head, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(text.data()),
            nonce + crypto_secretbox_NONCEBYTES, quint64(box.size() - crypto_secretbox_NONCEBYTES),
            nonce, reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

qsizetype Secret::sealedLength(const QString &clear)
{
    if (clear.isEmpty())
        return 0;
    const qsizetype bytes
        = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.toUtf8().size();
    return kPrefix.size() + 4 * ((bytes + 2) / 3);
}

} // namespace platform
