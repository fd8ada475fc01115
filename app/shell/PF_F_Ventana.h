#pragma once

#include "platform/widgets/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Tamaño de Ventanas": the size, in twips, that the child windows take, kept in [Console]
// FormSizeH and FormSizeW. A fixed dialog, child of the main window, which arranges its
// children to the stored size whenever it closes.
class PF_F_Ventana final : public platform::Form
{
    Q_OBJECT

public:
    PF_F_Ventana();
    ~PF_F_Ventana() override;

    OvControls::Frm *frm() const { return m_frm; }
    void cmdSizeNormal_Click();
    void cmdSizeBig_Click();
    // Index 0 adds 10 per cent to both sizes, index 1 adds 20.
    void cmdPorcentaje_Click(int Index);
    void cmdOK_Click();

    QFrame *frGral = nullptr;
    QLineEdit *txtVentanaAlto_NU = nullptr;
    QLineEdit *txtVentanaAncho_NU = nullptr;
    QPushButton *cmdSizeNormal = nullptr;
    QPushButton *cmdSizeBig = nullptr;
    QPushButton *cmdPorcentaje[2] = {};
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    QLineEdit *addBox(const QString &name, const QString &caption, int top);
    QPushButton *addButton(
        QWidget *parent, const QString &name, const QString &caption, int left, int top, int width);

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
