#pragma once

#include "platform/core/os/Locale.h"

#include <QString>

// The separators and date order of a workstation, kept in memory only.
inline void useLocale(
    const QString &decimal, const QString &shortDate = QStringLiteral("dd/MM/yyyy"))
{
    using platform::UserLocale;
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SDECIMAL, decimal);
    UserLocale::set(platform::LOCALE_STHOUSAND,
        decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","));
    UserLocale::set(platform::LOCALE_SSHORTDATE, shortDate);
    UserLocale::set(platform::LOCALE_SABBREVLANGNAME, QStringLiteral("ESP"));
}
