#pragma once

// Internal to running one statement (OdbcStatement.cpp): binding its parameters
// (OdbcParameters.cpp) and fetching its rows in blocks (OdbcFetch.cpp).

#include "platform/core/ado/OdbcInternal.h"

#include <functional>

namespace platform::ado {

// The most rows one fetch brings; the session's row-status array holds that many.
constexpr SQLULEN MaxBlockRows = 1000;

// What a bound parameter points at: it lives until the statement has run.
struct ParamBuffer
{
    QByteArray bytes;
    qint64 i = 0;
    quint64 u = 0;
    double d = 0;
    SQL_DATE_STRUCT date {};
    SQL_TIME_STRUCT time {};
    SQL_TIMESTAMP_STRUCT ts {};
    SQLLEN ind = 0;
};

SQLRETURN bindParameter(SQLHSTMT st, SQLUSMALLINT n, const QVariant &v, ParamBuffer &b);

// Describes and binds the ncols columns of the result, then fetches its rows block by block
// into data; progress after every block, cancelled asked after every block. utf8: the session
// talks UTF-8 (names come narrow); fetched is where the handle reports the rows of each fetch
// (SQL_ATTR_ROWS_FETCHED_PTR).
bool fetchAll(SQLHSTMT st, SQLSMALLINT ncols, bool utf8, const SQLULEN &fetched,
    Recordset::Data &data, const ProgressFn &progress, const std::function<bool()> &cancelled,
    StatementResult &res);

} // namespace platform::ado
