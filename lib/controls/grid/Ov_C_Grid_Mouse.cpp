// The grid control's mouse, focus and cell events: clicks, title sorts, the row copy, pointers
// and tooltips, drag scrolling, and the row the control moves to on its own.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "objects/ovshared/Ov_M_String.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace keys = platform::keys;

namespace OvControls {

void Ov_C_Grid::Fg_Click()
{
    platform::FlexGrid &g = fg();
    bool titles = g.mouseRow() == 0;
    emit evtClick(titles);
    if (g.mouseRow() == 0 && g.mouseCol() == 0) {
        Editing(false);
        ColsToFullSize();
    }
}

void Ov_C_Grid::Fg_DblClick()
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0)
            return;
        bool titles = g.mouseRow() == 0;
        bool success = false;
        emit evtDblClick(titles, success);
        if (m_nGridType == gt_Editable) {
            if (!success && g.mouseRow() >= g.fixedRows() && g.mouseCol() >= g.fixedCols())
                Editing(true);
        } else if (g.mouseRow() > 0 && !g.textMatrix(g.mouseRow(), 0).isEmpty()
            && !m_bDontPutLastEmptyRow) {
            if (g.textMatrix(g.row(), 1).isEmpty())
                DoAction(ga_add);
            else
                DoAction(m_bPrioritizeEdition ? ga_edit : ga_consult);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fg_DblClick"_s, {});
    }
}

void Ov_C_Grid::Fg_MouseDown(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        const int mouseRow = g.mouseRow();
        const int mouseCol = g.mouseCol();
        if (mouseCol > 0) {
            if (Button == 1) {
                if (mouseRow == 0 && m_bEnableInternalFFO && !EmptyGrid()) {
                    if (Col_FFO_Allowed(QVariant(mouseCol))) {
                        FFO_OrderBy(qint16(mouseCol));
                    } else {
                        platform::ui::MsgBox(
                            Ov_M::Translate(u"No está permitido ordenar por esta columna."_s),
                            platform::ui::vbExclamation, Ov_M::Translate(u"Aviso"_s));
                    }
                }
            } else {
                Show_Options(qint16(mouseCol));
            }
        } else if (Button == 2 && g.rows() > 0) {
            // The visible cells of the row, each followed by a tab.
            QString text;
            for (int c = 1; c < g.cols(); ++c) {
                if (g.colWidth(c) > 0)
                    text += g.textMatrix(mouseRow, c) + u'\t';
            }
            QClipboard *clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            clipboard->setText(text);
            platform::ui::MsgBox(Ov_M::Translate(u"La fila ha sido copiada al portapapeles."_s),
                platform::ui::vbExclamation, Ov_M::Translate(u"Aviso"_s));
        }
        // The current cell stays off the titles and the fixed columns.
        if (g.row() < g.fixedRows() && g.rows() > g.fixedRows())
            g.setRow(g.fixedRows());
        if (g.col() < g.fixedCols() && g.cols() > g.fixedCols())
            g.setCol(g.fixedCols());
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fg_MouseDown"_s, {});
    }
}

// The pointer shows where a drag scrolls: over the page's first row and the last record row
// of a full page while records lie beyond them.
void Ov_C_Grid::Fg_MouseMove(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift)
    Q_UNUSED(x)
    Ov_M::CallScope scope;
    try {
        if (EmptyGrid() || m_bFocusRecapture)
            return;
        platform::FlexGrid &g = fg();
        ColsHelp_Show(&g, g.mouseCol());
        const int mouseRow = g.mouseRow();
        if (mouseRow != 0) {
            const qint32 data = g.rowData(mouseRow);
            const bool edge = (mouseRow == 1 || mouseRow == m_nPageSpan + 1) && data >= 2
                && data <= RecordsQy();
            g.setMousePointer(edge && g.mousePointer() != 11 ? 7 : 0);
            if (Button == 1 && !m_bEditing) {
                TabStops(false);
                if (y + 100 < m_nMouseYLast)
                    ScrollData(3);
                if (y - 100 > m_nMouseYLast)
                    ScrollData(4);
            } else {
                TabStops(true);
            }
        } else {
            g.setMousePointer(g.mouseCol() == 0 && !m_bStatsSql ? 9 : 0);
        }
        m_nMouseYLast = y;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fg_MouseMove"_s, {});
    }
}

void Ov_C_Grid::Fg_MouseUp(int Button, int Shift, double x, double y)
{
    Q_UNUSED(Shift)
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (Button == 1)
        stopScrolling();
    platform::FlexGrid &g = fg();
    if (!m_bEditing) {
        Focus(true);
        return;
    }
    if (g.mouseRow() > 0 && g.rows() > 1 && (!m_bHasMaxLength || m_vColsMaxLength.size() > g.col()))
        Edition_PasteMoveEdit(0, true);
}

void Ov_C_Grid::Fg_RowColChange()
{
    Ov_M::CallScope scope;
    try {
        if (m_tb)
            m_tb->hide();
        if (m_cb)
            m_cb->hide();
        if (m_bRowSelecting || Page_RowRestore())
            return;
        platform::FlexGrid &g = fg();
        if (m_nColsCtlType.size() < g.cols())
            setColsCtlType(QString());
        if (g.col() >= g.fixedCols() && g.row() >= g.fixedRows() && typeCodeOf(g.col()) == 2
            && m_ck) {
            // The value set here is not the user's click.
            m_bCkUserAction = false;
            m_ck->setChecked(g.textMatrix(g.row(), g.col()) == m_sYes);
        }
        qint32 row = g.row();
        Page_RowSelect(row);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fg_RowColChange"_s, {});
    }
}

void Ov_C_Grid::Fg_LeaveCell()
{
    platform::FlexGrid &g = fg();
    if (!Edition_CellEditable(g.row(), g.col()) || m_bRowSelecting || Page_RowRestore())
        return;
    Fusion();
    qint32 row = g.row();
    qint32 col = g.col();
    emit evtLeaveCell(row, col);
}

// While PgUp or PgDn is down, or the left button on the titles, the control's own row move is
// undone: the page moves when the key comes up.
bool Ov_C_Grid::Page_RowRestore()
{
    platform::FlexGrid &g = fg();
    const bool pageUp = keys::asyncKeyState(keys::vbKeyPageUp) != 0;
    const bool pageDown = keys::asyncKeyState(keys::vbKeyPageDown) != 0;
    const bool button = keys::asyncKeyState(keys::vbKeyLButton) != 0;
    if (!pageUp && !pageDown && !(button && g.mouseRow() == 0))
        return false;
    for (int r = 1; r < g.rows(); ++r) {
        if (g.textMatrix(r, 0).isEmpty())
            continue;
        m_bRowSelecting = true;
        try {
            g.setRow(r);
        } catch (const OvError &) {
            m_bRowSelecting = false;
            throw;
        }
        m_bRowSelecting = false;
    }
    if (g.col() > 0)
        Focus(true);
    return true;
}

void Ov_C_Grid::Fg_GotFocus()
{
    if (m_bFocusRecapture)
        return;
    if (m_bSkipGotFocus) {
        m_bSkipGotFocus = false;
        KeysHelp_Show();
        return;
    }
    if (fg().cols() == 0)
        return;
    Page_ReloadPending();
    Fusion();
    Selector_Draw(true);
    TabStops(true);
    if (!FocusInAnyGridCtl()) {
        Focus(true);
        m_bSkipGotFocus = true;
    }
    KeysHelp_Show();
}

void Ov_C_Grid::Fg_LostFocus()
{
    stopScrolling();
    if (fg().cols() == 0 || m_bFocusRecapture || FocusInAnyGridCtl())
        return;
    Fusion();
    Selector_Draw(false);
    TabStops(true);
}

void Ov_C_Grid::Fg_Scroll()
{
    Fusion();
}

// The column's help as its tooltip; the host may change the text, or take it over.
void Ov_C_Grid::ColsHelp_Show(QWidget *Ctl, qint32 nCol)
{
    if (m_sColsHelp.isEmpty() || !Ctl)
        return;
    QString help = OvObjects::Ov_M_String::Str_SplitAndGet(m_sColsHelp, u"|"_s, qint16(nCol - 1));
    bool success = false;
    emit evtColsHelp(nCol, help, success);
    platform::Control(Ctl).setToolTipText(success ? QString() : help);
}

} // namespace OvControls
