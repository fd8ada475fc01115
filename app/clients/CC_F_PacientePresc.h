#pragma once

#include "platform/widgets/ui/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Etiqueta de Prescripción": a product of the catalogue, a quantity, a date and a detail
// printed on a label for one patient. The patient is the one current when the dialog opens,
// so a pick made elsewhere meanwhile cannot put the label on another animal. Nothing is
// written to the database.
class CC_F_PacientePresc final : public platform::Form
{
    Q_OBJECT

public:
    CC_F_PacientePresc();
    ~CC_F_PacientePresc() override;

    OvControls::Frm *frm() const { return m_frm; }
    qint32 patient() const { return m_patient; }
    // The product chosen, or typed exactly as listed; empty when none.
    QString productName() const;
    void cmdOK_Click();

    QFrame *fr = nullptr;
    QComboBox *cboProductoServicio_SN = nullptr;
    QLineEdit *txtCantidad_TX = nullptr;
    QLineEdit *txtFecha_LD = nullptr;
    QPlainTextEdit *txtDetalle_TX = nullptr;
    QPushButton *cmdOK = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblIdPaciente = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OvControls::Frm *m_frm = nullptr;
    qint32 m_patient = 0;
};

} // namespace Kivora
