#pragma once

// What the form manager's tests share: an installation with a small translation table, a
// real database object that translates without connecting, the control library set up on
// them with a main window, and windows built in code as the program builds them.

#include "installation.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

namespace frmtest {

using namespace Qt::StringLiterals;

// Spanish;English;Portuguese;Catalan
inline const QString kLang
    = u"Clientes;Clients;Clientes;Clients\r\n"
      u"Nombre;Name;Nome;Nom\r\n"
      u"Aceptar;OK;Aceitar;Acceptar\r\n"
      u"Ficha;Record;Ficha;Fitxa\r\n"
      u"Notas;Notes;Notas;Notes\r\n"
      u"Ayuda;Help;Ajuda;Ajuda\r\n"
      u"Datos;Data;Dados;Dades\r\n"
      u"Guardado;Saved;Gravado;Desat\r\n"
      u"Calendario;Calendar;Calendário;Calendari\r\n"
      u"enero;january;janeiro;gener\r\n"
      u"junio;june;junho;juny\r\n"
      u"IVA;VAT;IVA;IVA\r\n"
      u"Por favor, ingrese el nuevo valor.;Please enter the new value.;"
      u"Por favor, insira o novo valor.;Si us plau, introduïu el nou valor.\r\n"_s;

// The library set up over an installation in English, with a main window shown.
class Library final
{
public:
    explicit Library(const QString &ini = u"[Console]\r\nLang=en\r\n"_s)
        : inst(ini)
    {
        platform::ui::TestHook::enable();
        platform::ui::TestHook::clear();
        inst.writeLang(kLang);
        OvObjects::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath());
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        ado->Translate_Setup();
        main = std::make_unique<platform::MdiForm>();
        main->setObjectName(u"mdiMain"_s);
        OvControls::Ov_M::state() = {};
        OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
            inst.root, inst.iniPath(), ado.get(), main.get());
        main->resize(1200, 800);
        main->Show();
    }
    ~Library()
    {
        // Every window the test made and left, loaded or not (MDI children go with the main
        // window). Windows a test keeps on its stack are gone by now: they come after this.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<platform::Form *>(w) && w != main.get())
                delete w;
        }
        main.reset();
        OvControls::Ov_M::state() = {};
    }

    testsupport::Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    std::unique_ptr<platform::MdiForm> main;
};

// Stops a form manager's own timer, so a test drives its ticks one by one.
inline void stopTicks(OvControls::Frm *frm)
{
    frm->findChild<QTimer *>(u"TimerFrm"_s)->stop();
}

// A window of the program: caption first, then its form manager, then the controls.
class Window : public platform::Form
{
public:
    explicit Window(const QString &name, const QString &caption = u"Clientes"_s, bool mdi = true)
    {
        setObjectName(name);
        setCaption(caption);
        setMDIChild(mdi);
        frm = new OvControls::Frm(this);
    }
    OvControls::Frm *frm = nullptr;
    int activations = 0;
    QString stateInFirstActivate;
    QString paramInLoad = u"unset"_s;

protected:
    void Form_Load() override { paramInLoad = frm->sParam; }
    void Form_Activate() override
    {
        if (activations++ == 0)
            stateInFirstActivate
                = frm->FormCurrentState() == OvControls::fcs_Loaded ? u"loaded"_s : u"activated"_s;
    }
};

} // namespace frmtest
