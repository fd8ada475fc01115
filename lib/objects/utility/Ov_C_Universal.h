#pragma once

#include "objects/OvObjectsExport.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_Ipc.h"
#include "objects/ovshared/Ov_M_Registry.h"
#include "objects/ovshared/Ov_M_System.h"
#include "objects/ovshared/Ov_M_Time.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

namespace platform {
class HostApp;
}

namespace OvObjects {

namespace Ov_M_Array {
class Array2D;
}

// Colours the windows share, as OLE colours (system colours have the high bit set).
enum eColor : qint32 {
    GrisClaro = 14737632,
    Gris = -2147483638,
    AmarilloDorado = 49344,
    AmarilloClaro = 12648447,
    Blanco = -2147483643,
    Celeste = -32645,
    RojoOscuro = 192,
};

// Label layouts: envelopes, large and small card labels, product labels with only a barcode.
enum eFmtLabels : int {
    efl_ParaSobresDeCartas = 0,
    efl_ParaEtiquetasDeTarjetasGrandes = 1,
    efl_ParaEtiquetasDeTarjetasChicas = 2,
    efl_ParaProductosSoloCodigoDeBarras = 3,
};

// The one door of the host program to the utility modules. Each member hands its arguments to
// the module procedure of the same name and returns its result; errors pass through. The
// class holds no state: any instance does, though the host keeps the one of Universal().
class OVOBJECTS_EXPORT Ov_C_Universal final
{
public:
    void OS_DragQuick(bool bTurnOn);
    QString File_GetShortPath(const QString &sFileName);
    bool App_OpenFile(const QString &sPathFile);
    QVariant App_EMailOutlook(qint32 hWnd, const QString &sToAddress, const QString &sSubject,
        const QString &sBody, const QString &sCCAddress = {}, const QString &sBCCAddress = {});
    QVariant App_HtmlHelp(const QString &sTopic = {});
    QVariant OS_Dial(const QString &sNumber, const QString &sCalledParty = {});
    quint8 App_ErrorReport(const QString &sProcedureName, const QString &sErrorAditionalDesc = {},
        const QString &sClientCompanyName = {});
    bool App_Wait(double nSeconds = 1);
    QObject *App_ObjByName(QObject *oFormOrFormsCollection, const QString &sObjectName);
    QObject *App_ObjByName(
        const QList<QObject *> &oFormOrFormsCollection, const QString &sObjectName);
    QString File_DirUp(const QVariant &sPath, const QVariant &sDir);
    bool File_Kill(const QString &sFileName);
    QVariant File_DirsUp(const QString &sPath, const QVariant &nDirsToGoUp = 1);
    bool File_Exists(const QString &sFileName, qint32 sAttr = 0, bool bMessage = true);
    QString File_FindPath(const QString &sPath);
    QString File_FindName(const QString &sPath);
    bool File_LineWrite(const QString &sTxtFile, const QString &sLineText);
    bool File_LineRead(const QString &sTxtFile, QStringList &sLines);
    QString File_GetContent(const QString &sFilePath);
    // The empty text, also when the file could not be written.
    QString File_SetContent(const QString &sFilePath, const QString &sText);
    QVariant File_TextToWord(const QString &sText, const QString &sFilePath, bool bShow = false);
    QVariant Fmt_DateTime(Ov_M_Format::eFmtDate fmt, const QVariant &vDT);
    // Decimals are rounded, never cut.
    QVariant Fmt_Nu(const QVariant &vNumber, float nDecimals = 0, bool bStringForSql = false);
    // In the library language; sCurrency may come back lower-cased (Spanish).
    QString Fmt_AmountToText(const QVariant &nAmount, QString &sCurrency);
    QString Fmt_Tel(const QString &sTelephone);
    QString File_IniRead(const QString &sPath, const QString &sKeySection, const QString &sKeyName,
        const QString &sDefaultVal = {});
    qint16 File_IniWrite(const QVariant &sPath, const QString &sKeySection, const QString &sKeyName,
        const QString &sKeyVal);
    qint32 File_Size(const QString &sFileName);
    qint32 File_Last(const QString &sPath, const QString &sPrefix);
    QString OS_DirSystem();
    QString OS_DirProgramFiles();
    QString OS_DirWindows();
    QString OS_DirTemp();
    // Opens the desktop's display settings without waiting for them. A program that cannot
    // be started raises error 53.
    QVariant OS_DisplayPropertiesShow();
    bool OS_InIDE(platform::HostApp *oApp);
    bool OS_Is64bit();
    qint32 OS_DirShare(const QString &sSharePath, QString &sShareName,
        const QString &sShareRemark = {}, const QString &sSharePw = {});
    qint32 OS_DirShare(const QString &sSharePath);
    qint32 OS_UniquePcNumber(const QString &sUnidad = QStringLiteral("C:\\"));
    void OS_SaveScreen(const QString &sPath);
    QVariant OS_StartMenu(Ov_M_System::eStartMenu ShowHide);
    QString OS_ComputerName();
    bool Str_EmailIsValid(const QString &sEMail);
    QString Str_SplitAndGet(const QString &sText, const QVariant &vDelimiter, qint16 nIndex);
    QVariant Str_SplitBidimensional(const QVariant &nIndex, const QVariant &sTextToParse,
        Ov_M_Array::Array2D &vArrayToLoad, const QVariant &sSeparator);
    QString Str_FixedLen(qint16 nSpaces, const QString &sText = {}, bool bAlignRight = false);
    QString Str_Trim(const QString &sText);
    QString Time_DateAdd(const QString &sIntervalo, qint16 nCantidad, const QString &sFecha);
    float Time_Process();
    QVariant Time_Now(bool bNumber = false);
    QString Time_Today(bool bNumber = false);
    QString Time_Elapsed(const QString &sDate1, const QString &sDate2 = QStringLiteral("Today"),
        Ov_M_Time::eTimeEllapsed nDaysMonthsYearsAll = Ov_M_Time::ete_all);
    QString Time_WeekDay(const QVariant &vTextoFecha8);
    QVariant Arr_Sum(QVariantList &vArr, bool bExcludeNegativeVals = false);
    qint16 Arr_SearchIn(const QVariantList &vArr, QVariant &vValue);
    // Searches column 0 only.
    qint16 Arr_SearchIn2(const Ov_M_Array::Array2D &vArr, QVariant &vValue);
    QString OS_WindowsVersion(bool bReturnNumber = false);
    qint32 OS_SystemResourcesW98(bool bShowMessage = true);
    bool OS_InstallFont(const QString &sFontName, const QString &sFileName);
    bool App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind);
    qint16 OS_ProcessRunning(const QString &sAppName);
    qint32 App_Color(eColor nColor);
    QVariant App_LockWindow(QObject *f, bool bLock);
    void Ipc_AppActivate(const QString &sWndTitleOrHandle);
    // Names are always compared exactly, whatever bSearchInString says.
    bool Ipc_ProcessIsRunning(const QString &sExeName, bool bSearchInString = true);
    // Titles are always searched for the name, whatever bSearchInString says.
    bool Ipc_AppIsRunning(const QString &sExeName, bool bSearchInString = true);
    // Asks every process of this user named sExeName exactly (this program aside) to end,
    // without waiting for it.
    void Ipc_AppKill(const QString &sExeName);
    qint32 Ipc_AppShell(const QString &sExePath, qint32 WStyle = Ov_M_Ipc::vbNormalFocus);
    bool Inet_Ping(const QString &sUrl);
    bool Inet_IsWebConnected();
    bool Inet_IsWebConnected(QString &ConnType);
    bool Prt_SetPrinterDefault(const QString &sPrinterName = {});
    QVariant App_Trace(const QString &sModule, const QString &sProcedure, const QString &sMessage);
    // Frm must be a window of the host (a widget): any other object raises error 13 before
    // the picker opens.
    QString File_BrowseForFolder(QObject *Frm, const QString &Title,
        Ov_M_File::ShellVirtualFolders TopFolder = Ov_M_File::CSIDL_DESKTOP,
        qint32 Flags = Ov_M_File::BIF_RETURNONLYFSDIRS, const QString &DefaultFolder = {});
    qint32 Prt_FormGetNumber(const QString &PrinterName, const QString &FormName);
    qint32 Prt_FormDelete(const QString &sPrinterName, const QString &sFormName);
    QString Prt_FormAdd(const QString &sPrinterName, const QString &sFormName, qint32 nWidth,
        qint32 nHeight, qint32 nHwnd);
    qint32 Prt_FormModify(const QString &sPrinterName, const QString &sFormName, qint32 nWidth,
        qint32 nHeight, qint32 nHwnd);
    void Prn_AddNewPrinter(const QString &PrinterName, const QString &Driver,
        const QString &Port = QStringLiteral("LPT1:"), const QString &Server = {},
        const QString &Comment = {}, const QString &PhysicalLocation = {},
        const QString &ShareName = {});
    bool Prn_PrinterExist(const QString &PrinterName);
    QVariant Reg_CreateKey(Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath);
    QVariant Reg_CreateKeyValue(Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath,
        const QString &sRegSubKey, const QVariant &vRegData);
    bool Reg_DoesKeyExist(Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath);
    bool Reg_DeleteKey(
        Ov_M_Registry::eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegKeyName);
    QVariant Reg_DeleteSubKey(
        qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey);
    QVariant Reg_QueryKey(qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey);

    // The command line OS_DisplayPropertiesShow starts; hosts and tests may replace it. A null
    // text restores the desktop's own display settings program.
    static void setDisplaySettingsCommand(const QString &commandLine);
    static QString displaySettingsCommand();

private:
    qint32 File_SortLines(const QString &sFileIn, const QString &sFileOut, bool bAscending);
};

// The host's one instance, made on first use.
OVOBJECTS_EXPORT Ov_C_Universal &Universal();

} // namespace OvObjects
