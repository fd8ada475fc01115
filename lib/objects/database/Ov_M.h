#pragma once

#include "objects/OvObjectsExport.h"
#include "platform/core/vb/OvError.h"

#include <QString>

// The database layer's error model. A member's handler hands its name and a detail to
// Err_Raise, which adds a line to the error trail and raises the pending error again with the
// trail as its description, so the caller sees every step of the failure, inner first.
namespace OvObjects::Ov_M {

// The trail of the failure being propagated ("" when none).
OVOBJECTS_EXPORT QString sErrTrail();

// Appends CR LF + sProcName + " " + sDetail to the trail and throws the pending error
// (platform::Err) again: same number and source, the whole trail as description.
[[noreturn]] OVOBJECTS_EXPORT void Err_Raise(const QString &sProcName, const QString &sDetail);
// The same for an error just caught (it becomes the pending error first). The driver's error
// is told as dbError tells it, the server's line first in the trail.
[[noreturn]] OVOBJECTS_EXPORT void Err_Raise(
    const OvError &e, const QString &sProcName, const QString &sDetail);

// Marks a public member's run. Entering the outermost one starts a new propagation, so a
// description never carries the lines of an earlier, already handled failure.
class OVOBJECTS_EXPORT CallScope final
{
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;
};

} // namespace OvObjects::Ov_M
