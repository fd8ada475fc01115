// The start of the program up to the main window, and its one orderly end.
#include "AA_Application.h"
#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_F_Splash.h"
#include "AA_M.h"
#include "AA_M_Internal.h"
#include "AA_M_Update.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Secrets.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/PasswordHash.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/InstanceLock.h"
#include "platform/core/os/Process.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/AppLook.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Kivora::AA_M {

using namespace Qt::StringLiterals;
using platform::Err;
namespace ui = platform::ui;

namespace {

const QString kTitle = u"Kivora Windows"_s;

struct Run
{
    EndHandler handler;
    bool ending = false;
    int status = 0;
    std::unique_ptr<platform::InstanceLock> lock;
    std::unique_ptr<AA_F_Splash> splash;
    // The connection reached the installation's own database: only then may the end stop
    // the server.
    bool connectedToOwn = false;
    bool translation = false;
};

Run &run()
{
    static Run r;
    return r;
}

// The program's name and version for the error reports.
class ShellHostApp final : public platform::HostApp
{
public:
    QString exeName() const override { return u"kivora"_s; }
    int major() const override { return KIVORA_VERSION_MAJOR; }
    int minor() const override { return KIVORA_VERSION_MINOR; }
    int revision() const override { return KIVORA_VERSION_PATCH; }
};

platform::HostApp &hostApp()
{
    static ShellHostApp app;
    return app;
}

QString iniRead(const QString &section, const QString &key, const QString &def = {})
{
    return oUniversal().File_IniRead(g().sPathIni, section, key, def);
}

QString noInstallationText(const QString &folder)
{
    const QString lang = QLocale::system().name().left(2);
    if (lang == u"pt"_s)
        return u"A pasta de instalação Kivora não foi encontrada em "_s + folder + u" nem acima."_s;
    if (lang == u"en"_s)
        return u"The installation folder Kivora was not found at or above "_s + folder + u"."_s;
    return u"No se encuentra la carpeta de instalación Kivora en "_s + folder
        + u" ni por encima."_s;
}

bool isLocalServerName(const QString &server)
{
    return server.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || server == u"127.0.0.1"_s;
}

// The database the connection reached is the installation's: on the server PC its data
// directory, elsewhere the configured database with its step table.
bool connectionIsOurs()
{
    platform::ado::Connection *cn = oAdo().GetConnection();
    if (!cn || !cn->isOpen())
        return false;
    try {
        if (g().bServerPc) {
            const auto rs = cn->Execute(u"SELECT @@datadir"_s);
            if (!rs || rs->Eof())
                return false;
            const QString own
                = QFileInfo(g().sPathData + u"/Database/datadir"_s).canonicalFilePath();
            const QString theirs = QFileInfo(rs->Fields(0).Value().toString()).canonicalFilePath();
            return !own.isEmpty() && own == theirs;
        }
        const auto rs = cn->Execute(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                    u"WHERE TABLE_SCHEMA = DATABASE() "
                                    u"AND TABLE_NAME = '_actualizacion'"_s);
        return rs && !rs->Eof() && rs->Fields(0).Value().toLongLong() > 0;
    } catch (const OvError &) {
        return false;
    }
}

void takeInstanceLock()
{
    Run &r = run();
    r.lock = std::make_unique<platform::InstanceLock>(g().sPathData + u"/kivora.lock"_s);
    g().bEarlierCopy = !r.lock->tryLock();
}

void connectionFailed()
{
    const QString server = iniRead(u"Database"_s, u"Server"_s);
    QString text = tr(u"No se puede conectar a la base de datos."_s);
    if (!isLocalServerName(server))
        text += u"\r\n"_s
            + tr(u"Verifique si el acceso al servidor está bloqueado o ha cambiado su ip."_s);
    closeSplash();
    ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, kTitle);
    g().sFormMessage = u"changeconn"_s;
    {
        AA_F_Conexion dialog;
        dialog.Show(true);
    }
    if (!ending())
        Finish(false, exitNoConnection);
}

void startUpdater()
{
    const QString updater = g().sPathExe + u"/kivora-updater"_s;
    const QFileInfo info(updater);
    std::optional<qint64> started;
    if (info.isFile() && info.isExecutable() && !updater.contains(u'"'))
        started = platform::process::startDetached(u"\""_s + updater + u"\""_s);
    if (!started)
        XX_M_Message::message(4, 188, 0);
}

// True when the versions match or the check is skipped.
bool versionCheck()
{
    if (vb::Val(iniRead(u"Console"_s, u"Debug"_s)) > 0)
        return true;
#ifdef KIVORA_DEV_BYPASS
    return true;
#endif
    const qint32 max = oAdo().GetMax(u"_actualizacion"_s, u"nIdActualizacion"_s);
    QString d = oAdo()
                    .GetValue(u"_actualizacion"_s, u"nIdActualizacion="_s + QString::number(max),
                        u"nVersion"_s)
                    .toString();
    if (d.isEmpty())
        d = u"0"_s;
    const QString v = programVersionText();
    const double nv = vb::Val(v);
    const double nd = vb::Val(d);
    if (nv == nd)
        return true;
    auto dotted = [](const QString &t) -> QString {
        return t.mid(0, 1) + u"."_s + t.mid(1, 1) + u"."_s + t.mid(2, 1) + u"!"_s;
    };
    closeSplash();
    if (nv < nd) {
        ui::MsgBox(tr(u"Debe actualizar la aplicación a la versión"_s) + u" "_s + dotted(d),
            ui::vbOKOnly | ui::vbCritical, kTitle);
        startUpdater();
    } else {
        ui::MsgBox(tr(u"Debe actualizar el servidor a la versión"_s) + u" "_s + dotted(v),
            ui::vbOKOnly | ui::vbCritical, kTitle);
    }
    Finish(false, exitVersion);
    return false;
}

// Stored passwords that are not hashes yet (older databases, values typed in by hand)
// become hashes, all in one transaction.
void migratePasswords()
{
    OvObjects::Ov_C_Ado &ado = oAdo();
    QList<std::pair<QVariant, QString>> clear;
    platform::ado::Recordset rs;
    if (ado.GetRs(u"SELECT nIdUsuario, sClave FROM usuario WHERE sClave IS NOT NULL"_s, {}, rs)) {
        while (!rs.Eof()) {
            const QString stored = rs.Fields(1).Value().toString();
            if (!stored.isEmpty() && !platform::PasswordHash::isHash(stored))
                clear.append({ rs.Fields(0).Value(), stored });
            rs.MoveNext();
        }
    }
    rs.Close();
    if (clear.isEmpty())
        return;
    ado.allOrNone([&] {
        for (const auto &[id, stored] : clear)
            ado.Execute(u"UPDATE usuario SET sClave = ? WHERE nIdUsuario = ?"_s,
                { platform::PasswordHash::hash(stored), id });
    });
}

// Closes the connection and stops the server when this copy may: on the server PC, the
// server ours, not kept, no copy before this one (the session rule is the database
// object's).
void closeAndStop()
{
    OvObjects::Ov_C_Ado &ado = oAdo();
    ado.rollbackUnit();
    ado.Connection(OvObjects::cn_CloseAndDestroy);
    const State &s = g();
    if (s.bServerPc && run().connectedToOwn && !s.bKeepDatabaseOnExit && !s.bEarlierCopy)
        ado.Shutdown();
}

void stopTimer()
{
    if (hasMainWindow()) {
        if (OvControls::Frm *frm = mainWindow().frm())
            frm->setTimerInterval(0);
        mainWindow().stopPeriodicTasks();
    }
}

} // namespace

QString tr(const QString &text)
{
    if (run().translation) {
        try {
            return oAdo().Translate(text);
        } catch (const OvError &) {
            // the table went away: show the Spanish text
        }
    }
    QString shown = text;
    return shown.replace(u"//"_s, u"\r\n"_s);
}

void closeSplash()
{
    run().splash.reset();
}

void failStartup(const OvError &e, const QString &procedure, const QString &extra)
{
    Err::set(e);
    XX_M_General::errorReport(procedure, extra);
    if (!g().bStarted) {
        closeSplash();
        ui::MsgBox(procedure + u"\r\n"_s + e.description
                + (extra.isEmpty() ? QString() : u"\r\n"_s + extra),
            ui::vbOKOnly | ui::vbCritical, kTitle);
    }
    endAfterError(exitFailed);
}

void setEndHandler(EndHandler handler)
{
    Run &r = run();
    r.handler = std::move(handler);
    r.ending = false;
    r.status = 0;
}

void endProgram(int status)
{
    Run &r = run();
    r.ending = true;
    r.status = status;
    // The workstation is free for the next copy, whatever comes after.
    if (r.lock)
        r.lock->unlock();
    if (r.handler) {
        r.handler(status);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // At once: no window is asked to close, no handler runs.
    std::_Exit(status);
}

bool ending()
{
    return run().ending;
}

int endStatus()
{
    return run().status;
}

void Finish(bool bShowMessage, int status)
{
    try {
        stopTimer();
        if (bShowMessage)
            XX_M_Message::message(4, 105, 0);
        if (ending())
            return;
        closeAndStop();
    } catch (const OvError &e) {
        Err::set(e);
        XX_M_General::errorReport(u"AA_M::Finish"_s);
    }
    endProgram(status);
}

void endAfterError(int status)
{
    // Once the main window shows, a reported error leaves the program running.
    if (ending() || g().bStarted)
        return;
    try {
        stopTimer();
        closeAndStop();
    } catch (const OvError &) {
        // the report is written; the end comes all the same
    }
    endProgram(status);
}

bool Init()
{
    try {
        State &s = g();
        const std::optional<QString> root = findRoot(programFolder());
        if (!root) {
            closeSplash();
            ui::MsgBox(noInstallationText(QDir::toNativeSeparators(programFolder())),
                ui::vbOKOnly | ui::vbCritical, kTitle);
            endProgram(exitNoInstallation);
            return false;
        }
        setFolders(*root);
        if (settleUpdate(*root)) {
            // Back on the previous version: the updater brings the installation up again.
            closeSplash();
            startUpdater();
            endProgram(exitVersion);
            return false;
        }
        // Whether a copy ran before this one is known from its very start.
        takeInstanceLock();
        // The settings may hold the database password, the logs and temporary pictures hold
        // personal data: for this account alone.
        platform::files::makePrivateFile(s.sPathIni);
        platform::files::makePrivateFolder(s.sPathData);
        platform::files::makePrivateFolder(s.sPathTemp);
        OvControls::Ov_C::Setup(&hostApp(), &platform::defaultHostScreen(), s.sPathApp, s.sPathIni,
            &oAdo(), &mainWindow());
        OvObjects::Ov_C::Setup(&hostApp(), &platform::defaultHostScreen(), s.sPathApp, s.sPathIni);
        bool connected = oAdo().Setup();
        Run &r = run();
        try {
            oAdo().Translate(u"Aviso"_s);
            r.translation = true;
        } catch (const OvError &) {
            // No table: the windows show their Spanish texts.
            r.translation = false;
            OvControls::Ov_M::state().oDb = nullptr;
        }
        s.bServerPc = oAdo().ConnectionType() == OvObjects::ct_Mysql_Server;
        if (connected && !connectionIsOurs()) {
            oAdo().Connection(OvObjects::cn_Close);
            connected = false;
        }
        r.connectedToOwn = connected;
        if (!connected) {
            // A server this start brought up for nothing does not stay behind.
            oAdo().stopServerStartedHere();
            connectionFailed();
            return false;
        }
        setLanguageFolders(oAdo().Lang());
        ui::installQtTranslations(oAdo().Lang());
        Load_Gi();
        return !ending();
    } catch (const OvError &e) {
        failStartup(e, u"AA_M::Init"_s, {});
        return false;
    }
}

void Main()
{
    try {
        Run &r = run();
        r.splash = std::make_unique<AA_F_Splash>();
        r.splash->show();
        QCoreApplication::processEvents();
        if (!Init())
            return;
        State &s = g();
        if (run().lock && run().lock->cannotWrite()) {
            // Not another copy: the program cannot keep its settings, log or lock there.
            closeSplash();
            ui::MsgBox(
                XX_M_Message::messageText(522) + u"\r\n"_s + QDir::toNativeSeparators(s.sPathData),
                ui::vbOKOnly | ui::vbCritical, kTitle);
            Finish(false, exitFailed);
            return;
        }
        if (s.bEarlierCopy && !s.bMultipleInstances) {
            closeSplash();
            ui::MsgBox(tr(u"Kivora ya está ejecutándose"_s), ui::vbOKOnly | ui::vbCritical, kTitle);
            Finish(false, exitOtherCopy);
            return;
        }
        if (!versionCheck())
            return;
        migratePasswords();
        if (XX_M_Secrets::sealAtStart() == XX_M_Secrets::AtStart::KeyMissing) {
            // Once a start, before the login: the mail and SMS of this PC will not work.
            closeSplash();
            ui::MsgBox(XX_M_Secrets::missingKeyText(), ui::vbOKOnly | ui::vbExclamation, kTitle);
        }
        bool loggedIn = false;
        {
            AA_F_Conexion dialog;
            QObject::connect(&dialog, &AA_F_Conexion::firstShown, &dialog, [] { closeSplash(); });
            dialog.Show(true);
            loggedIn = dialog.loggedIn();
        }
        if (ending())
            return;
        if (!loggedIn) {
            Finish(false);
            return;
        }
        // The name the login wrote to [Console] User, as typed (the settings file trims it).
        Load_Gi_User(s.sUsuario);
        if (ending())
            return;
        // From now on Ctrl+F1 starts the administration tool for the master group only.
        OvControls::Ov_C::setAdminPermission([] { return XX_M_General::isMasterUser(false); });
        mainWindow().showMain();
        s.bStarted = true;
    } catch (const OvError &e) {
        failStartup(e, u"AA_M::Main"_s, {});
    }
}

void resetState()
{
    Run &r = run();
    r.splash.reset();
    r.lock.reset();
    r.ending = false;
    r.status = 0;
    r.connectedToOwn = false;
    r.translation = false;
    OvControls::Ov_M::state().oDb = nullptr;
    OvControls::Ov_C::setAdminPermission({});
    releaseObjects();
    g() = State();
}

int run(int argc, char **argv)
{
    if (versionAsked(argc, argv))
        return exitOk;
    // A start without a display would abort inside Qt.
    const QString platformName = qEnvironmentVariable("QT_QPA_PLATFORM");
    if ((platformName.isEmpty() || platformName.startsWith(u"xcb"_s))
        && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("kivora: no display to show its windows on.\n", stderr);
        return exitFailed;
    }
    AA_Application app(argc, argv);
    QCoreApplication::setApplicationName(u"kivora"_s);
    QCoreApplication::setApplicationVersion(u"%1.%2.%3"_s.arg(KIVORA_VERSION_MAJOR)
                                                .arg(KIVORA_VERSION_MINOR)
                                                .arg(KIVORA_VERSION_PATCH));
    ui::installWidgetDialogs();
    ui::setApplicationFont();
    platform::windows::startServer();
    // Through a link the program stands in the installation's Exe folder: that folder counts,
    // not the one the link leads to.
    const QString start = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    setProgramFolder(start.contains(u'/') ? QFileInfo(start).absolutePath()
                                          : QCoreApplication::applicationDirPath());
    Main();
    const int status = ending() ? endStatus() : app.exec();
    // The windows and the connection go before the application does.
    resetState();
    return status;
}

} // namespace Kivora::AA_M
