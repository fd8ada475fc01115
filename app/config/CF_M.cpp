#include "CF_M.h"

#include "AA_M.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/ServerSettings.h"

namespace Kivora::CF_M {

using namespace Qt::StringLiterals;

BackupSource backupSource()
{
    const AA_M::State &s = AA_M::g();
    const QString ini = s.sPathIni;
    auto read = [&ini](const QString &key, const QString &def) {
        return OvObjects::Ov_M_File::File_IniRead(ini, u"Database"_s, key, def);
    };
    BackupSource b;
    b.dumpProgram = s.sPathApp + u"/DataEngine/mysql/bin/mariadb-dump"_s;
    b.port = OvObjects::ServerSettings::port(ini);
    // The same account and database the program's connection uses.
    const QString server = read(u"Server"_s, u"localhost"_s);
    b.database = u"kivora"_s;
    b.user = u"global"_s;
    if (server != u"localhost"_s && server != u"127.0.0.1"_s) {
        b.database = read(u"Database"_s, u"kivora"_s);
        b.user = read(u"Uid"_s, u"global"_s);
    }
    b.password = OvObjects::ServerSettings::databasePassword(ini);
    // Only the server PC backs up: the dump goes to its own server, where the server
    // programs reach it.
    OvObjects::MariaDbServer::Options o;
    o.port = b.port;
    const QString bind = read(u"BindAddress"_s, u"*"_s);
    if (bind != u"*"_s)
        o.bindAddress = bind;
    b.host = OvObjects::MariaDbServer(o).clientHost();
    b.dataFolder = s.sPathData;
    b.optionFolder = s.sPathData + u"/Temp/db-client"_s;
    return b;
}

} // namespace Kivora::CF_M
