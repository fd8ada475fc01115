#include "platform/core/ui/MsgBox.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>

#include <cstdio>
#include <optional>

namespace platform::ui {

namespace {

struct State
{
    QMutex mutex;
    bool hook = false;
    bool console = false;
    QQueue<int> answers;
    QQueue<std::optional<QString>> texts; // none: a cancel
    QQueue<std::optional<qint64>> colors;
    QQueue<std::optional<QFont>> fonts;
    QList<Shown> shown;
    MsgBoxPresenter msgBox;
    InputBoxPresenter inputBox;
    PasswordPresenter password;
    PrintPresenter print;
    FolderPresenter folder;
    SaveFilePresenter saveFile;
    OpenFilePresenter openFile;
    ColorPresenter color;
    FontPresenter font;
};

State &state()
{
    static State s;
    return s;
}

QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void toStderr(const QString &kind, const QString &title, const QString &prompt)
{
    QString line = kind + QLatin1String(": ");
    if (!title.isEmpty())
        line += QLatin1Char('[') + oneLine(title) + QLatin1String("] ");
    line += oneLine(prompt) + QLatin1Char('\n');
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Answers a box from the hook when it is on; returns false when the box must be presented.
bool fromHook(const Shown &box, int *answer, QString *text, bool *cancelled = nullptr)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.hook)
        return false;
    s.shown.append(box);
    if (answer)
        *answer = s.answers.isEmpty() ? defaultAnswer(box.style) : s.answers.dequeue();
    if (text) {
        const std::optional<QString> next = s.texts.isEmpty() ? QString() : s.texts.dequeue();
        *text = next.value_or(QString());
        if (cancelled)
            *cancelled = !next.has_value();
    }
    return true;
}

} // namespace

int defaultAnswer(int style)
{
    static const QList<QList<int>> buttons = {
        { vbOK },
        { vbOK, vbCancel },
        { vbAbort, vbRetry, vbIgnore },
        { vbYes, vbNo, vbCancel },
        { vbYes, vbNo },
        { vbRetry, vbCancel },
    };
    const int group = style & 7;
    const QList<int> &set = group < buttons.size() ? buttons.at(group) : buttons.first();
    const int index = (style >> 8) & 3;
    // A default button the style does not have falls back to the first, as Windows does.
    return index < set.size() ? set.at(index) : set.first();
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    int answer = 0;
    if (fromHook({ QStringLiteral("MsgBox"), prompt, title, style, {} }, &answer, nullptr))
        return answer;
    MsgBoxPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.msgBox;
    }
    if (presenter)
        return presenter(prompt, style, title);
    toStderr(QStringLiteral("MsgBox"), title, prompt);
    return defaultAnswer(style);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return InputBox(prompt, title, defaultText, nullptr);
}

QString InputBox(
    const QString &prompt, const QString &title, const QString &defaultText, bool *cancelled)
{
    bool dropped = false;
    QString text;
    if (fromHook({ QStringLiteral("InputBox"), prompt, title, 0, defaultText }, nullptr, &text,
            &dropped)) {
        if (cancelled)
            *cancelled = dropped;
        return text;
    }
    InputBoxPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.inputBox;
    }
    if (presenter) {
        bool ok = true;
        text = presenter(prompt, title, defaultText, &ok);
        if (cancelled)
            *cancelled = !ok;
        return ok ? text : QString();
    }
    // Nobody can type: the box is left with its default button, OK, and the offered text.
    toStderr(QStringLiteral("InputBox"), title, prompt);
    if (cancelled)
        *cancelled = false;
    return defaultText;
}

QString PasswordBox(const QString &prompt, const QString &title, bool *cancelled)
{
    bool dropped = false;
    QString text;
    if (fromHook(
            { QStringLiteral("PasswordBox"), prompt, title, 0, {} }, nullptr, &text, &dropped)) {
        if (cancelled)
            *cancelled = dropped;
        return text;
    }
    PasswordPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.password;
    }
    if (presenter) {
        bool ok = true;
        text = presenter(prompt, title, &ok);
        if (cancelled)
            *cancelled = !ok;
        return ok ? text : QString();
    }
    // Nobody can type: a cancel.
    toStderr(QStringLiteral("PasswordBox"), title, prompt);
    if (cancelled)
        *cancelled = true;
    return {};
}

QString PrintDialog(const QString &title, QObject *owner)
{
    QString text;
    if (fromHook({ QStringLiteral("Print"), {}, title, 0, {} }, nullptr, &text))
        return text;
    PrintPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.print;
    }
    if (presenter)
        return presenter(title, owner);
    toStderr(QStringLiteral("Print"), title, {});
    return {};
}

QString BrowseForFolder(const QString &title, const QString &startFolder, QObject *owner)
{
    QString text;
    if (fromHook({ QStringLiteral("Folder"), {}, title, 0, startFolder }, nullptr, &text))
        return text;
    FolderPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.folder;
    }
    if (presenter)
        return presenter(title, startFolder, owner);
    // Without a picker nothing can be chosen: a cancel.
    toStderr(QStringLiteral("Folder"), title, startFolder);
    return {};
}

QString SaveFileName(const QString &title, const QString &startPath, const QString &filter,
    const QString &defaultExt, QObject *owner)
{
    QString path;
    if (!fromHook({ QStringLiteral("SaveFile"), filter, title, 0, startPath }, nullptr, &path)) {
        SaveFilePresenter presenter;
        {
            State &s = state();
            QMutexLocker lock(&s.mutex);
            if (!s.console)
                presenter = s.saveFile;
        }
        if (!presenter) {
            // Without a picker nothing can be chosen: a cancel.
            toStderr(QStringLiteral("SaveFile"), title, startPath);
            return {};
        }
        path = presenter(title, startPath, filter, defaultExt, owner);
    }
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!path.isEmpty() && !defaultExt.isEmpty() && !name.contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultExt;
    return path;
}

QString GetOpenFileName(const QString &title, const QString &folder, const QString &proposedName,
    const QString &filter, QObject *owner)
{
    QString start = folder;
    if (!proposedName.isEmpty())
        start = start.isEmpty() ? proposedName : start + QLatin1Char('/') + proposedName;
    QString path;
    if (fromHook({ QStringLiteral("OpenFile"), filter, title, 0, start }, nullptr, &path))
        return path;
    OpenFilePresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.console)
            presenter = s.openFile;
    }
    if (presenter)
        return presenter(title, start, filter, owner);
    // Without a picker nothing can be chosen: a cancel.
    toStderr(QStringLiteral("OpenFile"), title, start);
    return {};
}

std::optional<qint64> ChooseColor(qint64 initialOle, QObject *owner)
{
    ColorPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (s.hook) {
            Shown box;
            box.kind = QStringLiteral("Color");
            box.color = initialOle;
            s.shown.append(box);
            return s.colors.isEmpty() ? std::nullopt : s.colors.dequeue();
        }
        if (!s.console)
            presenter = s.color;
    }
    if (presenter)
        return presenter(initialOle, owner);
    // Nobody can choose: a cancel.
    toStderr(QStringLiteral("Color"), {}, QString::number(initialOle));
    return std::nullopt;
}

std::optional<QFont> ChooseFont(const QFont &initial, QObject *owner)
{
    FontPresenter presenter;
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (s.hook) {
            Shown box;
            box.kind = QStringLiteral("Font");
            box.defaultText = initial.family();
            s.shown.append(box);
            return s.fonts.isEmpty() ? std::nullopt : s.fonts.dequeue();
        }
        if (!s.console)
            presenter = s.font;
    }
    if (presenter)
        return presenter(initial, owner);
    // Nobody can choose: a cancel.
    toStderr(QStringLiteral("Font"), {}, initial.family());
    return std::nullopt;
}

void setConsoleMode(bool on)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.console = on;
}

bool consoleMode()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.console;
}

void setPresenters(MsgBoxPresenter msgBox, InputBoxPresenter inputBox)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.msgBox = std::move(msgBox);
    s.inputBox = std::move(inputBox);
}

void setPasswordPresenter(PasswordPresenter password)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.password = std::move(password);
}

void setPrintPresenter(PrintPresenter print)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.print = std::move(print);
}

void setFolderPresenter(FolderPresenter folder)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.folder = std::move(folder);
}

void setSaveFilePresenter(SaveFilePresenter saveFile)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.saveFile = std::move(saveFile);
}

void setOpenFilePresenter(OpenFilePresenter openFile)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.openFile = std::move(openFile);
}

void setColorPresenter(ColorPresenter color)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.color = std::move(color);
}

void setFontPresenter(FontPresenter font)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.font = std::move(font);
}

void TestHook::enable()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.hook = true;
}

void TestHook::disable()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.hook = false;
}

bool TestHook::enabled()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.hook;
}

void TestHook::pushAnswer(int answer)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.answers.enqueue(answer);
}

void TestHook::pushText(const QString &text)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.texts.enqueue(text);
}

void TestHook::pushCancel()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.texts.enqueue(std::nullopt);
}

void TestHook::pushColor(std::optional<qint64> ole)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.colors.enqueue(ole);
}

void TestHook::pushFont(std::optional<QFont> font)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.fonts.enqueue(std::move(font));
}

QList<Shown> TestHook::shown()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.shown;
}

void TestHook::clear()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.shown.clear();
    s.answers.clear();
    s.texts.clear();
    s.colors.clear();
    s.fonts.clear();
}

} // namespace platform::ui
