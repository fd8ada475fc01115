// The program-wide state, the installation's folders, the workstation settings and the user.
#include "AA_M.h"

#include "AA_M_Internal.h"
#include "XX_M_General.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace Kivora::AA_M {

using namespace Qt::StringLiterals;
using platform::Err;

namespace {

struct Objects
{
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    std::unique_ptr<OvObjects::Ov_C_Universal> universal;
    // The main window (AA_M_Window.cpp makes it); it goes before the objects above.
    std::unique_ptr<QWidget> main;
    QString programFolder;
};

Objects &objects()
{
    static Objects o;
    return o;
}

QString iniRead(const QString &section, const QString &key, const QString &def = {})
{
    return oUniversal().File_IniRead(g().sPathIni, section, key, def);
}

// "0" (a missing key reads so) is off; any other text on.
bool onUnlessZero(const QString &text)
{
    return text != u"0"_s;
}

} // namespace

State &g()
{
    static State s;
    return s;
}

namespace {
thread_local OvObjects::Ov_C_Ado *t_threadAdo = nullptr;
}

OvObjects::Ov_C_Ado &oAdo()
{
    if (t_threadAdo)
        return *t_threadAdo;
    Objects &o = objects();
    if (!o.ado)
        o.ado = std::make_unique<OvObjects::Ov_C_Ado>();
    return *o.ado;
}

void setThreadAdo(OvObjects::Ov_C_Ado *ado)
{
    t_threadAdo = ado;
}

OvObjects::Ov_C_Universal &oUniversal()
{
    Objects &o = objects();
    if (!o.universal)
        o.universal = std::make_unique<OvObjects::Ov_C_Universal>();
    return *o.universal;
}

std::unique_ptr<QWidget> &mainWindowSlot()
{
    return objects().main;
}

void releaseObjects()
{
    Objects &o = objects();
    o.main.reset();
    o.ado.reset();
}

std::optional<QString> findRoot(const QString &programFolder)
{
    if (programFolder.isEmpty())
        return std::nullopt;
    const QString root = oUniversal().File_DirUp(programFolder, u"Kivora"_s);
    // The cut must end at a folder of that very name, not inside a longer one.
    const QFileInfo info(root);
    if (info.fileName().compare(u"Kivora"_s, Qt::CaseInsensitive) != 0 || !info.isDir())
        return std::nullopt;
    return QDir::cleanPath(root);
}

void setProgramFolder(const QString &folder)
{
    objects().programFolder = folder;
}

QString programFolder()
{
    return objects().programFolder;
}

QString languageFolder(const QString &lang)
{
    if (lang == u"es"_s || lang == u"pt"_s)
        return lang;
    return u"en"_s;
}

QString programVersionText()
{
    return QString::number(KIVORA_VERSION_MAJOR) + QString::number(KIVORA_VERSION_MINOR)
        + QString::number(KIVORA_VERSION_PATCH);
}

void setFolders(const QString &root)
{
    State &s = g();
    s.sPathApp = root;
    s.sPathIni = root + u"/Data/Kivora.ini"_s;
    s.sPathHelp = root + u"/Help"_s;
    s.sPathUpdate = root + u"/Update"_s;
    s.sPathExe = root + u"/Exe"_s;
    s.sPathExport = root + u"/Export"_s;
    s.sPathImport = root + u"/Import"_s;
    s.sPathData = root + u"/Data"_s;
    s.sPathTemp = s.sPathData + u"/Temp"_s;
}

void setLanguageFolders(const QString &lang)
{
    State &s = g();
    const QString folder = languageFolder(lang);
    s.sPathReports = s.sPathData + u"/Reports/"_s + folder;
    s.sPathDocs = s.sPathData + u"/Docs/"_s + folder;
    s.sPathMailings = s.sPathData + u"/Mailings/"_s + folder;
}

void logSettingLine(
    const QString &section, const QString &key, const QString &value, const QString &readAs)
{
    const QString line = platform::Clock::now().toString(u"yyyyMMdd HHmm"_s) + u" Kivora.ini ["_s
        + section + u"] "_s + key + u"=\""_s + value + u"\" cannot be read; taken as "_s + readAs
        + u"\r\n"_s;
    platform::text::appendText(g().sPathData + u"/ErrorReport.log"_s, line);
}

namespace {

// A setting that does not convert reads as its default, and the log names its key.
qint16 smallNumber(const QString &section, const QString &key, const QString &text)
{
    const double v = vb::Val(vb::Trim(text));
    if (v < -32768.5 || v > 32767.5) {
        logSettingLine(section, key, text, u"0"_s);
        return 0;
    }
    return vb::CInt(v);
}

// A flag that does not convert is off.
bool flagOf(const QVariant &v)
{
    return vb::BooleanOf(v).value_or(false);
}

} // namespace

void loadWorkstationSettings()
{
    State &s = g();
    s.bKeepDatabaseOnExit = onUnlessZero(iniRead(u"Database"_s, u"KeepDatabaseOnExit"_s));
    s.nAutoBackup
        = smallNumber(u"Database"_s, u"AutoBackup"_s, iniRead(u"Database"_s, u"AutoBackup"_s));
    const QString cols = iniRead(u"Console"_s, u"ColsToGdSize"_s);
    const std::optional<bool> colsToGdSize = vb::BooleanOf(cols);
    if (!colsToGdSize)
        logSettingLine(u"Console"_s, u"ColsToGdSize"_s, cols, u"False"_s);
    s.bColsToGdSize = colsToGdSize.value_or(false);
    s.bMultipleInstances = onUnlessZero(iniRead(u"Console"_s, u"MultipleInstances"_s));
    s.nIdexxPort
        = smallNumber(u"Device"_s, u"IdexxPort"_s, iniRead(u"Device"_s, u"IdexxPort"_s, u" "_s));
}

void Load_Gi()
{
    try {
        loadWorkstationSettings();
        State &s = g();
        s.sNombreEmpresa = XX_M_General::getBranchSetting(u"sNombreEmpresa"_s, true).toString();
        s.dWorkDate = qint32(vb::Val(oUniversal().Time_Today(true)));
    } catch (const OvError &e) {
        failStartup(e, u"AA_M::Load_Gi"_s, {});
    }
}

void Load_Gi_User(const QString &sUsuario)
{
    State &s = g();
    try {
        // The user the login found, by id: the name as typed may hold blanks.
        platform::ado::Recordset rs;
        const bool found = oAdo().GetRs(
            u"SELECT nIdUsuario, nIdSucursal, nIdUsuarioGrupo FROM usuario WHERE nIdUsuario = ?"_s,
            { s.nIdUsuario }, rs);
        s.sUsuario = sUsuario;
        if (!found)
            Err::raise(10000, u"El usuario no ha sido encontrado"_s);
        s.nIdUsuario = vb::CLng(vb::Val(rs.Fields(0).Value().toString()));
        s.nIdSucursal = vb::CInt(vb::Val(rs.Fields(1).Value().toString()));
        s.nIdUsuarioGrupo = vb::CLng(vb::Val(rs.Fields(2).Value().toString()));
        rs.Close();
        s.sNombreSucursal = XX_M_General::getBranchSetting(u"sNombreSucursal"_s, false).toString();
        s.nIdEmpleado = vb::CLng(vb::Val(oAdo()
                                             .GetValue(u"empleado"_s, u"nIdUsuario = ?"_s,
                                                 QVariantList { s.nIdUsuario }, u"nIdEmpleado"_s)
                                             .toString()));
        const std::pair<const char16_t *, bool State::*> flags[] = {
            { u"bBusquedaDinamica", &State::bBusquedaDinamica },
            { u"bFiltroFechas", &State::bFiltroFechas },
            { u"bFiltroAnyos", &State::bFiltroAnyos },
            { u"bResultadosLimitados", &State::bResultadosLimitados },
            { u"bBusquedaMensajes", &State::bBusquedaMensajes },
            { u"bBusquedaRecordatorios", &State::bBusquedaRecordatorios },
            { u"bListarAlInicio", &State::bListarAlInicio },
            { u"bCreacionTiposDesdeFichas", &State::bCreacionTiposDesdeFichas },
            { u"bCreacionSeDesdeCn", &State::bCreacionSeDesdeCn },
            { u"bAlertaBajoMinimos", &State::bAlertaBajoMinimos },
            { u"bConsultasInalterables", &State::bConsultasInalterables },
            { u"bAlbaranPermiteCobro", &State::bAlbaranPermiteCobro },
            { u"bOrdenAlbFraPorFecha", &State::bOrdenAlbFraPorFecha },
            { u"bSistemaUsa", &State::bSistemaUsa },
            { u"bUnDietarioPorSuc", &State::bUnDietarioPorSuc },
            { u"bTodosUsrVenRecordatorios", &State::bTodosUsrVenRecordatorios },
            { u"bAvisoDeudaUsaVentanas", &State::bAvisoDeudaUsaVentanas },
        };
        for (const auto &[column, member] : flags)
            s.*member = flagOf(XX_M_General::getBranchSetting(QString::fromUtf16(column), false));
        s.nRetencionACuenta
            = vb::Val(XX_M_General::getBranchSetting(u"nRetencionACuenta"_s, false).toString());
        OvObjects::Ov_C::Settings_Application(s.nIdSucursal, s.nIdUsuario);
    } catch (const OvError &e) {
        failStartup(e, u"AA_M::Load_Gi_User"_s,
            e.number == 10000 ? u"El usuario no ha sido encontrado: "_s + sUsuario : QString());
    }
}

} // namespace Kivora::AA_M
