// ODBC diagnostics mapped to ADO error numbers, and raising them.

#include "platform/core/ado/OdbcInternal.h"

#include "platform/core/ado/DriverError.h"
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
        // The driver may count a message's length in UTF-8 bytes: the text ends at its NUL.
        const qsizetype most = std::min<qsizetype>(len, qsizetype(std::size(msg)) - 1);
        msg[most] = 0;
        const qsizetype n = std::find(msg, msg + most, SQLWCHAR(0)) - msg;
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

bool isConnectionLoss(long nativeError, const QString &sqlState)
{
    // The server's connection killed; the client's: cannot connect, gone away, lost, lost
    // at the address, and its network layer's read and write errors (a broken pipe).
    static constexpr long kNatives[] = { 1927, 2002, 2003, 2006, 2013, 2055, 5013, 5014 };
    return sqlState.startsWith(QLatin1String("08"))
        || std::find(std::begin(kNatives), std::end(kNatives), nativeError) != std::end(kNatives);
}

DriverError::DriverError(long num, QString desc, QString src, long native, QString state)
    : OvError(num, std::move(desc), std::move(src))
    , nativeError(native)
    , sqlState(std::move(state))
{ }

DriverError::~DriverError() = default;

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
    if (e.sqlState.isEmpty())
        throw OvError(e.number, e.description, e.source);
    throw DriverError(e.number, e.description, e.source, e.nativeError, e.sqlState);
}

void raise(long number, const QString &description, const QString &source)
{
    throw OvError(number, description, source);
}

} // namespace platform::ado
