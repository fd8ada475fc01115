#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridFind.h"
#include "controls/grid/GridText.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QScrollBar>

#include <optional>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

qint32 columnNumber(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString ? qint32(vb::Val(v.toString())) : v.toInt();
}

// A sort key of an end of the result, by the column's type code.
QVariant sortKey(int code, const QString &text)
{
    switch (code) {
    case 0:
    case 1:
    case 3:
        return vb::Trim(text);
    case 2:
        return vb::Val(text) == 0 ? 0.0 : -1.0;
    default:
        if (code >= 4 && code <= 12)
            return vb::Val(text);
        return text;
    }
}

bool greater(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::Double)
        return a.toDouble() > b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) > 0;
}

} // namespace

// The next record whose value in the column matches, the search wrapping round to the current
// one; its page is shown with it selected.
qint32 Ov_C_Grid::FFO_Find(
    QVariant &vColTitleOrNumber, const QString &sText, bool bCompleteWord, bool bInternalWords)
{
    Ov_M::CallScope scope;
    std::optional<GridFind::Criterion> criterion;
    int code = 0;
    try {
        if (EmptyGrid())
            return 0;
        if (!ColNumber_Transform(vColTitleOrNumber))
            return 0;
        const qint32 col = columnNumber(vColTitleOrNumber);
        platform::ado::Recordset &rs = *m_rs;
        if (col < 1 || col > rs.FieldCount())
            return 0;
        code = typeCodeOf(col);
        criterion.emplace(code, sText, bCompleteWord, bInternalWords);
        platform::FlexGrid &g = fg();
        const qint32 count = qint32(rs.RecordCount());
        const qint32 current = g.rowData(g.row());
        const long saved = rs.AbsolutePosition();
        const int field = col - 1;

        qint32 found = 0;
        rs.MoveFirst();
        if (current < count) {
            rs.Move(current);
            for (; !rs.Eof(); rs.MoveNext()) {
                if (criterion->matches(rs.Fields(field).Value())) {
                    found = qint32(rs.AbsolutePosition());
                    break;
                }
            }
        }
        if (found == 0) {
            rs.MoveFirst();
            for (qint32 p = 1; p <= current && !rs.Eof(); ++p, rs.MoveNext()) {
                if (criterion->matches(rs.Fields(field).Value())) {
                    found = p;
                    break;
                }
            }
        }
        if (found == 0) {
            // Nothing moves: the recordset stays on the selected record.
            if (saved >= 1 && saved <= count)
                rs.setAbsolutePosition(saved);
            return 0;
        }

        qint32 first = 0;
        qint32 row = 0;
        if (count - found + 2 >= m_nPageSpan) {
            first = found == 1 ? 0 : found - 2;
            row = found == 1 ? 1 : 2;
        } else {
            first = std::max(0, count - m_nPageSpan);
            row = count > m_nPageSpan ? m_nPageSpan - (count - found) : found;
        }
        pageDisplay(first, row);
        Throw_RecInfo();
        return found;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::FFO_Find"_s,
            u"sWhere: "_s + (criterion ? criterion->describe() : QString()) + vb::vbCrLf
                + u"nColsCtlType(vColTitleOrNumber): "_s + QString::number(code));
    }
}

bool Ov_C_Grid::Col_FFO_Allowed(QVariant vColTitleOrNumber)
{
    if (vColTitleOrNumber.metaType().id() == QMetaType::QString
        || columnNumber(vColTitleOrNumber) > 0) {
        if (!ColNumber_Transform(vColTitleOrNumber))
            return false;
    }
    qint32 col = columnNumber(vColTitleOrNumber);
    if (m_vColsDbFlds.isEmpty())
        ColsDbFlds_AutoSet();
    // A list that does not line up with the columns says nothing of this one: the host decides.
    if (m_bDbFldsUsable) {
        if (col < 1 || col > m_vColsDbFlds.size())
            platform::Err::raise(platform::errSubscriptOutOfRange,
                vb::ErrorDescription(platform::errSubscriptOutOfRange));
        if (m_vColsDbFlds.at(col - 1).contains(u'('))
            return false;
    }
    bool allowed = true;
    emit evtAllowFFO(col, allowed);
    return allowed;
}

// A title click: the query again, ordered by the column, the other way round from how the
// result's ends now stand.
void Ov_C_Grid::FFO_OrderBy(qint16 nCol)
{
    Ov_M::CallScope scope;
    // A refused statement leaves the grid as it was; the loader keeps the rest of it.
    const QVariantList values = m_vSqlValues;
    try {
        if (m_nGridType == gt_Editable)
            return;
        const qint32 count = RecordsQy();
        if (count <= 1)
            return;
        platform::ado::Recordset &rs = *m_rs;
        if (nCol < 1 || nCol > rs.FieldCount())
            platform::Err::raise(platform::ado::err::adErrItemNotFound,
                u"Item cannot be found in the collection corresponding to the requested name or"
                u" ordinal."_s);
        const long saved = rs.AbsolutePosition();
        const auto text = [&rs, nCol] {
            const QVariant v = rs.Fields(nCol - 1).Value();
            return vb::IsNull(v) ? QString() : vb::CStr(v);
        };
        rs.MoveLast();
        const QString lastText = text();
        rs.MoveFirst();
        const QString firstText = text();
        if (saved >= 1 && saved <= count)
            rs.setAbsolutePosition(saved);
        const int code = typeCodeOf(nCol);
        const bool ascending = greater(sortKey(code, firstText), sortKey(code, lastText));

        const qsizetype top = m_sSQL.indexOf(u" TOP "_s, 0, Qt::CaseInsensitive);
        if (top >= 0 && vb::Val(m_sSQL.mid(top + 5)) <= count)
            return;

        if (m_vColsDbFlds.isEmpty())
            ColsDbFlds_AutoSet();
        const QString field = m_vColsDbFlds.value(nCol - 1);
        if (!m_bDbFldsUsable || field.contains(u'(')) {
            platform::ui::MsgBox(Ov_M::Translate(u"No está permitido ordenar por esta columna."_s),
                platform::ui::vbExclamation, Ov_M::Translate(u"Aviso"_s));
        } else {
            const platform::ui::WaitPointer wait;
            const QString sql = SQL();
            // The host's values of the order the new one replaces go with it; the rest keep
            // their markers' order.
            const qsizetype dropped = GridText::markerCount(db()->SQL_GetPart(sql, sp_Order));
            const QString sorted
                = SQL_Builder(sql, {}, {}, field + (ascending ? u" ASC"_s : u" DESC"_s));
            m_vSqlValues
                = m_vSqlValues.mid(0, std::max<qsizetype>(0, m_vSqlValues.size() - dropped));
            pageDisplay(0, -1, sorted);
        }
        if (!m_sb.isNull())
            m_sb->setValue(0);
        qint32 row = 1;
        Page_RowSelect(row);
        Throw_RecInfo();
    } catch (const OvError &e) {
        if (m_bQueryRefused)
            m_vSqlValues = values;
        m_bQueryRefused = false;
        Ov_M::Err_Raise(e, u"Ov_C_Grid::FFO_OrderBy"_s, {});
    }
}

} // namespace OvControls
