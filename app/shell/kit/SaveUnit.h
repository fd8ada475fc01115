#pragma once

#include <QString>

#include <functional>
#include <type_traits>

class QObject;

namespace OvObjects {
class Ov_C_Ado;
}
namespace platform {
struct OvError;
}

// A window's save as one unit of the program's database object: begun, the work run,
// committed, or nothing of it kept. A unit the server gave up to settle a lock conflict with
// another workstation can be run again.
namespace Kivora::SaveUnit {

// The server's numbers for a transaction given up over locks: a deadlock, a lock wait that
// ran out.
constexpr long kDeadlock = 1213;
constexpr long kLockWaitTimeout = 1205;
// A deadlock met while taking a table's auto-increment lock: InnoDB rolls the transaction back
// as for any deadlock, but the insert reports that it could not read the auto-increment value.
constexpr long kAutoIncrementDeadlock = 1467;
// Runs in all before the conflict is reported.
constexpr int kMaxRuns = 4;

// Begins a transaction, runs work and commits when it returns true (rolls back when false).
// A deadlock or lock-wait timeout rolls back, calls undo (the window's state back to before
// the save) and runs work again, up to runs in all; that failure after the last run, or any
// other, rolls back, calls undo and is thrown on. A rollback that fails too is logged and
// never takes the place of the work's error.
// sProcedure names the unit in that log line.
bool run(OvObjects::Ov_C_Ado &ado, const std::function<bool()> &work,
    const std::function<void()> &undo = {}, int runs = kMaxRuns, const QString &sProcedure = {});
// The same, run once: a lock conflict fails the unit like any other error.
bool once(OvObjects::Ov_C_Ado &ado, const std::function<bool()> &work,
    const std::function<void()> &undo = {}, const QString &sProcedure = {});

// How a failed save is told.
struct How
{
    // Also in a box titled "Operación Cancelada" with the failure's own text (the
    // consultation windows and the bulk changes); otherwise as its handler reports, in
    // ErrorReport.log and a box only as the debug level says (the record windows).
    bool box = false;
    // A lock conflict runs the work again (run), instead of failing at once.
    bool retry = false;
};

// A failed unit reported under sProcedure, as how says. A driver's error is told as the
// database object tells it (the server's own number and text).
void report(const platform::OvError &e, const QString &sProcedure, How how = {});

bool saveWork(const QString &sProcedure, const std::function<bool()> &work,
    const std::function<void()> &undo, How how);

// The save of a window on the program's database object: true when committed. work returns
// true to commit and false to roll back quietly, or nothing (commit). When it raises, the
// unit is rolled back, undo puts the window's ids and labels back, the failure is reported
// under sProcedure and the result is false; the window goes on with what was typed.
template <typename Work>
bool save(
    const QString &sProcedure, Work &&work, const std::function<void()> &undo = {}, How how = {})
{
    if constexpr (std::is_void_v<std::invoke_result_t<Work &>>)
        return saveWork(
            sProcedure,
            [&work] {
                work();
                return true;
            },
            undo, how);
    else
        return saveWork(sProcedure, work, undo, how);
}

// The save confirmed where its user looks: "Los datos han sido guardados." in the status panel
// of window, its own, whichever window is active.
void confirm(const QObject *window);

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

} // namespace Kivora::SaveUnit
