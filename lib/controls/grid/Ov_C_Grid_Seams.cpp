#include "controls/grid/Ov_C_Grid.h"

#include "platform/widgets/ui/FlexGrid.h"

// What the in-cell editing and the options dialog complete: until then the grid never edits,
// and a request for the dialog does nothing.
namespace OvControls {

void Ov_C_Grid::Fusion() { }

void Ov_C_Grid::Editing(bool bEditing)
{
    m_bEditing = m_bEditing && bEditing;
}

void Ov_C_Grid::TabStops(bool bOn)
{
    Q_UNUSED(bOn)
}

bool Ov_C_Grid::FocusInAnyGridCtl() const
{
    return !m_fg.isNull() && m_fg->hasFocus();
}

void Ov_C_Grid::KeyAscii_Filter(int &KeyAscii)
{
    Q_UNUSED(KeyAscii)
}

bool Ov_C_Grid::Edition_CellEditable(qint32 nRow, qint32 nCol)
{
    Q_UNUSED(nRow)
    Q_UNUSED(nCol)
    return false;
}

void Ov_C_Grid::Edition_PasteMoveEdit() { }

void Ov_C_Grid::Show_Options(qint16 nCol)
{
    Q_UNUSED(nCol)
}

void Ov_C_Grid::CellsBackColor_Draw() { }

} // namespace OvControls
