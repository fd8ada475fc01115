#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace platform {
class Bar;
class Form;
struct OvError;
} // namespace platform

namespace OvControls {
class Ov_C_Grid;
}

// The helpers every window shares: branch settings, window titles and sizes, the error
// reporter, the master-user test, counters, the user-action log, video help and the pieces
// of list filters.
namespace Kivora::XX_M_General {

// A Spanish word of the translation table followed by its other language columns (the word
// alone when the table lacks it). cs decides both the row's match and the duplicates.
QStringList wordsInEveryLanguage(
    const QString &spanish, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// A window's status bar "statusbar": one status band with the message panel pnMessage and,
// when withInfo, the information panel pnInfo.
platform::Bar *newStatusBar(QWidget *parent, bool withInfo = true);

// Column sField of the central branch (bCentral) or of the current one, as the database
// object's GetValue gives it.
QVariant getBranchSetting(const QString &sField, bool bCentral);

// The caption becomes its translation, " - " and the first 30 characters of
// "patient / owner"; a patient without a name (or no window) leaves it as it is.
void FormTitlebar(platform::Form *oForm, qint32 nIdPaciente);

// Sizes a child window from [Console] FormSizeW and FormSizeH (twips) at the percentages
// and centres it. The diary, the browser and the preview get 125 % on a wide main window;
// the caller's variables then read 125 too. A step that fails is skipped.
void setFormSize(platform::Form *oForm, qint16 &nHeightPct, qint16 &nWidthPct);
void setFormSize(platform::Form *oForm, int nHeightPct = 100, int nWidthPct = 100);
// One side: pct of the stored size, above 100 % never more than pct of the standard size,
// in whole twips (halves to the even one).
int formSizeSide(int pct, int stored, int standard);

// A loaded window of the program has exactly that name (letter case counts).
bool isOpenedForm(const QString &sFormName);

// Reports the error being handled under sProcedure ("Object::method") with sExtra; it does
// not end the program.
quint8 errorReport(const QString &sProcedure, const QString &sExtra = {});
// Loads a list's grid again under the wait pointer (bSamePage: its rows read again on the page
// shown). A failure (a refused statement, a lost connection) is reported under sProcedure and
// the window stays as it was; false then.
bool reloadList(OvControls::Ov_C_Grid *gd, const QString &sProcedure, bool bSamePage = false);
// e reported under sProcedure (with sExtra) without ending the program, and box 99
// "Operación Cancelada" with what the server said (the error's own text when it did not come
// from the server).
void tellFailure(const platform::OvError &e, const QString &sProcedure, const QString &sExtra = {});
// The end of a handler: e reported under sProcedure; during start-up the program's orderly
// end without its message follows.
void errorReportAndEnd(
    const platform::OvError &e, const QString &sProcedure, const QString &sExtra = {});

// The logged user belongs to the group "Master" (letter case counts); otherwise, when asked,
// message 108 says so.
bool isMasterUser(bool bShowMessage);

// The number counter sId hands out now, the next one stored for the next caller, in one
// statement so two workstations never get the same number; 0 for a key without a row. A
// counter at the largest 32-bit number is reported as an overflow and ends the program.
qint32 increaseCounter(const QString &sId);
// The same, raising OvError where increaseCounter reports and ends: for work inside a
// transaction its caller rolls back, or on a thread that shows no box.
qint32 stepCounter(const QString &sId);

// The address of a video-tutorial topic: the Spanish or English base ([Console] VideoUrlEs,
// VideoUrlEn), the topic's folder and page.
QString videoTutorialAddress(const QString &sTopic);
// Opens that page in the internal browser, or says the PC has no internet (message 22).
void showVideoTutorial(const QString &sTopic);

// A list filter's text as a LIKE pattern (starts-with, or "*" as the wildcard); the caller's
// variable takes the pattern too.
QString likePattern(QString &sText);

// Two date boxes: empties both when either holds text, else fills them with the month up to
// today.
void toggleDateRange(QWidget *txtFrom, QWidget *txtTo);

// Writes sText to the user-action log under the next id (six digits or more).
void userAction(const QString &sText);

// With the branch flag bSistemaUsa on, hides the receipt tool bnReceipt of band sBand.
void setUsaSystem(platform::Bar *ab, const QString &sBand);

} // namespace Kivora::XX_M_General
