#include "objects/server/ServerSettings.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"

#include <optional>

namespace OvObjects::ServerSettings {

namespace {

std::optional<QString> setting(const char *variable, const QString &iniPath, const char *key)
{
    if (variable && qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return platform::ini::keyValue(
        QStringLiteral("Database"), QLatin1String(key), platform::path::fromWindows(iniPath));
}

} // namespace

QString databasePassword(const QString &iniPath)
{
    return setting("KIVORA_DB_PASSWORD", iniPath, "DbPassword").value_or(QStringLiteral("quarzo"));
}

QString odbcDriver(const QString &iniPath)
{
    return setting(nullptr, iniPath, "Driver").value_or(QStringLiteral("MariaDB Unicode"));
}

int port(const QString &iniPath)
{
    const std::optional<QString> text = setting("KIVORA_DB_PORT", iniPath, "Port");
    bool ok = false;
    const int p = text ? text->trimmed().toInt(&ok) : 0;
    return ok && p > 0 && p < 65536 ? p : kDefaultPort;
}

QString tlsFingerprint(const QString &iniPath)
{
    return setting(nullptr, iniPath, "TlsFingerprint").value_or(QString()).trimmed();
}

bool forceTls(const QString &iniPath)
{
    return setting("KIVORA_DB_FORCE_TLS", iniPath, "ForceTls").value_or(QString()).trimmed()
        == QLatin1String("1");
}

} // namespace OvObjects::ServerSettings
