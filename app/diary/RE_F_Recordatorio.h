#pragma once

#include "platform/widgets/ui/Form.h"

namespace Kivora::kit {
class NameBoxes;
} // namespace Kivora::kit

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Nuevo Recordatorio": a reminder for the logged user, filled in advance from a "|"-separated
// parameter (id, text, day, appointment time, e-mail, client id, patient id, patient name,
// client name). Its result names what it stored: "RE_F_Recordatorio|<id>", with 0 when
// nothing was stored.
class RE_F_Recordatorio final : public platform::Form
{
    Q_OBJECT

public:
    RE_F_Recordatorio();
    ~RE_F_Recordatorio() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The time a warning comes before an appointment at "hh:mm": 30 minutes earlier, on the
    // same day ("00:10" gives "23:40"); empty for a text that is no time of day.
    static QString warningTime(const QString &appointment);

    void cmdOK_Click();
    void cmdSelector_Click(int Index);
    void cmdFillEMail_TX_Click();

    QLabel *lblnId = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblIdPaciente = nullptr;
    QLineEdit *txtNombreCliente_XX = nullptr;
    QLineEdit *txtNombrePaciente_XX = nullptr;
    QPushButton *cmdSelector[2] = {};
    QPlainTextEdit *txtRecordatorio_TX = nullptr;
    QLineEdit *txtFecha_LD = nullptr;
    QLineEdit *txtHora_HR = nullptr;
    QLineEdit *txtEMail_HM = nullptr;
    QPushButton *cmdFillEMail_TX = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Opens the client (0) or patient (1) pick-list; false when it did not open.
    bool openPicker(int nMode);
    kit::NameBoxes nameBoxes() const;

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
