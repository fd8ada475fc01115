#include "kit/SaveUnit.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/DbError.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"

namespace Kivora::SaveUnit {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLockSeconds = 10;

// The work asked for its unit to be rolled back.
struct NotDone
{
};

} // namespace

void confirm(const QObject *window)
{
    XX_M_Message::messageIn(window, 0);
}

KeyLock::KeyLock(OvObjects::Ov_C_Ado &ado, const QString &kind, const QString &value)
    : m_ado(ado)
{
    QString key = value;
    while (key.endsWith(u' '))
        key.chop(1);
    if (key.trimmed().isEmpty())
        return;
    // The name stays within the server's 64 characters whatever the value; one database's
    // locks never meet another's.
    try {
        platform::ado::Recordset rs;
        if (!ado.GetRs(u"SELECT CONCAT('kivora_', ?, '_', MD5(CONCAT(DATABASE(), '|', LOWER(?)))), "
                       u"GET_LOCK(CONCAT('kivora_', ?, '_', MD5(CONCAT(DATABASE(), '|', "
                       u"LOWER(?)))), ?)"_s,
                QVariantList { kind, key, kind, key, kLockSeconds }, rs))
            return;
        m_name = rs.Fields(0).Value().toString();
        m_held = rs.Fields(1).Value().toInt() == 1;
        rs.Close();
    } catch (const OvError &) {
        m_held = false;
    }
}

KeyLock::~KeyLock()
{
    if (!m_held)
        return;
    try {
        platform::ado::Recordset rs;
        if (m_ado.GetRs(u"SELECT RELEASE_LOCK(?)"_s, QVariantList { m_name }, rs))
            rs.Close();
    } catch (const OvError &) { }
}

bool lockConflict(const OvObjects::Ov_C_Ado &ado)
{
    const platform::ado::Connection *cn = ado.GetConnection();
    if (!cn)
        return false;
    for (const platform::ado::Error &e : cn->Errors()) {
        if (e.nativeError == kDeadlock || e.nativeError == kLockWaitTimeout
            || e.nativeError == kAutoIncrementDeadlock)
            return true;
    }
    return false;
}

bool run(OvObjects::Ov_C_Ado &ado, const std::function<bool()> &work,
    const std::function<void()> &undo, int runs, const QString &sProcedure)
{
    for (int attempt = 1;; ++attempt) {
        bool conflict = false;
        try {
            ado.allOrNone(
                [&] {
                    bool done = false;
                    try {
                        done = work();
                    } catch (const OvError &) {
                        // Read before the rollback replaces the connection's diagnostics.
                        conflict = lockConflict(ado);
                        throw;
                    }
                    if (!done)
                        throw NotDone {};
                },
                sProcedure);
            return true;
        } catch (const NotDone &) {
            return false;
        } catch (const OvError &) {
            if (undo)
                undo();
            if (!conflict || attempt >= runs)
                throw;
        }
    }
}

bool once(OvObjects::Ov_C_Ado &ado, const std::function<bool()> &work,
    const std::function<void()> &undo, const QString &sProcedure)
{
    return run(ado, work, undo, 1, sProcedure);
}

void report(const OvError &e, const QString &sProcedure, How how)
{
    if (how.box) {
        XX_M_General::tellFailure(e, sProcedure);
        return;
    }
    platform::Err::set(OvObjects::dbError(e));
    XX_M_General::errorReport(sProcedure);
}

bool saveWork(const QString &sProcedure, const std::function<bool()> &work,
    const std::function<void()> &undo, How how)
{
    try {
        return run(AA_M::oAdo(), work, undo, how.retry ? kMaxRuns : 1, sProcedure);
    } catch (const OvError &e) {
        report(e, sProcedure, how);
        return false;
    }
}

} // namespace Kivora::SaveUnit
