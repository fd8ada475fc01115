#include "bench_grid_window.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

GridWindow::GridWindow(const QString &name, int heightTwips, const QString &types,
    const QString &widths, const QString &sql, const QVariantList &values)
    : fg(new platform::FlexGrid(&host))
    // Its form manager, as every window of the program has: the grid writes its status there.
    , frm(new OvControls::Frm(&host))
{
    host.setObjectName(name);
    fg->setObjectName(u"grdList"_s);
    platform::Control(fg).move(120, 120, 9180, heightTwips);
    grid.Setup(fg);
    grid.setColsCtlType(types);
    grid.setColsWidthPercent(widths);
    QObject::connect(&grid, &OvControls::Ov_C_Grid::evtBuildSQL, &grid,
        [sql, values](QString &rvSql, QString &, QVariantList &rvValues) {
            rvSql = sql;
            rvValues = values;
        });
}

bool setUpGridLibrary(OvObjects::Ov_C_Ado &ado, const Installation &inst)
{
    if (!ado.Setup()) {
        std::fprintf(stderr, "the database object could not open the test database\n");
        return false;
    }
    OvControls::Ov_C::Setup(
        nullptr, nullptr, inst.root, inst.root + u"/Data/Kivora.ini"_s, &ado, nullptr);
    return true;
}

} // namespace bench
