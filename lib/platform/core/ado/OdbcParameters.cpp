// A statement's parameters, bound to the ODBC types their values have.

#include "platform/core/ado/OdbcStatement.h"

#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace platform::ado {

SQLRETURN bindParameter(SQLHSTMT st, SQLUSMALLINT n, const QVariant &v, ParamBuffer &b)
{
    static char empty[1] = { 0 };
    auto text = [&](SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
        b.ind = SQLLEN(b.bytes.size());
        char *p = b.bytes.isEmpty() ? empty : b.bytes.data();
        return SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType,
            std::max<SQLULEN>(size, 1), digits, p, b.ind, &b.ind);
    };
    if (!v.isValid() || v.isNull()) {
        b.ind = SQL_NULL_DATA;
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, empty, 0, &b.ind);
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        b.bytes = v.value<Currency>().toString(QLatin1Char('.')).toLatin1();
        return text(SQL_DECIMAL, 19, 4);
    }
    // Only the 64-bit unsigned kinds can hold more than a signed bigint: the others go
    // signed, so the server's arithmetic on them stays signed.
    const vb::IntegerKind kind = vb::integerKind(v);
    if (kind == vb::IntegerKind::Unsigned && v.metaType().sizeOf() >= 8) {
        b.u = v.toULongLong();
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &b.u, 0, nullptr);
    }
    if (kind != vb::IntegerKind::None || v.metaType().id() == QMetaType::Bool) {
        b.i = v.toLongLong();
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.i, 0, nullptr);
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        b.d = v.toDouble();
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.d, 0, nullptr);
    case QMetaType::QByteArray: {
        b.bytes = v.toByteArray();
        b.ind = SQLLEN(b.bytes.size());
        char *p = b.bytes.isEmpty() ? empty : b.bytes.data();
        return SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
            std::max<SQLULEN>(SQLULEN(b.ind), 1), 0, p, b.ind, &b.ind);
    }
    case QMetaType::QDate: {
        const QDate dt = v.toDate();
        b.date = { SQLSMALLINT(dt.year()), SQLUSMALLINT(dt.month()), SQLUSMALLINT(dt.day()) };
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &b.date, 0, nullptr);
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        b.time = { SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()) };
        return SQLBindParameter(
            st, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0, &b.time, 0, nullptr);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        b.ts = { SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
            SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()),
            SQLUINTEGER(t.msec()) * 1000000u };
        const SQLSMALLINT digits = t.msec() ? 3 : 0;
        return SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP,
            digits ? 23 : 19, digits, &b.ts, 0, nullptr);
    }
    default:
        b.bytes = v.toString().toUtf8();
        return text(
            b.bytes.size() > 65535 ? SQL_LONGVARCHAR : SQL_VARCHAR, SQLULEN(b.bytes.size()), 0);
    }
}

} // namespace platform::ado
