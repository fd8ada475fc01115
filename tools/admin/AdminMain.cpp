// The roof of the tool: what the command line asks for, and the run that does it.
#include "AdminMain.h"

#include "L.h"
#include "connection/ClientSetup.h"
#include "connection/L_Ado.h"
#include "demo/L_Demo.h"
#include "repairs/PostConnFixes.h"
#include "schema/Refusals.h"
#include "schema/SchemaUpdate.h"
#include "window/MainForm.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/server/ServerSettings.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace Admin::AdminMain {

using namespace Qt::StringLiterals;

namespace {

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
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

// The settings file of the installation is missing, or cannot be written where it must be.
QString settingsText(const QString &lang, bool missing, const QString &file)
{
    if (lang == u"es"_s)
        return missing ? u"No se encuentra el archivo de configuración "_s + file
                + u".\r\nCópielo de una copia de seguridad o vuelva a instalar Kivora."_s
                       : u"No se puede escribir el archivo de configuración "_s + file
                + u".\r\nPermita su escritura al usuario que lo posee y vuelva a empezar."_s;
    if (lang == u"pt"_s)
        return missing ? u"O arquivo de configuração "_s + file
                + u" não foi encontrado.\r\nCopie-o de uma cópia de segurança ou volte a "
                  u"instalar o Kivora."_s
                       : u"Não é possível escrever o arquivo de configuração "_s + file
                + u".\r\nPermita a escrita ao usuário dono e comece de novo."_s;
    return missing ? u"The settings file "_s + file
            + u" is missing.\r\nCopy it from a backup or install Kivora again."_s
                   : u"The settings file "_s + file
            + u" cannot be written.\r\nLet its owner write it and start again."_s;
}

// The settings make this PC a client of another PC's server: the tool has nothing to run here.
QString clientPcText(const QString &lang, const QString &settingsFile)
{
    QString where = OvObjects::Ov_M_File::File_IniRead(settingsFile, u"Database"_s, u"Server"_s);
    if (where.isEmpty() || where == u"0"_s)
        where = OvObjects::Ov_M_File::File_IniRead(settingsFile, u"Database"_s, u"DataPath"_s);
    if (lang == u"es"_s)
        return u"Este PC es un puesto cliente: su configuración indica el servidor de datos de "
               u"otro PC ("_s
            + where
            + u").\r\nEjecute la herramienta de administración en el PC servidor. No se ha "
              u"cambiado nada."_s;
    if (lang == u"pt"_s)
        return u"Este PC é um posto cliente: a sua configuração indica o servidor de dados de "
               u"outro PC ("_s
            + where
            + u").\r\nExecute a ferramenta de administração no PC servidor. Nada foi "
              u"alterado."_s;
    return u"This PC is a client PC: its settings name another PC's database server ("_s + where
        + u").\r\nRun the administration tool on the server PC. Nothing was changed."_s;
}

// No display to open the window on: a Qt start would abort.
bool noDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool needsDisplay
        = platform.isEmpty() || platform.startsWith(u"xcb"_s) || platform.startsWith(u"wayland"_s);
    return needsDisplay && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

QString usage()
{
    return u"Usage: kivora-admin [U: | S:<language> | C:<folder>]\n"
           u"  (nothing)      the administration window (needs a display)\n"
           u"  U:             start the installation's database server, create or update the "
           u"database, stop the server\n"
           u"  S:<language>   the same server, loaded with the demo data of es, en or pt\n"
           u"  C:<folder>     write a client PC's set-up (Kivora.ini, Kivora.key, the server's "
           u"certificate) into the folder\n"
           u"Exit status: 0 done, 1 command line refused, 2 not the server PC, 3 no connection "
           u"to the installation's server, 4 failed, 5 no installation."_s;
}

int runWindow(QApplication &app)
{
    platform::ui::installWidgetDialogs();
    MainForm form;
    L::setMainWindow(&form);
    L::setStatusLabel(form.messageLabel());
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: "_s + L_Ado::connectFailure());
        // A window run has someone at the screen: the reason goes in a box as well.
        QString text = L_Ado::connectFailure();
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        platform::ui::MsgBox(text, platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        L::setMainWindow(nullptr);
        L::setStatusLabel(nullptr);
        return L::exitNoConnection;
    }
    form.show();
    if (!L::hasEndHandler())
        L::setEndHandler([&app](int status) { app.exit(status); });
    const int status = app.exec();
    L::setMainWindow(nullptr);
    L::setStatusLabel(nullptr);
    return status;
}

namespace {

// The end of a silent run: the server it started stops, or the run failed.
int stopServer(int status)
{
    if (L_Ado::Disconnect())
        return status;
    printLine(stderr, u"Admin: the database server did not stop."_s);
    return L::exitFailed;
}

int runUpdate()
{
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: "_s + L_Ado::connectFailure());
        return L::exitNoConnection;
    }
    int status = L::exitOk;
    try {
        if (!L_Ado::checkConnection())
            throw L_Ado::ConnectionLost { L_Ado::connectionLostText() };
        const int failures = SchemaUpdate::run();
        printLine(stdout,
            u"UPDATE FINISHED !! Failed statements: "_s + QString::number(failures)
                + (failures ? u" (see "_s + L_Ado::updateLogPath() + u")"_s : QString()));
        printLine(stdout, u"Statements sent: "_s + QString::number(L_Ado::updateStatements()));
        // What a new database refuses is known and said; anything else fails the update.
        const Refusals::Check refused = Refusals::check(L_Ado::updateRefusals());
        if (!refused.met.isEmpty())
            printLine(stdout,
                u"Refusals expected of a new database:\n  "_s + refused.met.join(u"\n  "_s));
        if (!refused.unexpected.isEmpty()) {
            printLine(stderr,
                u"Admin: statements refused that no update expects:\n  "_s
                    + refused.unexpected.join(u"\n  "_s));
            status = L::exitFailed;
        }
        // A connection lost on the way leaves the update unfinished.
        if (!L_Ado::ExecuteRs(u"SELECT 1"_s)) {
            printLine(stderr, u"Admin: the connection was lost during the update."_s);
            status = L::exitFailed;
        } else if (const QStringList missing = SchemaUpdate::unfinished(); !missing.isEmpty()) {
            printLine(stderr, u"Admin: the update did not finish: "_s + missing.join(u"; "_s));
            status = L::exitFailed;
        }
    } catch (const L_Ado::ConnectionLost &) {
        printLine(stderr, u"Admin: the connection was lost during the update; it stopped there."_s);
        status = L::exitFailed;
    } catch (...) {
        L_Ado::Disconnect();
        throw;
    }
    return stopServer(status);
}

int runDemoData(const QString &lang)
{
    if (!L_Ado::Connect()) {
        printLine(stderr, u"Admin: "_s + L_Ado::connectFailure());
        return L::exitNoConnection;
    }
    try {
        L_Demo::UseData(lang);
    } catch (const L_Ado::ConnectionLost &) {
        printLine(stderr, u"Admin: the connection was lost; the demo data stopped there."_s);
        return stopServer(L::exitFailed);
    } catch (...) {
        L_Ado::Disconnect();
        throw;
    }
    const L_Demo::LoadResult &load = L_Demo::lastLoad();
    if (load.stopped)
        printLine(
            stderr, u"Admin: the demo data stopped and nothing was kept: "_s + load.stopError);
    printLine(stdout,
        u"Demo data: "_s + QString::number(load.rows) + u" rows loaded, "_s
            + QString::number(load.refused) + u" rows refused"_s);
    return stopServer(load.stopped || load.refused > 0 ? L::exitFailed : L::exitOk);
}

} // namespace

bool refusedAsClientPc(bool silent)
{
    const int type = L_Ado::ConnectionType();
    if (type != L_Ado::ct_NetworkShare && type != L_Ado::ct_RemoteServer)
        return false;
    // The window as well: no server of its own, no data folder, said at once.
    if (silent)
        printLine(stderr, u"Admin: the settings name another server; nothing was done."_s);
    else
        platform::ui::MsgBox(clientPcText(L::localeLanguage(), L::paths().settings),
            platform::ui::vbExclamation | platform::ui::vbOKOnly, u"Admin"_s);
    return true;
}

Command parseCommandLine(const QString &commandLine)
{
    if (commandLine.trimmed().isEmpty())
        return { Mode::Window, {}, {} };
    if (commandLine.startsWith(u"U:"_s))
        return { Mode::Update, {}, {} };
    if (commandLine.startsWith(u"S:"_s))
        return { Mode::DemoData, commandLine.mid(2, 2), {} };
    if (commandLine.startsWith(u"C:"_s) && !commandLine.mid(2).trimmed().isEmpty())
        return { Mode::ClientSetup, {}, commandLine.mid(2).trimmed() };
    return { Mode::Refused, {}, {} };
}

int Main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString raw = args.join(QLatin1Char(' '));
    // A silent run needs no display; a window run lets Qt take its own options first.
    const bool windowRun = raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('-'));
    const bool platformGiven = args.contains(u"-platform"_s);
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s)
        || (windowRun && !platformGiven && noDisplay())) {
        printLine(stderr, usage());
        return L::exitRefused;
    }
    std::unique_ptr<QCoreApplication> app;
    if (windowRun) {
        app = std::make_unique<QApplication>(argc, argv);
        // What stops a window run before its window is said in a box.
        platform::ui::installWidgetDialogs();
        args.clear();
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        raw = args.join(QLatin1Char(' '));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(u"Admin"_s);
    L::setCommandLine(raw);
    const bool silent = !raw.trimmed().isEmpty();
    platform::ui::setConsoleMode(silent || !qobject_cast<QApplication *>(app.get()));

    const QString folder = programFolder(argc > 0 ? argv[0] : nullptr);
    std::optional<QString> base = L::findBasePath(folder);
    if (!base)
        base = L::findBasePath(QCoreApplication::applicationDirPath());
    if (!base) {
        platform::ui::MsgBox(noInstallationText(L::localeLanguage(), folder),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        return L::exitNoInstallation;
    }

    L::setPaths(L::pathsFor(*base));
    const QString settings = QDir::toNativeSeparators(L::paths().settings);
    if (!QFileInfo(L::paths().settings).isFile()) {
        platform::ui::MsgBox(settingsText(L::localeLanguage(), true, settings),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        return L::exitNoInstallation;
    }
    // A port that is set and is no port is never taken for the default one.
    QString portProblem;
    if (!OvObjects::ServerSettings::checkedPort(L::paths().settings, &portProblem)) {
        platform::ui::MsgBox(
            portProblem, platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        return L::exitNoInstallation;
    }
    try {
        L_FixOps::PostConn_IniDataPath();
    } catch (const OvError &) {
        platform::ui::MsgBox(settingsText(L::localeLanguage(), false, settings),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Admin"_s);
        return L::exitFailed;
    }
    try {
        L_FixOps::PostConn_Fixes(true);
        if (refusedAsClientPc(silent))
            return L::exitNotServerPc;
        L::setLanguage(L::localeLanguage());
        const Command command = parseCommandLine(raw);
        switch (command.mode) {
        case Mode::Window:
            if (auto *widgets = qobject_cast<QApplication *>(app.get()))
                return runWindow(*widgets);
            return L::exitRefused;
        case Mode::Update:
            return runUpdate();
        case Mode::DemoData:
            return runDemoData(command.lang);
        case Mode::ClientSetup: {
            QString why;
            if (!ClientSetup::write(command.folder, &why)) {
                printLine(stderr, u"Admin: the client set-up was not written: "_s + why);
                return L::exitFailed;
            }
            printLine(stdout,
                u"Client set-up written to "_s + command.folder
                    + u": copy Kivora.ini, Kivora.key and Kivora-ca.pem into the client PC's "
                      u"Data folder."_s);
            return 0;
        }
        case Mode::Refused:
            printLine(
                stderr, u"Admin: unknown command line; use U:, S:<language> or C:<folder>."_s);
            return L::exitRefused;
        }
    } catch (...) {
        platform::ui::MsgBox(L::errorBoxText(L::language()),
            platform::ui::vbCritical | platform::ui::vbOKOnly, u"Kivora Windows"_s);
    }
    return L::exitFailed;
}

} // namespace Admin::AdminMain
