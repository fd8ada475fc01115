#include "bench_grid_print.h"

#include "bench_grid_window.h"
#include "bench_support.h"
#include "bench_table.h"

#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kRows = 10000;

const QString kSql = u"SELECT nId AS [Id], sName AS [Nombre], sSurname AS [Apellido],"
                     u" sCity AS [Ciudad], sNotes AS [Notas], nAge AS [Edad],"
                     u" nBranch AS [Sucursal], nAmount AS [Importe], dBirth AS [Nacimiento],"
                     u" fWeight AS [Peso] FROM bench WHERE nId <= ? ORDER BY nId"_s;
const QString kColFmt = u"~<900|~<900|~<900|~<900|~<900|~^900|~^900|~>900|~>900|~>900;"_s;

} // namespace

int benchGridPrint(const QString &port)
{
    ScratchDatabase scratch(port, u"kvbench_"_s);
    createBenchTable(scratch, kRows);
    Installation inst(port, scratch.name, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!setUpGridLibrary(ado, inst))
        return 1;
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    int rc = 0;
    {
        GridWindow window(u"frmBenchPrint"_s, 4000, u"nttttnnmlq"_s,
            u"0,10,10,10,10,10,10,10,10,10"_s, kSql, { kRows });
        OvControls::Ov_C_Grid &grid = window.grid;
        grid.SendData_Db_To_Grid_Direct();

        platform::ReportPrinter viaGridVp;
        const double viaGrid = bestOf([&] {
            QString title = u"Listado"_s;
            grid.SendData_Grid_To_VsPrinter(viaGridVp, {}, title);
        });
        // The list report takes finished text: the same statement with its value written in.
        QString sql = kSql;
        sql.replace(u"?"_s, QString::number(kRows));
        platform::ReportPrinter viaAdoVp;
        viaAdoVp.setExportFile(tmp.filePath(u"ado.pdf"_s));
        const double viaAdo = bestOf([&] {
            ado.FillVsPrinterWithData(viaAdoVp, {}, {}, u"Listado"_s, true, sql, false, kColFmt);
        });
        std::printf("List printed to a PDF, %d rows x 9 columns (best of %d runs)\n", kRows, kRuns);
        std::printf(
            "  FillVsPrinterWithData      %9.1f ms, %d pages\n", viaAdo, viaAdoVp.PageCount());
        std::printf(
            "  SendData_Grid_To_VsPrinter %9.1f ms, %d pages\n", viaGrid, viaGridVp.PageCount());
        std::printf("  ratio                      %9.2f   (aim 1.5)\n", viaGrid / viaAdo);
        bench::figure("grid printed to PDF against the list report", viaGrid, viaAdo, 1.5);
        if (grid.RecordsQy() != kRows || viaGridVp.PageCount() < 2 || viaAdoVp.PageCount() < 2
            || QFileInfo(viaGridVp.ExportFile()).size() == 0
            || QFileInfo(viaAdoVp.ExportFile()).size() == 0)
            rc = 1;
    }
    qunsetenv("TMPDIR");
    OvControls::Ov_M::state().oDb = nullptr;
    return rc;
}

} // namespace bench
