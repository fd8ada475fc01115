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

    // Background, window arrangement and the information boxes
public:
    // The picture sFile of the Background folder behind the child windows (none when there
    // is no such file); an empty sFile stretches the current picture to the window again.
    void setBackground(const QString &sFile);
    // The picture named by [Console] Background, as the window loads.
    void loadBackground();
    void chooseBackground();
    // 0 cascade, 1 close every child window, 2 centre them, 3 the standard size.
    void arrangeWindows(int nMode);
    void showConnections();
    void showPublicIp();
    void Frm_evtAfterChild(QString &sParam, bool &bCancelled);
    void MDIForm_Resize();
    // The address a public-address page gives; empty when it gives none.
    static QString publicAddressOf(const QString &page);
    // This PC's own address on its network.
    static QString localAddress();

private:
    class Windows;
    void initWindows();
    Windows *m_windows = nullptr;
};

} // namespace Kivora
