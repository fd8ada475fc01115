// The main program's start-up: kivora spawned until its login's first paint, against a bare
// Qt window, best of five each. Once as a client PC of a running server, once as the server
// PC starting its own server (stopped again after each run, so every start is cold).
//
//   kivora-bench-startup <installation> <port>
//
// The installation holds the demo database (kivora-admin U: and S:es); scripts/bench makes it.
#include "bench_table.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/files/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Seconds from the spawn to the end; a negative value when it failed.
double timeRun(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

double best(
    const QString &program, const QProcessEnvironment &env, const std::function<void()> &after = {})
{
    double b = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i) {
        const double s = timeRun(program, env);
        if (after)
            after();
        if (s < 0)
            return -1;
        b = std::min(b, s);
    }
    return b;
}

void print(const char *label, double kivora, double bare, double aim)
{
    if (kivora < 0 || bare < 0) {
        std::printf("%-44s failed\n", label);
        return;
    }
    std::printf("%-44s kivora %7.3f s   bare window %7.3f s   ratio %5.1f\n", label, kivora, bare,
        kivora / bare);
    bench::figure(label, kivora * 1000, bare * 1000, aim);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kivora-bench-startup <installation> <port>\n", stderr);
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString port = QString::fromLocal8Bit(argv[2]);
    const QString kivora = root + u"/Exe/kivora"_s;
    const QString bare = QCoreApplication::applicationDirPath() + u"/bench-bare-window"_s;
    const QString ini = root + u"/Data/Kivora.ini"_s;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(u"QT_QPA_PLATFORM"_s))
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"KIVORA_EXIT_AT_LOGIN"_s, u"1"_s);
    env.insert(u"KIVORA_DB_PORT"_s, port);

    OvObjects::MariaDbServer::Options o;
    o.binDir = root + u"/DataEngine/mysql/bin"_s;
    o.dataDir = root + u"/Data/Database/datadir"_s;
    o.port = port.toInt();
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer server(o);
    const OvObjects::MariaDbAccount global { u"global"_s, u"quarzo"_s };

    // A client PC: the server runs already.
    if (!server.start({ u"root"_s, QString() })) {
        std::fprintf(stderr, "the server did not start: %s\n", qPrintable(server.lastError()));
        return 1;
    }
    platform::text::writeAtomic(ini,
        u"[Console]\r\nDebug=0\r\nLang=es\r\n[Database]\r\nServer=127.1\r\nPort=%1\r\n"
        u"Database=kivora\r\nUid=global\r\n"_s.arg(port));
    const double bareBest = best(bare, env);
    print("client PC, server running:", best(kivora, env), bareBest, 10);

    // The server PC: each start starts the server.
    server.stop(global);
    platform::text::writeAtomic(ini,
        u"[Console]\r\nDebug=0\r\nLang=es\r\n[Database]\r\nServer=localhost\r\n"
        u"BindAddress=127.0.0.1\r\n"_s);
    int stopsFailed = 0;
    print("server PC, starting its own server:",
        best(kivora, env,
            [&] {
                if (!server.stop(global))
                    ++stopsFailed;
            }),
        bareBest, 20);
    if (stopsFailed > 0)
        std::printf("  %d of the stops between runs failed: %s\n", stopsFailed,
            qPrintable(server.lastError()));
    return 0;
}
