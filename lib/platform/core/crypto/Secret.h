#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Secrets the programs must give back in the clear (the branch's account passwords) are
// stored sealed under the installation's key: "kvs1:" and the base64 of a random nonce and
// a libsodium secretbox. Only a program that holds the key seals or opens.
class Secret final
{
public:
    Secret() = delete;

    static constexpr int kKeyBytes = 32;

    // A new random key in keyFile (mode 0600); never over an existing file.
    static bool makeKey(const QString &keyFile, QString *error = nullptr);
    // The key of keyFile; nothing when the file is missing or is no key.
    static std::optional<QByteArray> loadKey(const QString &keyFile);

    // Whether stored is in the sealed form (whether or not it opens).
    static bool isSealed(const QString &stored);
    // The sealed form of clear (an empty text stays empty).
    static QString seal(const QString &clear, const QByteArray &key);
    // The clear text of a sealed value; nothing when it is not sealed under key or damaged.
    static std::optional<QString> open(const QString &stored, const QByteArray &key);
    // The length of the sealed form of clear.
    static qsizetype sealedLength(const QString &clear);
};

} // namespace platform
