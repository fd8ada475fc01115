#include "controls/grid/Ov_C_Grid.h"

// The options dialog itself: until it comes, an opening that passes every check shows nothing.
namespace OvControls {

void Ov_C_Grid::openOptionsDialog(qint16 nCol)
{
    Q_UNUSED(nCol)
}

} // namespace OvControls
