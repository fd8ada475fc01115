// The connection module's server, connection and statement runner.
#include "connection/L_Ado.h"

#include <algorithm>

#include "L.h"
#include "connection/L_Ado_Internal.h"

#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/server/MariaDbServer.h"
#include "objects/server/ServerSettings.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <memory>

namespace Admin::L_Ado {

using namespace Qt::StringLiterals;
using OvObjects::MariaDbAccount;
using OvObjects::MariaDbServer;
namespace File = OvObjects::Ov_M_File;

namespace {

constexpr int kConnectTries = 4;
constexpr int kStopTimeoutMs = 30000;
constexpr long kUnknownDatabase = 1049;

struct UpdateLog
{
    bool active = false;
    int failures = 0;
    int statements = 0;
    long step = 0;
};

struct State
{
    std::unique_ptr<platform::ado::Connection> cn;
    std::unique_ptr<MariaDbAccount> account; // the one that opened the connection
    StatementObserver observer;
    UpdateLog log;
};

State &state()
{
    static State s;
    return s;
}

QString setting(const QString &key, const QString &fallback)
{
    return File::File_IniRead(L::paths().settings, u"Database"_s, key, fallback);
}

QString databasePassword()
{
    return OvObjects::ServerSettings::databasePassword(L::paths().settings);
}

// The password never reaches the log, whatever statement carried it.
QString masked(QString sql)
{
    static const QRegularExpression identified(
        uR"((IDENTIFIED\s+BY\s+(PASSWORD\s+)?)('(?:[^'\\]|\\.|'')*'))"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression function(uR"((PASSWORD\s*\(\s*)('(?:[^'\\]|\\.|'')*'))"_s,
        QRegularExpression::CaseInsensitiveOption);
    sql.replace(identified, u"\\1'****'"_s);
    sql.replace(function, u"\\1'****'"_s);
    const QString pwd = databasePassword();
    if (pwd.size() >= 4)
        sql.replace(pwd, u"****"_s);
    return sql;
}

void writeFailure(const QString &sql, const OvError &e)
{
    UpdateLog &log = state().log;
    ++log.failures;
    if (L::paths().data.isEmpty())
        return;
    long native = 0;
    if (platform::ado::Connection *cn = state().cn.get(); cn && !cn->Errors().isEmpty())
        native = cn->Errors().constFirst().nativeError;
    const QString when = platform::Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    QString line
        = when + u" version "_s + QString::number(log.step) + u": "_s + masked(sql).simplified();
    line += u"\r\n    error "_s + QString::number(native) + u": "_s + masked(e.description);
    platform::text::appendLine(updateLogPath(), line);
}

void setHourglass(bool on)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

namespace detail {

std::unique_ptr<platform::ado::Recordset> run(
    const QString &sql, const QVariantList &params, Failure failure)
{
    State &s = state();
    if (s.observer)
        s.observer(sql);
    if (s.log.active)
        ++s.log.statements;
    try {
        if (!s.cn || !s.cn->isOpen())
            throw OvError(3709,
                u"The connection cannot be used to perform this operation. It is either closed "
                u"or invalid in this context."_s,
                u"ADODB.Connection"_s);
        return params.isEmpty() ? s.cn->Execute(sql) : s.cn->Execute(sql, params);
    } catch (const OvError &e) {
        if (failure == Failure::Logged)
            logFailure(sql, e);
        throw;
    }
}

void logFailure(const QString &sql, const OvError &e)
{
    if (state().log.active)
        writeFailure(sql, e);
}

long nativeError()
{
    const platform::ado::Connection *cn = state().cn.get();
    return cn && !cn->Errors().isEmpty() ? cn->Errors().constFirst().nativeError : 0;
}

bool runQuietly(const QString &sql, const QVariantList &params, Failure failure)
{
    try {
        run(sql, params, failure);
        return true;
    } catch (const OvError &) {
        return false;
    }
}

QString lower(const QString &name)
{
    return name.toLower();
}

} // namespace detail

int ConnectionType()
{
    return ConnectionType(L::paths().settings);
}

int ConnectionType(const QString &settingsFile)
{
    const QString server = File::File_IniRead(settingsFile, u"Database"_s, u"Server"_s);
    if (server == u"127.0.0.1"_s || server.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return ct_ThisPc;
    const QString dataPath = File::File_IniRead(settingsFile, u"Database"_s, u"DataPath"_s);
    if (dataPath.contains(u"\\\\"_s) || dataPath.startsWith(u"//"_s))
        return ct_NetworkShare;
    return ct_RemoteServer;
}

MariaDbAccount accountForTry(int nTry)
{
    if (nTry % 2 == 1)
        return { u"root"_s, QString() };
    return { u"global"_s, databasePassword() };
}

MariaDbServer localServer()
{
    const L::Paths &p = L::paths();
    MariaDbServer::Options o;
    o.binDir = File::File_GetShortPath(p.serverFolder) + u"/bin"_s;
    o.dataDir = File::File_GetShortPath(p.data + u"/Database/datadir"_s);
    o.errorLog = o.dataDir + u"/Kivora.err"_s;
    o.pidFile = o.dataDir + u"/Kivora.pid"_s;
    o.port = OvObjects::ServerSettings::port(p.settings);
    // "*" stands for the missing key: every interface.
    const QString bind = setting(u"BindAddress"_s, u"*"_s);
    if (bind != u"*"_s)
        o.bindAddress = bind;
    return MariaDbServer(o);
}

bool OpenConnection(const platform::ado::ConnectionParams &params)
{
    State &s = state();
    CloseConnection();
    auto cn = std::make_unique<platform::ado::Connection>();
    cn->setConnectionTimeout(5);
    try {
        cn->Open(params.toConnectionString());
    } catch (const OvError &) {
        const bool noDatabase
            = !cn->Errors().isEmpty() && cn->Errors().constFirst().nativeError == kUnknownDatabase;
        if (!noDatabase || params.database.isEmpty())
            return false;
        // A fresh server: the database is made here, and every step builds on it.
        try {
            platform::ado::ConnectionParams server = params;
            server.database.clear();
            platform::ado::Connection bare;
            bare.Open(server.toConnectionString());
            bare.executeNoRecords(u"CREATE DATABASE IF NOT EXISTS "_s
                + platform::sql::quoteName(params.database)
                + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s);
            bare.Close();
            cn->Open(params.toConnectionString());
        } catch (const OvError &) {
            return false;
        }
    }
    s.cn = std::move(cn);
    s.account = std::make_unique<MariaDbAccount>(MariaDbAccount { params.user, params.password });
    return true;
}

bool Connect()
{
    setHourglass(true);
    MariaDbServer server = localServer();
    // A server that cannot start is no error here: the tries below tell.
    server.start(accountForTry(1));
    OvObjects::Ov_M_Application::App_Wait(1);

    bool open = false;
    for (int nTry = 1; nTry <= kConnectTries && !open; ++nTry) {
        const MariaDbAccount account = accountForTry(nTry);
        platform::ado::ConnectionParams p;
        p.driver = OvObjects::ServerSettings::odbcDriver(L::paths().settings);
        p.server = server.clientHost();
        p.port = server.options().port;
        p.database = u"kivora"_s;
        p.user = account.user;
        p.password = account.password;
        open = OpenConnection(p);
        if (!open)
            OvObjects::Ov_M_Application::App_Wait(2);
    }
    if (open) {
        Execute(u"set max_allowed_packet = 1000000000;"_s);
        if (QWidget *w = L::mainWindow())
            w->setWindowTitle(L::caption());
    }
    setHourglass(false);
    return open;
}

void CloseConnection()
{
    State &s = state();
    if (!s.cn)
        return;
    try {
        s.cn->Close();
    } catch (const OvError &) { }
    s.cn.reset();
}

bool Disconnect()
{
    const QList<MariaDbAccount> accounts = stopAccounts();
    CloseConnection();
    try {
        MariaDbServer server = localServer();
        for (const MariaDbAccount &account : accounts) {
            if (server.stop(account, kStopTimeoutMs))
                return true;
        }
    } catch (...) { }
    return false;
}

bool isConnected()
{
    return state().cn && state().cn->isOpen();
}

platform::ado::Connection *connection()
{
    return state().cn.get();
}

MariaDbAccount connectedAccount()
{
    const State &s = state();
    return s.account ? *s.account : accountForTry(2);
}

QList<MariaDbAccount> stopAccounts()
{
    // The update may have given the connected account a new password (the accounts step),
    // so the other accounts of the connection's alternation are tried after it.
    QList<MariaDbAccount> out { connectedAccount() };
    for (int nTry = 1; nTry <= 2; ++nTry) {
        const MariaDbAccount a = accountForTry(nTry);
        const bool known = std::any_of(out.cbegin(), out.cend(),
            [&a](const MariaDbAccount &b) { return a.user == b.user && a.password == b.password; });
        if (!known)
            out.append(a);
    }
    return out;
}

QList<CatalogTable> CatalogTables()
{
    QList<CatalogTable> out;
    try {
        if (!isConnected())
            return out;
        auto rs = state().cn->OpenSchema(platform::ado::adSchemaTables);
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append(
                { rs->value(u"TABLE_NAME"_s).toString(), rs->value(u"TABLE_TYPE"_s).toString() });
    } catch (const OvError &) { }
    return out;
}

void setStatementObserver(StatementObserver observer)
{
    state().observer = std::move(observer);
}

void beginUpdateLog()
{
    state().log = UpdateLog { true, 0, 0, 0 };
}

int endUpdateLog()
{
    UpdateLog &log = state().log;
    log.active = false;
    return log.failures;
}

int updateFailures()
{
    return state().log.failures;
}

int updateStatements()
{
    return state().log.statements;
}

QString updateLogPath()
{
    return L::paths().data + u"/AdminUpdate.log"_s;
}

namespace detail {
void setLogStep(long version)
{
    state().log.step = version;
}
} // namespace detail

} // namespace Admin::L_Ado
