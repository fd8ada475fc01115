#pragma once

#include "platform/widgets/ui/Form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Fecha": the work date set by hand for the rest of the run. A fixed dialog, child of the
// main window, opened from the date panel of its status bar.
class XX_F_Date final : public platform::Form
{
    Q_OBJECT

public:
    XX_F_Date();
    ~XX_F_Date() override;

    OvControls::Frm *frm() const { return m_frm; }
    void cmdOK_Click();

    QLabel *lblFecha = nullptr;
    QLineEdit *txtDate_LD = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    OvControls::Frm *m_frm = nullptr;
    // What the user last typed. The date box puts back its earlier date when it is left
    // with a text that is no date, and that typed text is the one "Ok" must judge.
    std::optional<QString> m_typed;
};

} // namespace Kivora
