#include "controls/forms/PopupSupport.h"

#include "controls/forms/Ov_M.h"
#include "platform/core/os/Host.h"
#include "platform/widgets/ui/Form.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QWindow>

namespace OvControls::popups {

namespace {

// Fixes the size and finds the owner at the first show, when the window has a handle.
class DialogShow final : public QObject
{
public:
    explicit DialogShow(platform::Form *form)
        : QObject(form)
        , m_form(form)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::Show) {
            m_form->setFixedSize(m_form->size());
            platform::MdiForm *main = platform::MdiForm::instance();
            if (main && main != m_form && m_form->windowHandle() && main->windowHandle())
                m_form->windowHandle()->setTransientParent(main->windowHandle());
        }
        return false;
    }

private:
    platform::Form *m_form;
};

} // namespace

QString iniPath()
{
    const Ov_M::State &s = Ov_M::state();
    if (!s.sPathIni.isEmpty())
        return s.sPathIni;
    const platform::HostApp &app = s.oApp ? *s.oApp : platform::defaultHostApp();
    const QString file = platform::hostSettingsFile(app.exeName() + QStringLiteral(".ini"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    return file;
}

void makeDialog(platform::Form *form)
{
    form->setBorderStyle(3);
    form->setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    new DialogShow(form);
}

} // namespace OvControls::popups
