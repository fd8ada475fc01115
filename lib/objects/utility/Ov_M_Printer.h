#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>

// In OvObjects, not ovshared: printing needs platform_widgets, which ovshared does not link.
// Installed printers: is one there, add one.
namespace OvObjects::Ov_M_Printer {

// Installs a printer through the printing system. Driver: a model name of the printing
// system (as "lpinfo -m" lists them) or the path of a .ppd file; Port: a device address, or
// LPT1: / COM1: for the first parallel / serial port; Server: empty for this computer. On
// failure shows "Error :" and the system's reason; nothing is reported to the caller.
OVOBJECTS_EXPORT void Prn_AddNewPrinter(const QString &PrinterName, const QString &Driver,
    const QString &Port = QStringLiteral("LPT1:"), const QString &Server = {},
    const QString &Comment = {}, const QString &PhysicalLocation = {},
    const QString &ShareName = {});
// True when an installed printer has exactly that name (case counts).
OVOBJECTS_EXPORT bool Prn_PrinterExist(const QString &PrinterName);

} // namespace OvObjects::Ov_M_Printer
