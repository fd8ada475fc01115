// The stack of child windows: opening a child with a parameter, and handing its result back
// to its opener when it closes.

#include "controls/forms/Frm.h"

#include "controls/forms/Ov_M.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QCoreApplication>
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
                    w->setEnabled(false);
            }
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
    form->outerWidget()->hide();
    QCoreApplication::processEvents();

    Ov_M::State &s = Ov_M::state();
    if (const int slot = slotOf(form)) {
        const bool wasTop = slot == s.nForms;
        for (int i = slot; i < s.nForms; ++i)
            s.aForms[i] = s.aForms[i + 1];
        s.aForms[s.nForms] = nullptr;
        --s.nForms;
        // Windows above a closed one keep their order; only the new top is enabled.
        if (wasTop && s.nForms >= 1 && s.aForms[s.nForms])
            s.aForms[s.nForms]->setEnabled(true);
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
