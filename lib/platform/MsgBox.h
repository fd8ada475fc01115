#pragma once

#include <QList>
#include <QString>

#include <functional>

// The one layer every message box and input box goes through. Tests script the answers and
// read what was shown; a program run without a window turns each box into a line on
// standard error and never waits.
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
    QString kind; // "MsgBox" or "InputBox"
    QString prompt;
    QString title;
    int style = 0;
};

int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});
// Returns the typed text, or the empty text when cancelled.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

// The answer a box gives when nobody can answer it: the default button of its style.
int defaultAnswer(int style);

// A program without windows (command-line runs): boxes go to stderr.
void setConsoleMode(bool on);
bool consoleMode();

// The widgets layer installs the real boxes; without one, boxes go to stderr.
using MsgBoxPresenter = std::function<int(const QString &, int, const QString &)>;
using InputBoxPresenter = std::function<QString(const QString &, const QString &, const QString &, bool *)>;
void setPresenters(MsgBoxPresenter msgBox, InputBoxPresenter inputBox);

// Test hook: while enabled, no box is presented; each one is recorded and answered from the
// queue (or by its default button / the empty text when the queue is empty).
class TestHook final
{
public:
    static void enable();
    static void disable();
    static bool enabled();
    static void pushAnswer(int answer);
    static void pushText(const QString &text);
    static QList<Shown> shown();
    static void clear();
};

} // namespace platform::ui
