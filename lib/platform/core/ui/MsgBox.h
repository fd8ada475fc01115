#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The one layer every message box, input box, folder picker and colour dialog goes through. Tests
// script the answers and read what was shown; a program run without a window turns each box into a
// line on standard error and never waits.
namespace platform::ui {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct Shown
{
    // "MsgBox", "InputBox", "PasswordBox", "Folder", "SaveFile", "OpenFile", "Color", "Font"
    // or "Print"
    QString kind;
    QString prompt;
    QString title;
    int style = 0;
    // InputBox: the offered text; Folder and the file pickers: the start; Font: the family
    // offered
    QString defaultText;
    qint64 color = 0; // Color: the OLE colour offered
};

int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});
// Returns the typed text, or the empty text when cancelled.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});
// The same for a caller that must tell a cancel from an empty answer: *cancelled is set
// true for a cancel (the text then empty), false for any answer, an empty one included.
QString InputBox(
    const QString &prompt, const QString &title, const QString &defaultText, bool *cancelled);
// A masked input box: the typed text is never shown, and no default text is offered.
// Answered from the test hook's texts as InputBox is; *cancelled as for InputBox.
QString PasswordBox(const QString &prompt, const QString &title, bool *cancelled = nullptr);
// The print dialog: the chosen printer's name, or a PDF file's path (ending in ".pdf");
// the empty text when cancelled. The test hook answers from its texts.
QString PrintDialog(const QString &title = {}, QObject *owner = nullptr);
// A folder picker. Returns the chosen folder, or the empty text when cancelled. owner is the
// window it belongs to (a QWidget or QWindow), or none.
QString BrowseForFolder(
    const QString &title, const QString &startFolder = {}, QObject *owner = nullptr);

// A save-file picker: the chosen path, or the empty text when cancelled. filter is a list of
// description and pattern pairs between "|" ("Texto (*.txt)|*.txt|Todos|*.*"); defaultExt
// (without the dot) is added to a chosen name that has no extension. New names are allowed and
// an existing file is asked about before it is chosen. owner is the window it belongs to.
QString SaveFileName(const QString &title, const QString &startPath = {},
    const QString &filter = {}, const QString &defaultExt = {}, QObject *owner = nullptr);

// An open-file picker: the chosen existing file, or the empty text when cancelled. folder and
// proposedName are where it starts; filter as for SaveFileName.
QString GetOpenFileName(const QString &title, const QString &folder = {},
    const QString &proposedName = {}, const QString &filter = {}, QObject *owner = nullptr);

// The colour dialog, opened on initialOle (&H00BBGGRR). The chosen OLE colour, or none when
// cancelled.
std::optional<qint64> ChooseColor(qint64 initialOle = 0, QObject *owner = nullptr);

// The font dialog over the screen fonts, opened on initial. The chosen font (family, size,
// bold, italic), or none when cancelled.
std::optional<QFont> ChooseFont(const QFont &initial = QFont(), QObject *owner = nullptr);

// The answer a box gives when nobody can answer it: the default button of its style.
int defaultAnswer(int style);

// A program without windows (command-line runs): boxes go to stderr.
void setConsoleMode(bool on);
bool consoleMode();

// The widgets layer installs the real boxes; without one, boxes go to stderr.
using MsgBoxPresenter = std::function<int(const QString &, int, const QString &)>;
// (prompt, title, defaultText, ok): ok is set false when cancelled.
using InputBoxPresenter
    = std::function<QString(const QString &, const QString &, const QString &, bool *)>;
// (title, startFolder, owner): the chosen folder, empty when cancelled.
using FolderPresenter = std::function<QString(const QString &, const QString &, QObject *)>;
// (title, startPath, filter, defaultExt, owner): the chosen path, empty when cancelled.
using SaveFilePresenter = std::function<QString(
    const QString &, const QString &, const QString &, const QString &, QObject *)>;
// (title, startPath, filter, owner): the chosen file, empty when cancelled.
using OpenFilePresenter
    = std::function<QString(const QString &, const QString &, const QString &, QObject *)>;
// (initialOle, owner): the chosen OLE colour, none when cancelled.
using ColorPresenter = std::function<std::optional<qint64>(qint64, QObject *)>;
// (initial, owner): the chosen font, none when cancelled.
using FontPresenter = std::function<std::optional<QFont>(const QFont &, QObject *)>;
// (prompt, title, ok): the masked text.
using PasswordPresenter = std::function<QString(const QString &, const QString &, bool *)>;
// (title, owner): a printer name or a PDF path, empty when cancelled.
using PrintPresenter = std::function<QString(const QString &, QObject *)>;
void setPresenters(MsgBoxPresenter msgBox, InputBoxPresenter inputBox);
void setPasswordPresenter(PasswordPresenter password);
void setPrintPresenter(PrintPresenter print);
void setFolderPresenter(FolderPresenter folder);
void setSaveFilePresenter(SaveFilePresenter saveFile);
void setOpenFilePresenter(OpenFilePresenter openFile);
void setColorPresenter(ColorPresenter color);
void setFontPresenter(FontPresenter font);

// Test hook: while enabled, no box is presented; each one is recorded and answered from the
// queues: message boxes from the answers, input boxes and folder pickers from the texts and
// cancels, in the order pushed (a cancel gives the empty text), colour and font dialogs from
// the colours and fonts (none is a cancel). An empty queue answers with the default button /
// the empty text, as if OK had been pressed on an empty box / a cancel of the colour or font
// dialog.
class TestHook final
{
public:
    static void enable();
    static void disable();
    static bool enabled();
    static void pushAnswer(int answer);
    static void pushText(const QString &text);
    static void pushCancel();
    static void pushColor(std::optional<qint64> ole);
    static void pushFont(std::optional<QFont> font);
    static QList<Shown> shown();
    // Forgets what was shown and every answer not used yet.
    static void clear();
};

} // namespace platform::ui
