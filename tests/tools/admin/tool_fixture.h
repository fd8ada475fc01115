#pragma once

// What the tool's tests add to the test support: an installation of the tool with its paths
// in use, a scratch database with the tool's connection opened on it, and the set-up of a
// test on such a database.

#include "golden_schema.h"
#include "installation.h"
#include "test_server.h"

#include "L.h"
#include "connection/L_Ado.h"

#include "platform/core/ui/MsgBox.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

namespace admintest {

using namespace Qt::StringLiterals;

inline const QString kToolIni = u"[Database]\r\nServer=localhost\r\nBindAddress=127.0.0.1\r\n"_s;

// An installation with the built tool as Exe/kivora-admin and, with engine, MariaDB's
// programs in DataEngine/mysql/bin.
inline std::unique_ptr<testsupport::Installation> installation(
    bool engine = false, const QString &ini = kToolIni)
{
    auto inst = std::make_unique<testsupport::Installation>(
        ini, engine ? testsupport::Installation::WithEngine : testsupport::Installation::NoEngine);
    inst->linkAdminTool(QStringLiteral(KIVORA_ADMIN_EXE));
    return inst;
}

// The environment of a silent run of the tool ("U:", "S:"): no display, so a window would end
// the program; the port and, when given, the database password as settings.
inline QProcessEnvironment silentRunEnvironment(int port = 0, const QString &password = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (port > 0)
        env.insert(u"KIVORA_DB_PORT"_s, QString::number(port));
    if (!password.isNull())
        env.insert(u"KIVORA_DB_PASSWORD"_s, password);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    return env;
}

// A run of a program to its end: its exit status (-1: it did not start or end in time, -2: it
// crashed) and what it wrote.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};
inline Run runProgram(
    const QString &program, const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The tool's paths point into the installation.
inline void useInstallation(const testsupport::Installation &inst)
{
    Admin::L::setPaths(Admin::L::pathsFor(inst.root));
}

// A scratch database with the tool's connection opened on it; the connection is closed
// before the database is dropped.
class ScratchDb final : public testsupport::ScratchDatabase
{
public:
    ScratchDb()
        : ScratchDatabase(u"kva_"_s)
        , opened(Admin::L_Ado::OpenConnection(testsupport::testServer(name)))
    { }
    ~ScratchDb() { Admin::L_Ado::CloseConnection(); }
    ScratchDb(const ScratchDb &) = delete;
    ScratchDb &operator=(const ScratchDb &) = delete;

    const bool opened;
};

// The installation in use, no command line, the scratch database with the tool's
// connection on it and the message boxes answered by the test hook. The caller checks
// db->opened.
inline void openAdminDb(
    std::unique_ptr<testsupport::Installation> &inst, std::unique_ptr<ScratchDb> &db)
{
    inst = installation();
    useInstallation(*inst);
    Admin::L::setCommandLine(QString());
    db = std::make_unique<ScratchDb>();
    if (!db->opened)
        return;
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
}

// Its undoing, in the reverse order.
inline void closeAdminDb(
    std::unique_ptr<testsupport::Installation> &inst, std::unique_ptr<ScratchDb> &db)
{
    platform::ui::TestHook::disable();
    db.reset();
    Admin::L::setPaths({});
    inst.reset();
}

} // namespace admintest
