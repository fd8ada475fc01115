#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The ADO object model the database layer was written against, over ODBC:
// a client-side, static recordset that holds every row of its result.
namespace platform::ado {

class Connection;

// ADO DataTypeEnum values (the codes the callers compare Field::Type() with). adBSTR,
// adFileTime, adGUID and adVarNumeric this server never reports; callers still name them.
enum DataTypeEnum : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adFileTime = 64,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum CursorLocationEnum : int { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : int {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};
enum LockTypeEnum : int {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};
// Command types and execute options share one argument, as in ADO.
enum CommandOptionEnum : int {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdFile = 256,
    adAsyncExecute = 16,
    adAsyncFetch = 32,
    adExecuteNoRecords = 128,
};
enum ObjectStateEnum : int {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8,
};
enum EventStatusEnum : int {
    adStatusOK = 1,
    adStatusErrorsOccurred = 2,
    adStatusCantDeny = 3,
    adStatusCancel = 4,
    adStatusUnwantedEvent = 5,
};
enum PositionEnum : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum SearchDirectionEnum : int { adSearchForward = 1, adSearchBackward = -1 };
enum BookmarkEnum : long { adBookmarkCurrent = 0, adBookmarkFirst = 1, adBookmarkLast = 2 };
enum GetRowsOptionEnum : long { adGetRowsRest = -1 };
enum StringFormatEnum : int { adClipString = 2 };
enum PersistFormatEnum : int { adPersistXML = 1 };
enum SchemaEnum : int { adSchemaColumns = 4, adSchemaTables = 20 };

// Error numbers as VB code sees them in OvError::number (HRESULTs as signed 32-bit values,
// and ADO's own small numbers).
namespace err {
constexpr long adErrInvalidArgument = 3001;
constexpr long adErrNoCurrentRecord = 3021; // "Either BOF or EOF is True..."
constexpr long adErrIllegalOperation = 3219;
constexpr long adErrFeatureNotAvailable = 3251;
constexpr long adErrItemNotFound = 3265;
constexpr long adErrObjectClosed = 3704;
constexpr long adErrObjectOpen = 3705;
constexpr long adErrInvalidConnection = 3709;
constexpr long adErrStillExecuting = 3711;
constexpr long E_FAIL_ = -2147467259; // 0x80004005: any other ODBC failure
constexpr long DB_E_ERRORSINCOMMAND = -2147217900; // 0x80040E14: syntax, unknown column ...
constexpr long DB_E_NOTABLE = -2147217865; // 0x80040E37: no such table
constexpr long DB_E_INTEGRITYVIOLATION = -2147217873; // 0x80040E2F: duplicate key, FK
constexpr long DB_E_ERRORSOCCURRED = -2147217887; // 0x80040E21: value too large (packet)
constexpr long DB_E_ABORTLIMITREACHED = -2147217871; // 0x80040E31: query timeout
constexpr long XACT_E_NOTRANSACTION = -2147168242; // 0x8004D00E: commit/rollback with none
constexpr long XACT_E_XTIONEXISTS = -2147168237; // 0x8004D013: a transaction is already open
} // namespace err

// One entry of a connection's Errors list (ADO's Error object).
struct Error
{
    long number = 0; // as raised in OvError::number; 0: no error
    long nativeError = 0; // the server's error code (1064, 1146, ...)
    QString sqlState; // "42S02"
    QString description; // the driver's message
    QString source; // "ODBC" for driver errors, "ADODB.Recordset" for recordset errors

    bool isError() const { return number != 0; }
};
using ErrorList = QList<Error>;

// What a field knows about its column.
struct FieldInfo
{
    QString name;
    int type = adVarWChar; // DataTypeEnum
    long definedSize = 0; // characters for text, bytes for binary and numbers
    int precision = 0;
    int numericScale = 0;
    bool nullable = true;
    bool autoIncrement = false; // the provider's ISAUTOINCREMENT
    QString baseTable; // as the driver reports it; empty for expressions
    QString baseColumn;
};

class Recordset;

// A field of the current record. A light handle: it reads the recordset's current row
// each time, so keep it only while the recordset is open.
class Field final
{
public:
    Field(const Recordset *rs, int index)
        : m_rs(rs)
        , m_index(index)
    { }

    QString Name() const;
    int Type() const;
    long DefinedSize() const;
    long ActualSize() const; // bytes (binary) or characters (text) of the current value
    int Precision() const;
    int NumericScale() const;
    bool isAutoIncrement() const;
    const FieldInfo &info() const;
    int index() const { return m_index; }

    // Value of the current record: vb::Null() (a QVariant holding nullptr) for NULL; int or
    // uint for the small integer types, qlonglong/qulonglong for 64-bit ones, bool for
    // adBoolean, double for adSingle/adDouble/adNumeric, QString for text, QByteArray for
    // binary, QDate, QTime (a TIME beyond 24 hours: its text), and QDateTime (Qt::UTC: no
    // zone, the value as stored) for timestamps. Zero dates read as Null.
    // Raises adErrNoCurrentRecord at BOF or EOF.
    QVariant Value() const;
    bool isNull() const;
    // Changes the current record in memory only (the recordset writes nothing back).
    void setValue(const QVariant &value) const;

private:
    const Recordset *m_rs;
    int m_index;
};

// Rows of GetRows: indexed [field][row], both from 0, as the VARIANT array was (field, row).
using RowsArray = QList<QVariantList>;

// A client-side static recordset. Open runs the statement and fetches every row before it
// returns (or, asynchronously, before FetchComplete). Navigation, Find and GetRows then work
// on the rows held in memory; the connection is free for other statements.
//
// Errors raise OvError: driver errors with the numbers of err:: and the connection's
// Errors list filled; misuse with ADO's numbers (3021, 3265, 3704, 3705).
class Recordset final : public QObject
{
    Q_OBJECT

public:
    explicit Recordset(QObject *parent = nullptr);
    ~Recordset() override;

    // source: a statement (adCmdText), a table name (adCmdTable: every column and row) or,
    // with adCmdFile, a file saved by Save. With adAsyncExecute the call returns at once,
    // State() is adStateOpen | adStateExecuting until the rows are in, and the completion
    // comes as FetchComplete (and the connection's ExecuteComplete) on this object's thread.
    // cursorType and lockType are accepted for the callers' sake: every recordset is static
    // and held in memory; adLockOptimistic only allows in-memory edits.
    void Open(const QString &source, Connection *activeConnection, int cursorType = adOpenStatic,
        int lockType = adLockReadOnly, int options = adCmdText);
    // The same with values for the "?" markers of the statement (see Connection::Execute).
    void Open(const QString &source, const QVariantList &parameters, Connection *activeConnection,
        int options = adCmdText);
    void Close(); // raises adErrObjectClosed when not open
    int State() const;
    QString Source() const;
    Connection *ActiveConnection() const;
    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }

    // Asynchronous opens: wait at most msecs, processing events; true when complete.
    bool waitForCompletion(int msecs);
    // Stops the connection's asynchronous statements; this open completes with
    // adStatusCancel. Close() instead lets a running open finish and drops its rows.
    void Cancel();

    // Position. RecordCount is -1 while an asynchronous open runs.
    long RecordCount() const;
    // 1-based; adPosBOF / adPosEOF / adPosUnknown when not on a record. Setting it to
    // 1..RecordCount moves there; anything else raises adErrInvalidArgument.
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext(); // at EOF raises adErrNoCurrentRecord
    void MovePrevious(); // at BOF raises adErrNoCurrentRecord
    // From the current record (start adBookmarkCurrent), the first or the last record;
    // moving before the first record stops at BOF, past the last at EOF.
    void Move(long numRecords, long start = adBookmarkCurrent);
    // A bookmark is the record's 1-based position; it stays valid while the recordset is open.
    QVariant Bookmark() const;
    void setBookmark(const QVariant &bookmark);

    // ADO Find: one criterion "column op value", op one of = <> < > <= >= LIKE; the column
    // may be written [in brackets]; text values in single quotes ('' for a quote), dates in
    // #...# or quotes, numbers bare; LIKE takes * or % as wildcard, case-insensitive.
    // Starts skipRecords from start (a bookmark, or the current record when start is
    // invalid) and goes forward or backward; on a match the recordset stands on it and the
    // result is true, otherwise it stands at EOF (forward) or BOF (backward).
    bool Find(const QString &criteria, long skipRecords = 0, int searchDirection = adSearchForward,
        const QVariant &start = {});

    // Fields
    int FieldCount() const; // Fields.Count
    Field Fields(int index) const; // raises adErrItemNotFound out of range
    Field Fields(const QString &name) const; // without regard to case
    int fieldIndex(const QString &name) const; // -1 when there is none
    QVariant value(int index) const { return Fields(index).Value(); }
    QVariant value(const QString &name) const { return Fields(name).Value(); }

    // GetRows: `rows` records (adGetRowsRest: all remaining) from the current one, every
    // field or only `fields` (names or indexes); the recordset ends after the last record
    // read. At BOF/EOF raises adErrNoCurrentRecord.
    RowsArray GetRows(
        long rows = adGetRowsRest, const QVariant &start = {}, const QVariantList &fields = {});
    // GetString(adClipString): the remaining records as text (vb::CStr form), each field
    // followed by the column delimiter but the last, each record by the row delimiter;
    // Null fields give nullExpr. Leaves the recordset at EOF.
    QString GetString(int stringFormat = adClipString, long rows = adGetRowsRest,
        const QString &columnDelimiter = QStringLiteral("\t"),
        const QString &rowDelimiter = QStringLiteral("\r"), const QString &nullExpr = {});

    // In-memory changes (nothing is written to the database): a recordset built with
    // appendField and opened with openLocal, or one opened with adLockOptimistic.
    void appendField(const FieldInfo &info); // only while closed (ADO Fields.Append)
    void openLocal(); // opens a recordset of appended fields, no rows
    void AddNew(); // appends a record and stands on it
    void Update() { } // changes are in place already
    void Delete(); // removes the current record

    // ADO XML persistence (adPersistXML): Save writes the fields and all records;
    // Open(path, nullptr, ..., adCmdFile) reads such a file back.
    void Save(const QString &path, int persistFormat = adPersistXML) const;

signals:
    // Asynchronous opens only: after each block, the rows fetched so far (in both counts).
    void FetchProgress(long progress, long maxProgress, int adStatus);
    void FetchComplete(const platform::ado::Error &error, int adStatus);

public:
    // Internal to the ODBC layer (Connection fills recordsets through it).
    struct Data;
    Data *data() const { return d.get(); }
    void attach(std::unique_ptr<Data> data, Connection *connection, const QString &source);
    int beginAsync(Connection *connection, const QString &source); // returns a ticket
    void finishAsync(int ticket, std::unique_ptr<Data> data, const Error &error, int status);
    void progress(int ticket, long fetched);

private:
    friend class Field;
    void requireOpen() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    void setConnection(Connection *connection);
    void openData(std::unique_ptr<Data> data);

    std::unique_ptr<Data> d;
    QString m_source;
    Connection *m_connection = nullptr; // cleared when the connection goes
    QMetaObject::Connection m_connectionGone;
    int m_state = adStateClosed;
    int m_ticket = 0;
    bool m_local = false; // built with appendField/openLocal or loaded from a file
    int m_cursorLocation = adUseClient;
    int m_lockType = adLockReadOnly;
};

} // namespace platform::ado

Q_DECLARE_METATYPE(platform::ado::Error)
