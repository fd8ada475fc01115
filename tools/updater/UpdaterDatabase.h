#pragma once

#include <QString>

#include <functional>

// The database's version as every program reads it: the settings of the installation
// (Data/Kivora.ini and its variables), the connection of the database object. On the server
// PC the installation's own server is started when it does not answer, and only a server
// started here is stopped again.
namespace Updater {

struct DatabaseVersion
{
    bool ok = false;
    QString version; // nVersion of the last _actualizacion row; "0" for an empty table
    bool serverPc = false;
    bool startedServer = false; // this run started the server (and stopped it again)
    QString error;
};

// The library must have been set up on the installation (OvObjects::Ov_C::Setup).
// wait is called while the server starts or stops, so the window keeps painting.
DatabaseVersion readDatabaseVersion(const QString &root, const std::function<void()> &wait);

} // namespace Updater
