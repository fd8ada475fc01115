#pragma once

#include <QString>
#include <QVariant>

// Questions about the machine the program runs on, and the user-locale items.
namespace OvObjects::Ov_M_System {

// The user-locale item lcType (platform::LocaleItem); empty when the item has no text.
QVariant OS_LocaleInfoGet(long LCType);
// Sets the item; a refusal is not reported.
void OS_LocaleInfoSet(long LCType, const QString &sValue);

// The machine's host name; "" when it has none.
QString OS_ComputerName();
// bReturnNumber false: the system's name ("Debian GNU/Linux 12 (bookworm)"). True: the number
// of the version table, "10" for every system the table does not know (all of these).
QString OS_WindowsVersion(bool bReturnNumber = false);
// Free system resources in percent; only Windows 95/98 had that measure, so -1.
long OS_SystemResourcesW98(bool bShowMessage = true);

} // namespace OvObjects::Ov_M_System
