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
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWidget>

#include <memory>
#include <optional>

#include <signal.h>

namespace Admin::L_Ado {

using namespace Qt::StringLiterals;
using OvObjects::MariaDbAccount;
using OvObjects::MariaDbServer;
namespace File = OvObjects::Ov_M_File;

namespace {

constexpr int kAccounts = 3; // accountForTry's turn
constexpr int kConnectRounds = 2;
constexpr int kStopTimeoutMs = 30000;
constexpr long kUnknownDatabase = 1049;
constexpr long kClosed = 3709; // ADO's "the connection is closed"
// Limits of the driver: a long step of the update may read for many minutes.
constexpr int kConnectSeconds = 10;
constexpr int kReadSeconds = 3600;
constexpr int kWriteSeconds = 600;
constexpr int kProbeMs = 4000;

struct UpdateLog
{
    bool active = false;
    int failures = 0;
    int statements = 0;
    long step = 0;
    QList<Refusal> refusals;
};

struct State
{
    std::unique_ptr<platform::ado::Connection> cn;
    std::unique_ptr<MariaDbAccount> account; // the one that opened the connection
    StatementObserver observer;
    UpdateLog log;
    QString connectFailure;
    bool ownServer = false; // Connect's connection, on the installation's own server
    bool lost = false; // a lost-connection error came: no statement is sent any more
    // The server this run started, with the port and data directory it was started on: the
    // only one the end of the run stops.
    std::optional<MariaDbServer> started;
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
    long native = 0;
    if (platform::ado::Connection *cn = state().cn.get(); cn && !cn->Errors().isEmpty())
        native = cn->Errors().constFirst().nativeError;
    log.refusals.append({ log.step, masked(sql).simplified(), native, masked(e.description) });
    if (L::paths().data.isEmpty())
        return;
    const QString when = platform::Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    QString line
        = when + u" version "_s + QString::number(log.step) + u": "_s + masked(sql).simplified();
    line += u"\r\n    error "_s + QString::number(native) + u": "_s + masked(e.description);
    platform::text::appendLine(updateLogPath(), line);
}

// The server's codes for a connection that is gone: server gone away, lost during a query,
// cannot connect (again), killed, disconnected for inactivity; and the driver's link
// failures.
bool lostConnectionError()
{
    const platform::ado::Connection *cn = state().cn.get();
    if (!cn || cn->Errors().isEmpty())
        return false;
    static const QList<long> codes { 1927, 2002, 2003, 2006, 2013, 2055, 4031 };
    for (const platform::ado::Error &e : cn->Errors()) {
        if (codes.contains(e.nativeError) || e.sqlState == u"08S01"_s || e.sqlState == u"08003"_s
            || e.sqlState == u"08007"_s)
            return true;
    }
    return false;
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
    if (s.lost)
        throw ConnectionLost { connectionLostText() };
    if (s.observer)
        s.observer(sql);
    if (s.log.active)
        ++s.log.statements;
    try {
        if (!s.cn || !s.cn->isOpen())
            throw OvError(kClosed,
                u"The connection cannot be used to perform this operation. It is either closed "
                u"or invalid in this context."_s,
                u"ADODB.Connection"_s);
        return params.isEmpty() ? s.cn->Execute(sql) : s.cn->Execute(sql, params);
    } catch (const OvError &e) {
        if (failure == Failure::Logged)
            logFailure(sql, e);
        // No connection at all is an answer ("not connected"); one that went is lost.
        if ((s.cn && !s.cn->isOpen()) || lostConnectionError()) {
            s.lost = true;
            throw ConnectionLost { connectionLostText() };
        }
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
    switch (nTry % kAccounts) {
    case 1:
        return { u"root"_s, databasePassword() };
    case 2:
        return { u"root"_s, QString() };
    default:
        return networkAccount();
    }
}

MariaDbAccount networkAccount()
{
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

bool OpenConnection(const platform::ado::ConnectionParams &given)
{
    State &s = state();
    CloseConnection();
    s.ownServer = false;
    s.lost = false;
    // No connection of the tool waits without end.
    platform::ado::ConnectionParams params = given;
    if (params.connectTimeout <= 0)
        params.connectTimeout = kConnectSeconds;
    if (params.readTimeout <= 0)
        params.readTimeout = kReadSeconds;
    if (params.writeTimeout <= 0)
        params.writeTimeout = kWriteSeconds;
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

QString configuredDatabase()
{
    const QString name = setting(u"Database"_s, u"kivora"_s).trimmed();
    return name.isEmpty() ? u"kivora"_s : name;
}

namespace {

platform::ado::ConnectionParams paramsFor(
    const MariaDbServer &server, const MariaDbAccount &account, const QString &database)
{
    platform::ado::ConnectionParams p;
    p.driver = OvObjects::ServerSettings::odbcDriver(L::paths().settings);
    p.server = server.clientHost();
    p.port = server.options().port;
    p.database = database;
    p.user = account.user;
    p.password = account.password;
    p.connectTimeout = kConnectSeconds;
    p.readTimeout = kReadSeconds;
    p.writeTimeout = kWriteSeconds;
    p.forceTls = OvObjects::ServerSettings::forceTls(L::paths().settings);
    return p;
}

enum class PortUse {
    Free, // nothing listens
    MariaDb, // a server's greeting came
    Other, // something took the connection and said nothing a server says, or nothing at all
};

// What listens on the port, asked directly and within a few seconds: the driver's own
// connect may wait a long time on a program that takes the connection and never answers.
PortUse probePort(const QString &host, int port)
{
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    if (!socket.waitForConnected(kProbeMs))
        return socket.error() == QAbstractSocket::ConnectionRefusedError ? PortUse::Free
                                                                         : PortUse::Other;
    // The greeting: three bytes of length, sequence 0, then protocol 10 (or an error
    // packet, as a server that refuses this host sends).
    QByteArray head;
    QElapsedTimer t;
    t.start();
    while (head.size() < 5 && t.elapsed() < kProbeMs) {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(kProbeMs - t.elapsed())))
            head += socket.read(5 - head.size());
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    socket.abort();
    if (head.size() == 5 && head.at(3) == 0 && (head.at(4) == 10 || uchar(head.at(4)) == 0xff))
        return PortUse::MariaDb;
    return PortUse::Other;
}

QString sameFolder(const QString &path)
{
    QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

enum class Identity {
    Ours,
    Foreign,
    Unreachable, // no answer: the next try may have one
    Refused, // the server answered and refused the account
};

// Whether the server that answers is this installation's: on the server PC its data
// directory is ours; elsewhere the configured database holds the step table. Nothing is
// changed on a server that fails the check.
Identity identify(const MariaDbServer &server, const MariaDbAccount &account, QString *who)
{
    platform::ado::Connection bare;
    bare.setConnectionTimeout(5);
    try {
        bare.Open(paramsFor(server, account, QString()).toConnectionString());
    } catch (const OvError &) {
        // 1045: a server that answers and refuses the account's password.
        const bool refused = !bare.Errors().isEmpty()
            && (bare.Errors().constFirst().nativeError == 1045
                || bare.Errors().constFirst().nativeError == 1698);
        return refused ? Identity::Refused : Identity::Unreachable;
    }
    QString datadir;
    QString version;
    try {
        auto rs = bare.Execute(u"SELECT @@datadir, @@version"_s);
        if (rs && !rs->Eof()) {
            datadir = rs->Fields(0).Value().toString();
            version = rs->Fields(1).Value().toString();
        }
    } catch (const OvError &) { }
    *who = u"data directory "_s + (datadir.isEmpty() ? u"?"_s : datadir) + u", version "_s
        + (version.isEmpty() ? u"?"_s : version);
    bool ours = false;
    if (ConnectionType() == ct_ThisPc) {
        ours = !datadir.isEmpty() && sameFolder(datadir) == sameFolder(server.options().dataDir);
    } else {
        try {
            auto rs = bare.Execute(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                   u"WHERE TABLE_SCHEMA = ? AND TABLE_NAME = '_actualizacion'"_s,
                QVariantList { configuredDatabase() });
            ours = rs && !rs->Eof() && rs->Fields(0).Value().toLongLong() > 0;
        } catch (const OvError &) { }
    }
    try {
        bare.Close();
    } catch (const OvError &) { }
    return ours ? Identity::Ours : Identity::Foreign;
}

// False when the address is a numeric one this PC does not have: a server cannot listen
// there. Names are left to the server (looking them up is no business of a start).
bool localAddress(const QString &address)
{
    const QHostAddress a(address);
    if (a.isNull())
        return true;
    QTcpServer probe;
    if (probe.listen(a, 0))
        return true;
    return probe.serverError() != QAbstractSocket::SocketAddressNotAvailableError;
}

// The process on the server's own data directory, by its pid file; 0 when there is none.
qint64 processOf(const MariaDbServer &server)
{
    QFile pidFile(server.pidFilePath());
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
    if (pid <= 0 || !cmdline.open(QIODevice::ReadOnly))
        return 0;
    const bool ours = cmdline.readAll().split('\0').contains(
        QFile::encodeName(u"--datadir="_s + server.options().dataDir));
    return ours ? pid : 0;
}

bool ended(qint64 pid)
{
    QElapsedTimer t;
    t.start();
    while (QFileInfo::exists(u"/proc/%1"_s.arg(pid)) && t.elapsed() < kStopTimeoutMs)
        QThread::msleep(50);
    return !QFileInfo::exists(u"/proc/%1"_s.arg(pid));
}

// Stops a server this run started, politely first, else by its process; true when its
// process is gone. Only the process on the server's own data directory is ever signalled.
bool stopStarted(const MariaDbServer &server, const QList<MariaDbAccount> &accounts, int waitMs)
{
    MariaDbServer s = server;
    const qint64 pid = processOf(server);
    for (const MariaDbAccount &account : accounts) {
        if (s.stop(account, waitMs))
            return pid <= 0 || ended(pid);
    }
    if (pid <= 0)
        return !s.ping(accounts.constFirst());
    ::kill(pid_t(pid), SIGTERM);
    return ended(pid);
}

} // namespace

QString connectFailure()
{
    return state().connectFailure;
}

bool Connect()
{
    setHourglass(true);
    State &s = state();
    s.connectFailure.clear();
    MariaDbServer server = localServer();
    const int port = server.options().port;
    const QString bind = server.options().bindAddress.trimmed();
    if (!bind.isEmpty() && !localAddress(bind)) {
        s.connectFailure = u"the BindAddress "_s + bind
            + u" of Kivora.ini is not an address of this PC: the database server cannot "
              u"listen there."_s;
        setHourglass(false);
        return false;
    }
    const PortUse before = probePort(server.clientHost(), port);
    if (before == PortUse::Other) {
        s.connectFailure = u"port "_s + QString::number(port)
            + u" is in use by another program; nothing was changed."_s;
        setHourglass(false);
        return false;
    }
    // The server PC's server speaks TLS with a certificate of its own; without one the
    // other PCs cannot connect, which the box says, and this PC still can.
    if (ConnectionType() == ct_ThisPc && !server.makeCertificate())
        platform::ui::MsgBox(u"The database server has no certificate: "_s + server.lastError(),
            platform::ui::vbExclamation);
    // The installation's key, which seals the branch's account passwords, is made here once.
    const QString keyFile = L::paths().data + u"/Kivora.key"_s;
    QString keyError;
    if (ConnectionType() == ct_ThisPc && !L::paths().data.isEmpty() && !QFileInfo::exists(keyFile)
        && !platform::Secret::makeKey(keyFile, &keyError))
        platform::ui::MsgBox(u"The installation's key could not be made: "_s + keyError,
            platform::ui::vbExclamation);
    // A server that cannot start is no error here: the tries below tell.
    const bool startedHere = server.start(accountForTry(1)) && before == PortUse::Free;
    const QString startError = server.lastError();
    OvObjects::Ov_M_Application::App_Wait(1);

    bool open = false;
    bool foreign = false;
    bool refused = false;
    QString who;
    // Each round tries the accounts in turn; one that is refused gives way to the next at
    // once, a server that does not answer yet is waited for.
    const int tries = kConnectRounds * kAccounts;
    for (int nTry = 1; nTry <= tries && !open && !foreign; ++nTry) {
        const MariaDbAccount account = accountForTry(nTry);
        // With an empty configured password the first two accounts are one.
        if (nTry % kAccounts == 2 && account.password == accountForTry(1).password)
            continue;
        Identity found = identify(server, account, &who);
        switch (found) {
        case Identity::Foreign:
            foreign = true;
            break;
        case Identity::Ours:
            open = OpenConnection(paramsFor(server, account, configuredDatabase()));
            s.ownServer = open && ConnectionType() == ct_ThisPc;
            break;
        case Identity::Refused:
            refused = true;
            break;
        case Identity::Unreachable:
            break;
        }
        if (!open && !foreign && found != Identity::Refused && nTry < tries)
            OvObjects::Ov_M_Application::App_Wait(2);
    }
    if (foreign) {
        s.connectFailure = u"the server on port "_s + QString::number(port)
            + u" is not this installation's ("_s + who + u"); nothing was changed."_s;
    } else if (!open && refused) {
        s.connectFailure = u"the database server on port "_s + QString::number(port)
            + u" refused the password: the one of Kivora.ini (DbPassword) or "
              u"KIVORA_DB_PASSWORD is not the server's."_s;
    } else if (!open) {
        s.connectFailure = u"the database server does not answer on port "_s + QString::number(port)
            + (startError.isEmpty() ? u"."_s : u" ("_s + startError.simplified() + u")."_s);
    }
    // A server this run started and cannot use does not stay behind.
    if (!open && startedHere)
        stopStarted(server, stopAccounts(), 10000);
    if (open && startedHere)
        s.started = server;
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
    State &s = state();
    const QList<MariaDbAccount> accounts = stopAccounts();
    CloseConnection();
    if (!s.started)
        return true;
    const MariaDbServer server = *s.started;
    s.started.reset();
    try {
        return stopStarted(server, accounts, kStopTimeoutMs);
    } catch (...) {
        return false;
    }
}

ServerOnPort serverOnPort()
{
    const MariaDbServer server = localServer();
    bool answers = false;
    for (const MariaDbAccount &account : stopAccounts()) {
        QString who;
        switch (identify(server, account, &who)) {
        case Identity::Ours:
            return ServerOnPort::Ours;
        case Identity::Foreign:
            return ServerOnPort::Foreign;
        case Identity::Refused:
            answers = true;
            break;
        case Identity::Unreachable:
            break;
        }
    }
    // A server that refuses every account cannot be told apart: the stop will fail on it.
    return answers || server.ping(stopAccounts().constFirst()) ? ServerOnPort::Ours
                                                               : ServerOnPort::None;
}

void forgetStartedServer()
{
    state().started.reset();
}

bool isConnected()
{
    return state().cn && state().cn->isOpen();
}

bool connectionLost()
{
    return state().lost;
}

bool checkConnection()
{
    if (state().lost)
        return false;
    if (!isConnected()) {
        state().lost = state().cn != nullptr;
        return false;
    }
    try {
        detail::run(u"SELECT 1"_s, {}, detail::Failure::Quiet);
        return true;
    } catch (const ConnectionLost &) {
        return false;
    } catch (const OvError &) {
        // An answer, even a refusal, is a server that is there.
        return true;
    }
}

QString connectionLostText()
{
    return u"The connection to the database server was lost: the operation stopped. Close "
           u"Admin and start it again."_s;
}

bool onInstallationServer()
{
    return isConnected() && state().ownServer;
}

QList<RootAccount> rootAccounts()
{
    QList<RootAccount> out;
    try {
        auto rs = detail::run(u"SELECT Host, IF(authentication_string = '' AND Password = '', "
                              u"0, 1) FROM mysql.user WHERE User = 'root' ORDER BY Host"_s,
            {}, detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append({ rs->Fields(0).Value().toString(), rs->Fields(1).Value().toInt() != 0 });
    } catch (const OvError &) {
        out.clear();
    }
    return out;
}

platform::ado::Connection *connection()
{
    return state().cn.get();
}

MariaDbAccount connectedAccount()
{
    const State &s = state();
    return s.account ? *s.account : networkAccount();
}

bool connectedAsRoot()
{
    const State &s = state();
    return isConnected() && s.account && s.account->user == u"root"_s;
}

QList<MariaDbAccount> stopAccounts()
{
    // The update may have given the connected account a new password (the accounts step),
    // so the other accounts of the connection's alternation are tried after it.
    QList<MariaDbAccount> out { connectedAccount() };
    for (int nTry = 1; nTry <= kAccounts; ++nTry) {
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
    state().log = UpdateLog { true, 0, 0, 0, {} };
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

QList<Refusal> updateRefusals()
{
    return state().log.refusals;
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
