// A second session to the same server, for work that runs on a thread of its own.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/DbError.h"
#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"

namespace OvObjects {

using namespace Qt::StringLiterals;

Ov_C_Ado::SessionSettings Ov_C_Ado::sessionSettings() const
{
    SessionSettings s;
    if (m_cn) {
        s.connectionString = m_cn->ConnectionString();
        s.connectSeconds = m_cn->ConnectionTimeout();
    }
    s.server = m_server;
    s.database = m_database;
    s.user = m_user;
    s.password = m_password;
    s.port = m_port;
    s.dataDir = m_dataDir;
    return s;
}

void Ov_C_Ado::openSession(const SessionSettings &settings)
{
    Ov_M::CallScope scope;
    m_server = settings.server;
    m_database = settings.database;
    m_user = settings.user;
    m_password = settings.password;
    m_port = settings.port;
    m_dataDir = settings.dataDir;
    m_unitLost = m_lockLost = false;
    m_serverLocks = 0;
    m_transactionDepth = 0;
    createConnection();
    try {
        if (settings.connectionString.isEmpty())
            platform::Err::raise(kErrConnection, u"No connection was opened to copy"_s);
        m_cn->setCursorLocation(platform::ado::adUseClient);
        m_cn->setConnectionTimeout(settings.connectSeconds);
        m_cn->Open(settings.connectionString);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::openSession"_s, QString());
    }
}

} // namespace OvObjects
