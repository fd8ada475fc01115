#include "objects/utility/Ov_C_Universal.h"

#include "objects/ovshared/Ov_M_Application.h"
#include "objects/ovshared/Ov_M_Array.h"
#include "objects/ovshared/Ov_M_FormatWords.h"
#include "objects/ovshared/Ov_M_String.h"
#include "platform/core/os/Process.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QStandardPaths>

namespace OvObjects {

namespace {

QString &displayCommandOverride()
{
    static QString command;
    return command;
}

// The display settings of the common desktops, the screen-size page where there is one.
QString desktopDisplayCommand()
{
    static const char *const candidates[] = {
        "gnome-control-center display",
        "systemsettings kcm_kscreen",
        "xfce4-display-settings",
        "cinnamon-settings display",
        "mate-display-properties",
        "lxqt-config-monitor",
        "arandr",
    };
    for (const char *candidate : candidates) {
        const QString command = QString::fromLatin1(candidate);
        if (!QStandardPaths::findExecutable(command.section(QLatin1Char(' '), 0, 0)).isEmpty())
            return command;
    }
    // None installed: the start fails and reports it.
    return QString::fromLatin1(candidates[0]);
}

} // namespace

Ov_C_Universal &Universal()
{
    static Ov_C_Universal instance;
    return instance;
}

void Ov_C_Universal::setDisplaySettingsCommand(const QString &commandLine)
{
    displayCommandOverride() = commandLine;
}

QString Ov_C_Universal::displaySettingsCommand()
{
    const QString &command = displayCommandOverride();
    return command.isNull() ? desktopDisplayCommand() : command;
}

void Ov_C_Universal::OS_DragQuick(bool bTurnOn)
{
    Ov_M_System::OS_DragQuick(bTurnOn);
}

QString Ov_C_Universal::File_GetShortPath(const QString &sFileName)
{
    return Ov_M_File::File_GetShortPath(sFileName);
}

bool Ov_C_Universal::App_OpenFile(const QString &sPathFile)
{
    return Ov_M_Application::App_OpenFile(sPathFile);
}

QVariant Ov_C_Universal::App_EMailOutlook(qint32 hWnd, const QString &sToAddress,
    const QString &sSubject, const QString &sBody, const QString &sCCAddress,
    const QString &sBCCAddress)
{
    Ov_M_Application::App_EMailOutlook(hWnd, sToAddress, sSubject, sBody, sCCAddress, sBCCAddress);
    return {};
}

QVariant Ov_C_Universal::App_HtmlHelp(const QString &sTopic)
{
    Ov_M_Application::App_HtmlHelp(sTopic);
    return {};
}

QVariant Ov_C_Universal::OS_Dial(const QString &sNumber, const QString &sCalledParty)
{
    Ov_M_System::OS_Dial(sNumber, sCalledParty);
    return {};
}

quint8 Ov_C_Universal::App_ErrorReport(const QString &sProcedureName,
    const QString &sErrorAditionalDesc, const QString &sClientCompanyName)
{
    return Ov_M_Application::App_ErrorReport(
        sProcedureName, sErrorAditionalDesc, sClientCompanyName);
}

bool Ov_C_Universal::App_Wait(double nSeconds)
{
    return Ov_M_Application::App_Wait(nSeconds);
}

QObject *Ov_C_Universal::App_ObjByName(QObject *oFormOrFormsCollection, const QString &sObjectName)
{
    return Ov_M_Application::App_ObjByName(oFormOrFormsCollection, sObjectName);
}

QObject *Ov_C_Universal::App_ObjByName(
    const QList<QObject *> &oFormOrFormsCollection, const QString &sObjectName)
{
    return Ov_M_Application::App_ObjByName(oFormOrFormsCollection, sObjectName);
}

QString Ov_C_Universal::File_DirUp(const QVariant &sPath, const QVariant &sDir)
{
    return Ov_M_File::File_DirUp(vb::CStr(sPath), vb::CStr(sDir));
}

bool Ov_C_Universal::File_Kill(const QString &sFileName)
{
    return Ov_M_File::File_Kill(sFileName);
}

QVariant Ov_C_Universal::File_DirsUp(const QString &sPath, const QVariant &nDirsToGoUp)
{
    return Ov_M_File::File_DirsUp(sPath, vb::CLng(nDirsToGoUp));
}

bool Ov_C_Universal::File_Exists(const QString &sFileName, qint32 sAttr, bool bMessage)
{
    return Ov_M_File::File_Exists(sFileName, sAttr, bMessage);
}

QString Ov_C_Universal::File_FindPath(const QString &sPath)
{
    return Ov_M_File::File_FindPath(sPath);
}

QString Ov_C_Universal::File_FindName(const QString &sPath)
{
    return Ov_M_File::File_FindName(sPath);
}

bool Ov_C_Universal::File_LineWrite(const QString &sTxtFile, const QString &sLineText)
{
    return Ov_M_File::File_LineWrite(sTxtFile, sLineText);
}

bool Ov_C_Universal::File_LineRead(const QString &sTxtFile, QStringList &sLines)
{
    return Ov_M_File::File_LineRead(sTxtFile, sLines);
}

QString Ov_C_Universal::File_GetContent(const QString &sFilePath)
{
    return Ov_M_File::File_GetContent(sFilePath);
}

QString Ov_C_Universal::File_SetContent(const QString &sFilePath, const QString &sText)
{
    Ov_M_File::File_SetContent(sFilePath, sText);
    return QString();
}

QVariant Ov_C_Universal::File_TextToWord(const QString &sText, const QString &sFilePath, bool bShow)
{
    Ov_M_File::File_TextToWord(sText, sFilePath, bShow);
    return {};
}

QVariant Ov_C_Universal::Fmt_DateTime(Ov_M_Format::eFmtDate fmt, const QVariant &vDT)
{
    return Ov_M_Format::Fmt_DateTime(fmt, vDT);
}

QVariant Ov_C_Universal::Fmt_Nu(const QVariant &vNumber, float nDecimals, bool bStringForSql)
{
    return Ov_M_Format::Fmt_Nu(vNumber, nDecimals, bStringForSql, false);
}

QString Ov_C_Universal::Fmt_AmountToText(const QVariant &nAmount, QString &sCurrency)
{
    return Ov_M_Format::Fmt_AmountToText(nAmount, sCurrency);
}

QString Ov_C_Universal::Fmt_Tel(const QString &sTelephone)
{
    return Ov_M_Format::Fmt_Tel(sTelephone);
}

QString Ov_C_Universal::File_IniRead(const QString &sPath, const QString &sKeySection,
    const QString &sKeyName, const QString &sDefaultVal)
{
    return Ov_M_File::File_IniRead(sPath, sKeySection, sKeyName, sDefaultVal);
}

qint16 Ov_C_Universal::File_IniWrite(const QVariant &sPath, const QString &sKeySection,
    const QString &sKeyName, const QString &sKeyVal)
{
    return Ov_M_File::File_IniWrite(vb::CStr(sPath), sKeySection, sKeyName, sKeyVal);
}

qint32 Ov_C_Universal::File_Size(const QString &sFileName)
{
    return Ov_M_File::File_Size(sFileName);
}

qint32 Ov_C_Universal::File_Last(const QString &sPath, const QString &sPrefix)
{
    return Ov_M_File::File_Last(sPath, sPrefix);
}

QString Ov_C_Universal::OS_DirSystem()
{
    return Ov_M_System::OS_DirSystem();
}

QString Ov_C_Universal::OS_DirProgramFiles()
{
    return Ov_M_System::OS_DirProgramFiles();
}

QString Ov_C_Universal::OS_DirWindows()
{
    return Ov_M_System::OS_DirWindows();
}

QString Ov_C_Universal::OS_DirTemp()
{
    return Ov_M_System::OS_DirTemp();
}

QVariant Ov_C_Universal::OS_DisplayPropertiesShow()
{
    // Started in its normal window with the focus, as the desktop starts it; no waiting.
    QString why;
    if (!platform::process::startDetached(displaySettingsCommand(), &why))
        throw OvError(platform::errFileNotFound, QStringLiteral("File not found"),
            QStringLiteral("OvObjects"));
    return {};
}

bool Ov_C_Universal::OS_InIDE(platform::HostApp *oApp)
{
    return Ov_M_System::OS_InIDE(oApp);
}

bool Ov_C_Universal::OS_Is64bit()
{
    return Ov_M_System::OS_Is64bit();
}

qint32 Ov_C_Universal::OS_DirShare(const QString &sSharePath, QString &sShareName,
    const QString &sShareRemark, const QString &sSharePw)
{
    return static_cast<qint32>(
        Ov_M_System::OS_DirShare(sSharePath, sShareName, sShareRemark, sSharePw));
}

qint32 Ov_C_Universal::OS_DirShare(const QString &sSharePath)
{
    return static_cast<qint32>(Ov_M_System::OS_DirShare(sSharePath));
}

qint32 Ov_C_Universal::OS_UniquePcNumber(const QString &sUnidad)
{
    return static_cast<qint32>(Ov_M_System::OS_UniquePcNumber(sUnidad));
}

void Ov_C_Universal::OS_SaveScreen(const QString &sPath)
{
    Ov_M_System::OS_SaveScreen(sPath);
}

QVariant Ov_C_Universal::OS_StartMenu(Ov_M_System::eStartMenu ShowHide)
{
    Ov_M_System::OS_StartMenu(ShowHide);
    return {};
}

QString Ov_C_Universal::OS_ComputerName()
{
    return Ov_M_System::OS_ComputerName();
}

bool Ov_C_Universal::Str_EmailIsValid(const QString &sEMail)
{
    return Ov_M_String::Str_EmailIsValid(sEMail);
}

QString Ov_C_Universal::Str_SplitAndGet(
    const QString &sText, const QVariant &vDelimiter, qint16 nIndex)
{
    return Ov_M_String::Str_SplitAndGet(sText, vDelimiter, nIndex);
}

QVariant Ov_C_Universal::Str_SplitBidimensional(const QVariant &nIndex,
    const QVariant &sTextToParse, Ov_M_Array::Array2D &vArrayToLoad, const QVariant &sSeparator)
{
    Ov_M_String::Str_SplitBidimensional(nIndex, sTextToParse, vArrayToLoad, sSeparator);
    return {};
}

QString Ov_C_Universal::Str_FixedLen(qint16 nSpaces, const QString &sText, bool bAlignRight)
{
    return Ov_M_String::Str_FixedLen(nSpaces, sText, bAlignRight);
}

QString Ov_C_Universal::Str_Trim(const QString &sText)
{
    return Ov_M_String::Str_Trim(sText);
}

QString Ov_C_Universal::Time_DateAdd(
    const QString &sIntervalo, qint16 nCantidad, const QString &sFecha)
{
    return Ov_M_Time::Time_DateAdd(sIntervalo, nCantidad, sFecha);
}

float Ov_C_Universal::Time_Process()
{
    return Ov_M_Time::Time_Process();
}

QVariant Ov_C_Universal::Time_Now(bool bNumber)
{
    return Ov_M_Time::Time_Now(bNumber);
}

QString Ov_C_Universal::Time_Today(bool bNumber)
{
    return Ov_M_Time::Time_Today(bNumber);
}

QString Ov_C_Universal::Time_Elapsed(
    const QString &sDate1, const QString &sDate2, Ov_M_Time::eTimeEllapsed nDaysMonthsYearsAll)
{
    return Ov_M_Time::Time_Elapsed(sDate1, sDate2, nDaysMonthsYearsAll);
}

QString Ov_C_Universal::Time_WeekDay(const QVariant &vTextoFecha8)
{
    return Ov_M_Time::Time_WeekDay(vTextoFecha8);
}

QVariant Ov_C_Universal::Arr_Sum(QVariantList &vArr, bool bExcludeNegativeVals)
{
    return Ov_M_Array::Arr_Sum(vArr, bExcludeNegativeVals);
}

qint16 Ov_C_Universal::Arr_SearchIn(const QVariantList &vArr, QVariant &vValue)
{
    return Ov_M_Array::Arr_SearchIn(vArr, vValue);
}

qint16 Ov_C_Universal::Arr_SearchIn2(const Ov_M_Array::Array2D &vArr, QVariant &vValue)
{
    return Ov_M_Array::Arr_SearchIn2(vArr, vValue, 0);
}

QString Ov_C_Universal::OS_WindowsVersion(bool bReturnNumber)
{
    return Ov_M_System::OS_WindowsVersion(bReturnNumber);
}

qint32 Ov_C_Universal::OS_SystemResourcesW98(bool bShowMessage)
{
    return static_cast<qint32>(Ov_M_System::OS_SystemResourcesW98(bShowMessage));
}

bool Ov_C_Universal::OS_InstallFont(const QString &sFontName, const QString &sFileName)
{
    return Ov_M_System::OS_InstallFont(sFontName, sFileName);
}

bool Ov_C_Universal::App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind)
{
    return Ov_M_Application::App_EnumHolds(nTotalOptions, nOptionToFind);
}

qint16 Ov_C_Universal::OS_ProcessRunning(const QString &sAppName)
{
    return Ov_M_System::OS_ProcessRunning(sAppName);
}

qint32 Ov_C_Universal::App_Color(eColor nColor)
{
    return static_cast<qint32>(nColor);
}

QVariant Ov_C_Universal::App_LockWindow(QObject *f, bool bLock)
{
    Ov_M_Application::App_LockWindow(f, bLock);
    return {};
}

QVariant Ov_C_Universal::App_Trace(
    const QString &sModule, const QString &sProcedure, const QString &sMessage)
{
    Ov_M_Application::App_Trace(sModule, sProcedure, sMessage);
    return {};
}

QString Ov_C_Universal::File_BrowseForFolder(QObject *Frm, const QString &Title,
    Ov_M_File::ShellVirtualFolders TopFolder, qint32 Flags, const QString &DefaultFolder)
{
    // The host's windows are widgets; no window at all is left to the picker's own check.
    if (Frm && !Frm->isWidgetType())
        throw OvError(platform::errTypeMismatch, QStringLiteral("Type mismatch"),
            QStringLiteral("OvObjects"));
    return Ov_M_File::File_BrowseForFolder(Frm, Title, TopFolder, Flags, DefaultFolder);
}

qint32 Ov_C_Universal::File_SortLines(
    const QString &sFileIn, const QString &sFileOut, bool bAscending)
{
    return Ov_M_File::File_SortLines(sFileIn, sFileOut, bAscending);
}

} // namespace OvObjects
