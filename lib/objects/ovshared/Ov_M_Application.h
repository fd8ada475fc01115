#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QUrl;

// The error report and trace log (ErrorReport.log in the data folder), and small helpers for
// the host program and the desktop.
namespace OvObjects::Ov_M_Application {

// Reports the error the calling thread is handling (platform::Err). Known numbers get an
// advice box; any other error is appended as a block to ErrorReport.log and, at a debug level
// above 0, announced by a box. Returns 1 for -2147352560 (nothing done), otherwise 0 (also
// before library set-up, when nothing is done). sClientCompanyName is not used.
quint8 App_ErrorReport(const QString &sProcedureName, const QString &sErrorAditionalDesc = {},
    const QString &sClientCompanyName = {});
// Appends "Trace: module|procedure|message" to ErrorReport.log at debug level 2. Raises when
// the file cannot be written.
void App_Trace(const QString &sModule, const QString &sProcedure, const QString &sMessage);

// A window's control by its objectName (without regard to case), or none.
QObject *App_ObjByName(QObject *oFormOrFormsCollection, const QString &sObjectName);
// The first window of the collection whose objectName equals sObjectName exactly, or none.
QObject *App_ObjByName(const QList<QObject *> &oFormOrFormsCollection, const QString &sObjectName);

// Opens a file or an address with the desktop's program for it. Needs an active host window.
// True only when the desktop accepted the request (a missing local file is not handed on).
bool App_OpenFile(const QString &sPathFile);
// Opens a new message in the desktop's mail program. Every field is percent-encoded, so a
// "&" or "?" in a subject or body cannot add recipients or fields to the link.
void App_EMailOutlook(long hWnd, const QString &sToAddress, const QString &sSubject,
    const QString &sBody, const QString &sCCAddress = {}, const QString &sBCCAddress = {});
// Waits nSeconds (down to whole milliseconds) while the event loop keeps running; a wait of
// a day or more ends after a day. Always false.
bool App_Wait(double nSeconds = 1);
// True when nOptionToFind (one of 512, 256, ..., 1) is held in the sum nTotalOptions.
bool App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind);
// Shows a help topic ("Ayuda.htm" when empty) of the help file Help/<"Ayuda" translated>.chm.
// Raises when no database object is registered (the name cannot be translated).
void App_HtmlHelp(const QString &sTopic = {});
// Stops (bLock true) or restarts the drawing of a window. Raises 91 for no object and 438 for
// an object that is not a widget.
void App_LockWindow(QObject *f, bool bLock);

// How addresses and files reach the desktop (QDesktopServices::openUrl by default). Tests and
// hosts may replace it; an empty function restores the default.
using OpenUrlHandler = std::function<bool(const QUrl &)>;
void setOpenUrlHandler(OpenUrlHandler handler);

} // namespace OvObjects::Ov_M_Application
