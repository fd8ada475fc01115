// Fetching a result's rows in blocks into the column store.

#include "platform/core/ado/OdbcStatement.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::ado {

namespace {

constexpr SQLLEN MaxBoundText = 4096; // longer cells come by SQLGetData
constexpr size_t BlockBytes = 8u << 20;

struct Binding
{
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN elem = 0; // bytes per row
    // Not zero-filled: a block is sized for the largest rows, and a short result should not pay
    // for clearing megabytes the driver never writes.
    std::unique_ptr<char[]> buf;
    std::unique_ptr<SQLLEN[]> ind; // likewise: the driver writes one for every row it fetches
};

QString wideText(const SQLWCHAR *s, qsizetype n)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s), n);
}

QString colAttrText(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT field, bool utf8)
{
    SQLSMALLINT len = 0;
    if (utf8) {
        char buf[1024];
        if (!SQL_SUCCEEDED(SQLColAttribute(st, col, field, buf, sizeof buf, &len, nullptr)))
            return {};
        return QString::fromUtf8(buf, std::min<qsizetype>(len, qsizetype(sizeof buf) - 1));
    }
    SQLWCHAR buf[256];
    if (!SQL_SUCCEEDED(SQLColAttributeW(st, col, field, buf, sizeof buf, &len, nullptr)))
        return {};
    return wideText(buf, std::min<qsizetype>(len / qsizetype(sizeof(SQLWCHAR)), 255));
}

// The column's name, size, digits and nullability (SQLDescribeCol).
bool describeColumn(SQLHSTMT st, SQLUSMALLINT col, bool utf8, QString *name, SQLSMALLINT *sqlType,
    SQLULEN *size, SQLSMALLINT *digits, SQLSMALLINT *nullable)
{
    SQLSMALLINT nameLen = 0;
    if (utf8) {
        std::vector<SQLCHAR> text(512);
        SQLRETURN r = SQLDescribeCol(st, col, text.data(), SQLSMALLINT(text.size()), &nameLen,
            sqlType, size, digits, nullable);
        if (SQL_SUCCEEDED(r) && nameLen >= SQLSMALLINT(text.size())) {
            text.resize(size_t(nameLen) + 1);
            r = SQLDescribeCol(st, col, text.data(), SQLSMALLINT(text.size()), &nameLen, sqlType,
                size, digits, nullable);
        }
        if (!SQL_SUCCEEDED(r))
            return false;
        *name = QString::fromUtf8(reinterpret_cast<const char *>(text.data()),
            std::min<qsizetype>(nameLen, qsizetype(text.size()) - 1));
        return true;
    }
    std::vector<SQLWCHAR> text(256);
    SQLRETURN r = SQLDescribeColW(
        st, col, text.data(), SQLSMALLINT(text.size()), &nameLen, sqlType, size, digits, nullable);
    if (!SQL_SUCCEEDED(r))
        return false;
    if (nameLen >= SQLSMALLINT(text.size())) {
        text.resize(size_t(nameLen) + 1);
        SQLDescribeColW(st, col, text.data(), SQLSMALLINT(text.size()), &nameLen, sqlType, size,
            digits, nullable);
    }
    *name = wideText(text.data(), nameLen);
    return true;
}

SQLLEN colAttrNum(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT field)
{
    SQLLEN v = 0;
    SQLColAttributeW(st, col, field, nullptr, 0, nullptr, &v);
    return v;
}

bool describe(SQLHSTMT st, SQLUSMALLINT col, bool utf8, Column &c, Binding &b, bool *hasLong)
{
    SQLSMALLINT sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    FieldInfo &f = c.info;
    if (!describeColumn(st, col, utf8, &f.name, &sqlType, &size, &digits, &nullable))
        return false;
    // Each question to the driver costs: only a number column can be unsigned or a counter.
    const bool integer = sqlType == SQL_TINYINT || sqlType == SQL_SMALLINT || sqlType == SQL_INTEGER
        || sqlType == SQL_BIGINT;
    const bool number
        = integer || sqlType == SQL_REAL || sqlType == SQL_FLOAT || sqlType == SQL_DOUBLE;
    const bool isUnsigned = integer && colAttrNum(st, col, SQL_DESC_UNSIGNED) == SQL_TRUE;
    f.type = adoTypeForSql(sqlType, isUnsigned);
    f.definedSize = definedSizeFor(f.type, qint64(size));
    f.precision = int(std::min<SQLULEN>(size, 255));
    f.numericScale = digits;
    f.nullable = nullable != SQL_NO_NULLS;
    f.autoIncrement = number && colAttrNum(st, col, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    f.baseTable = colAttrText(st, col, SQL_DESC_BASE_TABLE_NAME, utf8);
    f.baseColumn = colAttrText(st, col, SQL_DESC_BASE_COLUMN_NAME, utf8);
    c.kind = cellKindFor(f.type);
    if (c.kind == CellKind::UInt && f.type != adUnsignedBigInt)
        c.kind = CellKind::Int; // small unsigned values fit the signed store

    switch (c.kind) {
    case CellKind::Bool:
        b.cType = SQL_C_BIT;
        b.elem = 1;
        break;
    case CellKind::Int:
        // Always the signed 64-bit form: the value keeps its sign whatever the driver says
        // about the column's.
        b.cType = SQL_C_SBIGINT;
        b.elem = 8;
        break;
    case CellKind::UInt:
        b.cType = SQL_C_UBIGINT;
        b.elem = 8;
        break;
    case CellKind::Double:
        if (f.type == adSingle) {
            b.cType = SQL_C_FLOAT; // converted through its shortest text below
            b.elem = 4;
        } else if (f.type == adNumeric) {
            b.cType = SQL_C_CHAR;
            b.elem = SQLLEN(std::min<SQLULEN>(size, 64)) + 4;
        } else {
            b.cType = SQL_C_DOUBLE;
            b.elem = 8;
        }
        break;
    case CellKind::Date:
        b.cType = SQL_C_TYPE_DATE;
        b.elem = sizeof(SQL_DATE_STRUCT);
        break;
    case CellKind::DateTime:
        b.cType = SQL_C_TYPE_TIMESTAMP;
        b.elem = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    case CellKind::Time:
        b.cType = SQL_C_CHAR; // TIME columns reach beyond 24 hours
        b.elem = 24;
        break;
    case CellKind::Text:
    case CellKind::Binary: {
        const bool isText = c.kind == CellKind::Text;
        b.cType = isText ? SQL_C_CHAR : SQL_C_BINARY;
        const SQLLEN octets = colAttrNum(st, col, SQL_DESC_OCTET_LENGTH);
        SQLLEN want = octets > 0 ? octets : SQLLEN(std::min<SQLULEN>(size, MaxBoundText) * 4);
        if (want <= 0 || want > MaxBoundText) {
            want = MaxBoundText;
            *hasLong = true;
        }
        b.elem = want + (isText ? 1 : 0);
        break;
    }
    }
    return true;
}

qint64 julianMs(const SQL_TIMESTAMP_STRUCT &t, bool *ok)
{
    const QDate d(t.year, t.month, t.day);
    *ok = d.isValid();
    return d.toJulianDay() * 86400000LL + ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL
        + t.fraction / 1000000u;
}

bool parseTime(const char *s, SQLLEN n, qint64 *ms)
{
    bool neg = false;
    SQLLEN i = 0;
    if (i < n && s[i] == '-') {
        neg = true;
        ++i;
    }
    qint64 part[3] = { 0, 0, 0 };
    for (int k = 0; k < 3; ++k) {
        const SQLLEN start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            part[k] = part[k] * 10 + (s[i++] - '0');
        if (i == start)
            return false;
        if (k < 2 && (i >= n || s[i++] != ':'))
            return false;
    }
    qint64 frac = 0;
    if (i < n && s[i] == '.') {
        int digits = 0;
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            if (digits < 3) {
                frac = frac * 10 + (s[i] - '0');
                ++digits;
            }
        while (digits++ < 3)
            frac *= 10;
    }
    const qint64 v = ((part[0] * 60 + part[1]) * 60 + part[2]) * 1000 + frac;
    *ms = neg ? -v : v;
    return true;
}

double shortestFloat(float f)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Fetches the rest of a long cell with SQLGetData, in pieces, into the heap.
bool fetchLongCell(SQLHSTMT st, SQLUSMALLINT colNo, const Binding &b, QByteArray &heap, Span *span,
    bool *isNull, ErrorList *errors)
{
    const bool isText = b.cType == SQL_C_CHAR;
    std::vector<char> piece(256 * 1024);
    span->offset = heap.size();
    span->length = 0;
    *isNull = false;
    for (;;) {
        SQLLEN got = 0;
        const SQLRETURN r
            = SQLGetData(st, colNo, b.cType, piece.data(), SQLLEN(piece.size()), &got);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r)) {
            *errors = collectErrors(SQL_HANDLE_STMT, st);
            return false;
        }
        if (got == SQL_NULL_DATA) {
            *isNull = true;
            break;
        }
        const SQLLEN capacity = SQLLEN(piece.size()) - (isText ? 1 : 0);
        const bool truncated
            = r == SQL_SUCCESS_WITH_INFO && (got == SQL_NO_TOTAL || got > capacity);
        const SQLLEN n = truncated ? capacity : got;
        if (truncated && got != SQL_NO_TOTAL && heap.capacity() < heap.size() + got)
            heap.reserve(heap.size() + got);
        heap.append(piece.data(), n);
        span->length += n;
        if (!truncated)
            break;
    }
    return true;
}

} // namespace

bool fetchAll(SQLHSTMT st, SQLSMALLINT ncols, bool utf8, const SQLULEN &fetched,
    Recordset::Data &data, const ProgressFn &progress, const std::function<bool()> &cancelled,
    StatementResult &res)
{
    data.cols.resize(size_t(ncols));
    std::vector<Binding> binds(static_cast<size_t>(ncols));
    size_t rowBytes = 0;
    bool hasLong = false;
    for (SQLSMALLINT i = 0; i < ncols; ++i) {
        if (!describe(
                st, SQLUSMALLINT(i + 1), utf8, data.cols[size_t(i)], binds[size_t(i)], &hasLong)) {
            res.errors = collectErrors(SQL_HANDLE_STMT, st);
            return false;
        }
        rowBytes += size_t(binds[size_t(i)].elem) + sizeof(SQLLEN);
    }
    // A cell longer than its buffer is read with SQLGetData, which needs the row to be the
    // only one of its rowset: this driver loses its place when SQLSetPos picks a row.
    const SQLULEN block = hasLong
        ? 1
        : std::clamp<SQLULEN>(
            SQLULEN(BlockBytes / std::max<size_t>(rowBytes, 1)), 16, MaxBlockRows);
    // Most results are a row or a few, and both the driver's fetch and the buffers cost with
    // the rowset size: the first rowset is a short one, the rest take the whole block.
    SQLULEN rowset = std::min<SQLULEN>(block, 16);
    const auto bindRows = [&](SQLULEN rows) {
        SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
        for (SQLSMALLINT i = 0; i < ncols; ++i) {
            Binding &b = binds[size_t(i)];
            b.buf.reset(new char[size_t(b.elem) * rows]);
            b.ind.reset(new SQLLEN[rows]);
            if (!SQL_SUCCEEDED(SQLBindCol(
                    st, SQLUSMALLINT(i + 1), b.cType, b.buf.get(), b.elem, b.ind.get()))) {
                res.errors = collectErrors(SQL_HANDLE_STMT, st);
                return false;
            }
        }
        return true;
    };
    if (!bindRows(rowset))
        return false;
    for (;;) {
        const SQLRETURN r = SQLFetch(st);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r)) {
            res.errors = collectErrors(SQL_HANDLE_STMT, st);
            return false;
        }
        const size_t n = fetched;
        for (SQLSMALLINT ci = 0; ci < ncols; ++ci) {
            Column &c = data.cols[size_t(ci)];
            const Binding &b = binds[size_t(ci)];
            c.reserve(size_t(data.rows) + n);
            for (size_t r0 = 0; r0 < n; ++r0) {
                const SQLLEN ind = b.ind[r0];
                const char *p = b.buf.get() + r0 * size_t(b.elem);
                if (ind == SQL_NULL_DATA) {
                    c.appendNull();
                    continue;
                }
                bool null = false;
                switch (c.kind) {
                case CellKind::Bool:
                    c.ints.push_back(*reinterpret_cast<const unsigned char *>(p) ? 1 : 0);
                    break;
                case CellKind::Int:
                case CellKind::UInt: {
                    qint64 v;
                    std::memcpy(&v, p, 8);
                    c.ints.push_back(v);
                    break;
                }
                case CellKind::Double: {
                    double v = 0;
                    if (b.cType == SQL_C_FLOAT) {
                        float f;
                        std::memcpy(&f, p, 4);
                        v = shortestFloat(f);
                    } else if (b.cType == SQL_C_DOUBLE) {
                        std::memcpy(&v, p, 8);
                    } else {
                        const SQLLEN len = std::min(ind, b.elem - 1);
                        std::from_chars(p, p + len, v);
                    }
                    c.dbls.push_back(v);
                    break;
                }
                case CellKind::Date: {
                    SQL_DATE_STRUCT d;
                    std::memcpy(&d, p, sizeof d);
                    const QDate qd(d.year, d.month, d.day);
                    null = !qd.isValid();
                    c.ints.push_back(qd.toJulianDay());
                    break;
                }
                case CellKind::DateTime: {
                    SQL_TIMESTAMP_STRUCT t;
                    std::memcpy(&t, p, sizeof t);
                    bool ok = false;
                    c.ints.push_back(julianMs(t, &ok));
                    null = !ok;
                    break;
                }
                case CellKind::Time: {
                    qint64 ms = 0;
                    null = !parseTime(p, std::min(ind, b.elem - 1), &ms);
                    c.ints.push_back(ms);
                    break;
                }
                case CellKind::Text:
                case CellKind::Binary: {
                    const SQLLEN cap = b.elem - (c.kind == CellKind::Text ? 1 : 0);
                    Span s;
                    if (ind == SQL_NO_TOTAL || ind > cap) {
                        if (!fetchLongCell(
                                st, SQLUSMALLINT(ci + 1), b, data.heap, &s, &null, &res.errors))
                            return false;
                    } else {
                        s.offset = data.heap.size();
                        s.length = ind;
                        data.heap.append(p, ind);
                    }
                    c.spans.push_back(s);
                    break;
                }
                }
                c.nulls.push_back(null ? 1 : 0);
            }
        }
        data.rows += qint64(n);
        if (progress)
            progress(data.rows);
        if (cancelled()) {
            res.cancelled = true;
            return false;
        }
        if (n < rowset)
            break; // a short rowset is the last one: no fetch only to hear there is no more
        if (rowset < block) {
            rowset = block;
            if (!bindRows(rowset))
                return false;
        }
    }
    return true;
}

} // namespace platform::ado
