#include "L.h"

#include "L_Ado.h"
#include "MainForm.h"
#include "Operations.h"
#include "SchemaUpdate.h"

#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include <cstdio>
#include <memory>

namespace Admin::L {

using namespace Qt::StringLiterals;

namespace {

struct State
{
    Paths paths;
    QString lang;
    QString commandLine;
    QPointer<QLabel> label;
    QPointer<QWidget> window;
    EndHandler end;
    bool ending = false;
};

State &state()
{
    static State s;
    return s;
}

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The path with its links resolved, except a link that is the path's last part: that one is
// judged where it stands.
QString resolved(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString tail;
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return {};
        tail = u"/"_s + info.fileName() + tail;
        info = QFileInfo(parent);
    }
    if (!tail.isEmpty()) {
        const QString existing = info.canonicalFilePath();
        return existing.isEmpty() ? QString() : QDir::cleanPath(existing + tail);
    }
    if (info.absoluteFilePath() == info.absolutePath())
        return info.absoluteFilePath(); // the root itself
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QString() : QDir::cleanPath(parent + u"/"_s + info.fileName());
}

QString noInstallationText(const QString &lang, const QString &folder)
{
    if (lang == u"es"_s)
        return u"No se encuentra la carpeta de instalación Kivora en "_s + folder
            + u" ni por encima."_s;
    if (lang == u"pt"_s)
        return u"A pasta de instalação Kivora não foi encontrada em "_s + folder + u" nem acima."_s;
    return u"The installation folder Kivora was not found at or above "_s + folder + u"."_s;
}

QString programFolder(const char *argv0)
{
    // Through a link the program stands in the installation's Exe folder: take that folder,
    // not the one the link leads to.
    const QString start = argv0 ? QString::fromLocal8Bit(argv0) : QString();
    if (start.contains(QLatin1Char('/')))
        return QFileInfo(start).absolutePath();
    return QCoreApplication::applicationDirPath();
}

int runWindow(QApplication &app)
{
    platform::ui::installWidgetDialogs();
    MainForm form;
    setMainWindow(&form);
    setStatusLabel(form.messageLabel());
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: the database server does not answer."_s);
        return exitNoConnection;
    }
    form.show();
    EndHandler previous = state().end;
    if (!previous)
        setEndHandler([&app](int status) { app.exit(status); });
    const int status = app.exec();
    setMainWindow(nullptr);
    return status;
}

int runUpdate()
{
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: the database server does not answer."_s);
        return exitNoConnection;
    }
    int status = exitOk;
    try {
        const int failures = SchemaUpdate::run();
        printLine(stdout,
            u"UPDATE FINISHED !! Failed statements: "_s + QString::number(failures)
                + (failures ? u" (see "_s + L_Ado::updateLogPath() + u")"_s : QString()));
        printLine(stdout, u"Statements sent: "_s + QString::number(L_Ado::updateStatements()));
        // A connection lost on the way leaves the update unfinished.
        if (!L_Ado::ExecuteRs(u"SELECT 1"_s)) {
            printLine(stderr, u"Admin: the connection was lost during the update."_s);
            status = exitFailed;
        }
    } catch (...) {
        L_Ado::Disconnect();
        throw;
    }
    if (!L_Ado::Disconnect())
        printLine(stderr, u"Admin: the database server did not stop."_s);
    return status;
}

int runDemoData(const QString &lang)
{
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: the database server does not answer."_s);
        return exitNoConnection;
    }
    int status = exitOk;
    try {
        if (const auto &useData = Operations::table().useData) {
            useData(lang);
        } else {
            Operations::notAvailable(u"S:"_s + lang);
            status = exitFailed;
        }
    } catch (...) {
        L_Ado::Disconnect();
        throw;
    }
    L_Ado::Disconnect();
    return status;
}

} // namespace

std::optional<QString> findBasePath(const QString &programFolder)
{
    QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    for (;;) {
        const QFileInfo info(folder);
        if (info.fileName().compare(u"Kivora"_s, Qt::CaseInsensitive) == 0 && info.isDir())
            return folder;
        const QString parent = info.absolutePath();
        if (parent == folder || info.fileName().isEmpty())
            return std::nullopt;
        folder = parent;
    }
}

Paths pathsFor(const QString &base)
{
    Paths p;
    p.base = base;
    p.data = base + u"/Data"_s;
    p.program = base + u"/Exe"_s;
    p.settings = p.data + u"/Kivora.ini"_s;
    p.serverFolder = base + u"/DataEngine/mysql"_s;
    return p;
}

const Paths &paths()
{
    return state().paths;
}

void setPaths(const Paths &p)
{
    state().paths = p;
}

bool insideInstallation(const QString &path)
{
    if (state().paths.base.isEmpty() || path.isEmpty())
        return false;
    const QString base = QFileInfo(state().paths.base).canonicalFilePath();
    const QString target = resolved(path);
    return !base.isEmpty() && !target.isEmpty() && target.startsWith(base + u"/"_s);
}

QString language()
{
    return state().lang;
}

void setLanguage(const QString &lang)
{
    state().lang = lang;
}

QString localeLanguage()
{
    return platform::UserLocale::get(platform::LOCALE_SABBREVLANGNAME).left(2).toLower();
}

Command parseCommandLine(const QString &commandLine)
{
    if (commandLine.trimmed().isEmpty())
        return { Mode::Window, {} };
    if (commandLine.startsWith(u"U:"_s))
        return { Mode::Update, {} };
    if (commandLine.startsWith(u"S:"_s))
        return { Mode::DemoData, commandLine.mid(2, 2) };
    return { Mode::Refused, {} };
}

QString commandLine()
{
    return state().commandLine;
}

void setCommandLine(const QString &commandLine)
{
    state().commandLine = commandLine;
}

void ShowStatus(const QString &text)
{
    State &s = state();
    if (!s.commandLine.isEmpty() || !s.label)
        return;
    s.label->setText(u" "_s + text.trimmed());
    QCoreApplication::processEvents();
}

void setStatusLabel(QLabel *label)
{
    state().label = label;
}

void setMainWindow(QWidget *window)
{
    state().window = window;
}

QWidget *mainWindow()
{
    return state().window.data();
}

QString caption()
{
    return u"Admin %1.%2.%3"_s.arg(ADMIN_VERSION_MAJOR)
        .arg(ADMIN_VERSION_MINOR)
        .arg(ADMIN_VERSION_PATCH);
}

QString errorBoxText(const QString &lang)
{
    if (lang == u"es"_s)
        return u"Se produjo un error durante la instalación.\r\n"
               u"Por favor desinstale, reinicie Windows, y vuelva a instalar nuevamente."_s;
    if (lang == u"pt"_s)
        return u"Ocorreu um erro durante a instalação.\r\n"
               u"Por favor desinstale, reinicie Windows, e volte a instalar novamente."_s;
    return u"An error occurred during installation.\r\n"
           u"Please uninstall, restart Windows, and reinstall again."_s;
}

void setEndHandler(EndHandler handler)
{
    state().end = std::move(handler);
}

void EndProgram(int status)
{
    State &s = state();
    s.ending = true;
    if (s.end)
        s.end(status);
    else
        QCoreApplication::exit(status);
}

bool ending()
{
    return state().ending;
}

int Main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString raw = args.join(QLatin1Char(' '));
    // A silent run needs no display; a window run lets Qt take its own options first.
    const bool windowRun = raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('-'));
    std::unique_ptr<QCoreApplication> app;
    if (windowRun) {
        app = std::make_unique<QApplication>(argc, argv);
        args.clear();
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        raw = args.join(QLatin1Char(' '));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(u"Admin"_s);
    setCommandLine(raw);
    const bool silent = !raw.trimmed().isEmpty();
    platform::ui::setConsoleMode(silent || !qobject_cast<QApplication *>(app.get()));

    const QString folder = programFolder(argc > 0 ? argv[0] : nullptr);
    std::optional<QString> base = findBasePath(folder);
    if (!base)
        base = findBasePath(QCoreApplication::applicationDirPath());
    if (!base) {
        platform::ui::MsgBox(noInstallationText(localeLanguage(), folder),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        return exitNoInstallation;
    }

    try {
        setPaths(pathsFor(*base));
        Operations::install();
        if (const auto &fixes = Operations::table().postConnFixes)
            fixes(true);
        const int type = L_Ado::ConnectionType();
        if (silent && (type == L_Ado::ct_NetworkShare || type == L_Ado::ct_RemoteServer)) {
            printLine(stderr, u"Admin: the settings name another server; nothing was done."_s);
            return exitNotServerPc;
        }
        setLanguage(localeLanguage());
        const Command command = parseCommandLine(raw);
        switch (command.mode) {
        case Mode::Window:
            if (auto *widgets = qobject_cast<QApplication *>(app.get()))
                return runWindow(*widgets);
            return exitRefused;
        case Mode::Update:
            return runUpdate();
        case Mode::DemoData:
            return runDemoData(command.lang);
        case Mode::Refused:
            printLine(stderr, u"Admin: unknown command line; use U: or S:<language>."_s);
            return exitRefused;
        }
    } catch (...) {
        platform::ui::MsgBox(errorBoxText(language()),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Kivora Windows"_s);
    }
    return exitFailed;
}

} // namespace Admin::L
