#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform::ado {
class Connection;
class Recordset;
struct ConnectionParams;
} // namespace platform::ado

namespace OvObjects {
class MariaDbServer;
struct MariaDbAccount;
} // namespace OvObjects

// The administration tool's own connection module: it starts the installation's server,
// holds the one connection of the run, and runs every statement of the tool. No routine
// raises a failed statement to its caller: results tell.
namespace Admin::L_Ado {

// --- server and connection ----------------------------------------------------------

enum eConnectionType : int {
    ct_RemoteServer = 1,
    ct_ThisPc = 2,
    ct_NetworkShare = 3,
};

// From the settings file's [Database] Server and DataPath.
int ConnectionType();
int ConnectionType(const QString &settingsFile);

// The account of each connection try, in turn: root with the configured password, root
// without one (a server no update has given a password yet), then the network account.
OvObjects::MariaDbAccount accountForTry(int nTry);
// The network account with the configured password.
OvObjects::MariaDbAccount networkAccount();
// [Database] Database of the settings file, default kivora.
QString configuredDatabase();
// The installation's server: its programs, data folder, log and port.
OvObjects::MariaDbServer localServer();

// Starts the server, opens the connection (creating the database on a fresh server) and
// sets the main window's caption. False when no try opened it, and also when the server
// that answers is not this installation's: then nothing is changed on it.
bool Connect();
// Why the last Connect failed, as a sentence's end for "Admin: "; empty after a success.
QString connectFailure();
// Opens the module's connection on an existing server, creating the database when the
// server has none of that name. Used by Connect for each try and by tests.
bool OpenConnection(const platform::ado::ConnectionParams &params);
// Closes the connection and stops the server this run started (on its own port and data
// directory), the account that connected first (bounded); a server the run found running is
// left as it was. Never reports. False when the server the run started is still there.
bool Disconnect();
// What answers on the installation's port: nothing, the installation's own server (its data
// directory checked), or another one.
enum class ServerOnPort { None, Ours, Foreign };
ServerOnPort serverOnPort();
// The server this run started was stopped another way (the window's shutdown).
void forgetStartedServer();
// Closes the connection only.
void CloseConnection();

bool isConnected();

// Raised by every statement of the module from the first lost-connection error on (server
// gone, connection dropped or closed): an operation stops there instead of sending the rest
// into nothing. Deliberately no OvError, so that the routines that take a failed statement
// as an answer let it through. The window and the command line say so.
struct ConnectionLost
{
    QString text;
};
bool connectionLost();
// True when the connection answers a probe; otherwise the connection counts as lost.
bool checkConnection();
// What the user is told when the connection is lost.
QString connectionLostText();
// True while the connection is the one Connect opened on this installation's own server
// (its data directory checked): what changes the server's accounts runs only there.
bool onInstallationServer();
// The hosts of the server's root accounts (localhost, 127.0.0.1, ::1, the host name ...)
// and whether each has a password; empty when they cannot be read.
struct RootAccount
{
    QString host;
    bool hasPassword = false;
};
QList<RootAccount> rootAccounts();
platform::ado::Connection *connection();
// The account that opened the connection (the network account when none did).
OvObjects::MariaDbAccount connectedAccount();
// True when root opened the connection: only root changes the server's accounts.
bool connectedAsRoot();
// The accounts a stop of the server tries, the connected one first.
QList<OvObjects::MariaDbAccount> stopAccounts();

// The database's tables, as the catalog lists them: name and kind ("TABLE", "VIEW").
struct CatalogTable
{
    QString name;
    QString type;
};
QList<CatalogTable> CatalogTables();

// --- statements ----------------------------------------------------------------------

bool Execute(const QString &sSql);
bool ExecuteRs(const QString &sSql);
long GetMax(const QString &sTable, const QString &vField, const QString &sWhere = {});
long GetCount(const QString &sTable, const QString &sWhere = {});
// Opens a recordset on the statement; rs nullptr takes the module's shared recordset and
// hands it back. The rows are held in memory: edits are not written to the database.
long GetRs(const QString &sSql, platform::ado::Recordset *&rs);
// vField: a null QString is "not given" (the first column); an empty one reads the first
// column's name.
QVariant GetValue(const QString &sTable, const QString &sWhere, const QString &vField = QString(),
    const QString &sFieldToRead = {});
QString SqlToMySql(const QString &sSql);

// Every statement text the module sends to the server, in order (tests, traces).
using StatementObserver = std::function<void(const QString &)>;
void setStatementObserver(StatementObserver observer);

// --- schema update -------------------------------------------------------------------

// While an update runs, each failed statement is appended with the server's error to
// Data/AdminUpdate.log. endUpdateLog returns the number of failed statements.
void beginUpdateLog();
int endUpdateLog();
int updateFailures();
// Statements sent since the update log began.
// The statements the update's log holds, in order: the step, the statement (its password
// masked), the server's number and its text.
struct Refusal
{
    long step = 0;
    QString sql;
    long native = 0;
    QString text;
};
QList<Refusal> updateRefusals();
int updateStatements();
QString updateLogPath();

struct SchemaStep
{
    long nVersion = 0;
    long nPublished = 0; // yyyymmdd
    QString sNote;
    std::function<void()> operations; // may be empty: the step only registers
};

// The update runs the steps again on a database whose step table was emptied: a step's
// statements that set values then run only when the same step's change of the schema was
// needed now (the values belong to what it just made).
void setRerun(bool rerun);
bool rerun();

// True when the step has to run (its version is not registered); shows the status line
// and remembers the step so that CompleteStep can register it.
bool RegisterStep(long nVersion, long nPublished, const QString &sNote);
// Writes the version row of the step RegisterStep last let run, after its operations.
void CompleteStep();
// Register, operations, version row: for every step in order. A step whose operations
// raise is not registered and the error goes on to the caller.
void RunSteps(const QList<SchemaStep> &steps);

void LogExec(const QString &sSql);
void CreateTable(const QString &sTable, const QString &sFields, const QString &sPrimaryKey);
void ChangeColumn(const QString &sTable, const QString &sOldName, const QString &sNewName,
    const QString &sType, const QString &sSize = {});
void ModifyColumn(const QString &sTable, const QString &sColumn, const QString &sType, int nSize);
void RenameTable(const QString &sOld, const QString &sNew);
void CreateIndex(const QString &sTable, const QString &sColumn, bool bUnique = false);
void DropIndex(const QString &sTable, const QString &sIndexName);
bool TableExists(const QString &sTable);
bool TableIsEmpty(const QString &sTable);
void EnsureCounter(const QString &sId, long nValue);

// --- blobs ---------------------------------------------------------------------------

enum eBlobAction : long {
    ba_Save = 0,
    ba_Load = 1,
    ba_Delete = 2,
};
bool Blob(long nAction, const QString &sTable, const QString &sId, const QString &sName,
    const QString &sPath);

} // namespace Admin::L_Ado

// The statement texts of the schema helpers, built as the helpers send them.
namespace Admin::Ddl {

QString createTable(const QString &sTable, const QString &sFields, const QString &sPrimaryKey);
// The statements the change runs, in order (already translated).
QStringList changeColumn(const QString &sTable, const QString &sOldName, const QString &sNewName,
    const QString &sType, const QString &sSize);
QString modifyColumn(
    const QString &sTable, const QString &sColumn, const QString &sType, int nSize);
QString renameTable(const QString &sOld, const QString &sNew);
QString createIndex(const QString &sTable, const QString &sColumn, bool bUnique);
QString dropIndex(const QString &sTable, const QString &sIndexName);
QString tableProbe(const QString &sTable);
// The version row; the note goes in as the one bound value.
QString registerInsert(long nVersion, long nPublished);
QString counterInsert(const QString &sId, long nValue);

} // namespace Admin::Ddl
