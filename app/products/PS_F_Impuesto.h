#pragma once

#include "platform/widgets/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace OvControls {
class Frm;
} // namespace OvControls

namespace Kivora {

// "Modificar impuestos": sets one tax rate on the products among the items the catalogue's
// list selected at its last full load; services keep theirs.
class PS_F_Impuesto final : public platform::Form
{
    Q_OBJECT

public:
    PS_F_Impuesto();
    ~PS_F_Impuesto() override;

    OvControls::Frm *frm() const { return m_frm; }

    void cmdOK_Click();
    int changedRows() const { return m_changed; }

    QLineEdit *txtPorcentaje1_PN = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    OvControls::Frm *m_frm = nullptr;
    int m_changed = 0;
};

} // namespace Kivora
