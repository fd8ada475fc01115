#include "bench_grid_find.h"

#include "bench_grid_window.h"
#include "bench_support.h"
#include "bench_table.h"

#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kRows = 100000;

const QString kSql = u"SELECT nId AS [Id], sName AS [Nombre], sSurname AS [Apellido],"
                     u" sCity AS [Ciudad], nAge AS [Edad], nAmount AS [Importe]"
                     u" FROM bench WHERE nId <= ? ORDER BY nId"_s;

} // namespace

int benchGridFind(const QString &port)
{
    ScratchDatabase scratch(port, u"kvbench_"_s);
    createBenchTable(scratch, kRows);
    Installation inst(port, scratch.name, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!setUpGridLibrary(ado, inst))
        return 1;
    int rc = 0;
    {
        GridWindow window(
            u"frmBenchFind"_s, 4000, u"ntttnm"_s, u"0,20,20,20,20,20"_s, kSql, { kRows });
        OvControls::Ov_C_Grid &grid = window.grid;
        grid.SendData_Db_To_Grid_Direct();
        if (grid.RecordsQy() != kRows)
            rc = 1;

        // Find: the last record, every record before it read once.
        const QString last = QString::number(kRows);
        qint32 found = 0;
        const double viaGridFind = bestOf([&] {
            QVariant col = 1;
            found = grid.FFO_Find(col, last);
        });
        platform::ado::Recordset bare;
        ado.GetRs(grid.SQL(), grid.SQLValues(), bare);
        long looped = 0;
        const double viaLoop = bestOf([&] {
            looped = 0;
            for (bare.MoveFirst(); !bare.Eof(); bare.MoveNext()) {
                if (bare.Fields(0).Value().toInt() == kRows) {
                    looped = bare.AbsolutePosition();
                    break;
                }
            }
        });
        std::printf("Grid find of the last of %d records (best of %d runs)\n", kRows, kRuns);
        std::printf("  bare loop       %9.1f ms\n", viaLoop);
        std::printf("  FFO_Find        %9.1f ms\n", viaGridFind);
        std::printf("  ratio           %9.2f   (aim 1.5)\n", viaGridFind / viaLoop);
        bench::figure("grid find of the last record against a loop", viaGridFind, viaLoop, 1.5);
        if (found != kRows || looped != kRows || window.fg->rowData(window.fg->row()) != kRows)
            rc = 1;

        // Sort: each title click turns the order round; the bare runs alternate the same two
        // statements.
        grid.FFO_OrderBy(2);
        const QString descending = grid.SQL();
        grid.FFO_OrderBy(2);
        const QString ascending = grid.SQL();
        const double viaGridSort = bestOf([&] { grid.FFO_OrderBy(2); });
        int flip = 0;
        long fetched = 0;
        const double viaGetRs = bestOf([&] {
            platform::ado::Recordset rs;
            ado.GetRs(flip++ % 2 == 0 ? descending : ascending, grid.SQLValues(), rs);
            fetched = rs.RecordCount();
        });
        std::printf("Grid sort of %d records by a text column (best of %d runs)\n", kRows, kRuns);
        std::printf("  GetRs           %9.1f ms\n", viaGetRs);
        std::printf("  FFO_OrderBy     %9.1f ms\n", viaGridSort);
        std::printf("  ratio           %9.2f   (aim 1.2)\n", viaGridSort / viaGetRs);
        bench::figure("grid sort by a text column against GetRs", viaGridSort, viaGetRs, 1.2);
        if (descending == ascending || fetched != kRows || grid.RecordsQy() != kRows)
            rc = 1;
    }
    OvControls::Ov_M::state().oDb = nullptr;
    return rc;
}

} // namespace bench
