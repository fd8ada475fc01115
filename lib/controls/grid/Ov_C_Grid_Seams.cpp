#include "controls/grid/Ov_C_Grid.h"

// What the options dialog completes: until then a request for it does nothing.
namespace OvControls {

void Ov_C_Grid::Show_Options(qint16 nCol)
{
    Q_UNUSED(nCol)
}

} // namespace OvControls
