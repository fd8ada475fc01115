// The page window over the result: the selected row and the one-row margin at the page's edges,
// record moves by id, held-button scrolling, the scroll bar, and the host window's resizes.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace OvControls {

namespace {

constexpr int kRowHeight = 270;

// Puts Redraw back as it was on every way out.
class RedrawOff final
{
public:
    explicit RedrawOff(platform::FlexGrid &g)
        : m_g(&g)
        , m_was(g.redraw())
    {
        g.setRedraw(false);
    }
    ~RedrawOff()
    {
        if (m_g)
            m_g->setRedraw(m_was);
    }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    QPointer<platform::FlexGrid> m_g;
    bool m_was;
};

} // namespace

// Selects a page row; at the page's first row and at the last record row of a full page the
// window moves one record, so the record stays selected one row further in.
void Ov_C_Grid::Page_RowSelect(qint32 &nRow)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() < 2)
            return;
        const qint32 count = RecordsQy();
        if (m_nSelectedRecord == 0)
            m_nSelectedRecord = 1;
        else if (m_nSelectedRecord > count)
            m_nSelectedRecord = count;
        for (int r = 1; r < g.rows(); ++r) {
            g.setTextMatrix(r, 0, QString());
            if (nRow == -1 && g.rowData(r) == m_nSelectedRecord)
                nRow = r;
        }
        if (nRow > g.rows() - 1 || nRow <= 0)
            nRow = 1;
        const RedrawOff quiet(g);
        m_bRowSelecting = true;
        try {
            g.setRow(nRow);
            if (g.rowData(nRow) > 0 && m_rs && !m_rs->Eof())
                m_rs->setAbsolutePosition(g.rowData(nRow));
        } catch (const OvError &) {
            m_bRowSelecting = false;
            throw;
        }
        m_bRowSelecting = false;
        if (g.rowData(g.row()) != 0)
            m_nSelectedRecord = g.rowData(g.row());
        Selector_Draw(FocusInAnyGridCtl());
        if (!g.rowIsVisible(g.row()))
            g.setTopRow(g.row());
        const int row = g.row();
        if (row == 1 && g.rowData(1) > 1)
            pageDisplay(-3, 2);
        else if (!m_bDontPutLastEmptyRow && row == g.rows() - 2 && row == m_nPageSpan + 1)
            pageDisplay(-2, g.rows() - 3);
        else if (m_bDontPutLastEmptyRow && row == g.rows() - 1 && row == m_nPageSpan + 1)
            pageDisplay(-2, g.rows() - 2);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Page_RowSelect"_s, {});
    }
    // The record information has a handler of its own.
    Throw_RecInfo();
}

void Ov_C_Grid::nId_Go(eGoTo nPos, qint32 nId_Selected)
{
    platform::FlexGrid &g = fg();
    qint32 row = 0;
    switch (nPos) {
    case go_Selected: {
        QVariant col = 1;
        FFO_Find(col, QString::number(nId_Selected), false, false);
        break;
    }
    case go_NextRecord:
        row = g.row() + 1;
        Page_RowSelect(row);
        break;
    case go_PrevRecord:
        row = g.row() - 1;
        Page_RowSelect(row);
        break;
    case go_NextPage:
        Page_Movement(keys::vbKeyPageDown);
        break;
    case go_PrevPage:
        Page_Movement(keys::vbKeyPageUp);
        break;
    case go_FirstInPage:
        row = 1;
        Page_RowSelect(row);
        break;
    case go_LastInPage:
        // Without the new-entry row the grid's last row is the last record.
        row = m_bDontPutLastEmptyRow ? g.rows() - 1 : g.rows() - 2;
        Page_RowSelect(row);
        break;
    case go_FirstInRs:
        Page_Movement(keys::vbKeyHome);
        break;
    case go_LastInRs:
        Page_Movement(keys::vbKeyEnd);
        break;
    }
}

// While the left button stays down a record moves every tick of the scroll timer; sideways
// moves one column per call. Nothing waits here: the timer's ticks come from the event loop.
void Ov_C_Grid::ScrollData(qint32 nDirection)
{
    if (m_bScrolling)
        return;
    Ov_M::CallScope scope;
    try {
        if (keys::asyncKeyState(keys::vbKeyLButton) == 0)
            return;
        platform::FlexGrid &g = fg();
        if (nDirection == 1 || nDirection == 2) {
            const platform::Control gc(&g);
            Ov_M_Form::Ctl_Redraw(gc, true);
            g.setScrollBars(3);
            if (nDirection == 2 && g.fixedCols() < g.leftCol())
                g.setLeftCol(g.leftCol() - 1);
            else if (nDirection == 1 && g.leftCol() + 1 < g.cols())
                g.setLeftCol(g.leftCol() + 1);
            g.setScrollBars(0);
            Ov_M_Form::Ctl_Redraw(gc, false);
            return;
        }
        m_bScrolling = true;
        m_nScrollDirection = nDirection;
        scrollStep();
        if (m_bScrolling && m_scrollTimer)
            m_scrollTimer->start();
    } catch (const OvError &e) {
        stopScrolling();
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ScrollData"_s, {});
    }
}

void Ov_C_Grid::scrollStep()
{
    platform::FlexGrid &g = fg();
    const double q = double(RecordsQy()) / (m_nPageSpan + 1);
    const qint32 n = qint32(vb::RoundHalfEven(q));
    m_nPageCount = q > n ? n + 1 : n;
    if (m_nScrollDirection == 3) {
        // At the last row of a grid without the new-entry row there is nowhere to go: wait.
        if (nId(rp_Current) > 0 && !(g.row() == g.rows() - 1 && m_bDontPutLastEmptyRow))
            nId_Go(go_NextRecord);
    } else if (m_nScrollDirection == 4) {
        nId_Go(go_PrevRecord);
    }
}

void Ov_C_Grid::scrollTick()
{
    if (!m_bScrolling)
        return stopScrolling();
    Ov_M::CallScope scope;
    try {
        if (m_fg.isNull() || keys::asyncKeyState(keys::vbKeyLButton) == 0)
            return stopScrolling();
        scrollStep();
    } catch (const OvError &e) {
        stopScrolling();
        // A tick has no caller: the report is all there is.
        try {
            Ov_M::Err_Raise(e, u"Ov_C_Grid::ScrollData"_s, {});
        } catch (const OvError &) { }
    }
}

void Ov_C_Grid::stopScrolling()
{
    if (m_scrollTimer)
        m_scrollTimer->stop();
    m_bScrolling = false;
}

// The bar's value is the page's offset; a drag shows each value it passes.
void Ov_C_Grid::sb_Change()
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0)
            return;
        const RedrawOff quiet(g);
        pageDisplay(m_sb->value(), 2);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::sb_Change"_s, {});
    }
}

// A notch of the wheel moves the page three records, through the bar as a drag would.
void Ov_C_Grid::Fg_MouseWheel(int delta, int Shift)
{
    Q_UNUSED(Shift)
    m_nWheelRest += delta;
    const int notches = m_nWheelRest / 120;
    m_nWheelRest -= notches * 120;
    if (notches == 0 || m_sb.isNull() || !m_sb->isVisibleTo(m_sb->parentWidget()))
        return;
    m_sb->setValue(m_sb->value() - 3 * notches);
}

// Whole rows only: the page span is counted in them.
void Ov_C_Grid::FgHeightAdjust(double nHeight)
{
    Ov_M::CallScope scope;
    try {
        const platform::Control gc(&fg());
        const int h = fg().rowHeightMin();
        const int n = h == 0 ? 0 : int(vb::Fix(nHeight / h));
        const int height = h * n + 50;
        gc.move(gc.left(), gc.top(), gc.width(), height);
        if (!m_sb.isNull() && m_sb->isVisibleTo(m_sb->parentWidget())) {
            const platform::Control sc(m_sb.data());
            sc.move(sc.left(), sc.top(), sc.width(), height);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::FgHeightAdjust"_s, {});
    }
}

// A resize only marks the page; the painting that follows the burst lays it out.
void Ov_C_Grid::FormCurrent_Resize()
{
    try {
        m_bResized = true;
        if (m_fg.isNull())
            return;
        if (m_nHostState == 2 && m_form && m_form->BorderStyle() == 0 && !EmptyGrid())
            pageDisplay(0, 1);
        if (m_form && m_form->formState() == platform::FormState::Maximized)
            FormCurrent_Paint();
        else if (m_paintTimer)
            m_paintTimer->start();
        Editing(false);
    } catch (const OvError &) {
        // The window's resize goes on; what failed was reported where it failed.
    }
}

void Ov_C_Grid::FormCurrent_Paint()
{
    if (m_fg.isNull())
        return;
    Fusion();
    platform::FlexGrid &g = fg();
    FgHeightAdjust(platform::Control(&g).height());
    if (g.rows() > 0 && m_bResized) {
        m_nPageSpan = qint32(vb::Fix(platform::Control(&g).height() / double(kRowHeight))) - 2;
        const qint32 count = RecordsQy();
        const qint32 first = g.rows() > 1 ? g.rowData(1) : 0;
        const bool toTheEnd = count - first < m_nPageSpan && m_nPageSpan < count;
        const bool relayout = toTheEnd ? g.rows() - 2 != m_nPageSpan : g.rows() - 3 != m_nPageSpan;
        m_bRowSelecting = true;
        try {
            if (relayout)
                pageDisplay(0, -1);
        } catch (const OvError &) {
            m_bRowSelecting = false;
            m_bResized = false;
            throw;
        }
        m_bRowSelecting = false;
    }
    m_bResized = false;
    if (m_nBorder == bs_3d)
        setBorder(m_nBorder);
}

} // namespace OvControls
