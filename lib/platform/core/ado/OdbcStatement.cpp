// Running one statement on an ODBC session.

#include "platform/core/ado/OdbcStatement.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::ado {

SQLHENV odbcEnvironment()
{
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

StatementResult Connection::Impl::run(const QString &sql, const QVariantList &params,
    int queryTimeout, bool wantRows, const ProgressFn &progress, int generation)
{
    StatementResult res;
    const auto cancelled = [this, generation] { return cancelGeneration.load() != generation; };
    if (cancelled()) {
        res.cancelled = true;
        res.errors = { makeError(
            err::E_FAIL_, QStringLiteral("Operation cancelled."), QStringLiteral("ODBC")) };
        return res;
    }
    if (stmt == SQL_NULL_HSTMT) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
            res.errors = collectErrors(SQL_HANDLE_DBC, dbc);
            stmt = SQL_NULL_HSTMT;
            return res;
        }
        SQLSetStmtAttr(
            stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
        // Where every fetch on the handle reports its rows: the session's own, never freed
        // before the handle.
        rowStatus.resize(MaxBlockRows);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched, 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, rowStatus.data(), 0);
    }
    const SQLHSTMT st = stmt;
    {
        std::lock_guard g(runningLock);
        running = st;
    }
    // Only a statement that went through keeps the handle for the next one; after a failure
    // or a cancel a fresh handle starts clean.
    struct Cleanup
    {
        Impl *impl;
        SQLHSTMT st;
        bool keep = false;
        bool open = true; // a result may still be open on the handle
        bool bound = false; // columns bound to buffers that end with this run
        bool params = false;
        ~Cleanup()
        {
            {
                std::lock_guard g(impl->runningLock);
                impl->running = SQL_NULL_HSTMT;
            }
            if (!keep) {
                impl->dropStatement();
                return;
            }
            if (open)
                SQLFreeStmt(st, SQL_CLOSE);
            if (bound)
                SQLFreeStmt(st, SQL_UNBIND);
            if (params)
                SQLFreeStmt(st, SQL_RESET_PARAMS);
        }
    } cleanup { this, st };

    // The driver ignores SQL_ATTR_QUERY_TIMEOUT; the server's own limit does the work.
    if (queryTimeout != appliedTimeout) {
        const QString set
            = QStringLiteral("SET SESSION max_statement_time = %1").arg(std::max(queryTimeout, 0));
        if (!SQL_SUCCEEDED(SQLExecDirectW(st, const_cast<SQLWCHAR *>(wide(set)), SQL_NTS))) {
            res.errors = collectErrors(SQL_HANDLE_STMT, st);
            return res;
        }
        SQLFreeStmt(st, SQL_CLOSE);
        appliedTimeout = queryTimeout;
    }
    SQLRETURN r;
    std::vector<ParamBuffer> buffers(size_t(params.size()));
    QByteArray utf8;
    if (utf8Session)
        utf8 = sql.toUtf8();
    SQLCHAR *narrow = reinterpret_cast<SQLCHAR *>(utf8.data());
    if (params.isEmpty()) {
        r = utf8Session ? SQLExecDirect(st, narrow, SQL_NTS)
                        : SQLExecDirectW(st, const_cast<SQLWCHAR *>(wide(sql)), SQL_NTS);
    } else {
        cleanup.params = true;
        r = utf8Session ? SQLPrepare(st, narrow, SQL_NTS)
                        : SQLPrepareW(st, const_cast<SQLWCHAR *>(wide(sql)), SQL_NTS);
        for (qsizetype i = 0; SQL_SUCCEEDED(r) && i < params.size(); ++i)
            r = bindParameter(st, SQLUSMALLINT(i + 1), params[i], buffers[size_t(i)]);
        if (SQL_SUCCEEDED(r))
            r = SQLExecute(st);
    }
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
        res.errors = collectErrors(SQL_HANDLE_STMT, st);
        res.cancelled = cancelled();
        return res;
    }
    SQLSMALLINT ncols = 0;
    SQLNumResultCols(st, &ncols);
    if (ncols == 0) {
        SQLLEN count = -1;
        SQLRowCount(st, &count);
        res.recordsAffected = count;
    } else if (wantRows) {
        auto data = std::make_unique<Recordset::Data>();
        cleanup.bound = true;
        if (!fetchAll(st, ncols, utf8Session, rowsFetched, *data, progress, cancelled, res)) {
            if (res.cancelled && res.errors.isEmpty())
                res.errors = { makeError(
                    err::E_FAIL_, QStringLiteral("Operation cancelled."), QStringLiteral("ODBC")) };
            return res;
        }
        res.data = std::move(data);
    }
    // Further results (a procedure's row sets, then its closing status) follow only a result
    // with rows, and SQLMoreResults drops what is left of the current one itself. After a
    // statement without rows it is never called: the driver cuts a CREATE TRIGGER or CREATE
    // EVENT body at its ";" and crashes in SQLMoreResults once the body holds two of them.
    // A statement without rows, or the last of the results, leaves nothing open to close.
    cleanup.open = ncols > 0;
    while (ncols > 0) {
        const SQLRETURN more = SQLMoreResults(st);
        if (more == SQL_NO_DATA) {
            cleanup.open = false;
            break;
        }
        if (!SQL_SUCCEEDED(more) || !SQL_SUCCEEDED(SQLNumResultCols(st, &ncols)))
            break;
    }
    if (cancelled()) {
        res.cancelled = true;
        res.data.reset();
        res.errors = { makeError(
            err::E_FAIL_, QStringLiteral("Operation cancelled."), QStringLiteral("ODBC")) };
        return res;
    }
    cleanup.keep = true;
    return res;
}

void Connection::Impl::dropStatement()
{
    if (stmt == SQL_NULL_HSTMT)
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    stmt = SQL_NULL_HSTMT;
}

} // namespace platform::ado
