#include "bench_grid.h"
#include "bench_grid_print.h"

#include "bench_grid_window.h"
#include "bench_support.h"
#include "bench_table.h"

#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kRows = 100000;

const QString kSql = u"SELECT nId AS [Id], sName AS [Nombre], sSurname AS [Apellido],"
                     u" sCity AS [Ciudad], sNotes AS [Notas], nAge AS [Edad],"
                     u" nBranch AS [Sucursal], nAmount AS [Importe], dBirth AS [Nacimiento],"
                     u" fWeight AS [Peso] FROM bench WHERE nId <= ?"_s;

// The whole table's ten columns, rows of them.
std::unique_ptr<GridWindow> benchWindow(int rows)
{
    return std::make_unique<GridWindow>(u"frmBench"_s, 4000, u"nttttnnmlq"_s,
        u"0,10,10,10,10,10,10,10,10,10"_s, kSql, QVariantList { rows });
}

struct PaintCounter final : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

long residentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() * 1024;
    }
    return 0;
}

// Bytes per row that a child process of the given mode added for rows rows.
double perRow(const QString &port, const QString &database, const QString &mode, int rows)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        { port, u"--grid-memory"_s, database, mode, QString::number(rows) });
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble() / rows;
}

} // namespace

int gridMemoryChild(const QString &port, const QString &database, const QString &mode, int rows)
{
    Installation inst(port, database, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!setUpGridLibrary(ado, inst))
        return 1;
    // The window exists before the count starts: only what the rows cost is counted.
    const auto window = benchWindow(rows);
    platform::ado::Recordset rs;
    const long before = residentBytes();
    if (mode == u"grid"_s) {
        window->grid.SendData_Db_To_Grid_Direct();
        if (window->grid.RecordsQy() != rows)
            return 1;
    } else {
        ado.GetRs(kSql, { rows }, rs);
        if (rs.RecordCount() != rows)
            return 1;
    }
    std::printf("%ld\n", residentBytes() - before);
    return 0;
}

int benchGridSmall(const QString &port)
{
    constexpr int kSmall = 12;
    constexpr int kLoads = 200;
    ScratchDatabase scratch(port, u"kvbench_"_s);
    createBenchTable(scratch, 1000);
    Installation inst(port, scratch.name, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!setUpGridLibrary(ado, inst))
        return 1;
    const auto windowOwned = benchWindow(kSmall);
    GridWindow &window = *windowOwned;
    window.host.show();
    long fetched = 0;
    const double viaGetRs = bestOf([&] {
        for (int i = 0; i < kLoads; ++i) {
            platform::ado::Recordset rs;
            ado.GetRs(kSql, { kSmall }, rs);
            fetched = rs.RecordCount();
        }
    });
    const double viaGrid = bestOf([&] {
        for (int i = 0; i < kLoads; ++i) {
            window.grid.SendData_Db_To_Grid_Direct();
            QCoreApplication::processEvents();
        }
    });
    const bool loaded = window.grid.RecordsQy() == kSmall;
    // How often one load paints the grid: once is the least a shown load can do.
    PaintCounter paints;
    window.fg->installEventFilter(&paints);
    for (int i = 0; i < kLoads; ++i) {
        window.grid.SendData_Db_To_Grid_Direct();
        QCoreApplication::processEvents();
    }
    window.fg->removeEventFilter(&paints);
    OvControls::Ov_M::state().oDb = nullptr;
    std::printf("Grid load of %d rows, %d times (best of %d runs)\n", kSmall, kLoads, kRuns);
    std::printf("  GetRs           %9.3f ms a load\n", viaGetRs / kLoads);
    std::printf("  grid, shown     %9.3f ms a load, %.2f paints a load\n", viaGrid / kLoads,
        double(paints.count) / kLoads);
    bench::listFigure(
        "grid load of 12 rows against GetRs, a load", kSmall, viaGrid / kLoads, viaGetRs / kLoads);
    return fetched == kSmall && loaded ? 0 : 1;
}

int benchGrid(const QString &port)
{
    ScratchDatabase scratch(port, u"kvbench_"_s);
    createBenchTable(scratch, kRows);

    int rc = 0;
    {
        Installation inst(port, scratch.name, u"Nombre;Name;Nome;Nom\r\n"_s);
        OvObjects::Ov_C_Ado ado;
        if (!setUpGridLibrary(ado, inst))
            return 1;
        const auto windowOwned = benchWindow(kRows);
        GridWindow &window = *windowOwned;
        bool shown = false;
        QObject::connect(&window.grid, &OvControls::Ov_C_Grid::evtAfterDisplay, &window.grid,
            [&shown] { shown = true; });
        long fetched = 0;
        const double viaGetRs = bestOf([&] {
            platform::ado::Recordset rs;
            ado.GetRs(kSql, { kRows }, rs);
            fetched = rs.RecordCount();
        });
        const double viaGrid = bestOf([&] {
            shown = false;
            window.grid.SendData_Db_To_Grid_Direct();
        });
        const bool loaded = shown && window.grid.RecordsQy() == kRows;
        OvControls::Ov_M::state().oDb = nullptr;
        std::printf("Grid load of %ld rows x 10 columns (best of %d runs)\n", fetched, kRuns);
        std::printf("  GetRs           %9.1f ms\n", viaGetRs);
        std::printf("  grid, shown     %9.1f ms\n", viaGrid);
        std::printf("  ratio           %9.2f   (aim 1.2)\n", viaGrid / viaGetRs);
        bench::figure("grid load of 100,000 rows against GetRs", viaGrid, viaGetRs, 1.2);
        if (fetched != kRows || !loaded)
            rc = 1;
    }

    rc |= benchGridSmall(port);
    rc |= benchGridPrint(port);
    std::printf("Grid memory, bytes per row (a fresh process each)\n");
    for (const int rows : { 10000, 100000 }) {
        const double bare = perRow(port, scratch.name, u"rs"_s, rows);
        const double grid = perRow(port, scratch.name, u"grid"_s, rows);
        std::printf("  %6d rows: recordset %7.0f, grid %7.0f, ratio %5.2f   (aim 1.1)\n", rows,
            bare, grid, bare > 0 ? grid / bare : 0.0);
        bench::figure(rows == 10000 ? "grid memory per row, 10,000 rows"
                                    : "grid memory per row, 100,000 rows",
            grid, bare, 1.1);
        if (bare < 0 || grid < 0)
            rc = 1;
    }
    return rc;
}

} // namespace bench
