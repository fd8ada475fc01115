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
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
        res.errors = collectErrors(SQL_HANDLE_DBC, dbc);
        return res;
    }
    {
        std::lock_guard g(runningLock);
        running = st;
    }
    struct Cleanup
    {
        Impl *impl;
        SQLHSTMT st;
        ~Cleanup()
        {
            std::lock_guard g(impl->runningLock);
            impl->running = SQL_NULL_HSTMT;
            SQLFreeHandle(SQL_HANDLE_STMT, st);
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
    SQLSetStmtAttr(
        st, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);

    SQLRETURN r;
    std::vector<ParamBuffer> buffers(size_t(params.size()));
    if (params.isEmpty()) {
        r = SQLExecDirectW(st, const_cast<SQLWCHAR *>(wide(sql)), SQL_NTS);
    } else {
        r = SQLPrepareW(st, const_cast<SQLWCHAR *>(wide(sql)), SQL_NTS);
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
        if (!fetchAll(st, ncols, *data, progress, cancelled, res)) {
            if (res.cancelled && res.errors.isEmpty())
                res.errors = { makeError(
                    err::E_FAIL_, QStringLiteral("Operation cancelled."), QStringLiteral("ODBC")) };
            return res;
        }
        res.data = std::move(data);
    }
    // Further results (a procedure's row sets, then its closing status) follow only a result
    // with rows. After a statement without rows SQLMoreResults is never called: the driver
    // cuts a CREATE TRIGGER or CREATE EVENT body at its ";" and crashes in SQLMoreResults
    // once the body holds two of them.
    while (ncols > 0) {
        SQLCloseCursor(st);
        if (!SQL_SUCCEEDED(SQLMoreResults(st)) || !SQL_SUCCEEDED(SQLNumResultCols(st, &ncols)))
            break;
    }
    if (cancelled()) {
        res.cancelled = true;
        res.data.reset();
        res.errors = { makeError(
            err::E_FAIL_, QStringLiteral("Operation cancelled."), QStringLiteral("ODBC")) };
    }
    return res;
}

} // namespace platform::ado
