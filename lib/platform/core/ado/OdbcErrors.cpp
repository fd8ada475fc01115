// ODBC diagnostics mapped to ADO error numbers, and raising them.

#include "platform/core/ado/OdbcInternal.h"

#include "platform/core/vb/OvError.h"

#include <algorithm>
#include <iterator>

namespace platform::ado {

namespace {

long numberFor(const QString &state, long native)
{
    if (native == 1146 || state == QLatin1String("42S02"))
        return err::DB_E_NOTABLE;
    if (native == 1153 || native == 1301 || native == 1406 || state == QLatin1String("22001"))
        return err::DB_E_ERRORSOCCURRED;
    if (state.startsWith(QLatin1String("23")))
        return err::DB_E_INTEGRITYVIOLATION;
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01") || native == 1969
        || native == 3024 || state == QLatin1String("70100"))
        return err::DB_E_ABORTLIMITREACHED;
    if (state.startsWith(QLatin1String("42")) || state == QLatin1String("37000")
        || state == QLatin1String("21S01") || state == QLatin1String("07002"))
        return err::DB_E_ERRORSINCOMMAND;
    return err::E_FAIL_;
}

} // namespace

ErrorList collectErrors(SQLSMALLINT handleType, SQLHANDLE handle)
{
    ErrorList list;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR msg[1024];
        SQLSMALLINT len = 0;
        const SQLRETURN r = SQLGetDiagRecW(
            handleType, handle, i, state, &native, msg, SQLSMALLINT(std::size(msg)), &len);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        Error e;
        e.sqlState = QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5);
        e.nativeError = native;
        const qsizetype n = std::min<qsizetype>(len, qsizetype(std::size(msg)) - 1);
        e.description = QString::fromUtf16(reinterpret_cast<const char16_t *>(msg), n);
        e.number = numberFor(e.sqlState, e.nativeError);
        e.source = QStringLiteral("ODBC");
        list.append(e);
    }
    if (list.isEmpty())
        list.append(makeError(
            err::E_FAIL_, QStringLiteral("Unspecified ODBC error."), QStringLiteral("ODBC")));
    return list;
}

Error makeError(long number, const QString &description, const QString &source)
{
    Error e;
    e.number = number;
    e.description = description;
    e.source = source;
    return e;
}

void raise(const ErrorList &errors)
{
    const Error e
        = errors.isEmpty() ? makeError(err::E_FAIL_, QString(), QString()) : errors.first();
    throw OvError(e.number, e.description, e.source);
}

void raise(long number, const QString &description, const QString &source)
{
    throw OvError(number, description, source);
}

} // namespace platform::ado
