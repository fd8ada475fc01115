// How a recordset holds its cells: the type mapping and the column-wise storage.

#include "platform/core/ado/OdbcInternal.h"

#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace platform::ado {

namespace {

const QString kMultiStep
    = QStringLiteral("Multiple-step operation generated errors. Check each status value.");

constexpr qint64 DayMs = 86400000;

} // namespace

// ---- type mapping -----------------------------------------------------------------------

int adoTypeForSql(int sqlType, bool isUnsigned)
{
    switch (sqlType) {
    case SQL_BIT:
        return adBoolean;
    case SQL_TINYINT:
        return isUnsigned ? adUnsignedTinyInt : adTinyInt;
    case SQL_SMALLINT:
        return isUnsigned ? adUnsignedSmallInt : adSmallInt;
    case SQL_INTEGER:
        return isUnsigned ? adUnsignedInt : adInteger;
    case SQL_BIGINT:
        return isUnsigned ? adUnsignedBigInt : adBigInt;
    case SQL_REAL:
        return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return adNumeric;
    // The session's character set is utf8mb4, so every text column is a Unicode one.
    case SQL_CHAR:
    case SQL_WCHAR:
        return adWChar;
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
        return adVarWChar;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return adLongVarWChar;
    case SQL_BINARY:
        return adBinary;
    case SQL_VARBINARY:
        return adVarBinary;
    case SQL_LONGVARBINARY:
        return adLongVarBinary;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return adDBTimeStamp;
    default:
        return adVarWChar;
    }
}

long definedSizeFor(int adoType, qint64 columnSize)
{
    switch (adoType) {
    case adBoolean:
    case adSmallInt:
    case adUnsignedSmallInt:
        return 2;
    case adTinyInt:
    case adUnsignedTinyInt:
        return 1;
    case adInteger:
    case adUnsignedInt:
    case adSingle:
        return 4;
    case adBigInt:
    case adUnsignedBigInt:
    case adDouble:
    case adCurrency:
        return 8;
    case adDBDate:
    case adDBTime:
        return 6;
    case adDBTimeStamp:
        return 16;
    default:
        return long(std::clamp<qint64>(columnSize, 0, 2147483647));
    }
}

CellKind cellKindFor(int adoType)
{
    switch (adoType) {
    case adBoolean:
        return CellKind::Bool;
    case adTinyInt:
    case adUnsignedTinyInt:
    case adSmallInt:
    case adUnsignedSmallInt:
    case adInteger:
    case adUnsignedInt:
    case adBigInt:
        return CellKind::Int;
    case adUnsignedBigInt:
        return CellKind::UInt;
    case adSingle:
    case adDouble:
    case adCurrency:
    case adNumeric:
    case adDecimal:
        return CellKind::Double;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return CellKind::Binary;
    case adDBDate:
        return CellKind::Date;
    case adDBTime:
        return CellKind::Time;
    case adDBTimeStamp:
    case adDate:
        return CellKind::DateTime;
    default:
        return CellKind::Text;
    }
}

// ---- storage ----------------------------------------------------------------------------

namespace {

// Room for n cells, growing geometrically so that block after block costs no copying.
template <typename V> void grow(V &v, size_t n)
{
    if (v.capacity() < n)
        v.reserve(std::max(n, v.capacity() * 2));
}

} // namespace

void Column::reserve(size_t n)
{
    grow(nulls, n);
    switch (kind) {
    case CellKind::Double:
        grow(dbls, n);
        break;
    case CellKind::Text:
    case CellKind::Binary:
        grow(spans, n);
        break;
    default:
        grow(ints, n);
    }
}

void Column::appendNull()
{
    nulls.push_back(1);
    switch (kind) {
    case CellKind::Double:
        dbls.push_back(0);
        break;
    case CellKind::Text:
    case CellKind::Binary:
        spans.push_back({});
        break;
    default:
        ints.push_back(0);
    }
}

void Column::eraseRow(size_t row)
{
    nulls.erase(nulls.begin() + qsizetype(row));
    switch (kind) {
    case CellKind::Double:
        dbls.erase(dbls.begin() + qsizetype(row));
        break;
    case CellKind::Text:
    case CellKind::Binary:
        spans.erase(spans.begin() + qsizetype(row));
        break;
    default:
        ints.erase(ints.begin() + qsizetype(row));
    }
}

namespace {

// Up to this many columns a look-up reads the names one by one, quicker than a hash.
constexpr size_t kNamesReadInTurn = 8;

bool isAscii(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

void Recordset::Data::indexNames()
{
    byName.clear();
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString key = cols[i].info.name.toLower();
        if (!byName.contains(key))
            byName.insert(key, int(i));
    }
}

int Recordset::Data::indexOf(const QString &name)
{
    if (cols.size() > kNamesReadInTurn) {
        if (byName.isEmpty())
            indexNames();
        return byName.value(name.toLower(), -1);
    }
    // Two plain ASCII names compare without regard to case as their lower-cased forms do,
    // without making either.
    const bool ascii = isAscii(name);
    QString lower;
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString &column = cols[i].info.name;
        if (ascii && isAscii(column)) {
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
            continue;
        }
        if (lower.isNull())
            lower = name.toLower();
        if (column.toLower() == lower)
            return int(i);
    }
    return -1;
}

QByteArray Recordset::Data::bytes(int col, qint64 row) const
{
    const Span &s = cols[size_t(col)].spans[size_t(row)];
    return QByteArray(heap.constData() + s.offset, qsizetype(s.length));
}

QVariant Recordset::Data::value(int col, qint64 row) const
{
    const Column &c = cols[size_t(col)];
    if (c.nulls[size_t(row)])
        return vb::Null();
    switch (c.kind) {
    case CellKind::Int: {
        const qint64 v = c.ints[size_t(row)];
        if (c.info.type == adBigInt)
            return QVariant(qlonglong(v));
        if (c.info.type == adUnsignedInt)
            return QVariant(uint(v));
        return QVariant(int(v));
    }
    case CellKind::UInt:
        return QVariant(qulonglong(c.ints[size_t(row)]));
    case CellKind::Bool:
        return QVariant(c.ints[size_t(row)] != 0);
    case CellKind::Double:
        return QVariant(c.dbls[size_t(row)]);
    case CellKind::Text: {
        const Span &s = c.spans[size_t(row)];
        return QVariant(QString::fromUtf8(heap.constData() + s.offset, qsizetype(s.length)));
    }
    case CellKind::Binary:
        return QVariant(bytes(col, row));
    case CellKind::Date:
        return QVariant(QDate::fromJulianDay(c.ints[size_t(row)]));
    case CellKind::Time: {
        const qint64 ms = c.ints[size_t(row)];
        if (ms >= 0 && ms < DayMs)
            return QVariant(QTime::fromMSecsSinceStartOfDay(int(ms)));
        const qint64 a = ms < 0 ? -ms : ms;
        return QVariant(QString::asprintf("%s%02lld:%02lld:%02lld", ms < 0 ? "-" : "", a / 3600000,
            a / 60000 % 60, a / 1000 % 60));
    }
    case CellKind::DateTime: {
        const qint64 ms = c.ints[size_t(row)];
        return QVariant(QDateTime(QDate::fromJulianDay(ms / DayMs),
            QTime::fromMSecsSinceStartOfDay(int(ms % DayMs)), Qt::UTC));
    }
    }
    return {};
}

void Recordset::Data::setValue(int col, qint64 row, const QVariant &v)
{
    Column &c = cols[size_t(col)];
    const size_t r = size_t(row);
    if (!v.isValid() || v.isNull()) {
        c.nulls[r] = 1;
        return;
    }
    const bool isText = v.metaType().id() == QMetaType::QString;
    bool ok = true;
    qint64 i = 0;
    double dbl = 0;
    switch (c.kind) {
    case CellKind::Int:
        i = isText ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        break;
    case CellKind::UInt:
        i = qint64(isText ? v.toString().trimmed().toULongLong(&ok) : v.toULongLong(&ok));
        break;
    case CellKind::Bool:
        if (isText) {
            const QString t = v.toString().trimmed();
            ok = !t.isEmpty();
            i = (t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0
                    && t != QLatin1String("0"))
                ? 1
                : 0;
        } else {
            i = v.toBool() ? 1 : 0;
        }
        break;
    case CellKind::Double:
        dbl = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        break;
    case CellKind::Text:
    case CellKind::Binary: {
        const QByteArray b = c.kind == CellKind::Text ? v.toString().toUtf8() : v.toByteArray();
        c.spans[r] = { heap.size(), b.size() };
        heap.append(b);
        break;
    }
    case CellKind::Date: {
        const QDate d = isText ? QDate::fromString(v.toString().left(10), Qt::ISODate) : v.toDate();
        ok = d.isValid();
        i = d.toJulianDay();
        break;
    }
    case CellKind::Time: {
        const QTime t = isText ? QTime::fromString(v.toString(), Qt::ISODate) : v.toTime();
        ok = t.isValid();
        i = t.msecsSinceStartOfDay();
        break;
    }
    case CellKind::DateTime: {
        QDateTime dt = isText ? QDateTime::fromString(v.toString(), Qt::ISODate) : v.toDateTime();
        if (v.metaType().id() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        ok = dt.isValid();
        i = dt.date().toJulianDay() * DayMs + dt.time().msecsSinceStartOfDay();
        break;
    }
    }
    if (!ok)
        raise(err::DB_E_ERRORSOCCURRED, kMultiStep);
    if (c.kind == CellKind::Double)
        c.dbls[r] = dbl;
    else if (c.kind != CellKind::Text && c.kind != CellKind::Binary)
        c.ints[r] = i;
    c.nulls[r] = 0;
}

void Recordset::Data::appendRow()
{
    for (Column &c : cols)
        c.appendNull();
    ++rows;
}

void Recordset::Data::eraseRow(qint64 row)
{
    for (Column &c : cols)
        c.eraseRow(size_t(row));
    --rows;
}

QString cellText(const Recordset::Data &data, int col, qint64 row)
{
    if (data.isNull(col, row))
        return {};
    const QVariant v = data.value(col, row);
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return vb::CStr(v);
}

} // namespace platform::ado
