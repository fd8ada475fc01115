#include "controls/grid/Ov_C_Grid.h"

#include "platform/widgets/ui/FlexGrid.h"

// Paging by row, the host's resizes, keys and mouse: to come.
namespace OvControls {

void Ov_C_Grid::nId_Go(eGoTo nPos, qint32 nId_Selected)
{
    Q_UNUSED(nPos)
    Q_UNUSED(nId_Selected)
}

void Ov_C_Grid::ScrollData(qint32 nDirection)
{
    Q_UNUSED(nDirection)
}

void Ov_C_Grid::FormCurrent_Resize() { }

void Ov_C_Grid::FormCurrent_Paint() { }

void Ov_C_Grid::DoAction(eGridAction Action)
{
    Q_UNUSED(Action)
}

void Ov_C_Grid::Focus(bool bRefresh)
{
    Q_UNUSED(bRefresh)
}

qint16 Ov_C_Grid::MouseRow() const
{
    return qint16(fg().mouseRow());
}

qint16 Ov_C_Grid::MouseCol() const
{
    return qint16(fg().mouseCol());
}

void Ov_C_Grid::RowsColorAltern_Draw() { }

void Ov_C_Grid::Selector_Draw(bool bFocused)
{
    Q_UNUSED(bFocused)
}

} // namespace OvControls
