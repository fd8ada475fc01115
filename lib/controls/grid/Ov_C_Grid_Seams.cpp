#include "controls/grid/Ov_C_Grid.h"

#include "platform/widgets/ui/FlexGrid.h"

// What the keys, the colouring and the options dialog complete.
namespace OvControls {

void Ov_C_Grid::KeysHelp_Show() { }

void Ov_C_Grid::ColsHelp_Show(QWidget *Ctl, qint32 nCol)
{
    Q_UNUSED(Ctl)
    Q_UNUSED(nCol)
}

void Ov_C_Grid::Show_Options(qint16 nCol)
{
    Q_UNUSED(nCol)
}

void Ov_C_Grid::CellsBackColor_Draw() { }

} // namespace OvControls
