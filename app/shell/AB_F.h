#pragma once

#include "platform/widgets/ui/Form.h"

class QFrame;
class QLabel;

namespace OvControls {
class Frm;
}

namespace Kivora {

// The about window: the program's name, version and picture and the company, on a small
// fixed child window of the main window, centred over it.
class AB_F final : public platform::Form
{
    Q_OBJECT

public:
    AB_F();
    ~AB_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    QFrame *frAbout = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblCompany = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The sub-window keeps its size and offers no minimise or maximise button.
    void fixBorder();

    OvControls::Frm *m_frm = nullptr;
    bool m_borderFixed = false;
};

} // namespace Kivora
