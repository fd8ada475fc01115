#include "objects/utility/Ov_C.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/Paths.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects {

QVariant Ov_C::Setup(platform::HostApp *oApp, platform::HostScreen *oScreen,
    const QString &sPathApp, const QString &sPathIni, const QString &sEdition)
{
    Q_UNUSED(sEdition)
    LibrarySettings &s = librarySettings();
    s.pathApp = sPathApp;
    s.pathIni = sPathIni;
    s.pathData
        = Ov_M_File::File_GetShortPath(platform::path::below(sPathApp, QStringLiteral("Data")));
    s.pathEngine = Ov_M_File::File_GetShortPath(
        platform::path::below(sPathApp, QStringLiteral("DataEngine/mysql")));
    s.app = oApp;
    s.screen = oScreen;

    const QString console = QStringLiteral("Console");
    // CByte raises 6 outside 0..255, before the level or anything after it is stored.
    s.debugLevel = vb::CByte(
        vb::Val(Ov_M_File::File_IniRead(sPathIni, console, QStringLiteral("Debug"), {})));

    QString lang = Ov_M_File::File_IniRead(sPathIni, console, QStringLiteral("Lang"), {});
    if (lang == QLatin1String("0"))
        lang = Ov_M_System::OS_LocaleInfoGet(platform::LOCALE_SABBREVLANGNAME)
                   .toString()
                   .left(2)
                   .toLower();
    s.lang = lang;

    Ov_M_System::OS_LocaleInfoSet(platform::LOCALE_SSHORTDATE,
        lang == QLatin1String("en") ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
    Ov_M_System::OS_LocaleInfoSet(platform::LOCALE_STIMEFORMAT, QStringLiteral("H:mm:ss"));
    return {};
}

QVariant Ov_C::Settings_Application(qint16 sAppBranch, qint32 sAppUser)
{
    LibrarySettings &s = librarySettings();
    s.branch = sAppBranch;
    s.user = sAppUser;
    return {};
}

const LibrarySettings &Ov_C::Settings()
{
    return librarySettings();
}

} // namespace OvObjects
