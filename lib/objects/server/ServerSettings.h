#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>

#include <optional>

// The settings every program reaches the installation's server with, read by one rule: an
// environment variable that is set holds, even when empty; else the key of Kivora.ini's
// [Database] section when it is there, even when empty; else the built-in default.
namespace OvObjects::ServerSettings {

constexpr int kDefaultPort = 3311;

// KIVORA_DB_PASSWORD, else DbPassword, else "quarzo".
OVOBJECTS_EXPORT QString databasePassword(const QString &iniPath);
// Driver (no variable), else "MariaDB Unicode".
OVOBJECTS_EXPORT QString odbcDriver(const QString &iniPath);
// KIVORA_DB_PORT, else Port, else 3311: the port the installation's own server listens on.
// Only an unset variable and a missing key mean 3311; a value that holds and is no port from
// 1 to 65535 (an empty one too) is refused with an OvError naming the variable or the key.
OVOBJECTS_EXPORT int port(const QString &iniPath);
// The same port, or nothing with *problem saying which setting is no port and why.
OVOBJECTS_EXPORT std::optional<int> checkedPort(const QString &iniPath, QString *problem);

// TlsFingerprint: the SHA-1 fingerprint a client PC pins its server's certificate by.
OVOBJECTS_EXPORT QString tlsFingerprint(const QString &iniPath);
// KIVORA_DB_FORCE_TLS, else ForceTls: "1" makes the server PC's own connection use TLS too
// (a client PC always does).
OVOBJECTS_EXPORT bool forceTls(const QString &iniPath);
// How long a connection of the programs waits, in seconds: for the server to connect (its
// greeting and the login included) and for each read and write. Keys ConnectTimeout,
// ReadTimeout and WriteTimeout; a key that is missing or holds no positive number gives the
// default.
struct ConnectionLimits
{
    int connectSeconds = 10;
    int readSeconds = 60;
    int writeSeconds = 60;
};
OVOBJECTS_EXPORT ConnectionLimits connectionLimits(const QString &iniPath);
// The limits as the driver's keys: "CONN_TIMEOUT=10;READ_TIMEOUT=60;WRITE_TIMEOUT=60".
OVOBJECTS_EXPORT QString odbcLimits(const ConnectionLimits &limits);

} // namespace OvObjects::ServerSettings
