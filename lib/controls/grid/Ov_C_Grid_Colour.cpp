// Row colours: bands where the colour column changes value, and the current row's marker.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "controls/grid/GridBands.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

// A title names its column; a title no column has fails the store, which stays as it was.
void Ov_C_Grid::setRowsColorAltern(QVariant vColTitleOrNumber)
{
    if (vb::Val(vColTitleOrNumber.toString()) == 0)
        ColNumber_Transform(vColTitleOrNumber);
    m_nRowsColorAlternCol = vb::CInt(vColTitleOrNumber);
}

void Ov_C_Grid::RowsColorAltern_Draw()
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        const int col = m_nRowsColorAlternCol;
        // A column the result no longer has (a saved or chosen one) colours nothing.
        if (g.rows() == 0 || m_bEditing || col < 1 || col > g.cols() - 1)
            return;
        QStringList texts;
        for (int r = 1; r <= g.rows() - 2; ++r)
            texts << g.textMatrix(r, col);
        GridBands::State state { m_vAlternLastValue, m_vAlternLastColor, m_vAlternFirstRecord,
            m_vAlternFirstValue, m_vAlternFirstColor, m_vAlternSecondColor };
        const QList<qint64> colors = GridBands::bands(texts, g.rowData(1), state);

        const bool redraw = g.redraw();
        const int row = g.row();
        const int current = g.col();
        g.setRedraw(false);
        m_bRowSelecting = true;
        try {
            for (int r = 1; r <= colors.size(); ++r) {
                g.setRow(r);
                for (int c = g.fixedCols(); c < g.cols(); ++c) {
                    g.setCol(c);
                    g.setCellBackColor(colors.at(r - 1));
                }
            }
            g.setRow(row);
            g.setCol(current);
        } catch (const OvError &) {
            m_bRowSelecting = false;
            g.setRedraw(redraw);
            throw;
        }
        m_bRowSelecting = false;
        g.setRedraw(redraw);
        m_vAlternLastValue = state.lastValue;
        m_vAlternLastColor = state.lastColor;
        m_vAlternFirstRecord = state.firstRecord;
        m_vAlternFirstValue = state.firstValue;
        m_vAlternFirstColor = state.firstColor;
        m_vAlternSecondColor = state.secondColor;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::RowsColorAltern_Draw"_s, {});
    }
}

// The marker is a Marlett character: "8" a filled triangle, "0" an outlined one.
void Ov_C_Grid::Selector_Draw(bool bFocused)
{
    platform::FlexGrid &g = fg();
    if (g.rows() == 0)
        return;
    if (m_bEditing) {
        g.setTextMatrix(g.row(), 0, QString());
        return;
    }
    // The move to the selector column is the marker's own, not a row the user chose.
    {
        const QScopedValueRollback selecting(m_bRowSelecting, true);
        g.setCol(0);
    }
    g.setCellFontBold(true);
    g.setCellFontName(u"Marlett"_s);
    g.setTextMatrix(g.row(), 0, bFocused ? u"8"_s : u"0"_s);
}

} // namespace OvControls
