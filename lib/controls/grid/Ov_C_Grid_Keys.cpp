// The grid's keys, the host toolbar's actions and the key help; and where the grid control's
// events are bound to their handlers.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
namespace keys = platform::keys;

namespace OvControls {

namespace {

constexpr int kKeyF12 = 123;

// The control drops what its event handler raised: the handlers that trap have reported it.
template <typename Handler> void fromControl(Handler &&handler)
{
    try {
        handler();
    } catch (const OvError &) { }
}

// The host's first show paints the grid once, as a resize burst does.
class FirstShow final : public QObject
{
public:
    FirstShow(QObject *parent, std::function<void()> onShow)
        : QObject(parent)
        , m_onShow(std::move(onShow))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_done) {
            m_done = true;
            m_onShow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onShow;
    bool m_done = false;
};

// Clears bInDoAction on every way out.
class Running final
{
public:
    explicit Running(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Running() { m_flag = false; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    bool &m_flag;
};

} // namespace

void Ov_C_Grid::connectGridEvents()
{
    keys::install();
    platform::FlexGrid *g = m_fg;
    using platform::FlexGrid;
    connect(g, &FlexGrid::GotFocus, this, [this] { fromControl([this] { Fg_GotFocus(); }); });
    connect(g, &FlexGrid::LostFocus, this, [this] { fromControl([this] { Fg_LostFocus(); }); });
    connect(g, &FlexGrid::Click, this, [this] { fromControl([this] { Fg_Click(); }); });
    connect(g, &FlexGrid::DblClick, this, [this] { fromControl([this] { Fg_DblClick(); }); });
    connect(g, &FlexGrid::KeyDown, this,
        [this](int &KeyCode, int &Shift) { fromControl([&] { Fg_KeyDown(KeyCode, Shift); }); });
    connect(g, &FlexGrid::KeyPress, this,
        [this](int &KeyAscii) { fromControl([&] { Fg_KeyPress(KeyAscii); }); });
    connect(g, &FlexGrid::KeyUp, this,
        [this](int &KeyCode, int &Shift) { fromControl([&] { Fg_KeyUp(KeyCode, Shift); }); });
    connect(g, &FlexGrid::MouseDown, this, [this](int Button, int Shift, double x, double y) {
        fromControl([&] { Fg_MouseDown(Button, Shift, x, y); });
    });
    connect(g, &FlexGrid::MouseMove, this, [this](int Button, int Shift, double x, double y) {
        fromControl([&] { Fg_MouseMove(Button, Shift, x, y); });
    });
    connect(g, &FlexGrid::MouseUp, this, [this](int Button, int Shift, double x, double y) {
        fromControl([&] { Fg_MouseUp(Button, Shift, x, y); });
    });
    connect(
        g, &FlexGrid::RowColChange, this, [this] { fromControl([this] { Fg_RowColChange(); }); });
    connect(g, &FlexGrid::LeaveCell, this, [this] { fromControl([this] { Fg_LeaveCell(); }); });
    connect(g, &FlexGrid::Scroll, this, [this] { fromControl([this] { Fg_Scroll(); }); });
    connect(g, &FlexGrid::MouseWheel, this,
        [this](int delta, int Shift) { fromControl([&] { Fg_MouseWheel(delta, Shift); }); });

    if (!m_scrollTimer) {
        m_scrollTimer = new QTimer(this);
        m_scrollTimer->setObjectName(sControlName + u"_scrolltimer"_s);
        m_scrollTimer->setInterval(30);
        connect(m_scrollTimer, &QTimer::timeout, this, [this] { scrollTick(); });
    }
    if (!m_paintTimer) {
        m_paintTimer = new QTimer(this);
        m_paintTimer->setObjectName(sControlName + u"_painttimer"_s);
        m_paintTimer->setSingleShot(true);
        m_paintTimer->setInterval(0);
        connect(m_paintTimer, &QTimer::timeout, this,
            [this] { fromControl([this] { FormCurrent_Paint(); }); });
    }
    if (m_form) {
        m_form->installEventFilter(new FirstShow(this, [this] {
            if (m_paintTimer)
                m_paintTimer->start();
        }));
    }
}

void Ov_C_Grid::Fg_KeyDown(int &KeyCode, int &Shift)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0 && KeyCode != keys::vbKeyInsert && KeyCode != keys::vbKeySpace
            && KeyCode != keys::vbKeyReturn)
            return;
        const bool editable = m_nGridType == gt_Editable;
        const bool frameShown = !m_frameCk.isNull() && !m_frameCk->isHidden();
        switch (KeyCode) {
        case keys::vbKeyEscape:
            if (frameShown)
                Fusion();
            else
                Editing(false);
            break;
        case keys::vbKeyReturn:
            if (m_bEditing) {
                if (!Edition_PasteMoveEdit(0, true))
                    Edition_PasteMoveEdit(Shift == keys::vbShiftMask ? 2 : 1, true);
            } else {
                if (frameShown)
                    Fusion();
                else
                    Edition_PasteMoveEdit(0, true);
                qint16 key = qint16(KeyCode);
                Ov_M_Form::Key_EnterToTab(key);
                KeyCode = key;
            }
            break;
        case keys::vbKeySpace:
            if (g.rows() == 0) {
                const QString sql = SQL();
                if (!sql.isEmpty())
                    pageDisplay(0, -1, sql);
            } else if (editable) {
                Editing(Shift == keys::vbCtrlMask ? !m_bPrioritizeEdition : m_bPrioritizeEdition);
            } else if (!g.textMatrix(g.row(), 1).isEmpty()) {
                // Ctrl turns the preferred operation into the other one.
                const bool edit = (Shift == keys::vbCtrlMask) != m_bPrioritizeEdition;
                Throw_RecOperation(edit ? rop_Edit : rop_Consult);
            } else {
                Throw_RecOperation(rop_Insert);
            }
            break;
        case keys::vbKeyInsert: {
            if (g.rows() == 0)
                pageDisplay(0, -1, SQL());
            Page_Movement(keys::vbKeyEnd);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            qint32 last = g.rows() - 1;
            Page_RowSelect(last);
            if (editable)
                Editing(true);
            else
                Throw_RecOperation(rop_Insert);
            break;
        }
        case keys::vbKeyDelete:
            Throw_RecOperation(rop_Delete);
            break;
        default:
            break;
        }
        Throw_RecInfo();
        qint32 row = g.row();
        emit evtKeyUp(KeyCode, Shift, row);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Fg_KeyDown"_s, {});
    }
}

// Paging keys act on release, once the control has had its own move.
void Ov_C_Grid::Fg_KeyUp(int &KeyCode, int &Shift)
{
    Q_UNUSED(Shift)
    Page_Movement(KeyCode);
    if (KeyCode == kKeyF12)
        Show_Options(MouseCol());
}

void Ov_C_Grid::Fg_KeyPress(int &KeyAscii)
{
    KeyAscii_Filter(KeyAscii);
    m_bCkUserAction = true;
}

// The host toolbar's buttons: the keys they stand for, scrolling while the button is held, a
// reload, the options.
void Ov_C_Grid::DoAction(eGridAction Action)
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (g.rows() == 0) {
            if (Action == ga_refresh) {
                SendData_Db_To_Grid();
                Focus(true);
            }
            return;
        }
        const Running running(m_bInDoAction);
        if (!FocusInAnyGridCtl())
            Focus(true);
        m_bCkUserAction = true;
        int key = 0;
        int shift = 0;
        switch (Action) {
        case ga_add:
            Fusion();
            key = keys::vbKeyInsert;
            Fg_KeyDown(key, shift);
            break;
        case ga_delete:
            Fusion();
            key = keys::vbKeyDelete;
            Fg_KeyDown(key, shift);
            break;
        case ga_edit:
            key = keys::vbKeySpace;
            shift = m_bPrioritizeEdition ? 0 : keys::vbCtrlMask;
            Fg_KeyDown(key, shift);
            break;
        case ga_consult:
            if (nId(rp_Current) > 0 || m_nGridType == gt_Editable) {
                key = keys::vbKeySpace;
                shift = m_bPrioritizeEdition ? keys::vbCtrlMask : 0;
                Fg_KeyDown(key, shift);
            }
            break;
        case ga_scrollup:
            Fusion();
            ScrollData(4);
            break;
        case ga_scrolldown:
            Fusion();
            ScrollData(3);
            break;
        case ga_scrollleft:
            Fusion();
            ScrollData(2);
            break;
        case ga_scrollright:
            Fusion();
            ScrollData(1);
            break;
        case ga_cancel:
            m_nPendingReload = 0;
            Focus(true);
            break;
        case ga_refresh:
            SendData_Db_To_Grid();
            Focus(true);
            break;
        case ga_options:
            Show_Options(MouseCol());
            break;
        case ga_none:
            break;
        }
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::DoAction"_s, {});
    }
}

void Ov_C_Grid::Focus(bool bRefresh)
{
    Q_UNUSED(bRefresh)
    Ov_M::CallScope scope;
    try {
        const platform::Control gc(&fg());
        if (gc.enabled() && gc.visible())
            fg().setFocus(Qt::OtherFocusReason);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Focus"_s, {});
    }
}

// Panel 1 of the host's status bar for two seconds: what the keys do here now.
void Ov_C_Grid::KeysHelp_Show()
{
    Frm *frm = Frm::of(m_form);
    if (!frm || m_fg.isNull())
        return;
    QString text;
    if (const std::optional<int> tab = containerTab()) {
        if (nInTab == -1)
            Show_DevWarning(9);
        else if (*tab == nInTab)
            text = u"F12: Opciones"_s;
    } else if (m_fg->rows() > 0) {
        text = m_bEditing ? u"Intro: Validar y Mover"_s : u"F12: Opciones"_s;
    }
    frm->Status_Panel(1, text, 200);
}

std::optional<int> Ov_C_Grid::containerTab() const
{
    const platform::Control container = platform::Control(m_fg.data()).container();
    if (container.isNull() || container.typeName().compare(u"SSTab"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return container.value().toInt();
}

qint16 Ov_C_Grid::MouseRow() const
{
    return qint16(fg().mouseRow());
}

qint16 Ov_C_Grid::MouseCol() const
{
    return qint16(fg().mouseCol());
}

} // namespace OvControls
