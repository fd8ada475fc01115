#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridCells.h"
#include "controls/grid/GridText.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

constexpr int kRowHeight = 270;
constexpr int kSelectorWidth = 220;
constexpr int kMarginRight = 200;

} // namespace

// What a refused statement must leave as it was.
struct Ov_C_Grid::QueryState
{
    QString sSQL;
    QVariantList values;
    QStringList dbFlds;
    bool dbFldsUsable = false;
    QStringList aliases;
    qint32 pageFirstRecord = 0;
};

Ov_C_Grid::QueryState Ov_C_Grid::queryState() const
{
    return { m_sSQL, m_vSqlValues, m_vColsDbFlds, m_bDbFldsUsable, vColsAliases,
        m_nPageFirstRecord };
}

void Ov_C_Grid::restore(const QueryState &state)
{
    m_sSQL = state.sSQL;
    m_vSqlValues = state.values;
    m_vColsDbFlds = state.dbFlds;
    m_bDbFldsUsable = state.dbFldsUsable;
    vColsAliases = state.aliases;
    m_nPageFirstRecord = state.pageFirstRecord;
}

bool Ov_C_Grid::SendData_Db_To_Grid()
{
    Ov_M::CallScope scope;
    try {
        trace(u"SendData_Db_To_Grid"_s, u"1"_s);
        bool cancel = false;
        emit evtCancelDisplay(cancel);
        if (cancel)
            return false;
        trace(u"SendData_Db_To_Grid"_s, u"2"_s);
        const platform::ui::WaitPointer wait;
        trace(u"SendData_Db_To_Grid"_s, u"3"_s);
        SendData_Db_To_Grid_Direct();
        trace(u"SendData_Db_To_Grid"_s, u"4"_s);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SendData_Db_To_Grid"_s, {});
    }
    return false;
}

void Ov_C_Grid::SendData_Db_To_Grid_Direct()
{
    Ov_M::CallScope scope;
    const QueryState before = queryState();
    try {
        trace(u"SendData_Db_To_Grid_Direct"_s, u"1"_s);
        if (m_bEditing)
            Fusion();
        trace(u"SendData_Db_To_Grid_Direct"_s, u"2"_s);
        QString sql;
        QString replacing;
        QVariantList values;
        askHost(sql, replacing, values);
        setColsDbFlds_Replace(replacing);
        ColsAliases_Load(sql);
        trace(u"SendData_Db_To_Grid_Direct"_s, u"3"_s);
        if (!sql.isEmpty()) {
            m_vSqlValues = values;
            setSQL(SQL_Lang(sql));
            m_sHostSql = m_sSQL;
            m_vHostValues = values;
        }
        pageDisplay(0, -1, SQL());
        trace(u"SendData_Db_To_Grid_Direct"_s, u"4"_s);
        if (m_bColsToGdSize) {
            double sum = 0;
            for (const QString &w : ColsWidth().split(u','))
                sum += vb::Val(w);
            if (sum > Width())
                ColsToFullSize();
        }
        trace(u"SendData_Db_To_Grid_Direct"_s, u"5"_s);
    } catch (const OvError &e) {
        if (m_bQueryRefused)
            restore(before);
        m_bQueryRefused = false;
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Display"_s, {});
    }
}

void Ov_C_Grid::RefreshData()
{
    if (vColsAliases.isEmpty())
        ColsAliases_Load(SQL());
    const QueryState before = queryState();
    try {
        if (fg().rows() > 0)
            pageDisplay(-1, -1);
        else
            pageDisplay(0, -1, SQL());
    } catch (const OvError &) {
        if (m_bQueryRefused)
            restore(before);
        m_bQueryRefused = false;
        throw;
    }
}

void Ov_C_Grid::askHost(QString &sql, QString &replacing, QVariantList &values)
{
    Q_ASSERT(QThread::currentThread() == thread());
    sql.clear();
    replacing.clear();
    values.clear();
    emit evtBuildSQL(sql, replacing, values);
}

QString Ov_C_Grid::SQL()
{
    try {
        if (m_sSQL.isEmpty()) {
            QString sql;
            QString replacing;
            QVariantList values;
            askHost(sql, replacing, values);
            setColsDbFlds_Replace(replacing);
            if (!sql.isEmpty()) {
                m_sSQL = sql;
                m_vSqlValues = values;
                m_sHostSql = sql;
                m_vHostValues = values;
            }
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SQL(Get)"_s, m_sSQL);
    }
    return m_sSQL;
}

void Ov_C_Grid::setSQL(const QString &sNewSQL)
{
    try {
        if (m_sSQL.isEmpty() || vb::StrCompText(sNewSQL, m_sSQL) == 0) {
            m_sSQL = sNewSQL;
            return;
        }
        m_sSQL = vb::Trim(sNewSQL);
        ColsDbFlds_AutoSet();
        if (!m_vColsDbFlds.isEmpty() && !m_bStatsSql) {
            const QString first = m_vColsDbFlds.constFirst().toUpper();
            if (!first.contains(u"NID"_s) && !first.contains(u"NUMID"_s))
                Show_DevWarning(2);
        }
        m_nPendingReload = 0;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::SQL(Let)"_s, sNewSQL);
    }
}

bool Ov_C_Grid::pageDisplay(qint32 nFirstRecord, qint32 nRowToSelect, const QString &sNewSQL)
{
    QString sql = sNewSQL;
    return Page_Display(nFirstRecord, nRowToSelect, sql);
}

// The query into a recordset of its own, which replaces the grid's only when the server took
// the statement: a refused one leaves the page and the result as they were.
void Ov_C_Grid::runQuery()
{
    QString msg = u"Elaborando Listado..."_s;
    emit evtMessageToParent(msg);
    auto rs = std::make_unique<platform::ado::Recordset>();
    try {
        if (m_vSqlValues.isEmpty())
            db()->GetRs(m_sSQL, *rs);
        else
            db()->GetRs(m_sSQL, m_vSqlValues, *rs);
    } catch (const OvError &) {
        m_bQueryRefused = true;
        throw;
    }
    setPRecordset(std::move(rs));
    if (!m_vColsDbFlds.isEmpty())
        m_bDbFldsUsable = m_vColsDbFlds.size() == m_rs->FieldCount();
    msg = u"Listado obtenido"_s;
    emit evtMessageToParent(msg);
}

bool Ov_C_Grid::Page_Display(qint32 &nFirstRecord, qint32 &nRowToSelect, QString &sNewSQL)
{
    Q_ASSERT(QThread::currentThread() == thread());
    Ov_M::CallScope scope;
    int step = 1;
    PageTrace where;
    const QueryState before = queryState();
    bool result = false;
    try {
        m_bQueryRefused = false;
        platform::FlexGrid &g = fg();
        switch (nFirstRecord) {
        case -3:
            m_nPageFirstRecord -= 1;
            break;
        case -2:
            m_nPageFirstRecord += 1;
            break;
        case -1: {
            nRowToSelect = g.row();
            sNewSQL = SQL();
            const qint32 count = qint32(m_rs->RecordCount());
            const qint32 first = g.rows() > 1 ? g.rowData(1) : 0;
            if (count - first < m_nPageSpan && m_nPageSpan < count)
                m_nPageFirstRecord = count - m_nPageSpan;
            else
                m_nPageFirstRecord = first - 1;
            break;
        }
        default:
            m_nPageFirstRecord = nFirstRecord;
        }

        step = 2;
        if (!sNewSQL.isEmpty())
            setSQL(sNewSQL);
        if (SQL().isEmpty())
            Show_DevWarning(0);
        const bool crosstab = GridText::isCrosstab(m_sSQL);
        if (!m_bHasWidthPercent && !crosstab)
            Show_DevWarning(3);
        if (!m_sColsNumeric.isEmpty() && m_vColsNumeric.size() - 1 < g.cols() - 1) {
            Show_DevWarning(7);
            return false;
        }

        step = 3;
        emit evtChangeSql(m_sSQL);
        step = 4;
        g.setScrollBars(0);
        g.setRedraw(false);
        step = 5;
        if (!sNewSQL.isEmpty() || m_nPageFirstRecord < 0)
            runQuery();

        step = 6;
        bool complete = false;
        layoutPage(step, where, nRowToSelect, crosstab, complete);
        result = complete;
        g.setRedraw(true);
        g.setScrollBars(0);
        step = 10;
        emit evtAfterDisplay();
    } catch (const OvError &e) {
        if (!m_fg.isNull())
            m_fg->setRedraw(true);
        if (m_bQueryRefused && step <= 5)
            restore(before);
        QString sql = m_sSQL;
        sql.replace(u'[', u'\'').replace(u']', u'\'');
        const QString detail = u"nPaso: "_s + QString::number(step) + vb::vbCrLf + u"Grid: "_s
            + sControlName + vb::vbCrLf + u"SQL="_s + sql + vb::vbCrLf + u"CONTROL: "_s
            + where.field + u" VALOR ASIGNADO: "_s + where.value + vb::vbCrLf + u"FILA: "_s
            + QString::number(where.row) + u" COLUMNA: "_s + QString::number(where.col) + vb::vbCrLf
            + e.description;
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Page_Display"_s, detail);
    }
    return result;
}

void Ov_C_Grid::layoutPage(
    int &step, PageTrace &where, qint32 &nRowToSelect, bool crosstab, bool &complete)
{
    platform::FlexGrid &g = fg();
    platform::ado::Recordset &rs = *m_rs;
    const qint32 count = qint32(rs.RecordCount());
    // A start at the record count would show no record at all: the first page instead.
    if (m_nPageFirstRecord >= count || nRowToSelect < 0 || m_nPageFirstRecord < 0)
        m_nPageFirstRecord = 0;
    const int fields = rs.FieldCount();
    // A saved layout of another column count belongs to another query.
    if (m_nSavedWidths > 0 && m_nSavedWidths != fields + 1)
        restoreHostWidths();
    if (m_nColsCtlType.size() - 1 < fields) {
        if (crosstab)
            setColsCtlType(QString());
        else
            Show_DevWarning(4);
    }
    m_nPageSpan = qint32(vb::Fix(platform::Control(&g).height() / double(kRowHeight))) - 2;
    if (count > 0) {
        rs.MoveFirst();
        rs.Move(m_nPageFirstRecord);
    }
    g.setCols(fields + 1);
    g.setRows(1);
    g.AddItem(m_sDefaultDataForLastLine);
    g.setFixedRows(1);
    if (m_bDontPutLastEmptyRow && rs.Eof()) {
        g.setRows(0);
        return;
    }

    g.setColWidth(0, kSelectorWidth);
    step = 7;
    for (int c = 1; c < g.cols(); ++c) {
        if (c - 1 >= vColsAliases.size())
            platform::Err::raise(9, vb::ErrorDescription(9));
        g.setTextMatrix(0, c, vColsAliases.at(c - 1));
        g.setColAlignment(c, 9);
    }

    const bool monthFirst = db()->Lang() == u"en"_s;
    const bool tracing = Ov_M::state().nDebug == 2;
    if (!rs.Eof()) {
        int r = 0;
        for (int done = 0; done <= m_nPageSpan && !rs.Eof(); ++done) {
            ++r;
            g.setRows(r + 1);
            where.row = r;
            for (int f = 0; f < fields; ++f) {
                const int c = f + 1;
                where.col = c;
                const platform::ado::Field field = rs.Fields(f);
                const QVariant value = field.Value();
                where.field = field.Name();
                where.value = vb::IsNull(value) ? QString() : vb::CStr(value);
                if (tracing) {
                    trace(u"Page_Display"_s,
                        u"  nRow: "_s + QString::number(r) + u"; nCol: "_s + QString::number(c)
                            + u"; Control: '"_s + where.field + u"'; Valor: '"_s + where.value
                            + u"'"_s);
                }
                const GridCells::Rendered cell
                    = GridCells::renderCell(typeCodeOf(c), value, renderContext(c, monthFirst));
                if (cell.write)
                    g.setTextMatrix(r, c, cell.text);
                if (cell.alignLeft)
                    g.setColAlignment(c, 1);
                applyColumnWidth(c, crosstab, false);
            }
            g.setRowData(r, qint32(rs.AbsolutePosition()));
            rs.MoveNext();
            if (count > 0 && qint64(vb::RoundHalfEven(r * 100.0 / count)) % 10 == 0) {
                QVariant percent(r * 100.0 / count);
                emit evtProgressPercent(percent);
            }
        }
        if (!m_bDontPutLastEmptyRow)
            g.AddItem(m_sDefaultDataForLastLine);
    } else if (m_bHasWidthPercent) {
        for (int c = 1; c <= fields; ++c) {
            if (tracing) {
                trace(u"Page_Display"_s,
                    u"No results -> "_s + u"  Column Name: "_s + g.textMatrix(0, c)
                        + u"; vColsWidthPercent(nCol - 1): "_s
                        + (c - 1 < m_vColsWidthPercent.size() ? m_vColsWidthPercent.at(c - 1)
                                                              : QString())
                        + u"; Fg.Width: "_s + QString::number(Width()) + u"; MARGIN_RIGHT: "_s
                        + QString::number(kMarginRight) + u"; Fg.ColWidth(0): "_s
                        + QString::number(g.colWidth(0)) + u"; Fg.ColWidth(nCol): "_s
                        + QString::number(g.colWidth(c)));
            }
            applyColumnWidth(c, crosstab, true);
            if (tracing && g.colWidth(c) != 0) {
                trace(u"Page_Display"_s,
                    u"No results -> "_s + u"  Fg.ColWidth(nCol): "_s
                        + QString::number(g.colWidth(c)));
            }
        }
    }

    if (!m_sb.isNull() && m_sb->isVisibleTo(m_sb->parentWidget())) {
        trace(u"Page_Display"_s, u"sb"_s);
        const QSignalBlocker quiet(m_sb.data());
        m_sb->setRange(0, m_nPageSpan < count ? count - m_nPageSpan : 0);
        m_sb->setSingleStep(1);
        m_sb->setPageStep(1);
        m_sb->setValue(m_nPageFirstRecord);
    }

    step = 8;
    if (m_nColsFixed < g.cols())
        setColsFixed(m_nColsFixed);
    if (m_bStatsSql)
        ColsNumbersAsMonths();
    if (m_vColsDbFlds.isEmpty())
        ColsDbFlds_AutoSet();
    RowsColorAltern_Draw();
    Page_RowSelect(nRowToSelect);
    Throw_RecInfo();
    complete = true;
    step = 9;
}

// The percentage layout, column by column, until every column has its width.
void Ov_C_Grid::applyColumnWidth(int col, bool crosstab, bool noRecords)
{
    platform::FlexGrid &g = fg();
    if (crosstab) {
        g.setColWidth(col, noRecords ? 1000 : 1500);
        return;
    }
    const bool incomplete = m_vColsWidthApplied.size() - 1 < m_vColsWidthPercent.size();
    if (!(incomplete || m_bColsToGdSize) || m_vColsWidthPercent.size() <= 1)
        return;
    if (col - 1 >= m_vColsWidthPercent.size()) {
        if (noRecords)
            platform::Err::raise(9, vb::ErrorDescription(9));
        while (m_vColsWidthPercent.size() < col)
            m_vColsWidthPercent.append(u"0"_s);
    }
    const double percent = GridCells::percentValue(m_vColsWidthPercent.at(col - 1));
    const int usable = Width() - kMarginRight - g.colWidth(0);
    const int width = percent == 0 ? 0 : GridCells::twipsFromPercent(percent, usable);
    g.setColWidth(col, width);
    while (m_vColsWidthApplied.size() <= col)
        m_vColsWidthApplied.append(0);
    m_vColsWidthApplied[col] = width;
}

GridCells::RenderContext Ov_C_Grid::renderContext(int col, bool monthFirst) const
{
    GridCells::RenderContext ctx;
    ctx.sYes = m_sYes;
    ctx.sNo = m_sNo;
    ctx.monthFirst = monthFirst;
    if (col >= 0 && col < m_nColsCtlType.size() && m_nColsCtlType.at(col) == 7
        && !m_sColsNumeric.isEmpty() && col < m_vColsNumeric.size())
        ctx.numericDigits = int(vb::Val(m_vColsNumeric.at(col)));
    return ctx;
}

int Ov_C_Grid::typeCodeOf(int col) const
{
    if (col < 0 || col >= m_nColsCtlType.size())
        platform::Err::raise(9, vb::ErrorDescription(9));
    return m_nColsCtlType.at(col);
}

// Paging by key, on the rows of the page shown.
void Ov_C_Grid::Page_Movement(int KeyCode)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0)
            return;
        g.setRedraw(false);
        const qint32 count = RecordsQy();
        const qint32 first = g.rows() > 1 ? g.rowData(1) : 0;
        const int rows = g.rows();
        switch (KeyCode) {
        case 36:
            pageDisplay(0, 1);
            break;
        case 35:
            if (count < m_nPageSpan + 2)
                pageDisplay(0, rows - 2);
            else
                pageDisplay(count - m_nPageSpan, m_bEditing ? rows - 2 : rows - 3);
            break;
        case 33:
            pageDisplay(std::max(0, first - m_nPageSpan - 2), 2);
            break;
        case 34:
            if (count - first - m_nPageSpan < m_nPageSpan)
                pageDisplay(std::max(0, count - m_nPageSpan), 2);
            else
                pageDisplay(first + m_nPageSpan, 2);
            break;
        default:
            break;
        }
        g.setRedraw(true);
    } catch (const OvError &e) {
        if (!m_fg.isNull())
            m_fg->setRedraw(true);
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Page_Movement"_s, {});
    }
}

} // namespace OvControls
