// A lost connection: the unit it was lost in fails, the next one opens the connection again.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/DbError.h"
#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"

#include <QTimer>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

[[noreturn]] void raiseLostUnit()
{
    platform::Err::raise(kErrConnection,
        u"The connection to the server was lost before the work ended; nothing of it was kept."_s,
        u"Ov_C_Ado"_s);
}

} // namespace

ado::Connection &Ov_C_Ado::connectionOrRaise()
{
    if (!m_cn)
        platform::Err::raise(91, u"Object variable or With block variable not set"_s);
    if (m_cn->wasLost() && !m_cn->isOpen()) {
        // A new session now would run the rest of a failed unit on its own, without its
        // transaction or its lock.
        if (m_unitLost || m_lockLost)
            raiseLostUnit();
        // Only the connection: the server runs or not as it does, the accounts are as they were.
        m_cn->Open();
    }
    return *m_cn;
}

void Ov_C_Ado::Conn_Lost()
{
    if (m_transactionDepth > 0) {
        m_unitLost = true;
        // The unit ends at its rollback, or at the latest when its event has been handled.
        QTimer::singleShot(0, this, [this] { m_unitLost = false; });
    }
    if (m_serverLocks > 0)
        m_lockLost = true;
    m_serverLocks = 0;
    m_transactionDepth = 0;
}

bool Ov_C_Ado::endLostUnit(int F_Transaction)
{
    if (!m_unitLost || m_transactionDepth > 0)
        return false;
    m_unitLost = false;
    if (F_Transaction == db_CommitTrans)
        raiseLostUnit();
    return F_Transaction == db_RollbackTrans;
}

bool Ov_C_Ado::GetLock(const QString &name, int seconds)
{
    Ov_M::CallScope scope;
    m_sSql = u"SELECT GET_LOCK(?, ?)"_s;
    try {
        std::unique_ptr<ado::Recordset> rs
            = connectionOrRaise().Execute(m_sSql, QVariantList { name, seconds });
        const bool granted = rs && !rs->Eof() && rs->Fields(0).Value().toInt() == 1;
        if (granted)
            ++m_serverLocks;
        return granted;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetLock"_s, u"SQL="_s + m_sSql);
    }
}

void Ov_C_Ado::ReleaseLock(const QString &name)
{
    Ov_M::CallScope scope;
    if (m_lockLost) { // the lock ended with its session
        m_lockLost = false;
        return;
    }
    if (m_serverLocks == 0 || !m_cn || !m_cn->isOpen())
        return;
    m_sSql = u"SELECT RELEASE_LOCK(?)"_s;
    try {
        --m_serverLocks;
        m_cn->Execute(m_sSql, QVariantList { name });
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::ReleaseLock"_s, u"SQL="_s + m_sSql);
    }
}

} // namespace OvObjects
