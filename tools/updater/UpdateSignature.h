#pragma once

#include <QString>

// Ed25519 detached signatures of update packages (libsodium). A key pair is two text files:
// <name>.key (the secret key, hex, mode 0600, kept by whoever publishes versions) and
// <name>.pub (the public key, hex); the signature <package>.sig holds the 64 raw bytes.
namespace Updater::Signature {

// Writes dir/kivora-update.key and dir/kivora-update.pub; never over an existing key.
bool makeKeyPair(const QString &dir, QString *why);
bool signFile(
    const QString &file, const QString &secretKeyFile, const QString &sigFile, QString *why);
// True when sigFile is a signature of file by one of the keys dir/*.pub.
bool verifyFile(const QString &file, const QString &sigFile, const QString &trustedKeysDir);

} // namespace Updater::Signature
