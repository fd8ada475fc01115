// The pop-ups a window opens through its form manager.

#include "controls/forms/Frm.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/ChartData.h"
#include "controls/forms/Ov_F_Calculator.h"
#include "controls/forms/Ov_F_Calendar.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Chart.h"
#include "platform/widgets/ui/Form.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

// The pop-up gone, the window that opened it is the one in front again, with its focus.
class BackToHost final
{
public:
    explicit BackToHost(platform::Form *host)
        : m_host(host)
        , m_focus(QApplication::focusWidget())
    { }
    ~BackToHost()
    {
        if (!m_host || !m_host->isLoaded())
            return;
        QWidget *top = m_host->window();
        top->activateWindow();
        if (QMdiSubWindow *sub = m_host->subWindow(); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        if (m_focus && m_focus->isEnabled() && m_focus->window() == top)
            m_focus->setFocus(Qt::PopupFocusReason);
    }
    BackToHost(const BackToHost &) = delete;
    BackToHost &operator=(const BackToHost &) = delete;

private:
    QPointer<platform::Form> m_host;
    QPointer<QWidget> m_focus;
};

} // namespace

QVariant Frm::Show_Calculator(QWidget *oTextboxForResult)
{
    Ov_M::CallScope scope;
    try {
        const BackToHost back(host());
        Ov_F_Calculator calculator;
        calculator.Load();
        calculator.Setup(oTextboxForResult);
        calculator.Show(true);
        return {};
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::Show_Calculator"_s, {});
    }
}

QVariant Frm::Show_Calendar(QWidget *oControlForResult, const QString &sTitle)
{
    Ov_M::CallScope scope;
    try {
        const BackToHost back(host());
        Ov_F_Calendar calendar;
        FormCalend = &calendar;
        calendar.Load();
        calendar.Setup(host(), oControlForResult, sTitle);
        calendar.Show(true);
        FormCalend = nullptr;
        return {};
    } catch (const OvError &e) {
        FormCalend = nullptr;
        Ov_M::Err_Raise(e, u"Frm::Show_Calendar"_s, {});
    }
}

QVariant Frm::Show_Chart(const QString &sFields, const QString &sValues, const QString &sTitle,
    int nType, QWidget *oChart)
{
    // Failures go to the caller: lists of unequal length are its fault (error 5).
    Ov_M::CallScope scope;
    ChartData data;
    if (Ov_M_Form::Chart_FromLists(sFields, sValues, data))
        Ov_M_Form::Chart_Setup(data, sTitle, nType, qobject_cast<ChartBox *>(oChart));
    return {};
}

} // namespace OvControls
