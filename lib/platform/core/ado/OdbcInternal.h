#pragma once

// Internals shared by the ODBC implementation files; not for use outside lib/platform/core/ado.

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <sql.h>
#include <sqlext.h>

class QThread;

namespace platform::ado {

// How a column's cells are held.
enum class CellKind : quint8 {
    Int, // ints: signed 64-bit
    UInt, // ints: the bits of an unsigned 64-bit value
    Bool, // ints: 0 or 1
    Double, // dbls
    Text, // spans into the heap, UTF-8
    Binary, // spans into the heap
    Date, // ints: Julian day
    Time, // ints: milliseconds (may pass 24 hours or be negative: TIME columns)
    DateTime, // ints: milliseconds since the Julian day 0
};

struct Span
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct Column
{
    FieldInfo info;
    CellKind kind = CellKind::Text;
    std::vector<qint64> ints;
    std::vector<double> dbls;
    std::vector<Span> spans;
    std::vector<quint8> nulls;

    void reserve(size_t n);
    void appendNull();
    void eraseRow(size_t row);
};

// The rows of a recordset, column-wise, and the current position.
struct Recordset::Data
{
    std::vector<Column> cols;
    QByteArray heap; // text and binary cells of every column
    qint64 rows = 0;
    qint64 pos = 0; // 0: BOF, 1..rows: a record, rows + 1: EOF
    // lower-cased name -> first index with that name; for a fetched recordset made when a
    // wide one is first asked for a name (a narrow one reads its few names instead)
    QHash<QString, int> byName;

    void indexNames();
    // The first column of that name without regard to case; -1 when there is none.
    int indexOf(const QString &name);
    QVariant value(int col, qint64 row) const; // row from 0
    bool isNull(int col, qint64 row) const { return cols[size_t(col)].nulls[size_t(row)] != 0; }
    // Stores a value in a cell (converted to the column's kind); raises on a bad value.
    void setValue(int col, qint64 row, const QVariant &v);
    void appendRow(); // a record of Nulls
    void eraseRow(qint64 row);
    QByteArray bytes(int col, qint64 row) const;
};

// The kind and DataTypeEnum a column of this ODBC type gets.
CellKind cellKindFor(int adoType);
int adoTypeForSql(int sqlType, bool isUnsigned);
long definedSizeFor(int adoType, qint64 columnSize);

// Result of one statement.
struct StatementResult
{
    std::unique_ptr<Recordset::Data> data; // null when the statement returned no columns
    qint64 recordsAffected = -1;
    ErrorList errors;
    bool cancelled = false;
};

// Called from the fetching thread after every block with the rows fetched so far.
using ProgressFn = std::function<void(qint64)>;

// The ODBC session behind a Connection. Every use of the HDBC holds `lock`.
struct Connection::Impl
{
    Connection *q = nullptr;
    SQLHDBC dbc = SQL_NULL_HDBC;
    QMutex lock;
    std::mutex runningLock; // guards `running` against Cancel
    SQLHSTMT running = SQL_NULL_HSTMT; // the statement executing, for Cancel
    std::atomic<int> cancelGeneration { 0 }; // Cancel() counts up: runs begun before stop
    std::atomic<int> pendingAsync { 0 };
    int appliedTimeout = 0; // the session's max_statement_time, in seconds
    // One statement handle serves every statement in turn: allocating one costs more than
    // many a short statement itself. A statement that fails or is cancelled drops it.
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLULEN rowsFetched = 0; // the handle's SQL_ATTR_ROWS_FETCHED_PTR
    std::vector<SQLUSMALLINT> rowStatus; // and its SQL_ATTR_ROW_STATUS_PTR
    // A UTF-8 session, opened through the narrow call: statement texts and column names go
    // through the narrow calls as they are (UTF-8), never converted from and to UTF-16.
    bool utf8Session = false;
    std::vector<QPointer<QThread>> workers;

    // Runs sql on the session (the caller holds `lock`).
    // A run whose `generation` is older than cancelGeneration was cancelled.
    StatementResult run(const QString &sql, const QVariantList &params, int queryTimeout,
        bool wantRows, const ProgressFn &progress, int generation);
    // Frees the kept statement handle (the caller holds `lock`).
    void dropStatement();
};

// The process-wide ODBC environment.
SQLHENV odbcEnvironment();
// Diagnostics of a handle, mapped to ADO numbers.
ErrorList collectErrors(SQLSMALLINT handleType, SQLHANDLE handle);
Error makeError(long number, const QString &description, const QString &source);
// Raises the first error as OvError.
[[noreturn]] void raise(const ErrorList &errors);
[[noreturn]] void raise(long number, const QString &description,
    const QString &source = QStringLiteral("ADODB.Recordset"));

// UTF-16 strings for the wide ODBC calls (SQLWCHAR is 16 bits in unixODBC).
inline const SQLWCHAR *wide(const QString &s)
{
    return reinterpret_cast<const SQLWCHAR *>(s.utf16());
}

// Text form of a cell for GetString / Save.
QString cellText(const Recordset::Data &data, int col, qint64 row);

// ADO XML persistence.
void saveXml(const Recordset::Data &data, const QString &path);
std::unique_ptr<Recordset::Data> loadXml(const QString &path);

} // namespace platform::ado
