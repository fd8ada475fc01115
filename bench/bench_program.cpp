#include "bench_program.h"

#include "AA_M.h"
#include "L.h"
#include "connection/L_Ado.h"
#include "demo/L_Demo.h"
#include "schema/SchemaUpdate.h"

#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

using namespace Qt::StringLiterals;

void beforeApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1)
        qputenv("KIVORA_TEST_DB_PORT", argv[1]);
}

bool serverReady()
{
    if (testsupport::testPort().isEmpty()) {
        std::fputs("no test database server (KIVORA_TEST_DB_PORT)\n", stderr);
        return false;
    }
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return true;
}

bool makeDemoDatabase(testsupport::ScratchDatabase &db)
{
    testsupport::Installation adminInst(u"[Database]\r\nServer=localhost\r\n"_s);
    Admin::L::setPaths(Admin::L::pathsFor(adminInst.root));
    Admin::L::setCommandLine(QString());
    if (!Admin::L_Ado::OpenConnection(testsupport::testServer(db.name))) {
        std::fputs("cannot open the scratch database\n", stderr);
        return false;
    }
    Admin::SchemaUpdate::run();
    Admin::L_Demo::UseData(u"es"_s);
    Admin::L_Ado::CloseConnection();
    return true;
}

bool startProgram(const testsupport::Installation &inst)
{
    Kivora::AA_M::setEndHandler([](int status) {
        std::fprintf(stderr, "the program ended (%d)\n", status);
        std::exit(1);
    });
    Kivora::AA_M::setProgramFolder(inst.path(u"Exe"_s));
    if (!Kivora::AA_M::Init()) {
        std::fputs("the program did not start on the scratch database\n", stderr);
        return false;
    }
    return true;
}

double medianMs(int warmUps, int runs, const std::function<void()> &run)
{
    QList<double> ms;
    for (int i = 0; i < warmUps + runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        if (i >= warmUps)
            ms << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return runs % 2 ? ms.at(runs / 2) : (ms.at(runs / 2 - 1) + ms.at(runs / 2)) / 2;
}

} // namespace bench
