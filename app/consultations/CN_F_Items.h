#pragma once

#include "platform/widgets/ui/Form.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

class ConsultationHost;

// "Items Facturables": the products and services billed by default for the consultation's
// type, by group; the ticked ones become invoice lines ("cnsrec") or delivery-note lines
// ("cnsinv") of the consultation's client and patient, all of them or none.
class CN_F_Items final : public platform::Form
{
    Q_OBJECT

public:
    explicit CN_F_Items(ConsultationHost *list);

    OvControls::Frm *frm() const { return m_frm; }

    void LoadListbox();
    // Writes the ticked items' lines in one unit; false when it was rolled back.
    bool addPS();
    void cmdAddCancel_Click(int index);
    void ckSeleccionarTodos_TX_Click();

    QComboBox *cboGrupo_TX = nullptr;
    QListWidget *lsItems_TX = nullptr;
    QCheckBox *ckSeleccionarTodos_TX = nullptr;
    QPushButton *cmdAddCancel[2] = {};

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    OvControls::Frm *m_frm = nullptr;
    bool m_loaded = false;
};

} // namespace Kivora
