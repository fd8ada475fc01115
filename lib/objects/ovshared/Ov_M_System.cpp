#include "objects/ovshared/Ov_M_System.h"

#include "platform/core/os/Locale.h"

#include <QSysInfo>

namespace OvObjects::Ov_M_System {

QVariant OS_LocaleInfoGet(long LCType)
{
    const QString value = platform::UserLocale::get(static_cast<int>(LCType));
    if (value.isEmpty())
        return {};
    return value;
}

void OS_LocaleInfoSet(long LCType, const QString &sValue)
{
    platform::UserLocale::set(static_cast<int>(LCType), sValue);
}

QString OS_ComputerName()
{
    QString name = QSysInfo::machineHostName();
    name.remove(QChar(0));
    return name;
}

QString OS_WindowsVersion(bool bReturnNumber)
{
    if (bReturnNumber)
        return QStringLiteral("10");
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

long OS_SystemResourcesW98(bool bShowMessage)
{
    Q_UNUSED(bShowMessage)
    // The version number is never 0 or 1 here: the Windows 95/98 measure and its warning
    // box do not apply.
    return -1;
}

} // namespace OvObjects::Ov_M_System
