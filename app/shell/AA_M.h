#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace OvObjects {
class Ov_C_Ado;
class Ov_C_Universal;
} // namespace OvObjects

// The start-up module: the program-wide state every window shares, the start of the
// program, the login's user load and the one orderly end.
namespace Kivora {

class AA_F;
class Shell;

namespace AA_M {

// How the program ends: 0 after an orderly run, another value when it could not start.
enum ExitStatus : int {
    exitOk = 0,
    exitFailed = 1, // an error ended the program
    exitNoConnection = 3, // the database could not be reached
    exitOtherCopy = 4, // another copy runs on this workstation
    exitNoInstallation = 5, // no installation folder above the program
    exitVersion = 6, // the database belongs to another version of the program
};

struct State
{
    // Folders and files, set once by Init.
    QString sPathApp;
    QString sPathIni;
    QString sPathData;
    QString sPathTemp;
    QString sPathExe;
    QString sPathExport;
    QString sPathImport;
    QString sPathHelp;
    QString sPathUpdate;
    QString sPathReports;
    QString sPathDocs;
    QString sPathMailings;

    // Workstation settings (Load_Gi).
    bool bKeepDatabaseOnExit = false;
    qint16 nAutoBackup = 0;
    bool bColsToGdSize = false;
    bool bMultipleInstances = false;
    qint16 nIdexxPort = 0;

    // Company and work date.
    QString sNombreEmpresa;
    qint32 dWorkDate = 0;
    bool bManualDate = false;

    // Logged user, branch and employee.
    QString sUsuario;
    qint32 nIdUsuario = 0;
    qint32 nIdUsuarioGrupo = 0;
    qint16 nIdSucursal = 0;
    QString sNombreSucursal;
    qint32 nIdEmpleado = 0;

    // Branch behaviour flags, in the order Load_Gi_User reads them.
    bool bBusquedaDinamica = false;
    bool bFiltroFechas = false;
    bool bFiltroAnyos = false;
    bool bResultadosLimitados = false;
    bool bBusquedaMensajes = false;
    bool bBusquedaRecordatorios = false;
    bool bListarAlInicio = false;
    bool bCreacionTiposDesdeFichas = false;
    bool bCreacionSeDesdeCn = false;
    bool bAlertaBajoMinimos = false;
    bool bConsultasInalterables = false;
    bool bAlbaranPermiteCobro = false;
    bool bOrdenAlbFraPorFecha = false;
    bool bSistemaUsa = false;
    bool bUnDietarioPorSuc = false;
    bool bTodosUsrVenRecordatorios = false;
    bool bAvisoDeudaUsaVentanas = false;
    double nRetencionACuenta = 0;

    // Between windows.
    QString sModuleParam;
    QString sFormMessage;
    qint32 nCurrentClient = 0;
    qint32 nCurrentPatient = 0;
    qint32 nCurrentEmployee = 0;

    // This PC runs the database server (the connection type, read once after connecting).
    bool bServerPc = false;
    // Another copy of the program held the workstation when this one started.
    bool bEarlierCopy = false;
    // The main window shows: start-up is over.
    bool bStarted = false;
};

State &g();
// Back to the state before Init (tests start the program more than once).
void resetState();

// The one database object and the one utility object, made at first use.
OvObjects::Ov_C_Ado &oAdo();
// A worker thread's own database object, which oAdo() gives on that thread (nullptr: the
// program's again). The thread owns it; the program's object is the UI thread's alone.
void setThreadAdo(OvObjects::Ov_C_Ado *ado);
OvObjects::Ov_C_Universal &oUniversal();
// The main window, made at first use.
AA_F &mainWindow();
// The main window as the windows reach it (made at first use too).
Shell &shell();
bool hasMainWindow();

// The installation root above programFolder: the folder named Kivora (any case) that holds
// it; none when there is no such folder.
std::optional<QString> findRoot(const QString &programFolder);
// The folder the program runs from; Init finds the root above it.
void setProgramFolder(const QString &folder);
QString programFolder();
// "es", "pt", or "en" for any other language.
QString languageFolder(const QString &lang);

// The program's version text: major, minor and revision written one after the other.
QString programVersionText();

// Program entry: start-up up to the main window. Returns when the main window shows or the
// program ended (ending() then tells).
void Main();
bool Init();
void Load_Gi();
void Load_Gi_User(const QString &sUsuario);
// Ends the program in order: timer, the message when asked, connection, the server rule.
void Finish(bool bShowMessage, int status = exitOk);
// The end of a start-up handler: the report is written, the rest as Finish without its
// message. Once the main window shows it does nothing: a reported error ends no program.
void endAfterError(int status = exitFailed);

// The one way the program ends. Without a handler the process ends at once; tests set one,
// which records the end and returns, and the callers return at once after it.
using EndHandler = std::function<void(int status)>;
void setEndHandler(EndHandler handler);
void endProgram(int status);
bool ending();
int endStatus();

// Runs the program: the application, the start-up and the event loop. main() is this.
int run(int argc, char **argv);

} // namespace AA_M
} // namespace Kivora
