#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridText.h"
#include "objects/ovshared/Ov_M_String.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

bool Ov_C_Grid::ColsDbFlds_AutoSet()
{
    try {
        const GridText::DbFields result = GridText::dbFields(m_sSQL, m_sColsDbFldsReplace);
        if (result.transform)
            return true;
        if (result.incompleteReplace)
            platform::ui::MsgBox(u"ColsDbFlds_Replace incompleto"_s);
        m_vColsDbFlds = result.fields;
        m_bDbFldsUsable = m_rs && m_rs->State() != platform::ado::adStateClosed
            && m_vColsDbFlds.size() == m_rs->FieldCount();
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsDbFlds_AutoSet"_s, {});
    }
}

// Without table names the list comes back as a copy: the analysed fields keep their prefixes.
QVariant Ov_C_Grid::ColsDbFlds_Get(qint16 nCol, bool bWithTableName, bool bForceAutoSet)
{
    if (m_vColsDbFlds.isEmpty() || bForceAutoSet)
        ColsDbFlds_AutoSet();
    if (!bWithTableName) {
        QStringList plain;
        for (const QString &field : m_vColsDbFlds) {
            plain << (field.contains(u'.')
                    ? OvObjects::Ov_M_String::Str_SplitAndGet(field, u"."_s, 1).toLower()
                    : field.toLower());
        }
        return plain;
    }
    if (nCol == -1)
        return m_vColsDbFlds;
    if (nCol < 0 || nCol >= m_vColsDbFlds.size())
        platform::Err::raise(9, vb::ErrorDescription(9));
    return m_vColsDbFlds.at(nCol);
}

QStringList Ov_C_Grid::ColsDbVals_Get()
{
    QStringList texts;
    for (int c = 1; c < Cols(); ++c)
        texts << CellText(c);
    return texts.join(u'|').split(u'|');
}

QString Ov_C_Grid::SQL_Builder(
    const QString &sSQL_Treated, QString sSelectTop, QString sWhere, QString sOrderBy)
{
    Ov_M::CallScope scope;
    try {
        IDatabase *oDb = db();
        return GridText::build(sSQL_Treated, sSelectTop, sWhere, sOrderBy,
            [oDb](const QString &sql, int part) { return oDb->SQL_GetPart(sql, part); });
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SQL_Builder"_s, {});
    }
}

void Ov_C_Grid::ColsAliases_Load(const QString &sSql)
{
    try {
        vColsAliases = GridText::aliases(db()->SQL_GetPart(sSql, sp_Select),
            [](const QString &text) { return Ov_M::Translate(text); });
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsAliases_Load"_s, {});
    }
}

// The server names the result's columns by the translated titles.
QString Ov_C_Grid::SQL_Lang(const QString &sSql)
{
    try {
        bool ok = false;
        const QString sql = GridText::withTitles(sSql, vColsAliases, &ok);
        if (!ok)
            platform::Err::raise(9, vb::ErrorDescription(9));
        return sql;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SQL_Lang"_s, {});
    }
}

void Ov_C_Grid::ColsNumbersAsMonths()
{
    try {
        platform::FlexGrid &g = fg();
        for (int c = 1; c < g.cols(); ++c)
            g.setTextMatrix(0, c, Ov_M::Translate(GridText::monthTitle(g.textMatrix(0, c))));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsNumbersAsMonths"_s, {});
    }
}

} // namespace OvControls
