#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_System.h"
#include "objects/ovshared/Ov_M_Time.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/ServerSettings.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/files/Paths.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

namespace OvObjects {

using AdoConnection = platform::ado::Connection;
using namespace Qt::StringLiterals;

namespace {

const QString kDatabase = u"Database"_s;

// Text of a connection-string value: in braces when it holds a character that would end it.
QString odbcValue(const QString &v)
{
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{'))
        && !v.contains(QLatin1Char('}')) && v.trimmed() == v)
        return v;
    QString braced = v;
    braced.replace(u"}"_s, u"}}"_s);
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

} // namespace

Ov_C_Ado::Ov_C_Ado(QObject *parent)
    : QObject(parent)
{
    createConnection();
}

Ov_C_Ado::~Ov_C_Ado()
{
    if (registeredDatabaseObject() == this)
        registerDatabaseObject(nullptr);
    try {
        if (m_rs && (m_rs->State() & platform::ado::adStateExecuting))
            m_rs->Cancel();
        if (m_rs && (m_rs->State() & platform::ado::adStateOpen))
            m_rs->Close();
    } catch (const OvError &) {
        // ending anyway
    }
}

void Ov_C_Ado::createConnection()
{
    if (m_cn)
        return;
    m_cn = std::make_unique<AdoConnection>();
    connect(m_cn.get(), &AdoConnection::ExecuteComplete, this, &Ov_C_Ado::Conn_ExecuteComplete);
    connect(m_cn.get(), &AdoConnection::connectionLost, this, &Ov_C_Ado::Conn_Lost);
}

AdoConnection *Ov_C_Ado::GetConnection() const
{
    return m_cn.get();
}

bool Ov_C_Ado::Setup()
{
    Ov_M::CallScope scope;
    try {
        registerDatabaseObject(this);
        const QString app = librarySettings().pathApp;
        const QString ini = platform::path::below(app, u"Data/Kivora.ini"_s);
        const QString lang = platform::path::below(app, u"Lang/Lang.csv"_s);
        for (const auto &[path, attr] :
            { std::pair { ini, int(Ov_M_File::attrArchive) }, std::pair { lang, 0 } }) {
            if (!Ov_M_File::File_Exists(path, attr, true)) {
                platform::ui::MsgBox(
                    u"Cannot find "_s + path, platform::ui::vbCritical, u"File Missing"_s);
                return false;
            }
        }
        Translate_Setup();
        bool opened = false;
        if (m_cn && m_cn->ConnectionString().isEmpty()) {
            m_cn->setCursorLocation(platform::ado::adUseClient);
            opened = Connection(cn_Open, false, false);
        }
        return opened; // the catalog members read the object's own connection
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Setup"_s, QString());
    }
}

void Ov_C_Ado::Shutdown()
{
    if (!isServerPc())
        return;
    // Others still work on the server (client PCs, a later copy): it keeps running for them.
    noteOtherSessions();
    if (m_otherSessions > 0)
        return;
    MySql(my_Shutdown);
}

QString Ov_C_Ado::Lang() const
{
    return librarySettings().lang;
}

void Ov_C_Ado::setLang(const QString &sNewLang)
{
    librarySettings().lang = sNewLang.isEmpty()
        ? Ov_M_System::OS_LocaleInfoGet(platform::LOCALE_SABBREVLANGNAME)
              .toString()
              .left(2)
              .toLower()
        : sNewLang;
}

bool Ov_C_Ado::IsMysqlInstalled()
{
    return Ov_M_File::File_Exists(
        platform::path::below(librarySettings().pathEngine, u"bin/mariadbd"_s), 0, true);
}

eConnectionType Ov_C_Ado::ConnectionType()
{
    if (m_server.compare(u"localhost"_s, Qt::CaseInsensitive) != 0 && m_server != u"127.0.0.1"_s)
        return ct_Mysql_Client;
    if (!IsMysqlInstalled())
        platform::ui::MsgBox(
            u"MySql not installed"_s, platform::ui::vbCritical, u"Ov_C_Ado:ConnectionType"_s);
    return ct_Mysql_Server;
}

bool Ov_C_Ado::Connection(int nAction, bool bReserved, bool bDontStartServer)
{
    Q_UNUSED(bReserved)
    Ov_M::CallScope scope;
    // Each step that fails is skipped; the result tells whether the connection opened.
    auto attempt = [](auto &&step) {
        try {
            step();
        } catch (const OvError &) { }
    };
    Ov_M_Time::Time_Process();
    const LibrarySettings &s = librarySettings();
    switch (nAction) {
    case cn_Open: {
        m_dataDir = Ov_M_File::File_GetShortPath(
            platform::path::below(s.pathData, u"Database/datadir"_s));
        attempt([&] {
            m_server = Ov_M_File::File_IniRead(s.pathIni, kDatabase, u"Server"_s, u"localhost"_s);
        });
        m_database = u"kivora"_s;
        m_port = QString::number(ServerSettings::port(s.pathIni));
        m_user = u"global"_s;
        if (m_server != u"localhost"_s && m_server != u"127.0.0.1"_s) {
            attempt([&] {
                m_database
                    = Ov_M_File::File_IniRead(s.pathIni, kDatabase, u"Database"_s, u"kivora"_s);
                m_user = Ov_M_File::File_IniRead(s.pathIni, kDatabase, u"Uid"_s, u"global"_s);
            });
        }
        m_password = ServerSettings::databasePassword(s.pathIni);
        const bool local = ConnectionType() == ct_Mysql_Server;
        if (local && !bDontStartServer)
            MySql(my_Startup);

        // The server PC reaches its own server where the server routine says; traffic that
        // leaves this PC is encrypted, and the server's certificate pinned.
        const QString host = local ? localServer()->clientHost() : m_server;
        const QString tls = platform::ado::tlsPairs(
            !MariaDbServer::isThisMachine(m_server) || ServerSettings::forceTls(s.pathIni),
            ServerSettings::tlsFingerprint(s.pathIni));
        const QString address = u";server="_s + odbcValue(host) + u";database="_s
            + odbcValue(m_database) + u";port="_s + odbcValue(m_port) + u";uid="_s
            + odbcValue(m_user);
        const ServerSettings::ConnectionLimits limits = ServerSettings::connectionLimits(s.pathIni);
        const QString options = u";Direct=true;Protocol=TCP;Compress=false;Pooling=true"
                                u";Min Pool Size=0;Max Pool Size=100;Connection Lifetime=0"
                                u";OPTION=16426;TCPIP=1;"_s
            + ServerSettings::odbcLimits(limits) + tls;
        const QString driver = u"driver={"_s + ServerSettings::odbcDriver(s.pathIni) + u"}"_s;
        const QString full = driver + address + u";pwd="_s + odbcValue(m_password) + options;
        sConnectionString = driver + address + u";pwd=****"_s + options;
        if (!m_cn || !m_cn->isOpen()) { // a new session: nothing of the last one holds
            m_unitLost = m_lockLost = false;
            m_serverLocks = 0;
            m_transactionDepth = 0;
        }
        attempt([&] {
            if (!m_cn)
                connectionOrRaise();
            m_cn->setConnectionTimeout(limits.connectSeconds);
            m_cn->Open(full);
        });
        if (!m_cn || !m_cn->isOpen())
            return false;
        if (ConnectionType() == ct_Mysql_Server)
            MySql(my_GlobalUser);
        break;
    }
    case cn_Close:
        noteOtherSessions();
        attempt([&] {
            if (m_cn)
                m_cn->Close();
        });
        m_transactionDepth = 0;
        break;
    case cn_CloseAndDestroy:
        noteOtherSessions();
        attempt([&] {
            if (m_cn)
                m_cn->Close();
        });
        m_transactionDepth = 0;
        if (m_rs && (m_rs->State() & platform::ado::adStateOpen))
            attempt([&] { m_rs->Close(); });
        m_cn.reset();
        break;
    default:
        break;
    }
    nConnSpeed = Ov_M_Time::Time_Process();
    return true;
}

} // namespace OvObjects
