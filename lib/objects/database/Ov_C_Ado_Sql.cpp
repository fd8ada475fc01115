// Statements, recordsets and transactions on the object's connection.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/database/SqlText.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"

#include <QScopeGuard>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

// How long our own statements wait for an asynchronous one still running.
constexpr int kIdleWaitMs = 300000;

QString savepoint(int level)
{
    return u"kivora_sp%1"_s.arg(level);
}

} // namespace

QString Ov_C_Ado::SQL_Mutate(const QString &sOldSql) const
{
    return SqlText::replaceBrackets(sOldSql);
}

QString Ov_C_Ado::prepareReading(const QString &sql, bool tableShortcut) const
{
    QString s = sql;
    if (tableShortcut && !s.isEmpty() && !s.contains(QLatin1Char(' ')))
        s = u"SELECT * FROM "_s + s; // a bare table name selects the whole table
    return SQL_Mutate(SqlText::lowerOutsideLiterals(s));
}

void Ov_C_Ado::Conn_ExecuteComplete(
    qint64 recordsAffected, const ado::Error &error, int adStatus, ado::Recordset *recordset)
{
    Q_UNUSED(error)
    Q_UNUSED(recordset)
    if (m_quietStatement)
        return;
    m_recordsAffected = recordsAffected;
    bLastQuerySucceded = adStatus == ado::adStatusOK;
}

bool Ov_C_Ado::runInternal(const QString &sql)
{
    ado::Connection &cn = connectionOrRaise();
    // A completion still to come belongs to the caller: let it arrive first.
    if (cn.isExecuting())
        cn.waitForIdle(kIdleWaitMs);
    m_quietStatement = true;
    try {
        cn.executeNoRecords(sql);
    } catch (...) {
        m_quietStatement = false;
        throw;
    }
    m_quietStatement = false;
    return true;
}

bool Ov_C_Ado::Execute(QString &sSql, bool bAsync)
{
    Ov_M::CallScope scope;
    try {
        sSql = SQL_Mutate(sSql);
        m_sSql = sSql;
        ado::Connection &cn = connectionOrRaise();
        std::unique_ptr<ado::Recordset> rs
            = cn.Execute(sSql, nullptr, bAsync ? ado::adAsyncExecute : ado::adCmdText);
        if (rs && !bAsync && (rs->State() & ado::adStateOpen))
            rs->Close();
        // An asynchronous run keeps going without its recordset; its completion still comes.
        return bLastQuerySucceded;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Execute"_s, u"SQL="_s + m_sSql);
    }
}

bool Ov_C_Ado::Execute(const QString &sSql, bool bAsync)
{
    QString sql = sSql;
    return Execute(sql, bAsync);
}

bool Ov_C_Ado::GetRs(const QString &sSql, ado::Recordset &RsTemp)
{
    Ov_M::CallScope scope;
    const QString sql = prepareReading(sSql, true);
    m_sSql = sql;
    try {
        ado::Connection &cn = connectionOrRaise();
        RsTemp.setCursorLocation(ado::adUseClient);
        RsTemp.Open(sql, &cn, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
        return !RsTemp.Eof();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRs"_s, u"SQL="_s + sql);
    }
}

ado::Recordset *Ov_C_Ado::GetRsAsync(QString &sSql, bool bAsync, bool bFetch)
{
    Ov_M::CallScope scope;
    sSql = prepareReading(sSql, true);
    m_sSql = sSql;
    try {
        ado::Connection &cn = connectionOrRaise();
        if (!m_rs)
            m_rs = std::make_unique<ado::Recordset>();
        if (m_rs->State() & ado::adStateExecuting)
            m_rs->Cancel();
        if (m_rs->State() & ado::adStateOpen)
            m_rs->Close();
        m_rs->setCursorLocation(ado::adUseClient);
        const int options = bAsync && bFetch ? ado::adAsyncExecute | ado::adAsyncFetch
            : bAsync                         ? ado::adAsyncExecute
                                             : ado::adCmdText;
        m_rs->Open(sSql, &cn, ado::adOpenStatic, ado::adLockReadOnly, options);
        return m_rs.get();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRsAsync"_s, u"SQL="_s + sSql);
    }
}

ado::Recordset *Ov_C_Ado::GetRsAsync(const QString &sSql, bool bAsync, bool bFetch)
{
    QString sql = sSql;
    return GetRsAsync(sql, bAsync, bFetch);
}

ado::RowsArray Ov_C_Ado::GetRows(QString &sSql)
{
    Ov_M::CallScope scope;
    sSql = prepareReading(sSql, false);
    m_sSql = sSql;
    try {
        std::unique_ptr<ado::Recordset> rs
            = connectionOrRaise().Execute(sSql, nullptr, ado::adCmdText);
        ado::RowsArray rows;
        if (rs && (rs->State() & ado::adStateOpen)) {
            if (!rs->Eof())
                rows = rs->GetRows();
            rs->Close();
        }
        return rows;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRows"_s, u"SQL="_s + sSql);
    }
}

ado::RowsArray Ov_C_Ado::GetRows(const QString &sSql)
{
    QString sql = sSql;
    return GetRows(sql);
}

QVariant Ov_C_Ado::Transaction(int F_Transaction)
{
    Ov_M::CallScope scope;
    try {
        if (endLostUnit(F_Transaction))
            return {};
        ado::Connection &cn = connectionOrRaise();
        switch (F_Transaction) {
        case db_BeginTrans:
            if (m_transactionDepth > 0) {
                // A begin inside an open transaction nests; only the outermost commit commits.
                runInternal(u"SAVEPOINT "_s + savepoint(m_transactionDepth));
                ++m_transactionDepth;
                break;
            }
            try {
                cn.BeginTrans();
            } catch (const OvError &e) {
                if (cn.wasLost()) {
                    // Found dead before the unit ran anything: the unit starts on a new one.
                    connectionOrRaise().BeginTrans();
                    m_transactionDepth = 1;
                    break;
                }
                if (e.number != ado::err::XACT_E_XTIONEXISTS)
                    throw;
                // Begun on the connection behind our back: close that one, start ours.
                cn.CommitTrans();
                cn.BeginTrans();
            }
            m_transactionDepth = 1;
            break;
        case db_CommitTrans:
        case db_RollbackTrans: {
            if (m_transactionDepth == 0)
                break;
            const bool commit = F_Transaction == db_CommitTrans;
            if (m_transactionDepth > 1) {
                // The inner level ends whatever the server answers.
                const QString sp = savepoint(--m_transactionDepth);
                runInternal((commit ? u"RELEASE SAVEPOINT "_s : u"ROLLBACK TO SAVEPOINT "_s) + sp);
                break;
            }
            try {
                if (commit)
                    cn.CommitTrans();
                else
                    cn.RollbackTrans();
            } catch (const OvError &) {
                if (!cn.inTransaction())
                    m_transactionDepth = 0;
                throw;
            }
            m_transactionDepth = 0;
            break;
        }
        default:
            break;
        }
        return {};
    } catch (const OvError &e) {
        if (m_cn && !m_cn->inTransaction())
            m_transactionDepth = 0;
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Transaction"_s, u"SQL="_s + m_sSql);
    }
}

bool Ov_C_Ado::TransactionOn() const
{
    return m_transactionDepth > 0;
}

void Ov_C_Ado::allOrNone(const std::function<void()> &work, const QString &sProcedure)
{
    const int depth = m_transactionDepth;
    Transaction(db_BeginTrans);
    try {
        work();
        Transaction(db_CommitTrans);
    } catch (...) {
        rollbackUnit(depth, sProcedure);
        throw;
    }
}

void Ov_C_Ado::rollbackUnit(int depth, const QString &sProcedure)
{
    // A unit lost with its connection is open for the caller until its rollback.
    const bool lost = depth == 0 && m_unitLost;
    if (m_transactionDepth <= depth && !lost)
        return;
    // The failure being propagated keeps its trail and its Err, whatever the rollback says.
    const QString trail = errorTrail();
    const OvError pending = platform::Err::current();
    const auto keep = qScopeGuard([&] {
        errorTrail() = trail;
        platform::Err::set(pending);
    });
    try {
        do
            Transaction(db_RollbackTrans);
        while (m_transactionDepth > depth);
    } catch (const OvError &e) {
        // The server rolls back what a dead session left; the unit's own error is the one
        // the caller tells.
        const QString path = librarySettings().pathData;
        if (path.isEmpty())
            return;
        const QString line = platform::Clock::now().toString(u"yyyyMMdd HHmm"_s) + u" "_s
            + (sProcedure.isEmpty() ? u"Ov_C_Ado::rollbackUnit"_s : sProcedure)
            + u": the rollback failed too: "_s + QString::number(e.number) + u" "_s
            + e.description.simplified() + u"\r\n"_s;
        platform::text::appendText(path + u"/ErrorReport.log"_s, line);
    }
}

} // namespace OvObjects
