// The main window's answers about its child windows, and the loading announcement every
// window makes.
#include "AA_F.h"

#include "AA_M.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/utility/Ov_C_Universal.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace {

// The pointer is one setting, as the screen's was: the hourglass is on or off, however
// many windows asked for it.
bool g_hourglass = false;

void setHourglass(bool on)
{
    if (on == g_hourglass || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    g_hourglass = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

bool AA_F::isOpenedChild(const QString &name) const
{
    const QList<platform::Form *> forms = platform::Form::loadedForms();
    return std::any_of(
        forms.cbegin(), forms.cend(), [&](const platform::Form *f) { return f->Name() == name; });
}

int AA_F::getChildQuantity() const
{
    const QList<platform::Form *> forms = platform::Form::loadedForms();
    return int(std::count_if(
        forms.cbegin(), forms.cend(), [this](const platform::Form *f) { return f != this; }));
}

void AA_F::loadingModule(QWidget *form, bool bLoading)
{
    if (bLoading) {
        setHourglass(true);
        AA_M::oUniversal().App_Trace(form ? form->objectName() : QString(), QString(),
            u"----------- ABIERTO NUEVO FORM -----------"_s);
        if (m_frm)
            m_frm->Status_Panel(0, XX_M_Message::messageText(183), 300);
        // Once, so the text shows while the window builds; no click is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        if (m_frm)
            m_frm->Status_Panel(0, QString());
        setHourglass(false);
    }
}

} // namespace Kivora
