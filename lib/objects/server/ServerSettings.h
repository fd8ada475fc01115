#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>

// The settings every program reaches the installation's server with, read by one rule: an
// environment variable that is set holds, even when empty; else the key of Kivora.ini's
// [Database] section when it is there, even when empty; else the built-in default.
namespace OvObjects::ServerSettings {

constexpr int kDefaultPort = 3311;

// KIVORA_DB_PASSWORD, else DbPassword, else "quarzo".
OVOBJECTS_EXPORT QString databasePassword(const QString &iniPath);
// Driver (no variable), else "MariaDB Unicode".
OVOBJECTS_EXPORT QString odbcDriver(const QString &iniPath);
// KIVORA_DB_PORT, else Port, else 3311; the one that holds gives 3311 when it is no port
// (an empty value too). The installation's own server listens on it.
OVOBJECTS_EXPORT int port(const QString &iniPath);

// TlsFingerprint: the SHA-1 fingerprint a client PC pins its server's certificate by.
OVOBJECTS_EXPORT QString tlsFingerprint(const QString &iniPath);
// KIVORA_DB_FORCE_TLS, else ForceTls: "1" makes the server PC's own connection use TLS too
// (a client PC always does).
OVOBJECTS_EXPORT bool forceTls(const QString &iniPath);

} // namespace OvObjects::ServerSettings
