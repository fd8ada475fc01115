#include "objects/server/ServerSettings.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/files/Paths.h"
#include "platform/core/vb/OvError.h"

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

std::optional<int> checkedPort(const QString &iniPath, QString *problem)
{
    const bool fromVariable = qEnvironmentVariableIsSet("KIVORA_DB_PORT");
    const std::optional<QString> text = setting("KIVORA_DB_PORT", iniPath, "Port");
    if (!text)
        return kDefaultPort;
    bool ok = false;
    const int p = text->trimmed().toInt(&ok);
    if (ok && p > 0 && p < 65536)
        return p;
    if (problem) {
        const QString where = fromVariable
            ? QStringLiteral("the variable KIVORA_DB_PORT")
            : QStringLiteral("the key [Database] Port of ") + platform::path::fromWindows(iniPath);
        *problem = where + QStringLiteral(" is \"") + *text
            + QStringLiteral("\", which is no port: a port is a number from 1 to 65535.");
    }
    return std::nullopt;
}

int port(const QString &iniPath)
{
    QString problem;
    if (const std::optional<int> p = checkedPort(iniPath, &problem))
        return *p;
    throw OvError(5, problem, QStringLiteral("ServerSettings::port"));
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

ConnectionLimits connectionLimits(const QString &iniPath)
{
    ConnectionLimits limits;
    const auto read = [&](const char *key, int &seconds) {
        const std::optional<QString> text = setting(nullptr, iniPath, key);
        bool ok = false;
        const int n = text ? text->trimmed().toInt(&ok) : 0;
        if (ok && n > 0)
            seconds = n;
    };
    read("ConnectTimeout", limits.connectSeconds);
    read("ReadTimeout", limits.readSeconds);
    read("WriteTimeout", limits.writeSeconds);
    return limits;
}

QString odbcLimits(const ConnectionLimits &limits)
{
    return QStringLiteral("CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%3")
        .arg(limits.connectSeconds)
        .arg(limits.readSeconds)
        .arg(limits.writeSeconds);
}

} // namespace OvObjects::ServerSettings
