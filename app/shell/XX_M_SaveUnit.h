#pragma once

#include <QString>

#include <functional>

namespace OvObjects {
class Ov_C_Ado;
}

// A record window's save as one transaction of a connection, run again when the server gave
// it up to settle a lock conflict with another workstation.
namespace Kivora::XX_M_SaveUnit {

// The server's numbers for a transaction given up over locks: a deadlock, a lock wait that
// ran out.
constexpr long kDeadlock = 1213;
constexpr long kLockWaitTimeout = 1205;
// Runs in all before the conflict is reported.
constexpr int kMaxRuns = 4;

// Begins a transaction, runs work and commits when it returns true (rolls back when false).
// A deadlock or lock-wait timeout rolls back, calls undo (the window's state back to before
// the save) and runs work again, up to three times more; that failure after the last run, or
// any other, rolls back, calls undo and is thrown on.
bool run(OvObjects::Ov_C_Ado &ado, const std::function<bool()> &work,
    const std::function<void()> &undo = {});
// A server lock on one value of one kind (a client's DNI), claimed for as long as the object
// lives: two workstations saving the same value one after the other, whatever the index's
// gaps. The value is compared as the column compares it (case and trailing blanks aside). An
// empty value claims nothing; a lock not had within 10 s lets the save go on without it.
class KeyLock final
{
public:
    KeyLock(OvObjects::Ov_C_Ado &ado, const QString &kind, const QString &value);
    ~KeyLock();
    KeyLock(const KeyLock &) = delete;
    KeyLock &operator=(const KeyLock &) = delete;
    bool held() const { return m_held; }

private:
    OvObjects::Ov_C_Ado &m_ado;
    QString m_name;
    bool m_held = false;
};

// Whether the last failure of the connection was a deadlock or a lock-wait timeout.
bool lockConflict(const OvObjects::Ov_C_Ado &ado);

} // namespace Kivora::XX_M_SaveUnit
