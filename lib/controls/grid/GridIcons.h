#pragma once

#include <QIcon>

namespace OvControls {

// The small pictures of the grid's options dialog, drawn here so the library needs no theme.
enum class GridIcon {
    Search,
    Order,
    Filter,
    Columns,
    Colour,
    Export,
    Save,
    Edit,
    MoveRight,
    MoveLeft
};

QIcon gridIcon(GridIcon icon);

} // namespace OvControls
