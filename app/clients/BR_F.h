#pragma once

#include "objects/database/SqlWhere.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Búsqueda Rápida": finds active patients of active clients by any mix of client and patient
// details, and opens the clients and patients list on the one double-clicked.
class BR_F final : public platform::Form
{
    Q_OBJECT

public:
    BR_F();
    ~BR_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The search's condition from the fields; typed texts are bound values. Empty when no
    // field holds anything.
    OvObjects::SqlWhere conditions() const;
    // The search statement for a condition: at most kMaxItems rows.
    static QString statement(const OvObjects::SqlWhere &where);
    // Runs the search into the result list.
    void results();
    // The jump for the selected item.
    void lst_DblClick();

    static constexpr int kMaxItems = 100;
    static constexpr int kMaxLength = 50;

    QTabWidget *tabGral = nullptr;
    QFrame *frCliente = nullptr;
    QFrame *frPaciente = nullptr;
    QFrame *frResultados = nullptr;
    QListWidget *lst = nullptr;
    QLineEdit *txtCliente_TX = nullptr;
    QLineEdit *txtDni_TX = nullptr;
    QLineEdit *txtDomicilio_TX = nullptr;
    QLineEdit *txtPoblacion_TX = nullptr;
    QLineEdit *txtProvincia_TX = nullptr;
    QLineEdit *txtCodigoPostal_TX = nullptr;
    QLineEdit *txtTelefono_TX = nullptr;
    QLineEdit *txtMovil_TX = nullptr;
    QLineEdit *txtPaciente_TX = nullptr;
    QLineEdit *txtChip_TX = nullptr;
    QLineEdit *txtRaza_TX = nullptr;
    QLineEdit *txtEspecie_TX = nullptr;
    QComboBox *cboSexo_TX = nullptr;
    QLineEdit *txtReferencia_TX = nullptr;
    QLineEdit *txtColor_TX = nullptr;
    QComboBox *cboEmpleado_SN = nullptr;
    QLineEdit *txtFechaAlta_LD = nullptr;
    QCheckBox *ckReproduccion_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void tabGral_Click(int tab);
    bool allEmpty() const;

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
