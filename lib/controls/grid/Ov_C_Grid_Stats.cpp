// Column statistics, the year-by-month statement and a row drawn as a chart.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Chart.h"
#include "controls/grid/GridText.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <cmath>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

constexpr int kMonths = 12;

qint32 columnNumber(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString ? qint32(vb::Val(v.toString())) : v.toInt();
}

} // namespace

QString Ov_C_Grid::SQL_Stats(const QString &sTable, const QString &sFieldYear,
    const QString &sFieldMonths, const QString &sWhere, const QString &sOrderBy,
    const QString &sColsCtlType, qint16 nColsWidthPercent)
{
    setColsCtlType(sColsCtlType.isEmpty() ? QString(kMonths + 2, u'n') : sColsCtlType);
    // A second statement keeps whatever layout the host has given the grid since.
    if (!m_bStatsSql) {
        QString widths = u"7"_s;
        for (int i = 0; i < kMonths + 1; ++i)
            widths += u","_s + QString::number(nColsWidthPercent);
        ColsWidthPercent_Define(widths);
        setDontPutLastEmptyRow(true);
        setColsFixed(3);
        setEditableCells(false);
    }
    const bool ifIsNull = QString::number(db()->Engine()) == u"0"_s;
    QString total;
    QString months;
    for (int m = 1; m <= kMonths; ++m) {
        const QString field = sFieldMonths + u"%1"_s.arg(m, 2, 10, QLatin1Char('0'));
        if (m > 1) {
            total += u"+"_s;
            months += u", "_s;
        }
        if (ifIsNull)
            total += u"IF(ISNULL("_s + field + u"),0,"_s + field + u")"_s;
        else
            total += u"ISNULL("_s + field + u",0)"_s;
        months += field + u" AS ["_s + QString::number(m) + u"]"_s;
    }
    const QString sql = u"SELECT "_s + sFieldYear + u" AS [Año], "_s + u" ("_s + total
        + u") AS [Total], "_s + months + u" FROM "_s + sTable + u" WHERE "_s + sWhere
        + u" ORDER BY "_s + sOrderBy;
    m_bStatsSql = true;
    return sql;
}

QVariant Ov_C_Grid::ColStats_SetAll()
{
    Ov_M::CallScope scope;
    try {
        m_vColStats = {};
        IDatabase *oDb = db();
        const QString sql = SQL();
        const QString from = oDb->SQL_GetPart(sql, sp_From);
        const QString where = oDb->SQL_GetPart(sql, sp_Where);
        const QVariant fields = ColsDbFlds_Get(-1, true, false);
        if (m_vSqlValues.isEmpty()) {
            oDb->GetStats(from, where, fields, m_vColStats);
        } else {
            // The markers of the SELECT list come first; FROM and WHERE keep theirs.
            const qsizetype skip = GridText::markerCount(oDb->SQL_GetPart(sql, sp_Select));
            const qsizetype take = GridText::markerCount(from) + GridText::markerCount(where);
            oDb->GetStats(from, where, m_vSqlValues.mid(skip, take), fields, m_vColStats);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColStats_SetAll"_s, {});
    }
    return {};
}

double Ov_C_Grid::ColStats(QVariant vColTitleOrNumber, eColStats DataToGet)
{
    Ov_M::CallScope scope;
    try {
        if (!ColNumber_Transform(vColTitleOrNumber))
            return 0;
        const qint32 col = columnNumber(vColTitleOrNumber);
        if (col > Cols() - 1)
            return 0;
        // Before any figures, or for a figure of no kind, this is a subscript error.
        return vb::CDbl(m_vColStats(col - 1, int(DataToGet)));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColStats"_s, {});
    }
}

QVariant Ov_C_Grid::SendData_GridRow_To_Chart(
    float nFrom, float nTo, const QString &sTitle, int nType, ChartBox *oChart)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        const int last = g.cols() - 1;
        const int from = int(std::lround(nFrom));
        const int to = nTo == 0 ? last : int(std::lround(nTo));
        const int row = g.row();
        // One category per column from nFrom on; those after nTo stay empty. A cell is read
        // as it is shown, in the user's locale.
        ChartData data;
        for (int i = from; i <= last; ++i) {
            if (i > to) {
                data.append(ChartRow {});
                continue;
            }
            const QVariant value = OvObjects::Ov_M_Format::Fmt_Nu(g.textMatrix(row, i), 0);
            data.append(ChartRow { g.textMatrix(0, i), vb::CDbl(value) });
        }
        Ov_M_Form::Chart_Setup(data, sTitle, nType, oChart);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SendData_GridRow_To_Chart"_s, {});
    }
    return {};
}

} // namespace OvControls
