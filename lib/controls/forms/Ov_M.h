#pragma once

#include "controls/OvControlsExport.h"
#include "platform/core/vb/OvError.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace platform {
class HostApp;
class HostScreen;
} // namespace platform

// The control library's state and its error reporter. One state per process, filled by
// Ov_C::Setup; every form manager, typed field, grid and pop-up of the process shares it.
namespace OvControls {

class IDatabase;

namespace Ov_M {

// The form stack holds the main window in slot 0 and at most ten children above it.
inline constexpr int kMaxChildForms = 10;

struct State
{
    IDatabase *oDb = nullptr;
    platform::HostApp *oApp = nullptr;
    platform::HostScreen *oScreen = nullptr;
    QString sPathApp;
    QString sPathIni;
    QString sPathData;
    QString sLang;
    quint8 nDebug = 0;
    std::array<QPointer<QWidget>, kMaxChildForms + 1> aForms;
    int nForms = 0;
    QString sErrTrail;
    // Asked before Ctrl+F1 starts the administration tool; none: the key does nothing.
    std::function<bool()> adminPermission;
};

OVCONTROLS_EXPORT State &state();

// The database object's translation; the text unchanged when there is none yet.
OVCONTROLS_EXPORT QString Translate(const QString &text);

// Adds CR LF + sProcName + " " + sDetail to the trail, writes the error report (source
// "Ov_Controls") and raises the pending error (platform::Err) again: its number, its
// description followed by CR LF and the trail, its source or else "Ov_Controls".
[[noreturn]] OVCONTROLS_EXPORT void Err_Raise(const QString &sProcName, const QString &sDetail);
// The same for an error just caught.
[[noreturn]] OVCONTROLS_EXPORT void Err_Raise(
    const OvError &e, const QString &sProcName, const QString &sDetail);

// Marks a public member's run: entering the outermost one starts a new trail, so a report
// carries the lines of its own failure only, inner first.
class OVCONTROLS_EXPORT CallScope final
{
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;
};

// The utility routines as this library runs them: on its own settings, written by Setup.
OVCONTROLS_EXPORT void App_Trace(
    const QString &sModule, const QString &sProcedure, const QString &sMessage);
OVCONTROLS_EXPORT quint8 App_ErrorReport(const QString &sProcedureName,
    const QString &sErrorAditionalDesc = {}, const QString &sClientCompanyName = {});
OVCONTROLS_EXPORT bool App_OpenFile(const QString &sPathFile);
OVCONTROLS_EXPORT qint32 OS_SystemResourcesW98(bool bShowMessage = true);

} // namespace Ov_M
} // namespace OvControls
