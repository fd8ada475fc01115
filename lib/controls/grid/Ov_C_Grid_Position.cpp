#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridText.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

// The id of a row of the page or of the result; the recordset stays where it was.
qint32 Ov_C_Grid::nId(eRecPos pos)
{
    Ov_M::CallScope scope;
    try {
        platform::ado::Recordset &rs = *m_rs;
        const long saved = rs.AbsolutePosition();
        platform::FlexGrid &g = fg();
        if (g.rows() == 0)
            return 0;
        qint32 id = 0;
        switch (pos) {
        case rp_Current:
            id = qint32(vb::Val(g.textMatrix(g.row(), 1)));
            break;
        case rp_FirstInPage:
            id = qint32(vb::Val(g.textMatrix(g.fixedRows(), 1)));
            break;
        case rp_LastInPage: {
            // Without the new-entry row the last row is a record.
            const int last = m_bDontPutLastEmptyRow ? g.rows() - 1 : g.rows() - 2;
            id = qint32(vb::Val(g.textMatrix(std::max(0, last), 1)));
            break;
        }
        case rp_FirstInRs:
        case rp_LastInRs:
            if (rs.RecordCount() > 0) {
                if (pos == rp_FirstInRs)
                    rs.MoveFirst();
                else
                    rs.MoveLast();
                id = vb::CLng(rs.Fields(0).Value());
            }
            break;
        case rp_MaxInRs:
        case rp_MinInRs:
            id = idExtreme(pos == rp_MaxInRs);
            break;
        }
        if (rs.AbsolutePosition() != saved && saved >= 1)
            rs.setAbsolutePosition(saved);
        return id;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::nId"_s, {});
    }
}

qint32 Ov_C_Grid::idExtreme(bool max)
{
    if (m_vColsDbFlds.isEmpty())
        ColsDbFlds_AutoSet();
    IDatabase *oDb = db();
    const QString sql = SQL();
    const QString table = oDb->SQL_GetPart(sql, sp_From);
    const QString where = oDb->SQL_GetPart(sql, sp_Where);
    const QString field = m_vColsDbFlds.value(0);
    if (m_vSqlValues.isEmpty())
        return max ? oDb->GetMax(table, field, where) : oDb->GetMin(table, field, where);
    // The host's values go with the statement: those of the SELECT list's markers come first,
    // then those of FROM and WHERE, which the condition keeps.
    const qsizetype skip = GridText::markerCount(oDb->SQL_GetPart(sql, sp_Select));
    const qsizetype take = GridText::markerCount(table) + GridText::markerCount(where);
    QString statement = (max ? u"SELECT MAX("_s : u"SELECT MIN("_s) + field + u") FROM "_s + table;
    if (!vb::Trim(where).isEmpty())
        statement += u" WHERE "_s + where;
    platform::ado::Recordset rs;
    oDb->GetRs(statement, m_vSqlValues.mid(skip, take), rs);
    if (rs.Eof())
        return 0;
    const QVariant value = rs.Fields(0).Value();
    return qint32(vb::Val(vb::IsNull(value) ? QString() : vb::CStr(value)));
}

void Ov_C_Grid::setNId(qint32 nId_New, eRecPos pos)
{
    if (pos != rp_Current) {
        platform::ui::MsgBox(Ov_M::Translate(u"Operación no permitida."_s),
            platform::ui::vbExclamation, u"Ov_C_Grid::nId(Let)"_s);
        return;
    }
    platform::FlexGrid &g = fg();
    g.setTextMatrix(g.row(), 1, QString::number(nId_New));
}

// The reload a simple grid owes after an insert or an edit the host carried out.
void Ov_C_Grid::Page_ReloadPending()
{
    if (m_nGridType == gt_Editable || m_nPendingReload == 0)
        return;
    const qint32 pending = m_nPendingReload;
    m_nPendingReload = 0;
    platform::FlexGrid &g = fg();
    if (pending == -2) {
        pageDisplay(0, -1, SQL());
        if (g.rows() > 2) {
            QVariant col1 = 1;
            FFO_Find(col1, QString::number(nId(rp_MaxInRs)), false, false);
        }
    } else if (pending == -1) {
        if (g.rows() > 0)
            pageDisplay(-1, -1);
        else
            pageDisplay(0, -1, SQL());
    }
}

void Ov_C_Grid::FormCurrent_Load()
{
    m_nHostState = 1;
}

void Ov_C_Grid::FormCurrent_Activate()
{
    m_nHostState = 2;
    Page_ReloadPending();
}

} // namespace OvControls
