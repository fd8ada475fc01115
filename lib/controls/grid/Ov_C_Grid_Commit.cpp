// Committing an editor into its cell, moving on through the editable cells, the keys the
// editors share and the F12 windows.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Ov_F_Calculator.h"
#include "controls/forms/Ov_F_Calendar.h"
#include "controls/forms/Ov_F_Macro.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/GridEdit.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace OvControls {

namespace {

void yield()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

enum Move {
    None,
    Right,
    Left,
    Up,
    Down,
    NextColumnTop,
    NextRowStart,
    PrevColumnBottom,
    PrevRowEnd
};

} // namespace

void Ov_C_Grid::Fusion()
{
    if (m_frameCk.isNull() || !m_frameCk->isVisible())
        return;
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        const int R = g.row();
        const int C = g.col();
        const auto write = [&](const QString &text) {
            if (!vb::Trim(text).isEmpty() || !ColRequired(qint16(C)))
                g.setTextMatrix(R, C, text);
            Throw_RecOperation(g.textMatrix(R, 1).isEmpty() ? rop_Insert : rop_Edit);
        };
        if (editorShown(m_tb)) {
            int digits = m_nDigSubCta;
            const QString finished
                = GridEdit::finish(typeCodeOf(C), m_tb->text(), m_bRemoveZeros, digits);
            m_nDigSubCta = qint16(digits);
            if (finished != g.textMatrix(R, C))
                write(finished);
        }
        if (editorShown(m_cb))
            write(m_cb->currentText());
        if (m_frameCk->isVisible())
            m_frameCk->hide();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fusion"_s, {});
    }
}

bool Ov_C_Grid::Edition_PasteMoveEdit(qint32 nDirection, bool bInitEdit)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.colSel() < g.fixedCols() || g.rowSel() < g.fixedRows())
            return false;
        Fusion();
        yield();
        Focus(true);
        if (m_nGridType == gt_Editable) {
            g.setRedraw(false);
            int first = 0;
            int last = 0;
            ColsVisible_FirstLast(first, last);
            const int R0 = g.row();
            const int C0 = g.col();
            Move chosen = None;
            bool moved = true;
            // Hidden columns are passed over; with no visible column that way the cell stays.
            const int bound = (g.cols() + 2) * (g.rows() + 2);
            for (int pass = 0;; ++pass) {
                const Move move = Move(chooseMove(nDirection, first));
                if (move != None)
                    chosen = move;
                if (chosen == None)
                    break;
                moved = pass < bound && applyMove(chosen, first);
                while (moved && g.col() + 1 < g.cols() && g.colWidth(g.col()) == 0)
                    moved = applyMove(chosen, first);
                if (!moved || g.colWidth(g.col()) != 0)
                    break;
            }
            if (!moved) {
                g.setRow(R0);
                g.setCol(C0);
            }
            g.setRedraw(true);
        }
        if (bInitEdit)
            Edition_InitEdit();
        return true;
    } catch (const OvError &e) {
        if (!m_fg.isNull())
            m_fg->setRedraw(true);
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Edition_PasteMoveEdit"_s, {});
    }
}

int Ov_C_Grid::chooseMove(qint32 nDirection, int first) const
{
    const platform::FlexGrid &g = fg();
    const int R = g.row();
    const int C = g.col();
    const int NR = g.rows();
    const int NC = g.cols();
    switch (nDirection) {
    case 1:
        if (C == NC - 1 && R + 1 < NR)
            return NextRowStart;
        if (C == NC - 1 && g.colWidth(C) == 0)
            return Left;
        return C < NC - 1 ? Right : None;
    case 2:
        if (C == first && R - 1 >= g.fixedRows())
            return PrevRowEnd;
        return C != first ? Left : None;
    case 3:
        if (R == NR - 1 && C + 1 < NC)
            return NextColumnTop;
        return R < NR - 1 ? Down : None;
    case 4:
        if (R == g.fixedRows() && C - 1 >= g.fixedCols())
            return PrevColumnBottom;
        return R > g.fixedRows() ? Up : None;
    default:
        return None;
    }
}

// One step; false, and nothing moved, when it would leave the grid.
bool Ov_C_Grid::applyMove(int move, int first)
{
    platform::FlexGrid &g = fg();
    const int R = g.row();
    const int C = g.col();
    int row = R;
    int col = C;
    switch (move) {
    case Right:
        ++col;
        break;
    case Left:
        --col;
        break;
    case Up:
        --row;
        break;
    case Down:
        ++row;
        break;
    case NextColumnTop:
        row = g.fixedRows();
        ++col;
        break;
    case NextRowStart:
        ++row;
        col = first > 0 ? first : C;
        break;
    case PrevColumnBottom:
        row = g.rows() - 1;
        --col;
        break;
    case PrevRowEnd:
        --row;
        col = g.cols() - 1;
        break;
    default:
        return false;
    }
    if (row < g.fixedRows() || row >= g.rows() || col < g.fixedCols() || col >= g.cols())
        return false;
    if (col != C) {
        qint32 left = C;
        emit evtLeaveColumn(left);
    }
    g.setRow(row);
    g.setCol(col);
    return true;
}

void Ov_C_Grid::AllControls_KeyDown(QWidget *Ctl, int &KeyCode, int &Shift)
{
    Q_UNUSED(Ctl)
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        int first = 0;
        int last = 0;
        ColsVisible_FirstLast(first, last);
        yield();
        qint32 row = g.row();
        emit evtKeyDown(KeyCode, Shift, row);
        const int R = g.row();
        const int C = g.col();
        switch (KeyCode) {
        case keys::vbKeyTab:
            // In edit mode Tab moves on in the grid as Enter does, Shift+Tab back: the focus
            // stays in the grid. Outside it, the focus leaves and the editor's leaving commits.
            if (!m_bEditing)
                break;
            KeyCode = 0;
            [[fallthrough]];
        case keys::vbKeyReturn:
            if (!m_bEditing) {
                Edition_PasteMoveEdit(0, false);
                m_frameCk->hide();
            } else if (Shift == 1) {
                if (!(R == g.fixedRows() && C == first))
                    Edition_PasteMoveEdit(2, true);
                ControlActiveSelect();
            } else if (R == g.rows() - 1 && C == last
                && (nId(rp_Current) != 0 || ControlActiveEmpty())) {
                ControlActiveSelect();
            } else {
                Edition_PasteMoveEdit(1, true);
                ControlActiveSelect();
            }
            if (m_bEditing)
                yield();
            break;
        case keys::vbKeyEscape:
            Editing(false);
            swallowEscUntilReleased();
            break;
        case keys::vbKeyDown:
        case keys::vbKeyUp:
        case keys::vbKeyRight:
        case keys::vbKeyLeft:
            if (Shift == 2) {
                const int direction = KeyCode == keys::vbKeyDown ? 3
                    : KeyCode == keys::vbKeyUp                   ? 4
                    : KeyCode == keys::vbKeyRight                ? 1
                                                                 : 2;
                KeyCode = 0;
                Edition_PasteMoveEdit(direction, true);
            }
            break;
        case keys::vbKeyF1 + 11: {
            waitWithoutInput(200);
            qint32 col = C;
            bool handled = false;
            emit evtKeyF12(col, handled);
            if (!handled)
                Show_F12Windows();
            break;
        }
        default:
            break;
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::AllControls_KeyDown"_s, {});
    }
}

namespace {

// Eats the repeats and the release of the Esc that left edit mode, so a held Esc never reaches
// the host (which would close the window); gone once the key is up.
class EscSwallow final : public QObject
{
public:
    explicit EscSwallow(QObject *parent)
        : QObject(parent)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease
            && type != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape)
            return false;
        if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return true;
    }
};

} // namespace

void Ov_C_Grid::swallowEscUntilReleased()
{
    if (!keys::isDown(keys::vbKeyEscape))
        return;
    if (m_escSwallow)
        return;
    m_escSwallow = new EscSwallow(this);
    qApp->installEventFilter(m_escSwallow);
}

void Ov_C_Grid::AllControls_KeyPress(QWidget *Ctl, int &KeyAscii)
{
    Q_UNUSED(Ctl)
    // An apostrophe gets through, to become a backquote in the text.
    if (KeyAscii == 9 || KeyAscii == 13 || KeyAscii == 27)
        KeyAscii = 0;
}

void Ov_C_Grid::waitWithoutInput(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
}

void Ov_C_Grid::Show_F12Windows()
{
    Ov_M::CallScope scope;
    try {
        switch (typeCodeOf(fg().col())) {
        case 0:
        case 1: {
            Ov_F_Macro macros;
            macros.Load();
            // A c column's value is the combo's: the macro goes there.
            if (typeCodeOf(fg().col()) == 1)
                macros.Setup(m_cb);
            else
                macros.Setup(m_tb);
            macros.Show(true);
            break;
        }
        case 5: {
            Ov_F_Calendar calendar;
            calendar.Load();
            calendar.Setup(m_form, m_tb, QString());
            calendar.Show(true);
            break;
        }
        case 8: {
            Ov_F_Calculator calculator;
            calculator.Load();
            calculator.Setup(m_tb);
            calculator.Show(true);
            break;
        }
        default:
            break;
        }
        Edition_PasteMoveEdit(0, true);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Show_F12Windows"_s, {});
    }
}

void Ov_C_Grid::FocusRecapture(bool bRecapture)
{
    Ov_M::CallScope scope;
    try {
        const platform::Control gc(&fg());
        if (m_nSavedTabIndex == 0)
            m_nSavedTabIndex = qint16(gc.tabIndex());
        m_bFocusRecapture = bRecapture;
        gc.setTabIndex(bRecapture ? 0 : m_nSavedTabIndex);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::FocusRecapture"_s, {});
    }
}

} // namespace OvControls
