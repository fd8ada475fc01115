#pragma once

#include "platform/widgets/ui/Form.h"

namespace platform {
class Bar;
}

namespace OvControls {
class Frm;
}

namespace Kivora {

// The main window: the MDI frame with its form manager and the status band. Its menus,
// tools and periodic tasks come with the main window's own code.
class AA_F final : public platform::MdiForm
{
    Q_OBJECT

public:
    AA_F();
    ~AA_F() override;

    OvControls::Frm *frm() const { return m_frm; }
    platform::Bar *ab() const { return m_ab; }

    // Shows the window maximised, captioned with the company's name.
    void showMain();

protected:
    void Form_Unload(int &Cancel) override;

private:
    platform::Bar *m_ab = nullptr;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
