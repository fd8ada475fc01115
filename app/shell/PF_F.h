#pragma once

#include "platform/widgets/ui/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

// "Preferencias Locales": what belongs to this workstation rather than to the branch, kept
// in [Console], [Device] and [Printers] of Kivora.ini. Saving ends the program, so that the
// next start reads the new settings; closing without saving changes nothing.
class PF_F final : public platform::Form
{
    Q_OBJECT

public:
    PF_F();
    ~PF_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    void consoleLoad();
    void consoleSave();
    void deviceLoad();
    void deviceSave();
    void printerLoad();
    void printerSave();
    void ab_ToolClick(const QString &tool);

    QFrame *fr = nullptr;
    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QGroupBox *frConsola = nullptr;
    QGroupBox *frDispositivos = nullptr;
    QGroupBox *frImpresoras = nullptr;

    QLineEdit *txtWebInicio_HW = nullptr;
    QComboBox *cboLang_TX = nullptr;
    QComboBox *cboCnsTmp_TX = nullptr;
    QCheckBox *ckMultiplesInstancias_TX = nullptr;

    QComboBox *cboIdexxPort_TX = nullptr;
    QComboBox *cboCajonPuerto_TX = nullptr;

    QComboBox *cboImpresoraListados_TX = nullptr;
    QLineEdit *txtPapelAlturaListados_DE = nullptr;
    QLineEdit *txtPapelAnchoListados_DE = nullptr;
    QComboBox *cboImpresoraRecibos_TX = nullptr;
    QLineEdit *txtPapelAlturaRecibos_DE = nullptr;
    QLineEdit *txtPapelAnchoRecibos_DE = nullptr;
    QComboBox *cboImpresoraEtiquetas_TX = nullptr;
    QLineEdit *txtPapelAlturaEtiquetas_DE = nullptr;
    QLineEdit *txtPapelAnchoEtiquetas_DE = nullptr;
    QComboBox *cboImpresoraTickets_TX = nullptr;
    QComboBox *cboTicketsPuerto_TX = nullptr;
    QLineEdit *txtTicketsSecuencia_TX = nullptr;
    QLineEdit *txtColumnas_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildConsole();
    void buildDevices();
    void buildPrinters();

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
