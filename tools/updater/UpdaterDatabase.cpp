#include "UpdaterDatabase.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/ServerSettings.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"

#include <memory>

namespace Updater {

using namespace Qt::StringLiterals;
using OvObjects::MariaDbServer;
namespace Settings = OvObjects::ServerSettings;

namespace {

QString iniRead(const QString &ini, const QString &key, const QString &def)
{
    return OvObjects::Ov_M_File::File_IniRead(ini, u"Database"_s, key, def);
}

// The installation's own server as the database object starts it.
std::unique_ptr<MariaDbServer> ownServer(const QString &root, const QString &ini)
{
    MariaDbServer::Options o;
    o.binDir = root + u"/DataEngine/mysql/bin"_s;
    o.dataDir = root + u"/Data/Database/datadir"_s;
    o.port = Settings::port(ini);
    const QString bind = iniRead(ini, u"BindAddress"_s, u"*"_s);
    if (bind != u"*"_s)
        o.bindAddress = bind;
    return std::make_unique<MariaDbServer>(o);
}

} // namespace

DatabaseVersion readDatabaseVersion(const QString &root, const std::function<void()> &wait)
{
    DatabaseVersion out;
    const QString ini = root + u"/Data/Kivora.ini"_s;
    const int own = Settings::port(ini);
    out.serverPc = MariaDbServer::isServerPc(iniRead(ini, u"Server"_s, u"localhost"_s),
        iniRead(ini, u"Port"_s, QString::number(own)), own);
    std::unique_ptr<MariaDbServer> server;
    const OvObjects::MariaDbAccount account { u"global"_s, Settings::databasePassword(ini) };
    if (out.serverPc) {
        server = ownServer(root, ini);
        if (wait)
            wait();
        if (!server->ping(account)) {
            if (!server->start(account)) {
                out.error = server->lastError();
                return out;
            }
            out.startedServer = true;
        }
    }
    {
        OvObjects::Ov_C_Ado ado;
        try {
            // The server is running now, or belongs to another PC: the object starts none.
            if (ado.Connection(OvObjects::cn_Open, false, true) && ado.GetConnection()
                && ado.GetConnection()->isOpen()) {
                const qint32 max = ado.GetMax(u"_actualizacion"_s, u"nIdActualizacion"_s);
                out.version = ado.GetValue(u"_actualizacion"_s,
                                     u"nIdActualizacion="_s + QString::number(max), u"nVersion"_s)
                                  .toString()
                                  .trimmed();
                if (out.version.isEmpty())
                    out.version = u"0"_s;
                out.ok = true;
            }
        } catch (const OvError &e) {
            out.error = e.description;
        }
        try {
            ado.Connection(OvObjects::cn_CloseAndDestroy);
        } catch (const OvError &) { }
    }
    if (out.startedServer) {
        if (wait)
            wait();
        if (!server->stop(account) && out.error.isEmpty())
            out.error = server->lastError();
    }
    return out;
}

} // namespace Updater
