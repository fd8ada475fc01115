#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>

// In OvObjects, not ovshared: printing needs platform_widgets, which ovshared does not link.
// Paper forms of a printer (sizes in thousandths of a millimetre) and the library's current
// printer. None of these shows a message or raises an error.
namespace OvObjects::Ov_M_PrintForm {

// The 1-based position of the form named FormName (exact, case counts) in the printer's form
// list; 0 when absent or when there is no such printer.
OVOBJECTS_EXPORT qint32 Prt_FormGetNumber(const QString &PrinterName, QString FormName);
// Deletes the registered form of that name from the printer. Always 0.
OVOBJECTS_EXPORT qint32 Prt_FormDelete(const QString &sPrinterName, const QString &sFormName);
// Registers the form (unless sFormName is empty; a name that exists keeps its old size), then
// selects the printer's first form of that size in the current printer's settings and returns
// its name, which may be an earlier form's ("A4"); "" when the printer has no form of that
// size or there is no such printer. nHwnd is not used.
OVOBJECTS_EXPORT QString Prt_FormAdd(const QString &sPrinterName, const QString &sFormName,
    qint32 nWidth, qint32 nHeight, qint32 nHwnd);
// Prt_FormDelete, then what Prt_FormAdd does. Always 0.
OVOBJECTS_EXPORT qint32 Prt_FormModify(const QString &sPrinterName, const QString &sFormName,
    qint32 nWidth, qint32 nHeight, qint32 nHwnd);
// Makes the printer of exactly that name the current printer; false, and no change, when
// there is none (an empty name names none).
OVOBJECTS_EXPORT bool Prt_SetPrinterDefault(const QString &sPrinterName = {});

} // namespace OvObjects::Ov_M_PrintForm
