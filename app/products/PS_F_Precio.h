#pragma once

#include "platform/widgets/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace OvControls {
class Frm;
} // namespace OvControls

namespace Kivora {

class BulkChangeList;

// "Modificar precios": raises or lowers the three tariffs' base prices of the items the
// catalogue's list selected at its last full load, by a percentage per tariff.
class PS_F_Precio final : public platform::Form
{
    Q_OBJECT

public:
    PS_F_Precio();
    ~PS_F_Precio() override;

    OvControls::Frm *frm() const { return m_frm; }

    void cmdOK_Click();
    // The rows the last change wrote.
    int changedRows() const { return m_changed; }

    QLineEdit *txtPorcentaje_PN[3] = {};
    QRadioButton *opAumentar_TX = nullptr;
    QRadioButton *opRebajar_TX = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    OvControls::Frm *m_frm = nullptr;
    int m_changed = 0;
};

// The catalogue's list, open once, that the bulk windows act on.
BulkChangeList *catalogueList();

} // namespace Kivora
