#pragma once

#include "bench_support.h"

#include "controls/grid/Ov_C_Grid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

namespace OvControls {
class Frm;
}
namespace OvObjects {
class Ov_C_Ado;
}
namespace platform {
class FlexGrid;
}

namespace bench {

// A list window as the program has them: a form with its form manager and a flex grid
// "grdList" 9180 twips wide, and a grid object set up over it that answers evtBuildSQL with
// sql and values.
struct GridWindow
{
    GridWindow(const QString &name, int heightTwips, const QString &types, const QString &widths,
        const QString &sql, const QVariantList &values);

    platform::Form host;
    platform::FlexGrid *fg = nullptr;
    OvControls::Frm *frm = nullptr;
    OvControls::Ov_C_Grid grid;
};

// The database object opened on the installation's database and handed to the control library,
// as the program does at start-up; false, with a line on stderr, when it cannot open it.
bool setUpGridLibrary(OvObjects::Ov_C_Ado &ado, const Installation &inst);

} // namespace bench
