#include "platform/core/ado/OdbcConnection.h"

#include "platform/core/ado/DriverError.h"
#include "platform/core/ado/OdbcInternal.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform::ado {

namespace {

const QString kConnSource = QStringLiteral("ADODB.Connection");

struct Pair
{
    QString key;
    qsizetype valueStart = 0; // in the source text
    qsizetype valueEnd = 0;
};

// KEY=value pairs of a connection string; a value may be {braced}, with "}}" for "}".
QList<Pair> parsePairs(const QString &s)
{
    QList<Pair> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        Pair p;
        p.key = s.mid(i, eq - i).trimmed().toUpper();
        qsizetype v = eq + 1;
        p.valueStart = v;
        if (v < n && s[v] == QLatin1Char('{')) {
            ++v;
            while (v < n) {
                if (s[v] == QLatin1Char('}')) {
                    if (v + 1 < n && s[v + 1] == QLatin1Char('}')) {
                        v += 2;
                        continue;
                    }
                    ++v;
                    break;
                }
                ++v;
            }
            const qsizetype e = s.indexOf(QLatin1Char(';'), v);
            p.valueEnd = e < 0 ? n : e;
        } else {
            const qsizetype e = s.indexOf(QLatin1Char(';'), v);
            p.valueEnd = e < 0 ? n : e;
        }
        out.append(p);
        i = p.valueEnd + 1;
    }
    return out;
}

bool hasKey(const QString &s, const QString &key)
{
    for (const Pair &p : parsePairs(s))
        if (p.key == key)
            return true;
    return false;
}

QString quoteValue(const QString &v)
{
    if (v.isEmpty()
        || (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{'))
            && !v.contains(QLatin1Char('}')) && v.trimmed() == v))
        return v;
    QString q = v;
    q.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + q + QLatin1Char('}');
}

QString appendPair(QString s, const QString &key, const QString &value)
{
    if (!s.isEmpty() && !s.endsWith(QLatin1Char(';')))
        s += QLatin1Char(';');
    return s + key + QLatin1Char('=') + quoteValue(value);
}

// A table name, or database.table, as a quoted identifier.
QString quoteIdentifier(const QString &name)
{
    QStringList parts = name.trimmed().split(QLatin1Char('.'));
    for (QString &p : parts)
        p = sql::quoteName(p);
    return parts.join(QLatin1Char('.'));
}

} // namespace

QString tlsPairs(bool forceTls, const QString &fingerprint)
{
    QString s;
    if (forceTls || !fingerprint.isEmpty())
        s += QStringLiteral(";FORCETLS=1");
    // The driver takes the fingerprint as hex digits alone.
    QString fp = fingerprint;
    fp.remove(QLatin1Char(':'));
    if (!fp.isEmpty())
        s = appendPair(s, QStringLiteral("TLSPEERFP"), fp.toLower());
    return s;
}

QString ConnectionParams::toConnectionString() const
{
    QString s = QStringLiteral("DRIVER={")
        + QString(driver).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
    s = appendPair(s, QStringLiteral("SERVER"), server);
    s = appendPair(s, QStringLiteral("PORT"), QString::number(port));
    if (!database.isEmpty())
        s = appendPair(s, QStringLiteral("DATABASE"), database);
    s = appendPair(s, QStringLiteral("UID"), user);
    s = appendPair(s, QStringLiteral("PWD"), password);
    if (option)
        s = appendPair(s, QStringLiteral("OPTION"), QString::number(option));
    if (connectTimeout > 0)
        s = appendPair(s, QStringLiteral("CONN_TIMEOUT"), QString::number(connectTimeout));
    if (readTimeout > 0)
        s = appendPair(s, QStringLiteral("READ_TIMEOUT"), QString::number(readTimeout));
    if (writeTimeout > 0)
        s = appendPair(s, QStringLiteral("WRITE_TIMEOUT"), QString::number(writeTimeout));
    s += tlsPairs(forceTls, tlsFingerprint);
    if (!extra.isEmpty())
        s += QLatin1Char(';') + extra;
    if (!hasKey(s, QStringLiteral("CHARSET")))
        s = appendPair(s, QStringLiteral("CHARSET"), QStringLiteral("utf8mb4"));
    return s;
}

Connection::Connection(QObject *parent)
    : QObject(parent)
    , m(std::make_unique<Impl>())
{
    m->q = this;
    qRegisterMetaType<platform::ado::Error>();
}

Connection::~Connection()
{
    try {
        // No completion is delivered now: whoever would receive it may be going away too.
        closeSession(false);
    } catch (...) { }
}

void Connection::setConnectionString(const QString &connectionString)
{
    m_connectionString = connectionString;
}

QString Connection::maskPassword(const QString &connectionString)
{
    QString out = connectionString;
    const QList<Pair> pairs = parsePairs(connectionString);
    for (auto it = pairs.crbegin(); it != pairs.crend(); ++it)
        if (it->key == QLatin1String("PWD") || it->key == QLatin1String("PASSWORD"))
            out.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("****"));
    return out;
}

bool Connection::isOpen() const
{
    return m->dbc != SQL_NULL_HDBC;
}

int Connection::State() const
{
    if (!isOpen())
        return adStateClosed;
    return m->pendingAsync.load() > 0 ? (adStateOpen | adStateExecuting) : adStateOpen;
}

void Connection::Open(
    const QString &connectionString, const QString &userId, const QString &password)
{
    if (isOpen())
        raise(err::adErrObjectOpen,
            QStringLiteral("Operation is not allowed when the object is open."), kConnSource);
    m_errors.clear();
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    QString full = m_connectionString;
    if (!userId.isEmpty())
        full = appendPair(full, QStringLiteral("UID"), userId);
    if (!password.isEmpty())
        full = appendPair(full, QStringLiteral("PWD"), password);
    if (!hasKey(full, QStringLiteral("CHARSET")))
        full = appendPair(full, QStringLiteral("CHARSET"), QStringLiteral("utf8mb4"));

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, odbcEnvironment(), &dbc))) {
        m_errors = { makeError(err::E_FAIL_, QStringLiteral("Cannot allocate an ODBC connection."),
            QStringLiteral("ODBC")) };
        raise(m_errors);
    }
    if (m_connectionTimeout > 0)
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
            reinterpret_cast<SQLPOINTER>(SQLULEN(m_connectionTimeout)), 0);
    // A UTF-8 session opens through the narrow call: the driver then takes and gives every
    // text in the session's character set as it is. Opened wide, it would convert each
    // statement and each column name from and to UTF-16, at a cost of its own every time.
    bool utf8 = false;
    for (const Pair &p : parsePairs(full)) {
        if (p.key == QLatin1String("CHARSET")) {
            const QString charset
                = full.mid(p.valueStart, p.valueEnd - p.valueStart).trimmed().toLower();
            utf8 = charset == QLatin1String("utf8mb4") || charset == QLatin1String("utf8")
                || charset == QLatin1String("utf8mb3");
        }
    }
    SQLRETURN r;
    if (utf8) {
        QByteArray text = full.toUtf8();
        r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
            SQLSMALLINT(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    } else {
        r = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR *>(wide(full)), SQL_NTS, nullptr, 0,
            nullptr, SQL_DRIVER_NOPROMPT);
    }
    if (!SQL_SUCCEEDED(r)) {
        m_errors = collectErrors(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        raise(m_errors);
    }
    m->dbc = dbc;
    m->utf8Session = utf8;
    m_inTransaction = false;
    m_lost = false;
}

void Connection::Close()
{
    closeSession(true);
}

void Connection::dropWhenLost(const ErrorList &errors)
{
    if (!isOpen())
        return;
    const bool lost = std::any_of(errors.cbegin(), errors.cend(),
        [](const Error &e) { return isConnectionLoss(e.nativeError, e.sqlState); });
    if (!lost)
        return;
    // The server ends a dead session's transaction itself; a rollback would only wait again.
    m_inTransaction = false;
    const ErrorList kept = errors;
    closeSession(true);
    m_errors = kept;
    m_lost = true;
    emit connectionLost();
}

void Connection::closeSession(bool deliverCompletions)
{
    if (!isOpen())
        return;
    if (m->pendingAsync.load() > 0 || !m->workers.empty()) {
        Cancel();
        for (const QPointer<QThread> &t : m->workers)
            if (t)
                t->wait();
        m->workers.clear();
        if (deliverCompletions) // the cancelled statements report as cancelled
            QCoreApplication::sendPostedEvents(this);
    }
    QMutexLocker l(&m->lock);
    m->dropStatement();
    if (m_inTransaction) {
        SQLEndTran(SQL_HANDLE_DBC, m->dbc, SQL_ROLLBACK);
        m_inTransaction = false;
    }
    SQLDisconnect(m->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m->dbc);
    m->dbc = SQL_NULL_HDBC;
}

std::unique_ptr<Recordset> Connection::Execute(
    const QString &sql, qint64 *recordsAffected, int options)
{
    return Execute(sql, QVariantList(), recordsAffected, options);
}

std::unique_ptr<Recordset> Connection::Execute(
    const QString &sql, const QVariantList &parameters, qint64 *recordsAffected, int options)
{
    auto rs = std::make_unique<Recordset>();
    const qint64 n = openRecordset(rs.get(), sql, parameters, options);
    if (recordsAffected)
        *recordsAffected = n;
    return rs;
}

qint64 Connection::executeNoRecords(const QString &sql, const QVariantList &parameters)
{
    return openRecordset(nullptr, sql, parameters, adCmdText | adExecuteNoRecords);
}

namespace {

// One asynchronous statement: created on the caller's thread, run on a worker, finished
// on the caller's thread again.
struct AsyncJob
{
    QString sql;
    QVariantList params;
    int timeout = 0;
    bool wantRows = true;
    QPointer<Recordset> target;
    int ticket = 0;
    int generation = 0;
    StatementResult result;
};

} // namespace

qint64 Connection::openRecordset(
    Recordset *rs, const QString &sql, const QVariantList &parameters, int options)
{
    if (!isOpen())
        raise(err::adErrObjectClosed,
            QStringLiteral("Operation is not allowed when the object is closed."), kConnSource);
    const QString text
        = (options & adCmdTable) ? QStringLiteral("SELECT * FROM ") + quoteIdentifier(sql) : sql;
    const bool wantRows = !(options & adExecuteNoRecords) && rs;

    if (options & adAsyncExecute) {
        auto job = std::make_shared<AsyncJob>();
        job->sql = text;
        job->params = parameters;
        job->timeout = m_commandTimeout;
        job->wantRows = wantRows;
        job->target = rs;
        job->generation = m->cancelGeneration.load();
        if (rs)
            job->ticket = rs->beginAsync(this, text);
        ++m->pendingAsync;
        Impl *impl = m.get();
        QThread *worker = QThread::create([this, impl, job] {
            ProgressFn progress;
            if (job->ticket) { // a recordset waits for these rows
                progress = [this, job](qint64 fetched) {
                    QMetaObject::invokeMethod(
                        this,
                        [job, fetched] {
                            if (job->target)
                                job->target->progress(job->ticket, long(fetched));
                        },
                        Qt::QueuedConnection);
                };
            }
            {
                QMutexLocker l(&impl->lock);
                job->result = impl->run(
                    job->sql, job->params, job->timeout, job->wantRows, progress, job->generation);
            }
            QMetaObject::invokeMethod(
                this,
                [this, job] {
                    --m->pendingAsync;
                    StatementResult &res = job->result;
                    dropWhenLost(res.errors);
                    m_errors = res.errors;
                    const Error first = res.errors.isEmpty() ? Error() : res.errors.first();
                    const int status = res.cancelled ? adStatusCancel
                        : res.errors.isEmpty()       ? adStatusOK
                                                     : adStatusErrorsOccurred;
                    Recordset *target = job->target.data();
                    if (target)
                        target->finishAsync(job->ticket, std::move(res.data), first, status);
                    emit ExecuteComplete(res.recordsAffected, first, status, target);
                },
                Qt::QueuedConnection);
        });
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        std::erase_if(m->workers, [](const QPointer<QThread> &t) { return t.isNull(); });
        m->workers.emplace_back(worker);
        worker->start();
        return -1;
    }

    m_errors.clear();
    StatementResult res;
    {
        QMutexLocker l(&m->lock);
        res = m->run(text, parameters, m_commandTimeout, wantRows, {}, m->cancelGeneration.load());
    }
    if (!res.errors.isEmpty()) {
        dropWhenLost(res.errors);
        m_errors = res.errors;
        emit ExecuteComplete(-1, res.errors.first(), adStatusErrorsOccurred, rs);
        raise(res.errors);
    }
    if (rs && res.data)
        rs->attach(std::move(res.data), this, text);
    emit ExecuteComplete(res.recordsAffected, Error(), adStatusOK, rs);
    return res.recordsAffected;
}

bool Connection::isExecuting() const
{
    return m->pendingAsync.load() > 0;
}

bool Connection::waitForIdle(int msecs)
{
    QDeadlineTimer deadline(msecs);
    while (m->pendingAsync.load() > 0 && !deadline.hasExpired()) {
        QEventLoop loop;
        connect(this, &Connection::ExecuteComplete, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m->pendingAsync.load() == 0;
}

void Connection::Cancel()
{
    ++m->cancelGeneration;
    std::lock_guard g(m->runningLock);
    if (m->running != SQL_NULL_HSTMT)
        SQLCancel(m->running);
}

long Connection::BeginTrans()
{
    if (!isOpen())
        raise(err::adErrObjectClosed,
            QStringLiteral("Operation is not allowed when the object is closed."), kConnSource);
    if (m_inTransaction) {
        m_errors = { makeError(err::XACT_E_XTIONEXISTS,
            QStringLiteral("Only one transaction can be active on this session."), kConnSource) };
        raise(m_errors);
    }
    m_errors.clear();
    {
        QMutexLocker l(&m->lock);
        if (SQL_SUCCEEDED(SQLSetConnectAttr(m->dbc, SQL_ATTR_AUTOCOMMIT,
                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
            m_inTransaction = true;
            return 1;
        }
        m_errors = collectErrors(SQL_HANDLE_DBC, m->dbc);
    }
    const ErrorList errors = m_errors;
    dropWhenLost(errors);
    raise(errors);
}

namespace {

void endTransaction(Connection::Impl *impl, SQLSMALLINT how, ErrorList *errors)
{
    QMutexLocker l(&impl->lock);
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, impl->dbc, how))) {
        *errors = collectErrors(SQL_HANDLE_DBC, impl->dbc);
        return;
    }
    SQLSetConnectAttr(
        impl->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

} // namespace

void Connection::CommitTrans()
{
    if (!m_inTransaction || !isOpen()) {
        m_errors = { makeError(
            err::XACT_E_NOTRANSACTION, QStringLiteral("No transaction is active."), kConnSource) };
        raise(m_errors);
    }
    m_errors.clear();
    endTransaction(m.get(), SQL_COMMIT, &m_errors);
    if (!m_errors.isEmpty()) {
        const ErrorList errors = m_errors;
        dropWhenLost(errors);
        raise(errors);
    }
    m_inTransaction = false;
}

void Connection::RollbackTrans()
{
    if (!m_inTransaction || !isOpen()) {
        m_errors = { makeError(
            err::XACT_E_NOTRANSACTION, QStringLiteral("No transaction is active."), kConnSource) };
        raise(m_errors);
    }
    m_errors.clear();
    endTransaction(m.get(), SQL_ROLLBACK, &m_errors);
    if (!m_errors.isEmpty()) {
        const ErrorList errors = m_errors;
        dropWhenLost(errors);
        raise(errors);
    }
    m_inTransaction = false;
}

std::unique_ptr<Recordset> Connection::quietQuery(
    const QString &sql, const QVariantList &parameters)
{
    if (!isOpen())
        raise(err::adErrObjectClosed,
            QStringLiteral("Operation is not allowed when the object is closed."), kConnSource);
    StatementResult res;
    {
        QMutexLocker l(&m->lock);
        res = m->run(sql, parameters, m_commandTimeout, true, {}, m->cancelGeneration.load());
    }
    if (!res.errors.isEmpty()) {
        dropWhenLost(res.errors);
        m_errors = res.errors;
        raise(res.errors);
    }
    auto rs = std::make_unique<Recordset>();
    if (res.data)
        rs->attach(std::move(res.data), this, sql);
    return rs;
}

qint64 Connection::lastInsertId()
{
    auto rs = quietQuery(QStringLiteral("SELECT LAST_INSERT_ID()"), {});
    return rs->Fields(0).Value().toLongLong();
}

} // namespace platform::ado
