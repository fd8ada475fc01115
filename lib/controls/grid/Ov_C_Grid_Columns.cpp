#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridCells.h"
#include "controls/grid/GridText.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QHash>

#include <cmath>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

constexpr int kSelectorWidth = 220;
constexpr int kMarginRight = 200;

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

qint32 number(const QVariant &v)
{
    return isText(v) ? qint32(vb::Val(v.toString())) : v.toInt();
}

} // namespace

// A title becomes its column's number; an unknown one shows why the member does nothing.
bool Ov_C_Grid::ColNumber_Transform(QVariant &vColTitleOrNumber)
{
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0) {
            vColTitleOrNumber = 0;
            return false;
        }
        if (!isText(vColTitleOrNumber))
            return true;
        const QString title = Ov_M::Translate(vColTitleOrNumber.toString());
        vColTitleOrNumber = title;
        for (int c = 1; c < g.cols(); ++c) {
            if (g.textMatrix(0, c).toUpper().compare(title.toUpper(), Qt::CaseInsensitive) == 0) {
                vColTitleOrNumber = c;
                return true;
            }
        }
        const double n = vb::Val(title);
        if (n == 0) {
            platform::ui::MsgBox(u"Col name missing ("_s + title + u")"_s, platform::ui::vbCritical,
                u"Operation Cancelled"_s);
            return false;
        }
        vColTitleOrNumber = qint32(n);
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColNumber_Transform"_s, {});
    }
}

QString Ov_C_Grid::CellText(QVariant vColTitleOrNumber, qint32 nRow)
{
    platform::FlexGrid &g = fg();
    if (g.rows() == 0)
        return {};
    if (!ColNumber_Transform(vColTitleOrNumber))
        return {};
    return g.textMatrix(nRow == -1 ? g.row() : nRow, number(vColTitleOrNumber));
}

void Ov_C_Grid::setCellText(QVariant vColTitleOrNumber, qint32 nRow, const QString &text)
{
    platform::FlexGrid &g = fg();
    if (!ColNumber_Transform(vColTitleOrNumber) && isText(vColTitleOrNumber))
        return;
    g.setTextMatrix(nRow == -1 ? g.row() : nRow, number(vColTitleOrNumber), text);
}

double Ov_C_Grid::CellNu(QVariant vColTitleOrNumber, float nDecimals)
{
    const QVariant v = OvObjects::Ov_M_Format::Fmt_Nu(CellText(vColTitleOrNumber), nDecimals);
    double value = 0;
    if (!vb::ParseNumber(v.toString(), &value))
        value = vb::CDbl(v);
    if (nDecimals > 0) {
        const double scale = std::pow(10.0, double(nDecimals));
        value = std::round(value * scale) / scale;
    }
    return value;
}

qint16 Ov_C_Grid::Col() const
{
    return qint16(fg().col());
}

void Ov_C_Grid::setCol(qint16 nCol)
{
    platform::FlexGrid &g = fg();
    if (g.isEnabled() && g.isVisible())
        g.setFocus();
    g.setCol(nCol);
}

void Ov_C_Grid::setColsCtlType(const QString &sTypes)
{
    Ov_M::CallScope scope;
    try {
        m_sColsCtlType = sTypes;
        QString letters = sTypes;
        if (letters.isEmpty() && m_rs && m_rs->State() != platform::ado::adStateClosed)
            letters = QString(m_rs->FieldCount(), u't');
        m_nColsCtlType = GridCells::typeCodes(letters, m_nColsCtlType);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsCtlType"_s, {});
    }
}

void Ov_C_Grid::setColsDisabled(const QString &sCols)
{
    m_sColsDisabled = sCols;
    m_vColsDisabled = sCols.split(u',');
}

bool Ov_C_Grid::ColVisible(QVariant vColTitleOrNumber)
{
    return ColsHidden(vColTitleOrNumber) != u"1"_s;
}

QString Ov_C_Grid::ColsHidden(QVariant vColTitleOrNumber)
{
    Ov_M::CallScope scope;
    try {
        if (!(vColTitleOrNumber.canConvert<int>() && !isText(vColTitleOrNumber)
                && vColTitleOrNumber.toInt() == 0)) {
            if (!ColNumber_Transform(vColTitleOrNumber) && isText(vColTitleOrNumber))
                return {};
        }
        platform::FlexGrid &g = fg();
        QList<int> widths;
        for (int c = 0; c < g.cols(); ++c)
            widths << g.colWidth(c);
        const qint32 col = number(vColTitleOrNumber);
        if (col == 0)
            return GridCells::hiddenList(widths);
        return col < widths.size() && widths.at(col) == 0 ? u"1"_s : QString();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsHidden"_s, {});
    }
}

void Ov_C_Grid::ColsHide(const QList<int> &cols)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.cols() < 1 || g.rows() < 1)
            return;
        for (int c = 0; c < g.cols(); ++c) {
            if (cols.contains(c))
                g.setColWidth(c, 0);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsHide"_s, {});
    }
}

void Ov_C_Grid::ColsLocks(const QString &sCols, const QString &sColsExcluded)
{
    m_sColsLocks = sCols;
    m_vColsLocks = sCols.split(u',');
    m_vColsLocksExcluded = sColsExcluded.split(u',');
}

void Ov_C_Grid::setColsMaxLength(const QString &sLengths)
{
    QString text = sLengths;
    const int fixed = m_fg.isNull() ? 0 : m_fg->fixedCols();
    for (int i = 0; i < fixed; ++i)
        text.prepend(u"0,"_s);
    m_sColsMaxLength = text;
    m_vColsMaxLength = text.split(u',');
}

void Ov_C_Grid::setColsRequired(const QString &sCols)
{
    m_sColsRequired = sCols;
    m_vColsRequired = sCols.isEmpty() ? QStringList { QString() } : sCols.split(u',');
}

bool Ov_C_Grid::ColRequired(qint16 nCol) const
{
    for (const QString &entry : m_vColsRequired) {
        if (qint32(vb::Val(entry)) == nCol)
            return true;
    }
    return false;
}

bool Ov_C_Grid::ColRequired_EmptyExists()
{
    try {
        platform::FlexGrid &g = fg();
        if (m_sColsRequired.isEmpty() || g.rows() == 0 || g.row() < 0)
            return false;
        for (int c = 0; c < g.cols(); ++c) {
            if (!ColRequired(qint16(c)))
                continue;
            if (GridCells::cellEmpty(
                    g.textMatrix(g.row(), c), m_sNo, GridCells::EmptyRule::Required))
                return true;
        }
        return false;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColRequired_EmptyExists"_s, {});
    }
}

void Ov_C_Grid::ColsRequired_SetWhichInRowToOpenCell(
    qint16 nCol_ToOpen, const QString &sColsRequiredInRowToOpenCell)
{
    Ov_M::CallScope scope;
    try {
        if (nCol_ToOpen == -1)
            m_nRuleNext = 0;
        const int r = m_nRuleNext;
        const QStringList pieces = sColsRequiredInRowToOpenCell.split(u',');
        if (r >= int(m_vColsReqToOpen.size()))
            platform::Err::raise(9, vb::ErrorDescription(9));
        // The places before a bad one stay written, as they were.
        for (int i = 0; i < pieces.size(); ++i) {
            if (i >= int(m_vColsReqToOpen[r].size()))
                platform::Err::raise(9, vb::ErrorDescription(9));
            m_vColsReqToOpen[r][i] = vb::Trim(pieces.at(i));
        }
        m_vColToOpen[r] = nCol_ToOpen;
        m_nRuleNext = r + 1;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsRequired_SetWhichInRowToOpenCell"_s, {});
    }
}

void Ov_C_Grid::setColsWidthPercent(const QString &sPercents)
{
    // The host's list is remembered before a saved layout may take its place, so a reset
    // always brings it back.
    m_sColsWidthPercentDefault = sPercents;
    if (!Settings_Load())
        ColsWidthPercent_Define(sPercents);
}

void Ov_C_Grid::ColsWidthPercent_Define(const QString &sWidthPerc)
{
    if (m_sColsWidthPercentDefault.isEmpty())
        m_sColsWidthPercentDefault = sWidthPerc;
    // Only the first definition gives way to a list already in place (a saved layout); a
    // host that switches between lists later gets the one it asks for.
    const bool first = !m_bWidthsDefined;
    m_bWidthsDefined = true;
    if (first && m_bHasWidthPercent && m_vColsWidthPercent.size() == sWidthPerc.split(u',').size())
        return;
    storePercentList(
        GridCells::percentListText(sWidthPerc, platform::UserLocale::decimalSeparator()));
}

void Ov_C_Grid::storePercentList(const QString &semicolonList)
{
    m_nSavedWidths = 0;
    m_sColsWidthPercent = semicolonList;
    m_vColsWidthPercent = semicolonList.split(u';');
    m_bHasWidthPercent = true;
    m_vColsWidthApplied = { 0 };
}

QString Ov_C_Grid::ColsWidth() const
{
    const platform::FlexGrid &g = fg();
    QStringList widths;
    for (int c = 0; c < g.cols(); ++c)
        widths << QString::number(g.colWidth(c));
    return widths.join(u',');
}

qint32 Ov_C_Grid::ColWidth(QVariant vColTitleOrNumber)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0)
            return 0;
        if (!ColNumber_Transform(vColTitleOrNumber) && isText(vColTitleOrNumber))
            return 0;
        return g.colWidth(number(vColTitleOrNumber));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColWidth(Get)"_s, {});
    }
}

void Ov_C_Grid::setColWidth(QVariant vColTitleOrNumber, qint32 nWidth)
{
    Ov_M::CallScope scope;
    try {
        if (!ColNumber_Transform(vColTitleOrNumber) && isText(vColTitleOrNumber))
            return;
        const qint32 col = number(vColTitleOrNumber);
        fg().setColWidth(col, nWidth);
        if (!m_bHasWidthPercent)
            platform::Err::raise(9, vb::ErrorDescription(9));
        if (nWidth == 0 || nWidth == -1) {
            while (m_vColsWidthPercent.size() < col)
                m_vColsWidthPercent.append(u"0"_s);
            if (col >= 1)
                m_vColsWidthPercent[col - 1] = nWidth == 0 ? u"0"_s : u"15"_s;
            m_sColsWidthPercent = m_vColsWidthPercent.join(u';');
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColWidth(Let)"_s, {});
    }
}

void Ov_C_Grid::setColsNumeric(const QString &sDigits)
{
    m_sColsNumeric = sDigits;
    m_vColsNumeric = sDigits.split(u',');
}

QString Ov_C_Grid::ColsWidthPercent_AutoSet(const QString &vWidths, bool bOfOwnSum)
{
    try {
        const QStringList widths = vWidths.split(u',');
        const QStringList percents = GridCells::percentsFromTwips(widths, Width(), bOfOwnSum);
        if (percents.isEmpty())
            return {};
        QString list = percents.join(u',');
        storePercentList(
            GridCells::percentListText(list, platform::UserLocale::decimalSeparator()));
        while (m_vColsWidthPercent.size() < widths.size())
            m_vColsWidthPercent.append(u"0"_s);
        return list;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsWidthPercent_AutoSet"_s, {});
    }
}

void Ov_C_Grid::ColsToFullSize()
{
    Ov_M::CallScope scope;
    try {
        if (GridText::isCrosstab(m_sSQL))
            return;
        ColsWidthPercent_Define(ColsWidthPercent_AutoSet(ColsWidth(), true));
        if (m_sColsWidthPercent.isEmpty())
            return;
        const bool fit = m_bColsToGdSize;
        m_bColsToGdSize = true;
        platform::FlexGrid &g = fg();
        g.setRedraw(false);
        g.setScrollBars(1);
        g.setLeftCol(g.fixedCols());
        g.setScrollBars(0);
        g.setRedraw(true);
        try {
            pageDisplay(0, -1, SQL());
        } catch (...) {
            m_bColsToGdSize = fit;
            throw;
        }
        m_bColsToGdSize = fit;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsToFullSize"_s, {});
    }
}

// Asked once per statement: a FROM part of several tables is refused each time it is asked.
QHash<QString, qint32> Ov_C_Grid::fieldSizes()
{
    const QString sql = SQL();
    if (m_fieldSizesOf == sql)
        return m_fieldSizes;
    m_fieldSizesOf = sql;
    m_fieldSizes.clear();
    const QString table = vb::Trim(db()->SQL_GetPart(sql, sp_From));
    const QVariant props = db()->GetColumnProperties(table);
    for (const QVariant &row : props.toList()) {
        const QVariantList field = row.toList();
        if (field.size() >= 3)
            m_fieldSizes.insert(field.at(0).toString().toUpper(), field.at(2).toInt());
    }
    return m_fieldSizes;
}

namespace {

QString plainName(const QString &field)
{
    return field.mid(field.lastIndexOf(u'.') + 1).toUpper();
}

} // namespace

// The longest text each column of the FROM table takes, matched by name.
void Ov_C_Grid::ColsMaxLength_AutoSet()
{
    try {
        const QHash<QString, qint32> sizes = fieldSizes();
        if (m_vColsDbFlds.isEmpty())
            ColsDbFlds_AutoSet();
        QStringList entries { u"0"_s };
        for (int i = 0; i < m_vColsDbFlds.size(); ++i) {
            const bool text = m_sColsCtlType.mid(i, 1).compare(u"t"_s, Qt::CaseInsensitive) == 0;
            entries << QString::number(
                text ? sizes.value(plainName(m_vColsDbFlds.at(i)), 100) : 100);
        }
        m_sColsMaxLength = entries.join(u',');
        m_vColsMaxLength = entries;
    } catch (const OvError &) {
        setColsMaxLength(QString());
    }
}

qint32 Ov_C_Grid::ColMaxLength(qint16 nCol)
{
    if (m_sColsMaxLength.isEmpty() || nCol < 0 || nCol >= m_vColsMaxLength.size())
        return -1;
    qint32 limit = qint32(vb::Val(m_vColsMaxLength.at(nCol)));
    // Only a text field's size counts characters: a number's or a date's is its bytes.
    const bool text = m_sColsCtlType.mid(nCol - 1, 1).compare(u"t"_s, Qt::CaseInsensitive) == 0;
    if (text && nCol >= 1 && nCol - 1 < m_vColsDbFlds.size()) {
        try {
            const qint32 size = fieldSizes().value(plainName(m_vColsDbFlds.at(nCol - 1)), -1);
            if (size >= 0 && size < limit)
                limit = size;
        } catch (const OvError &) {
            // A FROM part of several tables: the host's limit stands.
        }
    }
    return limit;
}

} // namespace OvControls
