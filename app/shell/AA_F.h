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

    // Child windows: the open-window questions and the loading announcement
    // A loaded window, this one included, has exactly that name (letter case counts).
    bool isOpenedChild(const QString &name) const;
    // The loaded windows besides this one.
    int getChildQuantity() const;
    // Every window calls it at the start of its load (bLoading) and at the end of each
    // activation: the hourglass and the loading text, then both taken away.
    void loadingModule(QWidget *form, bool bLoading);

protected:
    void Form_Unload(int &Cancel) override;

private:
    platform::Bar *m_ab = nullptr;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
