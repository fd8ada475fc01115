#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridFilters.h"
#include "controls/grid/GridText.h"
#include "controls/grid/Ov_F_Grid.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/FlexGrid.h"

using namespace Qt::StringLiterals;

namespace OvControls {

// The filters narrow the host's own statement and never replace its condition, so an apply
// without filters brings the host's condition back. The host's "?" markers keep their order:
// the dialog's bounds are literals.
void Ov_C_Grid::SQL_Apply(const QString &sSelectTop, const QString &sWhere, const QString &sOrderBy)
{
    const QVariantList before = m_vSqlValues;
    try {
        const platform::ui::WaitPointer wait;
        const QString base = m_sHostSql.isEmpty() ? SQL() : m_sHostSql;
        QVariantList values = m_sHostSql.isEmpty() ? m_vSqlValues : m_vHostValues;
        const QString hostWhere = db()->SQL_GetPart(base, sp_Where);
        QString order = sOrderBy;
        if (!order.isEmpty() && !order.contains(u'(')) {
            const qsizetype dropped = GridText::markerCount(db()->SQL_GetPart(base, sp_Order));
            values = values.mid(0, std::max<qsizetype>(0, values.size() - dropped));
        }
        const QString where = GridFilters::combined(hostWhere, sWhere);
        const QString rebuilt = SQL_Builder(base, sSelectTop, where, order);
        m_vSqlValues = values;
        pageDisplay(0, -1, rebuilt);
    } catch (const OvError &) {
        if (m_bQueryRefused)
            m_vSqlValues = before;
        m_bQueryRefused = false;
        throw;
    }
}

// A new dialog for each opening, so it shows the grid as it is now; it is gone once closed.
void Ov_C_Grid::openOptionsDialog(qint16 nCol)
{
    auto dialog = std::make_unique<Ov_F_Grid>();
    dialog->Setup(this, db(), nCol);
    dialog->Show(true);
    // Hidden by the search page's edit: unload it before it goes.
    if (dialog->isLoaded())
        dialog->Unload();
}

void Ov_C_Grid::Show_Options(qint16 nCol)
{
    Q_UNUSED(nCol)
    Ov_M::CallScope scope;
    try {
        if (const std::optional<int> tab = containerTab()) {
            if (nInTab == -1)
                Show_DevWarning(9);
            else if (*tab != nInTab)
                return;
        }
        if (fg().rows() == 0)
            return;
        const auto refuse = [this](const QString &message) {
            platform::ui::MsgBox(
                Ov_M::Translate(message), platform::ui::vbInformation, Ov_M::Translate(u"Aviso"_s));
            Focus(true);
        };
        if (!m_bIsMasterUser) {
            refuse(u"Sólo los usuarios del grupo Maestro pueden acceder a esta opción."_s);
            return;
        }
        if (!m_bEnableInternalFFO) {
            refuse(u"Esta es una tabla estática que no puede ser manipulada."_s);
            return;
        }
        sGdWndDisabledOptions
            = GridFilters::toolsToHide(sGdWndDisabledOptions, EditableCells(), SQL(), RecordsQy());
        nColWithItemSelected = -1;
        openOptionsDialog(MouseCol());
        if (nColWithItemSelected >= 0) {
            DoAction(ga_edit);
            nColWithItemSelected = -1;
        }
        emit evtAfterOptions();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Show_Options"_s, {});
    }
}

} // namespace OvControls
