// Recordset::Find: one "column operator value" criterion over the rows held in memory.

#include "platform/core/ado/OdbcInternal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <optional>

namespace platform::ado {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

struct Criterion
{
    QString column;
    Op op = Op::Eq;
    bool isNull = false; // the value NULL
    bool quoted = false; // the value was a quoted text or a #date#
    QString text; // the value as written (without quotes)
};

[[noreturn]] void badCriteria()
{
    raise(err::adErrInvalidArgument,
        QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                       "in conflict with one another."));
}

Criterion parse(const QString &criteria)
{
    Criterion c;
    const QString s = criteria.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    if (i < n && (s[i] == QLatin1Char('[') || s[i] == QLatin1Char('`'))) {
        const QChar close = s[i] == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
        const qsizetype end = s.indexOf(close, i + 1);
        if (end < 0)
            badCriteria();
        c.column = s.mid(i + 1, end - i - 1);
        i = end + 1;
    } else {
        const qsizetype start = i;
        while (i < n && !s[i].isSpace() && !QStringLiteral("<>=!").contains(s[i]))
            ++i;
        c.column = s.mid(start, i - start);
    }
    if (c.column.isEmpty())
        badCriteria();
    skipBlanks();
    const QString rest = s.mid(i);
    struct
    {
        const char *text;
        Op op;
    } const ops[] = { { "<=", Op::Le }, { ">=", Op::Ge }, { "<>", Op::Ne }, { "!=", Op::Ne },
        { "=", Op::Eq }, { "<", Op::Lt }, { ">", Op::Gt } };
    bool found = false;
    for (const auto &o : ops) {
        if (rest.startsWith(QLatin1String(o.text))) {
            c.op = o.op;
            i += qsizetype(qstrlen(o.text));
            found = true;
            break;
        }
    }
    if (!found) {
        if (!rest.startsWith(QLatin1String("like"), Qt::CaseInsensitive) || rest.size() < 5
            || rest[4].isLetterOrNumber())
            badCriteria();
        c.op = Op::Like;
        i += 4;
    }
    skipBlanks();
    if (i >= n)
        badCriteria();
    const QChar q = s[i];
    if (q == QLatin1Char('\'') || q == QLatin1Char('"') || q == QLatin1Char('#')) {
        c.quoted = true;
        ++i;
        for (;;) {
            if (i >= n)
                badCriteria();
            if (s[i] == q) {
                if (q != QLatin1Char('#') && i + 1 < n && s[i + 1] == q) {
                    c.text += q;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            c.text += s[i++];
        }
        skipBlanks();
        if (i != n)
            badCriteria();
    } else {
        c.text = s.mid(i).trimmed();
        if (c.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            c.isNull = true;
    }
    return c;
}

// Wildcards * and % stand for any run of characters; the rest compares without case.
bool likeMatch(const QString &value, const QString &pattern)
{
    const QString v = value.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    qsizetype vi = 0, pi = 0, starP = -1, starV = 0;
    while (vi < v.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('*') || p[pi] == QLatin1Char('%'))) {
            starP = pi++;
            starV = vi;
        } else if (pi < p.size() && p[pi] == v[vi]) {
            ++pi;
            ++vi;
        } else if (starP >= 0) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == QLatin1Char('*') || p[pi] == QLatin1Char('%')))
        ++pi;
    return pi == p.size();
}

bool holds(Op op, int cmp)
{
    switch (op) {
    case Op::Eq:
        return cmp == 0;
    case Op::Ne:
        return cmp != 0;
    case Op::Lt:
        return cmp < 0;
    case Op::Gt:
        return cmp > 0;
    case Op::Le:
        return cmp <= 0;
    case Op::Ge:
        return cmp >= 0;
    case Op::Like:
        break;
    }
    return false;
}

template <typename T> int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Dates as ISO text, or in #month/day/year# as VB writes them.
std::optional<qint64> dateValueMs(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid()) {
        const QStringList formats = { QStringLiteral("M/d/yyyy H:m:s"), QStringLiteral("M/d/yyyy"),
            QStringLiteral("M/d/yy") };
        for (const QString &f : formats) {
            dt = QLocale::c().toDateTime(text, f);
            if (!dt.isValid()) {
                const QDate d = QLocale::c().toDate(text, f);
                if (d.isValid())
                    dt = QDateTime(d, QTime(0, 0));
            }
            if (dt.isValid())
                break;
        }
    }
    if (!dt.isValid())
        return std::nullopt;
    return dt.date().toJulianDay() * 86400000LL + dt.time().msecsSinceStartOfDay();
}

class Matcher
{
public:
    Matcher(const Recordset::Data &data, int col, const Criterion &c)
        : m_data(data)
        , m_col(data.cols[size_t(col)])
        , m_colIndex(col)
        , m_c(c)
    {
        if (c.isNull || c.op == Op::Like)
            return;
        switch (m_col.kind) {
        case CellKind::Int:
        case CellKind::UInt:
        case CellKind::Bool:
        case CellKind::Double: {
            bool ok = false;
            QString t = c.text.trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                t = QStringLiteral("1");
            else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                t = QStringLiteral("0");
            m_number = t.toDouble(&ok);
            if (!ok)
                badCriteria();
            break;
        }
        case CellKind::Date:
        case CellKind::DateTime:
        case CellKind::Time: {
            if (m_col.kind == CellKind::Time) {
                const QTime t = QTime::fromString(c.text.trimmed(), Qt::ISODate);
                if (!t.isValid())
                    badCriteria();
                m_ms = t.msecsSinceStartOfDay();
            } else {
                const auto ms = dateValueMs(c.text.trimmed());
                if (!ms)
                    badCriteria();
                m_ms = *ms;
            }
            break;
        }
        case CellKind::Text:
        case CellKind::Binary:
            if (!c.quoted) {
                bool ok = false;
                c.text.toDouble(&ok);
                if (!ok)
                    badCriteria();
            }
            break;
        }
    }

    bool matches(qint64 row) const
    {
        const bool null = m_col.nulls[size_t(row)] != 0;
        if (m_c.isNull)
            return m_c.op == Op::Eq ? null : (m_c.op == Op::Ne && !null);
        if (null)
            return false;
        if (m_c.op == Op::Like)
            return likeMatch(cellText(m_data, m_colIndex, row), m_c.text);
        int cmp = 0;
        switch (m_col.kind) {
        case CellKind::Int:
        case CellKind::Bool:
            cmp = threeWay(double(m_col.ints[size_t(row)]), m_number);
            break;
        case CellKind::UInt:
            cmp = threeWay(double(quint64(m_col.ints[size_t(row)])), m_number);
            break;
        case CellKind::Double:
            cmp = threeWay(m_col.dbls[size_t(row)], m_number);
            break;
        case CellKind::Date:
            cmp = threeWay(m_col.ints[size_t(row)] * 86400000LL, m_ms);
            break;
        case CellKind::DateTime:
        case CellKind::Time:
            cmp = threeWay(m_col.ints[size_t(row)], m_ms);
            break;
        case CellKind::Text:
        case CellKind::Binary:
            cmp = QString::compare(
                m_data.value(m_colIndex, row).toString(), m_c.text, Qt::CaseInsensitive);
            break;
        }
        return holds(m_c.op, cmp);
    }

private:
    const Recordset::Data &m_data;
    const Column &m_col;
    int m_colIndex;
    const Criterion &m_c;
    double m_number = 0;
    qint64 m_ms = 0;
};

} // namespace

bool Recordset::Find(
    const QString &criteria, long skipRecords, int searchDirection, const QVariant &start)
{
    requireOpen();
    const Criterion c = parse(criteria);
    const int col = Fields(c.column).index();
    const Matcher matcher(*d, col, c);
    if (start.isValid() && !start.isNull() && start.toLongLong() != adBookmarkCurrent)
        setBookmark(start);
    const int step = searchDirection == adSearchBackward ? -1 : 1;
    qint64 p = d->pos;
    if (d->rows > 0 && (p >= 1 && p <= d->rows))
        p += step * qint64(skipRecords);
    else if (p < 1 && step > 0)
        p = 1 + skipRecords;
    else if (p > d->rows && step < 0)
        p = d->rows - skipRecords;
    for (; p >= 1 && p <= d->rows; p += step) {
        if (matcher.matches(p - 1)) {
            d->pos = p;
            return true;
        }
    }
    d->pos = step > 0 ? d->rows + 1 : 0;
    return false;
}

} // namespace platform::ado
