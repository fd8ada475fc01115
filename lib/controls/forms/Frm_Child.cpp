// The stack of child windows: opening a child with a parameter, and handing its result back
// to its opener when it closes.

#include "controls/forms/Frm.h"

#include "controls/forms/Ov_M.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QCoreApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Err;

namespace {

// The slot of a window on the stack, 0 when it is not there.
int slotOf(const QWidget *window)
{
    const Ov_M::State &s = Ov_M::state();
    for (int i = s.nForms; i >= 1; --i) {
        if (s.aForms[i] == window)
            return i;
    }
    return 0;
}

// The control that had the focus in a window when a child disabled it, to have it back when
// the window is enabled again.
QHash<const QWidget *, QPointer<QWidget>> &focusBeforeChild()
{
    static QHash<const QWidget *, QPointer<QWidget>> table;
    return table;
}

void disableForChild(QWidget *w)
{
    if (w->isEnabled()) {
        QWidget *focus = w->focusWidget();
        focusBeforeChild().insert(w, focus ? QPointer<QWidget>(focus) : QPointer<QWidget>());
    }
    w->setEnabled(false);
}

// Brings a window of the stack in front, active, with its focus where it was.
void bringForward(QWidget *w)
{
    auto *form = qobject_cast<platform::Form *>(w);
    if (!form || !form->isLoaded())
        return;
    if (QMdiSubWindow *sub = form->subWindow()) {
        if (!sub->isVisible())
            return;
        sub->raise();
        if (QMdiArea *area = sub->mdiArea(); area && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
    } else if (form->isVisible()) {
        form->raise();
        form->activateWindow();
    }
    const QPointer<QWidget> focus = focusBeforeChild().value(w);
    if (focus && focus->isEnabled() && focus->isVisibleTo(form))
        focus->setFocus(Qt::OtherFocusReason);
}

// Once the close under way has finished, its unload included: the window's activation then
// finds what the closing one left it, and the workspace has made its own choice already.
void bringForwardLater(QWidget *w)
{
    QPointer<QWidget> later(w);
    QMetaObject::invokeMethod(
        w,
        [later] {
            if (later)
                bringForward(later);
        },
        Qt::QueuedConnection);
}

QWidget *stackTop()
{
    const Ov_M::State &s = Ov_M::state();
    return s.nForms >= 1 ? s.aForms[s.nForms].data() : nullptr;
}

// A click on a window the stack keeps disabled brings the stack's top in front instead.
void watchActivation(QMdiArea *area)
{
    if (!area || area->property("kvStackWatch").toBool())
        return;
    area->setProperty("kvStackWatch", true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow *sub) {
        if (!sub || !sub->widget())
            return;
        QWidget *form = sub->widget();
        const int slot = slotOf(form);
        if (slot == 0 || slot == Ov_M::state().nForms || form->isEnabled())
            return;
        QPointer<QWidget> top(stackTop());
        QMetaObject::invokeMethod(
            sub,
            [top] {
                if (top && top->isEnabled())
                    bringForward(top);
            },
            Qt::QueuedConnection);
    });
}

// Whether a window on the stack above this one was opened by it.
bool hasOpenChild(const platform::Form *form)
{
    const Ov_M::State &s = Ov_M::state();
    for (int i = slotOf(form) + 1; i <= s.nForms; ++i) {
        const Frm *child = s.aForms[i] ? Frm::of(s.aForms[i]) : nullptr;
        if (child && child->FormOwner == form)
            return true;
    }
    return false;
}

} // namespace

bool Frm::FormChild(platform::Form *oFormChild, const QString &sParam_new)
{
    Ov_M::CallScope scope;
    try {
        if (!oFormChild)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        Ov_M::State &s = Ov_M::state();
        if (s.nForms >= Ov_M::kMaxChildForms) {
            oFormChild->deleteLater();
            return false;
        }
        ++s.nForms;
        s.aForms[s.nForms] = oFormChild;
        // Asking loads the child: its load finds it on top of the stack, so it can centre
        // itself over its opener, and finds its parameter and owner still unset.
        if (oFormChild->MDIChild()) {
            Frm *child = Frm::of(oFormChild);
            if (child) {
                child->sParam = sParam_new;
                child->FormOwner = host();
            }
            for (int i = 1; i <= s.nForms; ++i) {
                QWidget *w = s.aForms[i];
                if (w && w->objectName() != oFormChild->objectName())
                    disableForChild(w);
            }
            if (platform::MdiForm *main = platform::MdiForm::instance())
                watchActivation(main->area());
        } else {
            platform::ui::MsgBox(oFormChild->Name() + u" must be MdiChild."_s,
                platform::ui::vbOKOnly, u"Frm:FormChild"_s);
        }
        if (Frm *child = Frm::of(oFormChild); child && child->m_showAfterOpener) {
            // Posted: shown (and so activated) when the event loop next runs. A child unloaded
            // or released before then is not shown.
            QPointer<platform::Form> later(oFormChild);
            QMetaObject::invokeMethod(
                oFormChild,
                [later] {
                    if (later && later->isLoaded())
                        later->Show(false);
                },
                Qt::QueuedConnection);
            return true;
        }
        oFormChild->Show(false);
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::FormChild"_s, {});
    }
}

void Frm::onQueryUnload(int &cancel, int unloadMode)
{
    if (cancel != 0)
        return;
    // A window that was never activated stays open, unless the main window is closing.
    if (m_state == fcs_Loaded && unloadMode != platform::vbFormMDIForm) {
        cancel = 1;
        return;
    }
    platform::Form *form = FormCurrent;
    // An owner stays while its child is open, unless the program is closing; the child comes
    // forward, so the user sees why.
    if (unloadMode != platform::vbFormMDIForm && hasOpenChild(form)) {
        cancel = 1;
        if (QWidget *top = stackTop(); top && top->isEnabled())
            bringForward(top);
        return;
    }
    form->outerWidget()->hide();
    QCoreApplication::processEvents();

    Ov_M::State &s = Ov_M::state();
    if (const int slot = slotOf(form)) {
        const bool wasTop = slot == s.nForms;
        for (int i = slot; i < s.nForms; ++i)
            s.aForms[i] = s.aForms[i + 1];
        s.aForms[s.nForms] = nullptr;
        --s.nForms;
        focusBeforeChild().remove(form);
        // Windows above a closed one keep their order; only the new top is enabled, and it
        // is the window the user works in now.
        if (wasTop && s.nForms >= 1 && s.aForms[s.nForms]) {
            QWidget *top = s.aForms[s.nForms];
            top->setEnabled(true);
            if (unloadMode != platform::vbFormMDIForm)
                bringForwardLater(top);
        }
    }

    Frm *owner = FormOwner ? Frm::of(FormOwner) : nullptr;
    if (!owner)
        return;
    owner->sParam = sParam;
    const bool cancelled = !(unloadMode == platform::vbFormCode && !platform::keys::isDown(27));
    owner->Raise_evtAfterChild(cancelled, form->Name());
}

void Frm::Raise_evtAfterChild(bool bCancelled, const QString &sFormUnloaded)
{
    Ov_M::CallScope scope;
    QString result = sParam.isEmpty() ? sFormUnloaded : sParam;
    emit evtAfterChild(result, bCancelled);
}

void Frm::FormUnload(bool bUseApi)
{
    platform::Form *form = FormCurrent;
    if (!form)
        return;
    try {
        if (bUseApi) {
            form->outerWidget()->hide();
            QCoreApplication::processEvents();
            QMetaObject::invokeMethod(form->outerWidget(), &QWidget::close, Qt::QueuedConnection);
        } else {
            form->Unload();
        }
    } catch (...) { }
}

} // namespace OvControls
