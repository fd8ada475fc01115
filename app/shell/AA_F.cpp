#include "AA_F.h"

#include "AA_M.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "platform/widgets/ui/Bar.h"

namespace Kivora {

using namespace Qt::StringLiterals;

AA_F::AA_F()
{
    setObjectName(u"AA_F"_s);
    setCaption(u"Kivora Windows"_s);
    m_ab = new platform::Bar(this);
    m_ab->setObjectName(u"ab"_s);
    m_ab->addBand(u"Status"_s, platform::BandKind::Status);
    m_ab->addTool(u"Status"_s, u"pnDescripcion"_s, {});
    m_ab->addTool(u"Status"_s, u"pnSucursal"_s, u"Sucursal"_s);
    m_ab->addTool(u"Status"_s, u"pnUsuario"_s, u"Usuario"_s);
    m_ab->addTool(u"Status"_s, u"pnFecha"_s, u"Fecha"_s);
    m_ab->addTool(u"Status"_s, u"pnNet"_s, u"Conexión"_s);
    m_ab->addTool(u"Status"_s, u"pnInet"_s, u"Internet"_s);
    buildBar();
    m_frm = new OvControls::Frm(this);
    initPeriodicTasks();
    initWindows();
    // The modules of the menus and tools, and the reminders at every activation.
    launcher = [](const QString &sModuleKey, const QString &sParam) {
        XX_M_Module::ShellMod(sModuleKey, sParam);
    };
    remindersCheck = [this] { showReminders(); };
}

AA_F::~AA_F() = default;

void AA_F::showMain()
{
    setCaption(u"Kivora Windows - "_s + AA_M::g().sNombreEmpresa);
    Show();
    setFormState(platform::FormState::Maximized);
}

void AA_F::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    if (!AA_M::ending())
        AA_M::Finish(false);
}

} // namespace Kivora
