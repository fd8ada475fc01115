// Paging a data grid over 100,000 rows: PgDn, PgUp and scroll-bar jumps through the grid beside
// a bare loop that writes the same pages, cell texts as the grid renders them, from a recordset
// into a flex grid; and, for reference, the same loop writing the values' plain text.
#include "bench_grid.h"

#include "bench_grid_window.h"
#include "bench_support.h"
#include "bench_table.h"

#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridCells.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kRows = 100000;
constexpr int kMoves = 1000;

const QString kSql = u"SELECT nId AS [Id], sName AS [Nombre], sSurname AS [Apellido],"
                     u" sCity AS [Ciudad], sNotes AS [Notas], nAge AS [Edad],"
                     u" nBranch AS [Sucursal], nAmount AS [Importe], dBirth AS [Nacimiento],"
                     u" fWeight AS [Peso] FROM bench WHERE nId <= ?"_s;

// The offsets of the scroll-bar jumps: spread over the whole result, the same every run.
std::vector<int> jumps(int maximum)
{
    std::vector<int> out;
    quint32 seed = 12345;
    for (int i = 0; i < kMoves; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(int((seed >> 8) % quint32(maximum + 1)));
    }
    return out;
}

// The page from offset: each value as the grid's column type shows it (rendered), or as its
// plain text, a row data per record, the empty row after.
void barePage(platform::FlexGrid &g, platform::ado::Recordset &rs, int offset, int span,
    const QList<qint32> &codes, const OvControls::GridCells::RenderContext *rendered)
{
    g.setRedraw(false);
    rs.MoveFirst();
    rs.Move(offset);
    const int fields = rs.FieldCount();
    g.setRows(1);
    int r = 0;
    for (int done = 0; done <= span && !rs.Eof(); ++done) {
        ++r;
        g.setRows(r + 1);
        for (int f = 0; f < fields; ++f) {
            const QVariant value = rs.Fields(f).Value();
            if (!rendered) {
                g.setTextMatrix(r, f + 1, value.toString());
                continue;
            }
            const OvControls::GridCells::Rendered cell
                = OvControls::GridCells::renderCell(codes.at(f + 1), value, *rendered);
            if (cell.write)
                g.setTextMatrix(r, f + 1, cell.text);
        }
        g.setRowData(r, qint32(rs.AbsolutePosition()));
        rs.MoveNext();
    }
    g.AddItem(QString());
    g.setRedraw(true);
}

} // namespace

int benchGridPaging(const QString &port)
{
    ScratchDatabase scratch(port, u"kvbench_"_s);
    createBenchTable(scratch, kRows);
    Installation inst(port, scratch.name, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!setUpGridLibrary(ado, inst))
        return 1;
    int rc = 0;
    {
        // The whole table, ten records a page.
        GridWindow window(u"frmBenchPaging"_s, 3000, u"nttttnnmlq"_s,
            u"0,10,10,10,10,10,10,10,10,10"_s, kSql, { kRows });
        window.grid.SendData_Db_To_Grid_Direct();
        platform::FlexGrid &g = *window.fg;
        auto *bar = window.host.findChild<QScrollBar *>(u"grdList_scroll"_s);
        const std::vector<int> to = jumps(bar->maximum());
        const qsizetype objectsBefore = window.host.findChildren<QObject *>().size();

        // The grid: each run from the first page, every offset it shows kept for the loop.
        std::vector<int> shown;
        int highestRows = 0;
        const auto note = [&] {
            shown.push_back(g.rowData(1) - 1);
            highestRows = std::max(highestRows, g.rows());
        };
        const double viaGrid = bestOf([&] {
            shown.clear();
            window.grid.Page_Movement(36);
            for (int i = 0; i < kMoves; ++i) {
                window.grid.Page_Movement(34);
                note();
            }
            for (int i = 0; i < kMoves; ++i) {
                window.grid.Page_Movement(33);
                note();
            }
            for (const int value : to) {
                bar->setValue(value);
                note();
            }
        });
        const qsizetype objectsAfter = window.host.findChildren<QObject *>().size();

        // The same pages, written bare.
        platform::ado::Recordset rs;
        ado.GetRs(kSql, { kRows }, rs);
        platform::FlexGrid bare;
        bare.setCols(rs.FieldCount() + 1);
        platform::Control(&bare).move(0, 0, 9000, 3020);
        const int span = 3020 / 270 - 2;
        const QList<qint32> codes
            = OvControls::GridCells::typeCodes(u"nttttnnmlq"_s, QList<qint32> { 0 });
        OvControls::GridCells::RenderContext ctx;
        ctx.sYes = OvControls::Ov_M::Translate(u"Sí"_s);
        ctx.sNo = OvControls::Ov_M::Translate(u"No"_s);
        const double viaLoop = bestOf([&] {
            for (const int offset : shown)
                barePage(bare, rs, offset, span, codes, &ctx);
        });
        const double viaPlainLoop = bestOf([&] {
            for (const int offset : shown)
                barePage(bare, rs, offset, span, codes, nullptr);
        });

        OvControls::Ov_M::state().oDb = nullptr;
        std::printf("Grid paging over %d rows: %d PgDn, %d PgUp, %d scroll-bar jumps"
                    " (best of %d runs)\n",
            kRows, kMoves, kMoves, kMoves, kRuns);
        std::printf(
            "  bare page loop  %9.1f ms   (cells rendered by their type, as the grid)\n", viaLoop);
        std::printf(
            "  plain text loop %9.1f ms   (the values' own text, for reference)\n", viaPlainLoop);
        std::printf("  grid            %9.1f ms\n", viaGrid);
        std::printf("  ratio           %9.2f   (aim 2.0)\n", viaGrid / viaLoop);
        bench::figure("grid paging against a page loop", viaGrid, viaLoop, 2.0);
        std::printf("  highest Rows    %9d\n", highestRows);
        std::printf("  host objects    %9lld before, %lld after\n", qlonglong(objectsBefore),
            qlonglong(objectsAfter));
        if (shown.size() != std::size_t(3 * kMoves) || objectsBefore != objectsAfter
            || highestRows > span + 3)
            rc = 1;
    }
    return rc;
}

} // namespace bench
