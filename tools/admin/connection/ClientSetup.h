#pragma once

#include <QString>

// What a client PC needs to reach this server PC's database: a Kivora.ini naming this PC and
// the server certificate's fingerprint, the installation's key and the certificate itself,
// written into a folder the operator names (to be copied to the client PC's Data folder).
namespace Admin::ClientSetup {

// The address the client PCs are told: BindAddress when it names this PC on the network,
// else this PC's first IPv4 address that is not loopback, else its host name.
QString serverAddress(const QString &bindAddress);

// Writes the set-up into folder (made when missing); false with why on failure.
bool write(const QString &folder, QString *why);

} // namespace Admin::ClientSetup
