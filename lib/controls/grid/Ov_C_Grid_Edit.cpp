// Edit mode and the editor over the current cell, and the rules on which cells may change.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_M.h"
#include "controls/grid/GridEdit.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls {

namespace {

constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kVb3DLight = 0x80000016;

bool isCombo(int code)
{
    return code == 1 || code == 3;
}

} // namespace

// The host's own key handling stays out of what is typed into an editor.
void Ov_C_Grid::setHostKeyPreview(bool on)
{
    if (m_form.isNull())
        return;
    for (auto *preview :
        m_form->findChildren<platform::keys::KeyPreview *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (preview->host() == m_form)
            preview->setEnabled(on);
    }
}

void Ov_C_Grid::Editing(bool bRequested)
{
    Ov_M::CallScope scope;
    try {
        if (m_nGridType != gt_Editable || !m_bEnabled)
            return;
        int first = 0;
        int last = 0;
        if (ColsVisible_FirstLast(first, last) == 0)
            return;
        m_bEditing = bRequested;
        emit evtEditing(m_bEditing);
        platform::FlexGrid &g = fg();
        if (m_bEditing) {
            setHostKeyPreview(false);
            const int mc = g.mouseCol();
            if (mc >= g.fixedCols() && mc < g.cols() && g.colWidth(mc) > 0 && !m_bInDoAction
                && platform::keys::asyncKeyState(platform::keys::vbKeyLButton) != 0)
                g.setCol(mc);
            else
                g.setCol(first);
            platform::Control(&g).setBackColor(kWhite);
            CellsBackColor_Draw();
            FocusRecapture(true);
            Edition_InitEdit();
        } else {
            setHostKeyPreview(true);
            Fusion();
            platform::Control(&g).setBackColor(kVb3DLight);
            CellsBackColor_Draw();
            RowsColorAltern_Draw();
            FocusRecapture(false);
        }
        Selector_Draw(true);
        KeysHelp_Show();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Editing"_s, {});
    }
}

// White cells in edit mode, the browsing colour out of it; the last row is never painted.
void Ov_C_Grid::CellsBackColor_Draw()
{
    platform::FlexGrid &g = fg();
    const int row = g.row();
    const int col = g.col();
    const bool redraw = g.redraw();
    g.setRedraw(false);
    const QScopedValueRollback selecting(m_bRowSelecting, true);
    for (int r = 1; r <= g.rows() - 2; ++r) {
        for (int c = g.fixedCols(); c < g.cols(); ++c) {
            g.setRow(r);
            g.setCol(c);
            g.setCellBackColor(m_bEditing ? kWhite : kVb3DLight);
        }
    }
    if (row >= 0 && row < g.rows()) {
        g.setRow(row);
        g.setCol(col);
    }
    g.setRedraw(redraw);
}

void Ov_C_Grid::ExitEditing()
{
    Editing(false);
}

void Ov_C_Grid::setEnabled(bool enabled)
{
    if (m_bEnabled && !enabled) {
        m_bEditing = false;
        Fusion();
        if (!m_fg.isNull())
            platform::Control(m_fg.data()).setBackColor(kVb3DLight);
        setHostKeyPreview(true);
        CellsBackColor_Draw();
        RowsColorAltern_Draw();
    }
    for (QWidget *editor : { static_cast<QWidget *>(m_tb.data()),
             static_cast<QWidget *>(m_ck.data()), static_cast<QWidget *>(m_cb.data()) }) {
        if (editor)
            editor->setEnabled(enabled);
    }
    m_bEnabled = enabled;
}

void Ov_C_Grid::setEditableCells(bool editable)
{
    if (!editable && m_bEditing)
        ExitEditing();
    m_nGridType = editable ? gt_Editable : gt_Simple;
    if (!m_fg.isNull())
        m_fg->setSelectionMode(editable ? 0 : 1);
}

// The editor of the current column over its cell. A cell that may not change still shows its
// value, selected; only the host is not told.
void Ov_C_Grid::Edition_InitEdit()
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        int first = 0;
        int last = 0;
        ColsVisible_FirstLast(first, last);
        if (g.col() < g.fixedCols() || g.col() < first)
            return;
        const int b = m_nBorder == bs_3d ? 10 : 0;
        if (m_nColsCtlType.size() - 1 < g.cols())
            setColsCtlType(QString());
        const platform::Control gc(&g);
        const int L = g.cellLeft();
        const int T = g.cellTop();
        const int W = g.cellWidth() - 20;
        const int H = g.cellHeight() - 20;
        const platform::Control frame(m_frameCk.data());
        const int code = typeCodeOf(g.col());
        qint32 row = g.row();
        qint32 col = g.col();
        const QString cell = g.textMatrix(row, col);
        const bool editable = Edition_CellEditable(row, col);
        if (isCombo(code)) {
            frame.move(gc.left() + L - b, gc.top() + T - b, W, H);
            const platform::Control cb(m_cb.data());
            cb.move(-30, -30, W + 70);
            m_cb->show();
            m_tb->hide();
            m_ck->hide();
            m_frameCk->show();
            m_frameCk->raise();
            m_bLoadingEditor = true;
            m_cb->setEditText(cell);
            m_bLoadingEditor = false;
            if (editable) {
                QWidget *ctl = m_cb;
                emit evtEnterCell(row, col, ctl);
            }
            m_cb->setFocus();
        } else if (code == 2) {
            frame.move(gc.left() + L + g.cellWidth() - 200 - (b + 20), gc.top() + T + 50 - (b + 20),
                200, 200);
            platform::Control(m_ck.data()).move(0, 0, 200, 200);
            m_tb->hide();
            m_cb->hide();
            m_ck->show();
            m_frameCk->show();
            m_frameCk->raise();
            g.setTextMatrix(row, col, m_ck->checkState() == Qt::Unchecked ? m_sNo : m_sYes);
            if (editable) {
                QWidget *ctl = m_ck;
                emit evtEnterCell(row, col, ctl);
            }
            m_ck->setFocus();
        } else if (code >= 0 && code <= 12) {
            const bool right = (code >= 4 && code <= 10) || code == 12;
            m_tb->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            m_cb->hide();
            m_ck->hide();
            m_tb->show();
            frame.move(gc.left() + L - b, gc.top() + T - b, W, H);
            m_frameCk->show();
            m_frameCk->raise();
            m_bLoadingEditor = true;
            m_tb->setText(cell);
            m_bLoadingEditor = false;
            // A lock over one cell never carries to the next.
            m_tb->setReadOnly(!editable);
            platform::Control(m_tb.data()).move(30, 10, W - 40, H);
            if (editable) {
                QWidget *ctl = m_tb;
                emit evtEnterCell(row, col, ctl);
            }
            m_tb->setFocus();
        }
        if (gc.left() + gc.width() < frame.left() + frame.width()) {
            const int w = gc.left() + gc.width() - frame.left() - 50;
            if (w > 0)
                frame.move(frame.left(), frame.top(), w);
            else
                m_frameCk->hide();
        }
        ControlActiveSelect();
        for (QWidget *editor : { static_cast<QWidget *>(m_tb.data()),
                 static_cast<QWidget *>(m_cb.data()), static_cast<QWidget *>(m_ck.data()) }) {
            if (editor)
                platform::Control(editor).setDataChanged(false);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Edition_InitEdit"_s, {});
    }
}

QWidget *Ov_C_Grid::ControlActive() const
{
    if (m_ck && m_ck->isVisibleTo(m_frameCk) && m_frameCk->isVisible())
        return m_ck;
    if (m_cb && m_cb->isVisibleTo(m_frameCk) && m_frameCk->isVisible())
        return m_cb;
    if (m_tb && m_tb->isVisibleTo(m_frameCk) && m_frameCk->isVisible())
        return m_tb;
    return nullptr;
}

bool Ov_C_Grid::editorShown(const QWidget *editor) const
{
    return editor && m_frameCk && m_frameCk->isVisible() && editor->isVisibleTo(m_frameCk);
}

void Ov_C_Grid::ControlActiveClean()
{
    if (editorShown(m_tb))
        m_tb->clear();
    if (editorShown(m_cb))
        m_cb->setEditText(QString());
    if (editorShown(m_ck))
        m_ck->setCheckState(Qt::Unchecked);
}

bool Ov_C_Grid::ControlActiveEmpty() const
{
    return (editorShown(m_tb) && m_tb->text().isEmpty())
        || (editorShown(m_cb) && m_cb->currentText().isEmpty())
        || (editorShown(m_ck) && m_ck->checkState() == Qt::Unchecked);
}

void Ov_C_Grid::ControlActiveSelect()
{
    platform::FlexGrid &g = fg();
    const int code = typeCodeOf(g.col());
    if (isCombo(code)) {
        if (QLineEdit *edit = m_cb->lineEdit())
            edit->selectAll();
    } else if (code == 2) {
        const QSignalBlocker quiet(m_ck.data());
        const bool ticked
            = g.textMatrix(g.row(), g.col()).compare(m_sYes, Qt::CaseInsensitive) == 0;
        m_ck->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    } else if (code <= 12) {
        m_tb->selectAll();
    }
}

void Ov_C_Grid::KeyAscii_Filter(int &KeyAscii)
{
    if (KeyAscii == 1 || KeyAscii == 19)
        KeyAscii = 0;
}

// During a focus change the application already names the widget taking the focus.
bool Ov_C_Grid::FocusInAnyGridCtl() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    for (const QWidget *w : { static_cast<const QWidget *>(m_fg.data()),
             static_cast<const QWidget *>(m_tb.data()), static_cast<const QWidget *>(m_ck.data()),
             static_cast<const QWidget *>(m_cb.data()) }) {
        if (w && (focus == w || w->isAncestorOf(focus)))
            return true;
    }
    return false;
}

void Ov_C_Grid::TabStops(bool bSet)
{
    if (!m_bEditing || m_form.isNull())
        return;
    QString name;
    Ov_M::CallScope scope;
    try {
        for (const platform::Control &c : platform::Controls(m_form)) {
            name = c.name();
            try {
                if (!m_bTabStopOffSaved && !c.tabStop())
                    m_vTabStopOffCtls.append(c.widget());
                c.setTabStop(bSet);
            } catch (const OvError &e) {
                if (e.number != platform::vberr::NotSupported)
                    throw;
            }
        }
        m_bTabStopOffSaved = true;
        for (const QPointer<QWidget> &w : std::as_const(m_vTabStopOffCtls)) {
            if (w)
                platform::Control(w.data()).setTabStop(false);
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::TabStops"_s, u"Control: "_s + name);
    }
}

// The current row's texts for the rules.
GridEdit::RowText Ov_C_Grid::rowText(qint32 nRow) const
{
    const platform::FlexGrid *g = m_fg.data();
    return [g, nRow](int col) {
        if (!g || nRow < 0 || nRow >= g->rows() || col < 0 || col >= g->cols())
            return QString();
        return g->textMatrix(nRow, col);
    };
}

// All three rules run, whatever the earlier ones found.
bool Ov_C_Grid::Edition_CellEditable(qint32 nRow, qint32 nCol)
{
    const bool open = EmptyColLocks_InRow(nRow, nCol);
    const bool disabled = ColsDisabled_Check(nCol);
    const bool closed = EmptyColsRequiredToOpenCell_InRow(nRow, nCol);
    if (closed)
        return false;
    return m_bEditing && open && !disabled;
}

bool Ov_C_Grid::ColsDisabled_Check(qint32 nCol)
{
    try {
        if (m_vColsDisabled.size() == 1 && m_vColsDisabled.constFirst().isEmpty())
            return false;
        for (QString &entry : m_vColsDisabled) {
            QVariant ref = entry;
            double n = 0;
            if (!vb::ParseNumber(vb::Trim(entry), &n) && !vb::Trim(entry).isEmpty()) {
                // A title: stored as its number once resolved.
                if (ColNumber_Transform(ref) && !ref.toString().isEmpty())
                    entry = ref.toString();
            }
        }
        return GridEdit::columnDisabled(m_vColsDisabled, nCol);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ColsDisabled_Check"_s, {});
    }
}

bool Ov_C_Grid::EmptyColLocks_InRow(qint32 nRow, qint32 nCol)
{
    try {
        if (fg().rows() == 0)
            return false;
        return GridEdit::rowOpen(m_vColsLocks, m_vColsLocksExcluded, nCol, rowText(nRow), m_sNo);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::EmptyColLocks_InRow"_s, {});
    }
}

bool Ov_C_Grid::EmptyColsRequiredToOpenCell_InRow(qint32 nRow, qint32 nCol)
{
    try {
        if (EmptyGrid())
            return false;
        GridEdit::OpenRules rules;
        rules.guarded = m_vColToOpen;
        rules.required = m_vColsReqToOpen;
        return GridEdit::closedByRule(rules, nCol, rowText(nRow), m_sNo);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::EmptyColsRequiredToOpenCell_InRow"_s, {});
    }
}

int Ov_C_Grid::ColsVisible_FirstLast(int &nFirst, int &nLast)
{
    platform::FlexGrid &g = fg();
    if (g.rows() == 0)
        return 0;
    const GridEdit::FirstLast fl = GridEdit::visibleFirstLast(
        m_vColsWidthPercent, g.fixedCols(), g.cols(), [&g](int c) { return g.colIsVisible(c); });
    nFirst = fl.first;
    nLast = fl.last;
    return nFirst;
}

void Ov_C_Grid::EnableCol(QVariant &vColTitleOrNumber, bool bEnable)
{
    Ov_M::CallScope scope;
    try {
        ColNumber_Transform(vColTitleOrNumber);
        setColsDisabled(
            GridEdit::disabledListWith(m_vColsDisabled, vColTitleOrNumber.toString(), bEnable));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::EnableCol"_s, {});
    }
}

} // namespace OvControls
