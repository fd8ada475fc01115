#pragma once

#include "platform/core/ado/OdbcRecordset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// ADO Connection over the ODBC API (unixODBC + MariaDB Connector/ODBC).
namespace platform::ado {

// The pieces of a connection string for MariaDB Connector/ODBC. The driver name is a
// setting of the installation, not a constant of the code.
struct ConnectionParams
{
    QString driver = QStringLiteral("MariaDB Unicode");
    QString server = QStringLiteral("localhost");
    int port = 3306;
    QString database;
    QString user;
    QString password;
    quint32 option = 0; // the driver's OPTION bit mask; 0: not written
    // Seconds the driver waits for the server to connect, and for each read and write;
    // 0: not written (the driver's own, which for reads and writes is none).
    int connectTimeout = 0; // CONN_TIMEOUT
    int readTimeout = 0; // READ_TIMEOUT
    int writeTimeout = 0; // WRITE_TIMEOUT
    // TLS: required, and the server's certificate pinned by its SHA-1 fingerprint (hex).
    bool forceTls = false; // FORCETLS
    QString tlsFingerprint; // TLSPEERFP; empty: not pinned
    QString extra; // further "KEY=value;" pairs, passed to the driver as they are

    // DRIVER={...};SERVER=...;PORT=...;DATABASE=...;UID=...;PWD=...;OPTION=...;CHARSET=utf8mb4
    QString toConnectionString() const;
};

// ";FORCETLS=1;TLSPEERFP=..." as the connection strings carry them; empty when neither.
QString tlsPairs(bool forceTls, const QString &fingerprint);

// A column as the catalog (information_schema) describes it.
struct ColumnInfo
{
    QString name;
    int ordinal = 0; // from 1
    QString dataType; // the server's type name: "int", "varchar", ...
    QString columnType; // the full definition: "int(10) unsigned", "varchar(50)"
    int adoType = adVarWChar; // the DataTypeEnum a recordset reports for the column
    long definedSize = 0;
    int precision = 0;
    int numericScale = 0;
    bool nullable = true;
    bool autoIncrement = false;
    bool primaryKey = false;
    QVariant defaultValue; // Null when the column has none
};

// One session with the server. Statements run one at a time on it: a synchronous call made
// while an asynchronous statement runs waits for that statement first.
//
// Every failure raises OvError (number from err::, description the driver's message,
// source "ODBC") after filling Errors(); Execute also emits ExecuteComplete first, with
// adStatusErrorsOccurred, as ADO does.
class Connection final : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override; // cancels and waits for an asynchronous statement, then closes

    // The string as given: it holds the password, so pass it only to Open. Log or show
    // maskedConnectionString() instead.
    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString &connectionString);
    QString maskedConnectionString() const { return maskPassword(m_connectionString); }
    // The same string with the value of every PWD/PASSWORD key replaced by "****".
    static QString maskPassword(const QString &connectionString);

    int ConnectionTimeout() const { return m_connectionTimeout; } // seconds, default 15
    void setConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }
    // Seconds a statement may run before the server stops it (DB_E_ABORTLIMITREACHED);
    // 0, the default, sets no limit, as the driver the system was written for never did.
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int CursorLocation() const { return m_cursorLocation; } // kept for the callers: always
    void setCursorLocation(int location) { m_cursorLocation = location; } // client-side

    // Opens with connectionString (or the one set before). userId/password, when given,
    // become UID/PWD. CHARSET=utf8mb4 is added unless the string names a charset.
    // Raises adErrObjectOpen when already open; a failed open leaves the state closed.
    void Open(const QString &connectionString = {}, const QString &userId = {},
        const QString &password = {});
    void Close(); // an open transaction is rolled back; closing a closed connection is a no-op
    int State() const; // adStateClosed, or adStateOpen (| adStateExecuting while async runs)
    bool isOpen() const;
    // A failure whose diagnostics say the connection was lost (a limit that passed, a server
    // that went away) closes the session: its transaction is gone with it. True from then
    // until the next Open; connectionLost() is emitted once, before the failure is raised.
    bool wasLost() const { return m_lost; }

    // Errors of the last failed operation (cleared when the next operation starts).
    const ErrorList &Errors() const { return m_errors; }

    // ADO Execute: runs sql; the result is an open recordset when the statement returns
    // rows, a closed one otherwise. recordsAffected receives the count of changed (or, with
    // OPTION bit 2, matched) rows, -1 for a statement with rows. options: adCmdText,
    // adCmdTable (sql is a table name), adExecuteNoRecords, adAsyncExecute (returns at once;
    // the recordset is filled and ExecuteComplete emitted when the statement completes).
    std::unique_ptr<Recordset> Execute(
        const QString &sql, qint64 *recordsAffected = nullptr, int options = adCmdText);
    // With values bound to the "?" markers (SQLBindParameter), in order: a Null QVariant
    // gives NULL; bool, the integer types, double, QString (UTF-8), QByteArray (binary),
    // Currency (exact decimal), QDate, QTime and QDateTime are sent with their own types.
    // A "?" inside a quoted literal is not a marker.
    std::unique_ptr<Recordset> Execute(const QString &sql, const QVariantList &parameters,
        qint64 *recordsAffected = nullptr, int options = adCmdText);
    // A statement without rows (any rows are dropped); the result is records affected.
    qint64 executeNoRecords(const QString &sql, const QVariantList &parameters = {});

    // Asynchronous statements: the one running, a bounded wait, and a cancel.
    bool isExecuting() const;
    bool waitForIdle(int msecs); // processes events; true when nothing runs any more
    void Cancel();

    // Transactions. The driver cannot nest them: BeginTrans inside an open transaction
    // raises XACT_E_XTIONEXISTS (0x8004D013) and leaves that transaction open.
    // CommitTrans/RollbackTrans without one raise XACT_E_NOTRANSACTION.
    long BeginTrans(); // 1, the nesting level
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // The id the server assigned to the last AUTO_INCREMENT insert of this session.
    qint64 lastInsertId();

    // Catalog of the current database (TABLE_SCHEMA = DATABASE()).
    QStringList tableNames(bool includeViews = false); // sorted by name
    QList<ColumnInfo> columns(const QString &table); // by ordinal; empty when no table
    bool tableExists(const QString &table); // without regard to case
    // ADO OpenSchema. adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // ("TABLE", "VIEW"), restrictions (catalog, schema, name, type). adSchemaColumns:
    // TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE, DATA_TYPE
    // (DataTypeEnum), CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE,
    // restrictions (catalog, schema, table, column). An empty restriction matches all.
    std::unique_ptr<Recordset> OpenSchema(int schema, const QVariantList &restrictions = {});

signals:
    // Every statement's completion, synchronous or not: records affected (-1 with rows),
    // the first error (number 0 when none), adStatusOK or adStatusErrorsOccurred (or
    // adStatusCancel), and the statement's recordset (nullptr when its owner deleted it).
    void ExecuteComplete(qint64 recordsAffected, const platform::ado::Error &error, int adStatus,
        platform::ado::Recordset *recordset);
    void connectionLost();

public:
    // Internal to the ODBC layer.
    struct Impl;
    Impl *impl() const { return m.get(); }
    // Runs a statement and fills the recordset (when it has rows); used by Recordset::Open.
    // Returns records affected (synchronous runs) or -1.
    qint64 openRecordset(
        Recordset *rs, const QString &sql, const QVariantList &parameters, int options);

private:
    void closeSession(bool deliverCompletions);
    // Closes the session when errors tell of a lost connection.
    void dropWhenLost(const ErrorList &errors);
    // A query of the layer itself (catalog, LAST_INSERT_ID): raises on failure, emits nothing.
    std::unique_ptr<Recordset> quietQuery(const QString &sql, const QVariantList &parameters);

    std::unique_ptr<Impl> m;
    QString m_connectionString;
    ErrorList m_errors;
    int m_connectionTimeout = 15;
    int m_commandTimeout = 0;
    int m_cursorLocation = adUseClient;
    bool m_inTransaction = false;
    bool m_lost = false;
};

} // namespace platform::ado
