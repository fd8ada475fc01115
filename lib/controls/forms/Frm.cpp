// The form manager's binding, load, control walk, tick and keys.

#include "controls/forms/Frm.h"

#include "controls/forms/FrmBar.h"
#include "controls/forms/Ov_C_Box.h"
#include "controls/forms/Ov_C_Frame.h"
#include "controls/forms/Ov_C_Resizer.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Ipc.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;
using platform::Err;

namespace {

const QElapsedTimer &beat()
{
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since;
}

// A name with a style suffix: "_" third from the end (txtNombre_TX).
bool isSuffixed(const QString &name)
{
    return name.size() >= 3 && name.at(name.size() - 3) == u'_';
}

void translateToolTip(const Control &c)
{
    const QString tip = c.toolTipText();
    if (!tip.isEmpty())
        c.setToolTipText(Ov_M::Translate(tip));
}

void translateCaption(const Control &c)
{
    const QString caption = c.caption();
    if (!caption.isEmpty())
        c.setCaption(Ov_M::Translate(caption));
}

void translateNodes(QTreeWidgetItem *item)
{
    if (!item->text(0).isEmpty())
        item->setText(0, Ov_M::Translate(item->text(0)));
    for (int i = 0; i < item->childCount(); ++i)
        translateNodes(item->child(i));
}

// Whether a widget is a part of a compound control (a calendar's buttons, a list's editor)
// rather than a text of the window.
bool insideCompound(const QWidget *w, const QWidget *form)
{
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QCalendarWidget *>(p)
            || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || p->inherits("platform::Bar") || p->isWindow())
            return true;
    }
    return false;
}

// A caption drawn with blanks around it (" Entre Fechas") has its row without them.
QString translateKeepingBlanks(const QString &text)
{
    const QString core = text.trimmed();
    if (core.isEmpty() || core.size() == text.size())
        return Ov_M::Translate(text);
    const qsizetype lead = text.indexOf(core);
    return text.left(lead) + Ov_M::Translate(core) + text.mid(lead + core.size());
}

// The texts the window shows on widgets without a control name: the walk over the controls
// never meets them.
void translateUnnamed(platform::Form *form)
{
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->objectName().isEmpty() || platform::Form::of(w) != form || insideCompound(w, form))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty())
                label->setText(translateKeepingBlanks(label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty() && !qobject_cast<QToolButton *>(w))
                button->setText(translateKeepingBlanks(button->text()));
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (!box->title().isEmpty())
                box->setTitle(translateKeepingBlanks(box->title()));
        } else {
            continue;
        }
        if (!w->toolTip().isEmpty())
            w->setToolTip(Ov_M::Translate(w->toolTip()));
    }
}

void translateTabs(QTabWidget *tabs)
{
    for (int i = tabs->count() - 1; i >= 0; --i) {
        if (!tabs->tabText(i).isEmpty())
            tabs->setTabText(i, Ov_M::Translate(tabs->tabText(i)));
    }
    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
}

} // namespace

Frm::Frm(platform::Form *host)
    : QObject(host)
{
    setObjectName(u"Frm"_s);
    Ov_M::CallScope scope;
    try {
        bind();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::Setup"_s, {});
    }
}

Frm::~Frm() = default;

Frm *Frm::of(const QObject *window)
{
    return window ? window->findChild<Frm *>(u"Frm"_s, Qt::FindDirectChildrenOnly) : nullptr;
}

platform::Form *Frm::host() const
{
    if (FormCurrent)
        return FormCurrent;
    return MdiFormCurrent;
}

void Frm::bind()
{
    auto *form = qobject_cast<platform::Form *>(parent());
    if (!form)
        Err::raise(91, u"Object variable or With block variable not set"_s);
    platform::keys::install();
    if (auto *main = qobject_cast<platform::MdiForm *>(form)) {
        MdiFormCurrent = main;
        main->setCaption(Ov_M::Translate(main->Caption()));
        connect(main, &platform::Form::Loaded, this, [this] { loadMain(); });
    } else {
        FormCurrent = form;
        form->setCaption(Ov_M::Translate(form->Caption()));
        // Qt clips children on repaint: no window needs the old warning.
        m_keyPreview = new platform::keys::KeyPreview(form);
        connect(m_keyPreview, &platform::keys::KeyPreview::keyDown, this,
            [this](int &keyCode, int &shift) { onKeyDown(keyCode, shift); });
        connect(m_keyPreview, &platform::keys::KeyPreview::keyPress, this,
            [this](int &keyAscii) { onKeyPress(keyAscii); });
        connect(form, &platform::Form::Loaded, this, [this] { loadOrdinary(); });
        connect(form, &platform::Form::Activated, this, [this] { onActivate(); });
        connect(form, &platform::Form::QueryUnloaded, this,
            [this](int &cancel, int mode) { onQueryUnload(cancel, mode); });
        connect(form, &platform::Form::Unloaded, this, [this](int &cancel) {
            if (cancel == 0)
                onUnload();
        });
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"TimerFrm"_s);
    // Every window ticks on one 10 ms beat of the process, so the timers of all open windows
    // wake the program once, not once each.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_timer->interval() != 10)
            m_timer->setInterval(10);
        tick();
    });
    m_timer->start(10 - int(beat().elapsed() % 10));
}

void Frm::loadMain()
{
    Ov_M::CallScope scope;
    platform::MdiForm *main = MdiFormCurrent;
    Ov_M::OS_SystemResourcesW98(true);
    main->setHeight(9000);
    main->setWidth(12000);
    for (const Control &c : platform::Controls(main)) {
        if (c.kind() == platform::ControlKind::Bar)
            frmbar::translate(qobject_cast<platform::Bar *>(c.widget()));
    }
    m_resizer = std::make_unique<Ov_C_Resizer>();
    m_resizer->Setup(main, {});
    m_statusBar = qobject_cast<platform::Bar *>(Ov_M_Form::Ctl_GetByName(main, u"ab"_s).widget());
}

void Frm::loadOrdinary()
{
    Ov_M::CallScope scope;
    platform::Form *form = FormCurrent;
    m_state = fcs_Loaded;
    // 4305 twips wide by design; compared in pixels, which is all a screen keeps of it.
    m_small = form->BorderStyle() != 2 || twips::px(form->Width()) == twips::px(4305);
    if (m_small) {
        form->setWidth(4300);
        form->setHeight(4300);
    } else {
        form->setHeight(7500);
        const int version = vb::CInt(vb::Val(OvObjects::Ov_M_System::OS_WindowsVersion(true)));
        form->setWidth(version >= 8 ? 9700 : 9600);
    }
    const Ov_M::State &s = Ov_M::state();
    if (m_startupPosition == sp_centerabsolute)
        Ov_M_Form::FormCenter(form, s.aForms[0]);
    else if (m_startupPosition == sp_centerrelative && s.nForms >= 1)
        Ov_M_Form::FormCenter(form, s.aForms[s.nForms - 1]);
    setupControls();
    m_resizer = std::make_unique<Ov_C_Resizer>();
    m_resizer->Setup(form, m_resizeCtlsExcepted);
    m_statusBar
        = qobject_cast<platform::Bar *>(Ov_M_Form::Ctl_GetByName(form, u"statusbar"_s).widget());
    // After the resizer, so a handler of evtAfterResize finds the controls laid out.
    connect(form, &platform::Form::Resized, this, [this] { emit evtAfterResize(); });
}

void Frm::setupControls()
{
    platform::Form *form = FormCurrent;
    QString current;
    try {
        for (const Control &c : platform::Controls(form)) {
            current = c.name();
            const QString type = c.typeName().toUpper();
            bool typed = false;
            if (type == u"TEXTBOX"_s || type == u"COMBOBOX"_s || type == u"LISTBOX"_s
                || type == u"PICTUREBOX"_s) {
                translateToolTip(c);
                typed = true;
            } else if (type == u"LABEL"_s || type == u"CHECKBOX"_s || type == u"COMMANDBUTTON"_s
                || type == u"OPTIONBUTTON"_s) {
                translateToolTip(c);
                translateCaption(c);
                typed = true;
            } else if (type == u"FRAME"_s) {
                translateCaption(c);
                const QString tag = c.tag();
                if (!tag.isEmpty()) {
                    const QStringList parts = tag.split(u'|');
                    if (vb::IsNumeric(parts.at(0))) {
                        auto frame = std::make_unique<Ov_C_Frame>();
                        frame->Setup(c.widget());
                        frame->setExtensibleWidth(vb::CInt(vb::Val(parts.at(0))));
                        // A tag without a second number grows the width only.
                        frame->setExtensibleHeight(
                            parts.size() > 1 ? vb::CInt(vb::Val(parts.at(1))) : 0);
                        m_frames.push_back(std::move(frame));
                    }
                }
            } else if (type == u"SSTAB"_s) {
                translateTabs(qobject_cast<QTabWidget *>(c.widget()));
            } else if (type == u"IMAGE"_s || type == u"SLIDER"_s) {
                translateToolTip(c);
            } else if (type == u"TREEVIEW"_s) {
                auto *tree = qobject_cast<QTreeWidget *>(c.widget());
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    translateNodes(tree->topLevelItem(i));
            } else if (type == u"ACTIVEBAR3"_s) {
                auto *bar = qobject_cast<platform::Bar *>(c.widget());
                if (!m_ab) {
                    m_ab = bar;
                    connect(bar, &platform::Bar::customizeRequested, this,
                        [](const QString &, bool &cancel) { cancel = true; });
                }
                frmbar::translate(bar);
            }
            if (typed && isSuffixed(c.name())) {
                auto box = std::make_unique<Ov_C_Box>();
                box->Setup(form, c.widget());
                box->bF12Windows = m_f12Windows;
                m_fields.push_back(std::move(box));
            }
        }
        translateUnnamed(form);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::SetupControls"_s, u"Control="_s + current);
    }
}

void Frm::tick()
{
    // A handler that lets the loop run must not start a second pass inside the first.
    if (m_inTick)
        return;
    m_inTick = true;
    try {
        const bool ordinary = FormCurrent != nullptr;
        if (!ordinary || FormCurrent->isEnabled()) {
            if (m_timerInterval > 0
                && (!m_timerRaised
                    || platform::Clock::monotonicMs() > m_lastTimerTick + m_timerInterval)) {
                emit evtTimer();
                m_timerRaised = true;
                m_lastTimerTick = platform::Clock::monotonicMs();
            }
            if (ordinary) {
                relayFieldEvents();
                countDown();
            }
        }
        IpcCheckMsg();
    } catch (...) {
        // The tick goes on whatever a handler did.
    }
    m_inTick = false;
}

void Frm::relayFieldEvents()
{
    for (const auto &field : m_fields) {
        if (field->Evt.isEmpty())
            continue;
        const QString evt = field->Evt;
        field->Evt.clear();
        const QStringList parts = evt.split(u'|');
        if (parts.size() < 2)
            continue;
        QString name = field->sControlName();
        const QString &kind = parts.at(1);
        if (kind == u"ButtonPressed"_s)
            emit evtButtonPressed(name);
        else if (kind == u"LostFocus"_s)
            emit evtLostFocus(name);
        else if (kind == u"Click"_s)
            emit evtClick(name);
        else if (kind == u"ItemFound"_s)
            emit evtComboItemFound(name);
        else if (kind == u"DblClick"_s)
            emit evtDblClick();
    }
}

void Frm::countDown()
{
    if (!m_statusBar)
        return;
    if (m_statusTimer0 == 1) {
        frmbar::setPanel(m_statusBar, 0, {});
        m_statusBar->Refresh();
    }
    if (m_statusTimer1 == 1) {
        frmbar::setPanel(m_statusBar, 1, {});
        m_statusBar->Refresh();
    }
    if (m_statusTimer0 != 0)
        --m_statusTimer0;
    if (m_statusTimer1 != 0)
        --m_statusTimer1;
}

void Frm::onActivate()
{
    m_state = fcs_Activated;
    if (FormOwner) {
        if (Frm *owner = Frm::of(FormOwner))
            owner->Status_Clear();
    }
}

void Frm::onUnload()
{
    if (m_ipcListening) {
        Ov_M_Form::Ipc_Hook(FormCurrent, false);
        m_ipcListening = false;
    }
    m_fields.clear();
    m_frames.clear();
    m_resizer.reset();
    if (m_timer)
        m_timer->stop();
}

void Frm::onKeyDown(int &keyCode, int &shift)
{
    try {
        emit evtKeyDown(keyCode, shift);
        if (keyCode == 112 && shift == 2)
            startAdminTool();
    } catch (...) { }
}

void Frm::onKeyPress(int &keyAscii)
{
    try {
        // Ctrl+M arrives as an Enter.
        if (keyAscii == 13 && platform::keys::isDown(77)) {
            keyAscii = 0;
        } else if (keyAscii == 27) {
            keyAscii = 0;
            if (GetFrame() != 0)
                SetFrame(0);
            else
                FormUnload(false);
        }
    } catch (...) { }
}

void Frm::startAdminTool()
{
    const Ov_M::State &s = Ov_M::state();
    if (!s.adminPermission || !s.adminPermission())
        return;
    const QString tool = QDir(s.sPathApp).filePath(u"Exe/kivora-admin"_s);
    QProcess::startDetached(tool, {});
}

} // namespace OvControls
