#include "platform/core/crypto/PasswordHash.h"

#include "platform/core/vb/OvError.h"

#include <sodium.h>

namespace platform {

namespace {

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString PasswordHash::hash(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (!ready()
        || crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
            != 0)
        Err::raise(errOutOfMemory, QStringLiteral("Out of memory"));
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isHash(stored) || !ready())
        return false;
    const QByteArray str = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(str.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QStringLiteral("$argon2id$"))
        && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace platform
