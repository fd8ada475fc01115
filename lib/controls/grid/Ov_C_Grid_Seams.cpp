#include "controls/grid/Ov_C_Grid.h"

#include "platform/widgets/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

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

// The grid or one of its editors (the combo box's edit field included) has the focus.
bool Ov_C_Grid::FocusInAnyGridCtl() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || m_fg.isNull())
        return false;
    if (focus == m_fg.data() || focus == m_tb.data() || focus == m_ck.data())
        return true;
    return !m_cb.isNull() && (focus == m_cb.data() || m_cb->isAncestorOf(focus));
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

bool Ov_C_Grid::Edition_PasteMoveEdit(qint32 nDirection, bool bEdit)
{
    Q_UNUSED(nDirection)
    Q_UNUSED(bEdit)
    return false;
}

void Ov_C_Grid::Show_Options(qint16 nCol)
{
    Q_UNUSED(nCol)
}

void Ov_C_Grid::CellsBackColor_Draw() { }

} // namespace OvControls
