// The helpers on a whole window: kept on top, centred over its owner.

#include "controls/forms/Ov_M_Form.h"

#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QWidget>

#include <cmath>

namespace OvControls::Ov_M_Form {

using namespace detail;

namespace {

// Outer geometry in twips: a form's own, else the frame of a window or a widget's rectangle.
struct Outer
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

Outer outerOf(QWidget *w)
{
    if (auto *f = qobject_cast<platform::Form *>(w))
        return { double(f->Left()), double(f->Top()), double(f->Width()), double(f->Height()) };
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    return { double(twips::toTwips(r.x())), double(twips::toTwips(r.y())),
        double(twips::toTwips(r.width())), double(twips::toTwips(r.height())) };
}

void moveOuter(QWidget *w, double left, double top)
{
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    if (auto *f = qobject_cast<platform::Form *>(w))
        f->Move(x, y);
    else
        w->move(twips::px(x), twips::px(y)); // a window's move places its frame
}

bool inNormalState(QWidget *w)
{
    if (auto *f = qobject_cast<platform::Form *>(w))
        return f->formState() == platform::FormState::Normal;
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace

void FormOnTop(QWidget *Frm, bool bOnTop)
{
    QWidget *window = windowOf(Frm);
    auto *form = qobject_cast<platform::Form *>(window);
    QWidget *outer = form ? form->outerWidget() : window->window();
    if (outer->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == bOnTop)
        return;
    // Changing a window's flags hides it; it comes back where it was, as large as it was.
    const bool shown = outer->isVisible();
    const QRect geometry = outer->geometry();
    outer->setWindowFlag(Qt::WindowStaysOnTopHint, bOnTop);
    outer->setGeometry(geometry);
    if (shown)
        outer->show();
}

void FormCenter(QWidget *Frm, QWidget *oFormOwner)
{
    if (!oFormOwner)
        return;
    QWidget *window = windowOf(Frm);
    if (!inNormalState(window))
        return;
    const Outer me = outerOf(window);
    const Outer owner = outerOf(oFormOwner);
    if (qobject_cast<platform::MdiForm *>(oFormOwner)) {
        // Inside the workspace, a little above the middle: the bars take the rest.
        moveOuter(window, (owner.width - me.width) / 2, (0.86 * owner.height - me.height) / 2);
    } else {
        moveOuter(window, owner.left + (owner.width - me.width) / 2,
            owner.top + (owner.height - me.height) / 2);
    }
}

} // namespace OvControls::Ov_M_Form
