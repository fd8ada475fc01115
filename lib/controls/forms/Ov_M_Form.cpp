// The helpers on one control: focus, selection, line limit, keys and the drawing pad.

#include "controls/forms/Ov_M_Form.h"

#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/widgets/ui/Keys.h"

#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Form.h"
#include <QCoreApplication>
#include <QMetaObject>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace OvControls::Ov_M_Form {

namespace keys = platform::keys;

using namespace Qt::StringLiterals;
using platform::Control;
namespace vb = platform::vb;

namespace detail {

QWidget *widgetOf(const Control &ctl)
{
    if (ctl.isNull())
        vb::Raise(91);
    return ctl.widget();
}

QWidget *windowOf(QWidget *frm)
{
    if (!frm)
        vb::Raise(91);
    return frm;
}

QWidget *formOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<platform::Form *>(p))
            return p;
    }
    return w ? w->window() : nullptr;
}

QString upperType(const Control &ctl)
{
    return ctl.typeName().toUpper();
}

bool containerIndexIs(const Control &container, double n)
{
    const std::optional<int> index = container.index();
    if (!index)
        vb::Raise(platform::vberr::ObjectNotAnArray);
    return *index == n;
}

void setFocusOn(QWidget *w)
{
    QWidget *form = formOf(w);
    if (w != form && (!w->isVisibleTo(form) || !w->isEnabledTo(form)))
        vb::Raise(5);
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace detail

using namespace detail;

namespace {

constexpr int kKeyWaitMs = 10000;

// Last point of the drawing pad; one for the process.
float g_lastX = 0;
float g_lastY = 0;

QTextDocument *documentOf(QWidget *w)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->document();
    if (auto *r = qobject_cast<QTextEdit *>(w))
        return r->document();
    return nullptr;
}

// The lines the box shows, a wrapped paragraph counting each of its lines.
int lineCount(QWidget *w)
{
    QTextDocument *doc = documentOf(w);
    if (!doc) {
        if (qobject_cast<QLineEdit *>(w))
            return 1;
        vb::Raise(platform::vberr::NotSupported);
    }
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    int n = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        // Asking for its rectangle lays out a block that has not been laid out yet.
        layout->blockBoundingRect(block);
        n += std::max(1, block.layout()->lineCount());
    }
    return std::max(1, n);
}

} // namespace

bool Focus(const Control &Ctl, bool bForce)
{
    QWidget *w = widgetOf(Ctl);
    const bool can = Ctl.visible() && Ctl.enabled();
    const bool buttonUp = keys::asyncKeyState(keys::vbKeyLButton) == 0;
    if (!can || !(bForce || buttonUp))
        return false;
    setFocusOn(w);
    return true;
}

bool SelectText(const Control &Ctl, const QString &sText)
{
    widgetOf(Ctl);
    if (!Ctl.visible() || !Ctl.enabled())
        return false;
    Ctl.setValue(sText);
    const int at = vb::InStr(1, vb::CStr(Ctl.value()), sText);
    if (at == 0)
        return false;
    Ctl.setSelStart(at - 1);
    Ctl.setSelLength(static_cast<int>(sText.size()));
    return true;
}

void Key_WaitRelease(int nVirtualKey)
{
    // A key event waits for nothing: its release is another event.
    if (keys::insideInputEvent())
        return;
    const QDeadlineTimer deadline(kKeyWaitMs);
    // Wakes the loop to look at the key again when no message comes.
    QTimer poll;
    poll.start(10);
    while (keys::asyncKeyState(nVirtualKey) != 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Ctl_Redraw(const Control &Ctl, bool bLock)
{
    QWidget *w = widgetOf(Ctl);
    if (bLock) {
        w->setUpdatesEnabled(false);
        return;
    }
    w->setUpdatesEnabled(true);
    w->update();
}

qint32 Tb_LimitLines(const Control &Tb, qint32 nLines)
{
    try {
        QWidget *w = widgetOf(Tb);
        int n = lineCount(w);
        if (nLines == 0)
            return n;
        while (n - nLines >= 1) {
            QString text = Tb.text();
            if (n - nLines > 1) {
                // Pasted, or the box narrowed: keep the share of the text that fits.
                const int keep
                    = static_cast<int>(vb::RoundHalfEven(static_cast<double>(text.size()) / n));
                Tb.setText(text.left(keep));
                Tb.setSelStart(keep);
                return 1;
            }
            if (text.isEmpty())
                vb::Raise(5);
            text.chop(text.endsWith(u"\r\n"_s) ? 2 : 1);
            Tb.setText(text);
            Tb.setSelStart(static_cast<int>(text.size()));
            n = lineCount(w);
        }
        return 1;
    } catch (const OvError &) {
        return 0;
    }
}

bool Ctl_FindNext(const Control &Ctl, const QString &sText)
{
    QWidget *w = widgetOf(Ctl);
    const int at = vb::InStr(Ctl.selStart() + 2, Ctl.text(), sText, true);
    if (at > 0) {
        Ctl.setSelStart(at - 1);
        Ctl.setSelLength(static_cast<int>(sText.size()));
    } else {
        Ctl.setSelStart(0);
        Ctl.setSelLength(0);
    }
    setFocusOn(w);
    return at > 0;
}

void SSTab_WizardStyle(const Control &Tab, float nTabChoosed, const QString &sTabCaption)
{
    auto *tabs = qobject_cast<QTabWidget *>(widgetOf(Tab));
    if (!tabs)
        vb::Raise(platform::vberr::NotSupported);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, static_cast<float>(i) == nTabChoosed);
    const int chosen = vb::CInt(static_cast<double>(nTabChoosed));
    if (chosen < 0 || chosen >= tabs->count())
        vb::Raise(platform::vberr::InvalidPropertyValue);
    tabs->setCurrentIndex(chosen);
    // One tab to a row, as wide as the row.
    tabs->tabBar()->setExpanding(true);
    if (!sTabCaption.isEmpty())
        tabs->setTabText(chosen, sTabCaption);
    Tab.setTabStop(false);
    // The tab bar is what Tab would reach.
    QTabBar *bar = tabs->tabBar();
    bar->setFocusPolicy(Qt::FocusPolicy(bar->focusPolicy() & ~Qt::TabFocus));
}

void Pb_Draw(PbCanvas &Pb, float X, float Y, int nDrawWidth, qint64 nColor, bool bReset)
{
    Pb.setDrawWidth(nDrawWidth);
    if (bReset) {
        g_lastX = 0;
        g_lastY = 0;
        return;
    }
    if (g_lastX > 0)
        Pb.line(g_lastX, g_lastY, X, Y, nColor);
    else
        Pb.point(X, Y, nColor);
    g_lastX = X;
    g_lastY = Y;
}

qint16 UserInput(const Control &Ctl)
{
    qint16 result = 0;
    for (int vk = 0; vk <= 255; ++vk) {
        const int state = keys::asyncKeyState(vk);
        if ((state & 0x8000) != 0 || (state & 1) != 0)
            result = static_cast<qint16>(vk);
    }
    if (Ctl.isNull())
        return result;
    QWidget *form = formOf(Ctl.widget());
    QWidget *active = nullptr;
    if (auto *f = qobject_cast<platform::Form *>(form)) {
        active = f->ActiveControl();
    } else if (form) {
        for (QWidget *w = form->focusWidget(); w && w != form && !active; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
                active = w;
        }
    }
    if (!active)
        return 0;
    if (vb::CStr(Control(active).value()).toUpper() != vb::CStr(Ctl.value()).toUpper())
        return 0;
    return result;
}

void Key_EnterToTab(qint16 &KeyCode)
{
    if (KeyCode != keys::vbKeyReturn)
        return;
    // As SendKeys did, the keystroke reaches the focused control after the running handler.
    const bool backwards = keys::asyncKeyState(keys::vbKeyShift) != 0;
    QMetaObject::invokeMethod(
        qApp, [backwards] { keys::sendTab(backwards); }, Qt::QueuedConnection);
    KeyCode = 0;
}

Control Ctl_GetByName(QWidget *Frm, const QString &sName)
{
    const QString wanted = sName.toUpper();
    for (const Control &ctl : platform::Controls(windowOf(Frm))) {
        if (ctl.name().toUpper() == wanted)
            return ctl;
    }
    return {};
}

} // namespace OvControls::Ov_M_Form
