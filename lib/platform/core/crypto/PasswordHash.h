#pragma once

#include <QString>

namespace platform {

// Users' passwords as Argon2id strings (libsodium, interactive limits). A stored value is
// either such a string or empty (no password set); clear values are never compared.
class PasswordHash final
{
public:
    PasswordHash() = delete;

    // The Argon2id string of password ("$argon2id$..."). Raises OvError 7 when the
    // library cannot compute it.
    static QString hash(const QString &password);
    // True when typed is the password of stored: a hash checked in constant time, an
    // empty stored value matching only the empty text. A value that is not a hash never
    // matches.
    static bool verify(const QString &stored, const QString &typed);
    // True when stored is an Argon2id string.
    static bool isHash(const QString &stored);
};

} // namespace platform
