#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QScopedValueRollback>
#include <QThread>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

QString fourDigits(qint64 n)
{
    return u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

// The host carries the operation out inside its handler; the grid then shows the result.
void Ov_C_Grid::Throw_RecOperation(eRecOperation op)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if ((op != rop_Consult && !m_bEnabled) || m_bInRecOperation)
        return;
    Ov_M::CallScope scope;
    try {
        // Cleared on every way out.
        const QScopedValueRollback inOperation(m_bInRecOperation, true);
        platform::FlexGrid &g = fg();
        const bool simple = m_nGridType != gt_Editable;
        const auto column = [&]() -> qint32 {
            if (nColWithItemSelected >= 0)
                return nColWithItemSelected + 1;
            return g.col() != 0 ? g.col() : g.mouseCol();
        };
        switch (op) {
        case rop_Insert: {
            if (ColRequired_EmptyExists())
                return;
            if (simple)
                m_nPendingReload = -2;
            m_nRecOperation = rop_Insert;
            eRecOperation thrown = rop_Insert;
            qint32 row = g.row();
            qint32 col = 0;
            bool success = false;
            emit evtRecOperation(thrown, row, col, success);
            if (!success) {
                if (simple)
                    m_nPendingReload = 0;
                return;
            }
            if (simple)
                return;
            // The row the host stored its new record in, not the largest id under the query:
            // on a network that may be another workstation's.
            const qint32 id = nId(rp_Current);
            if (id <= 0)
                return;
            pageDisplay(0, -1, SQL());
            if (g.rows() > 2) {
                QVariant col1 = 1;
                FFO_Find(col1, QString::number(id), false, false);
            }
            return;
        }
        case rop_Delete: {
            if (nId(rp_Current) <= 0)
                return;
            m_nRecOperation = rop_Delete;
            eRecOperation thrown = rop_Delete;
            qint32 row = g.row();
            qint32 col = 0;
            bool success = false;
            emit evtRecOperation(thrown, row, col, success);
            if (!success)
                return;
            const qint32 count = RecordsQy();
            const qint32 first = g.rows() > 1 ? g.rowData(1) : 0;
            const qint32 current = g.row();
            if (count - first + 1 <= m_nPageSpan)
                pageDisplay(first - 2, current + 1, SQL());
            else
                pageDisplay(first - 1, current, SQL());
            return;
        }
        case rop_Edit: {
            if (ColRequired_EmptyExists())
                return;
            if (simple)
                m_nPendingReload = -1;
            m_nRecOperation = rop_Edit;
            eRecOperation thrown = rop_Edit;
            qint32 row = g.row();
            qint32 col = column();
            bool success = false;
            emit evtRecOperation(thrown, row, col, success);
            if (!success) {
                if (simple)
                    m_nPendingReload = 0;
                return;
            }
            if (!simple)
                pageDisplay(-1, -1);
            return;
        }
        case rop_Consult: {
            m_nRecOperation = rop_Consult;
            eRecOperation thrown = rop_Consult;
            qint32 row = g.row();
            qint32 col = column();
            bool success = false;
            emit evtRecOperation(thrown, row, col, success);
            return;
        }
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Throw_RecOperation"_s, {});
    }
}

// "  L: 0007/0152  P: 0001/0008" on the host's status panel 0, unless another message is
// showing there.
void Ov_C_Grid::Throw_RecInfo()
{
    try {
        Frm *frm = Frm::of(m_form);
        if (!frm)
            platform::Err::raise(91, u"Object variable or With block variable not set"_s);
        if (EmptyGrid()) {
            frm->Status_Clear();
        } else {
            const platform::FlexGrid &g = fg();
            const qint32 count = RecordsQy();
            const double q = double(count) / (m_nPageSpan + 1);
            const qint32 n = qint32(vb::RoundHalfEven(q));
            m_nPageCount = q > n ? n + 1 : n;
            const qint32 above = g.row() >= 1 ? g.rowData(g.row() - 1) : 0;
            if (above == count || g.rowData(1) == 0)
                m_nPageCurrent = m_nPageCount;
            else
                m_nPageCurrent = qint32(vb::Fix(double(above) / (m_nPageSpan + 1))) + 1;
            const QString shown = vb::Trim(frm->Status_Panel_Get(0));
            if (shown.isEmpty() || shown.left(2).compare(u"L:"_s, Qt::CaseInsensitive) == 0) {
                frm->Status_Panel(0,
                    u"  L: "_s + fourDigits(g.rowData(g.row())) + u'/' + fourDigits(count)
                        + u"  P: "_s + fourDigits(m_nPageCurrent) + u'/'
                        + fourDigits(m_nPageCount));
            }
        }
        emit evtRecInfo();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Throw_RecInfo"_s, {});
    }
}

void Ov_C_Grid::CleanAll()
{
    Fusion();
    fg().setRows(0);
    Throw_RecInfo();
}

bool Ov_C_Grid::EmptyGrid() const
{
    if (!m_rs || m_rs->State() != platform::ado::adStateOpen)
        return true;
    return m_rs->RecordCount() == 0 || m_fg.isNull() || m_fg->rows() == 0;
}

bool Ov_C_Grid::RowRemove(qint32 &nIndex)
{
    fg().RemoveItem(nIndex);
    return false;
}

} // namespace OvControls
