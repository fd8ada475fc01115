#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

class VC_F;

// "Vacuna": one vaccination, new, changed or looked at, opened by the vaccinations list for
// its current row. Saving a vaccination for a known client also enters the patient in the
// day's waiting room.
class VC_F_Detalle final : public platform::Form
{
    Q_OBJECT

public:
    explicit VC_F_Detalle(VC_F *list);
    ~VC_F_Detalle() override;

    OvControls::Frm *frm() const { return m_frm; }

    bool fileDisplay(qint32 id);
    void cboProductoServicio_SN_Click();
    void cmdOK_Click();

    QComboBox *cboProductoServicio_SN = nullptr;
    QLineEdit *txtSerie_TX = nullptr;
    QLineEdit *txtFechaVacunado_LD = nullptr;
    QLineEdit *txtFechaSigVacuna_LD = nullptr;
    QLabel *lblnId = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblIdPaciente = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Consult, or a list whose user may only consult.
    bool consultOnly() const;

    OvControls::Frm *m_frm = nullptr;
    QPointer<VC_F> m_list;
};

} // namespace Kivora
