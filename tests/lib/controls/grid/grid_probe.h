#pragma once

// What the keys, the toolbar, the focus and the in-cell editing will reach in the grid object,
// reached directly: a record operation thrown, the grid enabled or not, a row selected, the
// record information written.

#include "controls/grid/Ov_C_Grid.h"

namespace OvControls {

class GridProbe final
{
public:
    static void throwOperation(Ov_C_Grid &g, eRecOperation op) { g.Throw_RecOperation(op); }
    static void setEnabled(Ov_C_Grid &g, bool on) { g.m_bEnabled = on; }
    static void selectRow(Ov_C_Grid &g, qint32 row) { g.Page_RowSelect(row); }
    static void recordInfo(Ov_C_Grid &g) { g.Throw_RecInfo(); }
    static qint32 pendingReload(const Ov_C_Grid &g) { return g.m_nPendingReload; }
};

} // namespace OvControls
