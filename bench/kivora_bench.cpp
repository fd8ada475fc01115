// Fetch and translation figures of the database object, against a running test server:
// a 10-column table of 100,000 rows fetched through GetRs and through the mariadb client on
// the same server, the same rows loaded into a data grid (bench_grid.cpp), 1,000,000
// translations on a 5,000-line table, and saves and look-ups beside a bare ODBC loop
// (bench_records.cpp).
//
// usage: kivora-bench [port] [--grid-paging]    (default: KIVORA_TEST_DB_PORT; user root, no
// password; --grid-paging: only the grid's paging figures)

#include "bench_grid.h"
#include "bench_grid_find.h"
#include "bench_records.h"
#include "bench_support.h"
#include "bench_table.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 100000;
constexpr int kTableLines = 5000;
constexpr int kCalls = 1000000;

using bench::bestOf;
using bench::Installation;
using bench::kRuns;

int benchFetch(const QString &port)
{
    bench::ScratchDatabase scratch(port, u"kvbench_"_s);
    const QString &db = scratch.name;
    bench::createBenchTable(scratch, kRows);

    Installation inst(port, db, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!ado.Setup()) {
        std::fprintf(stderr, "the database object could not open the test database\n");
        return 1;
    }
    long rows = 0;
    const double viaGetRs = bestOf([&] {
        platform::ado::Recordset rs;
        ado.GetRs(u"SELECT * FROM bench"_s, rs);
        rows = rs.RecordCount();
    });

    const QString client = QStandardPaths::findExecutable(u"mariadb"_s);
    const double viaClient = bestOf([&] {
        QProcess mariadb;
        mariadb.setStandardOutputFile(QProcess::nullDevice());
        mariadb.start(client,
            { u"--no-defaults"_s, u"--protocol=tcp"_s, u"-h127.0.0.1"_s, u"-P"_s + port,
                u"-uroot"_s, u"-B"_s, u"-e"_s, u"SELECT * FROM bench"_s, db });
        mariadb.waitForFinished(600000);
    });

    std::printf("Fetch of %ld rows x 10 columns (best of %d runs)\n", rows, kRuns);
    std::printf("  GetRs           %9.1f ms\n", viaGetRs);
    std::printf("  mariadb -B -e   %9.1f ms\n", viaClient);
    std::printf("  ratio           %9.2f\n", viaGetRs / viaClient);
    bench::figure("fetch of 100,000 rows, GetRs against mariadb -B", viaGetRs, viaClient, 0);
    return rows == kRows ? 0 : 1;
}

void benchTranslate()
{
    QString table;
    for (int i = 0; i < kTableLines; ++i)
        table += u"Texto número %1;Text number %1;Texto número %1;Text número %1\r\n"_s.arg(i);
    Installation inst(u"0"_s, u"none"_s, table);
    OvObjects::Ov_C_Ado ado;
    ado.Translate_Setup();

    QStringList keys;
    for (int i = 0; i < kTableLines; ++i)
        keys << u"Texto número %1:"_s.arg((i * 7919) % kTableLines);
    qsizetype chars = 0;
    const double ms = bestOf([&] {
        for (int i = 0; i < kCalls; ++i)
            chars += ado.Translate(keys.at(i % kTableLines)).size();
    });
    std::printf(
        "Translate: %d calls on a %d-line table (best of %d runs)\n", kCalls, kTableLines, kRuns);
    std::printf("  total           %9.1f ms\n", ms);
    std::printf("  per call        %9.0f ns\n", ms * 1e6 / kCalls);
    if (chars == 0)
        std::printf("  (nothing translated)\n");
}

} // namespace

int main(int argc, char **argv)
{
    // The grid's figures need widgets; no screen is needed for them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UserLocale::setStorePath(QString());
    platform::ui::setConsoleMode(true);
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    const QString port
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("KIVORA_TEST_DB_PORT");
    if (port.isEmpty()) {
        std::fprintf(stderr, "usage: kivora-bench PORT (or set KIVORA_TEST_DB_PORT)\n");
        return 2;
    }
    try {
        if (argc > 5 && qstrcmp(argv[2], "--grid-memory") == 0)
            return bench::gridMemoryChild(port, QString::fromLocal8Bit(argv[3]),
                QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]).toInt());
        // Only the short list's figures (for a profiler).
        if (argc > 2 && qstrcmp(argv[2], "--grid-small") == 0)
            return bench::benchGridSmall(port);
        // Only the grid's paging figures.
        if (argc > 2 && qstrcmp(argv[2], "--grid-paging") == 0)
            return bench::benchGridPaging(port);
        int rc = benchFetch(port);
        rc |= bench::benchGrid(port);
        rc |= bench::benchGridFind(port);
        rc |= bench::benchGridPaging(port);
        benchTranslate();
        rc |= benchRecords(port);
        return rc;
    } catch (const OvError &e) {
        std::fprintf(stderr, "failed: %ld %s\n", e.number, qPrintable(e.description));
        return 1;
    }
}
