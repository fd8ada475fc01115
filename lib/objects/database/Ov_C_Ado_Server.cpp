// The installation's own server: start, stop, dump and the network account.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/ServerSettings.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/files/Paths.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"

#include <QFileInfo>

namespace OvObjects {

using namespace Qt::StringLiterals;

MariaDbAccount Ov_C_Ado::account() const
{
    if (!m_user.isEmpty())
        return { m_user, m_password };
    return { u"global"_s, ServerSettings::databasePassword(librarySettings().pathIni) };
}

std::unique_ptr<MariaDbServer> Ov_C_Ado::localServer() const
{
    const LibrarySettings &s = librarySettings();
    MariaDbServer::Options o;
    o.binDir = platform::path::below(s.pathEngine, u"bin"_s);
    o.dataDir = m_dataDir.isEmpty()
        ? Ov_M_File::File_GetShortPath(platform::path::below(s.pathData, u"Database/datadir"_s))
        : m_dataDir;
    bool ok = false;
    const int port = m_port.toInt(&ok);
    o.port = ok ? port : ServerSettings::port(s.pathIni);
    // "*" stands for the missing key: every interface.
    const QString bind
        = Ov_M_File::File_IniRead(s.pathIni, u"Database"_s, u"BindAddress"_s, u"*"_s);
    if (bind != u"*"_s)
        o.bindAddress = bind;
    return std::make_unique<MariaDbServer>(o);
}

bool Ov_C_Ado::isServerPc() const
{
    const QString ini = librarySettings().pathIni;
    const QString server = Ov_M_File::File_IniRead(ini, u"Database"_s, u"Server"_s, u"localhost"_s);
    // The port has one reader: the server PC's settings name this machine and its port.
    const int own = ServerSettings::port(ini);
    return MariaDbServer::isServerPc(server, QString::number(own), own);
}

void Ov_C_Ado::noteOtherSessions()
{
    if (!m_cn || !m_cn->isOpen() || !isServerPc())
        return;
    try {
        const auto rs = m_cn->Execute(
            u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
            u"AND COMMAND <> 'Daemon' AND USER NOT IN ('system user', 'event_scheduler')"_s);
        m_otherSessions = rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : 1;
    } catch (const OvError &) {
        // A list we cannot read may hold others: keep the server for them.
        m_otherSessions = 1;
    }
}

bool Ov_C_Ado::MySql(int nAction)
{
    try {
        switch (nAction) {
        case my_Startup: {
            const auto server = localServer();
            try {
                Ov_M_Application::App_Trace(u"Ov_C_Ado"_s, u"MySql"_s,
                    u"Shell -> sCmd = "_s + server->programPath(u"mariadbd"_s) + QLatin1Char(' ')
                        + server->startArguments().join(QLatin1Char(' ')));
            } catch (const OvError &) {
                // an unwritable trace file does not keep the server from starting
            }
            const bool ok = server->start(account());
            m_startedServer = server->startedHere();
            return ok;
        }
        case my_Shutdown:
            // A client PC's settings name another PC's server, or another server of this
            // one: neither is ours to stop.
            if (!isServerPc())
                return true;
            return localServer()->stop(account());
        case my_Dump:
            return Dump();
        case my_GlobalUser: {
            // The account and its rights are the administration tool's to make: this only
            // checks that the connection came in as it.
            const auto rs = connectionOrRaise().Execute(u"SELECT CURRENT_USER()"_s);
            const QString current = rs && !rs->Eof() ? rs->Fields(0).Value().toString() : QString();
            if (current.section(u'@', 0, 0) == account().user)
                return true;
            errorTrail() += u"\r\nOv_C_Ado::MySql the account "_s + account().user
                + u" does not exist on the server (connected as "_s + current + u")"_s;
            return false;
        }
        default:
            return true;
        }
    } catch (const OvError &) {
        return false;
    }
}

void Ov_C_Ado::stopServerStartedHere()
{
    if (!m_startedServer)
        return;
    m_startedServer = false;
    const auto server = localServer();
    if (!server->stop(account(), 30000))
        server->terminate();
}

bool Ov_C_Ado::Dump(QString *writtenFile, QString *failure)
{
    Ov_M::CallScope scope;
    const auto server = localServer();
    const QString stem = platform::path::below(librarySettings().pathData, u"Database/kivora_"_s)
        + platform::Clock::now().toString(u"yyyyMMddHHmm"_s);
    // A second dump within the same minute gets a name of its own.
    QString file = stem + u".sql"_s;
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = stem + u"_%1.sql"_s.arg(n);
    const MariaDbAccount a = account();
    const QString database = m_database.isEmpty() ? u"kivora"_s : m_database;
    const bool ok = server->dump(a, database, file);
    if (writtenFile)
        *writtenFile = ok ? file : QString();
    const QString why = ok ? QString() : server->lastError();
    if (failure)
        *failure = why;
    if (!ok)
        errorTrail() += u"\r\nOv_C_Ado::Dump "_s + why;
    return ok;
}

} // namespace OvObjects
