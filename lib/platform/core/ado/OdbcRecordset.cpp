#include "platform/core/ado/OdbcRecordset.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcInternal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QTime>
#include <QTimer>

namespace platform::ado {

namespace {

const QString kNoCurrent = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
    "requires a current record.");
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kOpen = QStringLiteral("Operation is not allowed when the object is open.");
const QString kArgs = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
    "another.");
const QString kNotFound = QStringLiteral(
    "Item cannot be found in the collection corresponding to the requested name or ordinal.");

} // namespace

Recordset::Recordset(QObject *parent)
    : QObject(parent)
{ }

Recordset::~Recordset() = default;

void Recordset::setConnection(Connection *connection)
{
    if (m_connection == connection)
        return;
    disconnect(m_connectionGone);
    m_connection = connection;
    if (connection)
        m_connectionGone = connect(connection, &QObject::destroyed, this, [this] {
            m_connection = nullptr;
            if (m_state & adStateExecuting) { // its completion will never come
                m_state = adStateClosed;
                ++m_ticket;
            }
        });
}

void Recordset::openData(std::unique_ptr<Data> data)
{
    d = std::move(data);
    d->pos = d->rows > 0 ? 1 : 0;
    m_state = adStateOpen;
}

void Recordset::Open(
    const QString &source, Connection *activeConnection, int cursorType, int lockType, int options)
{
    Q_UNUSED(cursorType);
    if (m_state != adStateClosed)
        raise(err::adErrObjectOpen, kOpen);
    m_lockType = lockType;
    if (options & adCmdFile) {
        auto data = loadXml(source);
        m_source = source;
        m_local = true;
        setConnection(activeConnection);
        openData(std::move(data));
        return;
    }
    if (!activeConnection)
        raise(err::adErrInvalidConnection,
            QStringLiteral("The connection cannot be used to perform this operation. It is "
                           "either closed or invalid in this context."));
    m_local = false;
    activeConnection->openRecordset(this, source, {}, options);
}

void Recordset::Open(const QString &source, const QVariantList &parameters,
    Connection *activeConnection, int options)
{
    if (m_state != adStateClosed)
        raise(err::adErrObjectOpen, kOpen);
    if (!activeConnection)
        raise(err::adErrInvalidConnection,
            QStringLiteral("The connection cannot be used to perform this operation. It is "
                           "either closed or invalid in this context."));
    m_lockType = adLockReadOnly;
    m_local = false;
    activeConnection->openRecordset(this, source, parameters, options);
}

void Recordset::attach(std::unique_ptr<Data> data, Connection *connection, const QString &source)
{
    setConnection(connection);
    m_source = source;
    openData(std::move(data));
}

int Recordset::beginAsync(Connection *connection, const QString &source)
{
    setConnection(connection);
    m_source = source;
    d.reset();
    m_state = adStateOpen | adStateExecuting;
    return ++m_ticket;
}

void Recordset::finishAsync(int ticket, std::unique_ptr<Data> data, const Error &error, int status)
{
    if (ticket != m_ticket || !(m_state & adStateExecuting))
        return;
    if (data && status == adStatusOK) {
        openData(std::move(data));
    } else {
        d.reset();
        m_state = adStateClosed;
    }
    emit FetchComplete(error, status);
}

void Recordset::progress(int ticket, long fetched)
{
    if (ticket == m_ticket && (m_state & adStateExecuting))
        emit FetchProgress(fetched, fetched, adStatusOK);
}

void Recordset::Close()
{
    if (m_state == adStateClosed)
        raise(err::adErrObjectClosed, kClosed);
    // An asynchronous open still running finishes in the background; its rows are dropped.
    d.reset();
    m_state = adStateClosed;
    ++m_ticket;
}

int Recordset::State() const
{
    return m_state;
}

QString Recordset::Source() const
{
    return m_source;
}

Connection *Recordset::ActiveConnection() const
{
    return m_connection;
}

bool Recordset::waitForCompletion(int msecs)
{
    if (!(m_state & adStateExecuting))
        return true;
    QEventLoop loop;
    connect(this, &Recordset::FetchComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
    return !(m_state & adStateExecuting);
}

void Recordset::Cancel()
{
    if (!(m_state & adStateExecuting))
        return;
    if (m_connection)
        m_connection->Cancel();
}

void Recordset::requireOpen() const
{
    if (m_state & adStateExecuting)
        raise(err::adErrStillExecuting,
            QStringLiteral("Operation cannot be performed while executing asynchronously."));
    if (m_state == adStateClosed || !d)
        raise(err::adErrObjectClosed, kClosed);
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (d->pos < 1 || d->pos > d->rows)
        raise(err::adErrNoCurrentRecord, kNoCurrent);
}

void Recordset::requireUpdatable() const
{
    if (!m_local && m_lockType == adLockReadOnly)
        raise(err::adErrFeatureNotAvailable,
            QStringLiteral("Current Recordset does not support updating. This may be a "
                           "limitation of the provider, or of the selected locktype."));
}

long Recordset::RecordCount() const
{
    if (m_state & adStateExecuting)
        return -1;
    requireOpen();
    return long(d->rows);
}

long Recordset::AbsolutePosition() const
{
    requireOpen();
    if (d->rows == 0)
        return adPosUnknown;
    if (d->pos < 1)
        return adPosBOF;
    if (d->pos > d->rows)
        return adPosEOF;
    return long(d->pos);
}

void Recordset::setAbsolutePosition(long position)
{
    requireOpen();
    if (position < 1 || position > d->rows)
        raise(err::adErrInvalidArgument, kArgs);
    d->pos = position;
}

bool Recordset::Bof() const
{
    requireOpen();
    return d->rows == 0 || d->pos < 1;
}

bool Recordset::Eof() const
{
    requireOpen();
    return d->rows == 0 || d->pos > d->rows;
}

void Recordset::MoveFirst()
{
    requireOpen();
    if (d->rows == 0)
        raise(err::adErrNoCurrentRecord, kNoCurrent);
    d->pos = 1;
}

void Recordset::MoveLast()
{
    requireOpen();
    if (d->rows == 0)
        raise(err::adErrNoCurrentRecord, kNoCurrent);
    d->pos = d->rows;
}

void Recordset::MoveNext()
{
    if (Eof())
        raise(err::adErrNoCurrentRecord, kNoCurrent);
    ++d->pos;
}

void Recordset::MovePrevious()
{
    if (Bof())
        raise(err::adErrNoCurrentRecord, kNoCurrent);
    --d->pos;
}

void Recordset::Move(long numRecords, long start)
{
    requireOpen();
    qint64 base = d->pos;
    if (start == adBookmarkFirst)
        base = 1;
    else if (start == adBookmarkLast)
        base = d->rows;
    if (numRecords == 0 && start == adBookmarkCurrent)
        return;
    if (d->rows == 0 || (base < 1 && numRecords < 0) || (base > d->rows && numRecords > 0))
        raise(err::adErrNoCurrentRecord, kNoCurrent);
    d->pos = std::clamp<qint64>(base + numRecords, 0, d->rows + 1);
}

QVariant Recordset::Bookmark() const
{
    requireCurrent();
    return QVariant(qlonglong(d->pos));
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    bool ok = false;
    const qlonglong p = bookmark.toLongLong(&ok);
    if (!ok)
        raise(err::adErrInvalidArgument, kArgs);
    setAbsolutePosition(long(p));
}

int Recordset::FieldCount() const
{
    requireOpen();
    return int(d->cols.size());
}

int Recordset::fieldIndex(const QString &name) const
{
    requireOpen();
    QString key = name.trimmed();
    if (key.startsWith(QLatin1Char('[')) && key.endsWith(QLatin1Char(']')))
        key = key.mid(1, key.size() - 2);
    return d->indexOf(key);
}

Field Recordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(d->cols.size()))
        raise(err::adErrItemNotFound, kNotFound);
    return Field(this, index);
}

Field Recordset::Fields(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        raise(err::adErrItemNotFound, kNotFound);
    return Field(this, i);
}

RowsArray Recordset::GetRows(long rows, const QVariant &start, const QVariantList &fields)
{
    requireOpen();
    if (start.isValid() && !start.isNull())
        setBookmark(start);
    requireCurrent();
    std::vector<int> which;
    if (fields.isEmpty()) {
        for (int i = 0; i < int(d->cols.size()); ++i)
            which.push_back(i);
    } else {
        for (const QVariant &f : fields)
            which.push_back(f.metaType().id() == QMetaType::QString ? Fields(f.toString()).index()
                                                                    : Fields(f.toInt()).index());
    }
    const qint64 remaining = d->rows - d->pos + 1;
    const qint64 n = rows < 0 ? remaining : std::min<qint64>(rows, remaining);
    RowsArray out;
    out.reserve(qsizetype(which.size()));
    for (int c : which) {
        QVariantList col;
        col.reserve(qsizetype(n));
        for (qint64 r = 0; r < n; ++r)
            col.append(d->value(c, d->pos - 1 + r));
        out.append(std::move(col));
    }
    d->pos += n;
    return out;
}

QString Recordset::GetString(int stringFormat, long rows, const QString &columnDelimiter,
    const QString &rowDelimiter, const QString &nullExpr)
{
    if (stringFormat != adClipString)
        raise(err::adErrInvalidArgument, kArgs);
    requireCurrent();
    const qint64 remaining = d->rows - d->pos + 1;
    const qint64 n = rows < 0 ? remaining : std::min<qint64>(rows, remaining);
    QString out;
    const int ncols = int(d->cols.size());
    for (qint64 r = 0; r < n; ++r) {
        const qint64 row = d->pos - 1 + r;
        for (int c = 0; c < ncols; ++c) {
            if (c > 0)
                out += columnDelimiter;
            out += d->isNull(c, row) ? nullExpr : cellText(*d, c, row);
        }
        out += rowDelimiter;
    }
    d->pos += n;
    return out;
}

void Recordset::appendField(const FieldInfo &info)
{
    if (m_state != adStateClosed)
        raise(err::adErrObjectOpen, kOpen);
    if (!d)
        d = std::make_unique<Data>();
    Column c;
    c.info = info;
    c.kind = cellKindFor(info.type);
    d->cols.push_back(std::move(c));
    d->indexNames();
}

void Recordset::openLocal()
{
    if (m_state != adStateClosed)
        raise(err::adErrObjectOpen, kOpen);
    if (!d)
        d = std::make_unique<Data>();
    m_local = true;
    m_source.clear();
    openData(std::move(d));
}

void Recordset::AddNew()
{
    requireOpen();
    requireUpdatable();
    d->appendRow();
    d->pos = d->rows;
}

void Recordset::Delete()
{
    requireCurrent();
    requireUpdatable();
    d->eraseRow(d->pos - 1);
    // Like ADO, the next MoveNext reaches the record that followed the deleted one.
    --d->pos;
}

void Recordset::Save(const QString &path, int persistFormat) const
{
    requireOpen();
    if (persistFormat != adPersistXML)
        raise(err::adErrInvalidArgument, kArgs);
    saveXml(*d, path);
}

} // namespace platform::ado
