#pragma once

#include "platform/widgets/ui/Form.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

class ConsultationHost;

// "Datos de la consulta": the header of a consultation. For a new one it only fills the
// current globals (the page stores them); for a stored one it rewrites the row at once, unless
// the list is read-only or stored consultations may not change, where it only shows it.
class CN_F_Datos final : public platform::Form
{
    Q_OBJECT

public:
    explicit CN_F_Datos(ConsultationHost *list);

    OvControls::Frm *frm() const { return m_frm; }
    bool readOnly() const { return m_readOnly; }

    void opEsp_Click(int index);
    void cmdOK_Click();

    QToolButton *opEsp[8] = {};
    QButtonGroup *opEspGroup = nullptr;
    QLineEdit *txtFecha_LD = nullptr;
    QLineEdit *txtHora_HR = nullptr;
    QComboBox *cboEmpleado_SN = nullptr;
    QPlainTextEdit *txtObservaciones_TX = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void choose(int index);

    ConsultationHost *m_list = nullptr;
    OvControls::Frm *m_frm = nullptr;
    bool m_loading = false;
    bool m_readOnly = false;
};

} // namespace Kivora
