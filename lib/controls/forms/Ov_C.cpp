#include "controls/forms/Ov_C.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/Paths.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"

namespace OvControls {

namespace {

// The utility routines this library runs translate through the program's database object.
class Translator final : public OvObjects::ITranslator
{
public:
    QString Translate(const QString &text) override { return Ov_M::Translate(text); }
};

} // namespace

QVariant Ov_C::Setup(platform::HostApp *oApp, platform::HostScreen *oScreen,
    const QString &sPathApp, const QString &sPathIni, IDatabase *oDbInstance, QWidget *oMdiForm)
{
    Ov_M::State &s = Ov_M::state();
    OvObjects::LibrarySettings &lib = OvObjects::librarySettings();
    s.sPathApp = lib.pathApp = sPathApp;
    s.sPathIni = lib.pathIni = sPathIni;
    s.sPathData = lib.pathData = OvObjects::Ov_M_File::File_GetShortPath(
        platform::path::below(sPathApp, QStringLiteral("Data")));
    s.oApp = lib.app = oApp;
    s.oScreen = lib.screen = oScreen;
    s.oDb = oDbInstance;
    static Translator translator;
    OvObjects::registerDatabaseObject(&translator);
    s.aForms[0] = oMdiForm;

    const QString console = QStringLiteral("Console");
    // CByte raises 6 outside 0..255, before the level or anything after it is stored.
    s.nDebug = lib.debugLevel = vb::CByte(vb::Val(
        OvObjects::Ov_M_File::File_IniRead(sPathIni, console, QStringLiteral("Debug"), {})));

    const QString locale
        = OvObjects::Ov_M_System::OS_LocaleInfoGet(platform::LOCALE_SABBREVLANGNAME).toString();
    s.sLang = lib.lang = OvObjects::Ov_M_File::File_IniRead(
        sPathIni, console, QStringLiteral("Lang"), locale.left(2))
                             .toLower();
    return {};
}

void Ov_C::setAdminPermission(std::function<bool()> check)
{
    Ov_M::state().adminPermission = std::move(check);
}

} // namespace OvControls
