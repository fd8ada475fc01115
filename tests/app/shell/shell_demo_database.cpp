// The test run's demo database: the schema and the Spanish demo data, made once with the
// administration tool's own code and dumped, so the shell's tests restore it into
// databases of their own.
#include "installation.h"
#include "test_server.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "demo/L_Demo.h"
#include "schema/SchemaUpdate.h"

#include "platform/core/ui/MsgBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (testsupport::testPort().isEmpty()) {
        std::fputs("no test database server (KIVORA_TEST_DB_PORT): nothing to make\n", stdout);
        return 0;
    }
    platform::ui::TestHook::enable();
    const QString dump = QStringLiteral(SHELL_DEMO_DUMP);
    QFile::remove(dump);
    testsupport::Installation inst(u"[Database]\r\nServer=localhost\r\n"_s);
    Admin::L::setPaths(Admin::L::pathsFor(inst.root));
    Admin::L::setCommandLine(QString());
    testsupport::ScratchDatabase db(u"kvs_demo_"_s);
    if (!Admin::L_Ado::OpenConnection(testsupport::testServer(db.name))) {
        std::fputs("cannot open the scratch database\n", stderr);
        return 1;
    }
    Admin::SchemaUpdate::run();
    Admin::L_Demo::UseData(u"es"_s);
    const Admin::L_Demo::LoadResult &load = Admin::L_Demo::lastLoad();
    Admin::L_Ado::CloseConnection();
    if (load.stopped || load.refused > 0) {
        std::fprintf(stderr, "the demo data did not load: %s\n", qPrintable(load.stopError));
        return 1;
    }
    QProcess p;
    p.start(testsupport::serverProgram(u"mariadb-dump"_s),
        { u"--host=127.0.0.1"_s, u"--protocol=TCP"_s, u"--port="_s + testsupport::testPort(),
            u"--user=root"_s, u"--single-transaction"_s, u"--result-file="_s + dump, db.name });
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "mariadb-dump failed: %s\n", p.readAllStandardError().constData());
        return 1;
    }
    std::fprintf(stdout, "demo database dumped to %s\n", qPrintable(dump));
    return 0;
}
