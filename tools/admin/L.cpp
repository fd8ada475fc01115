#include "L.h"

#include "platform/core/os/Locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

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

bool hasEndHandler()
{
    return bool(state().end);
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

} // namespace Admin::L
