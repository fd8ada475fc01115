#pragma once

#include "platform/widgets/ui/Form.h"

namespace Kivora::kit {
class NameBoxes;
} // namespace Kivora::kit

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

// "Evento": one diary event. Opened by the diary without a parameter for a new event in the
// calendar's selection, or with a stored event's id. It saves through the event store and
// reloads the diary's week; closing it redraws the diary's calendar.
//
// Dates are shown and typed in the user's order and stored as "dd/MM/yyyy hh:mm".
class DI_F_Evento final : public platform::Form
{
    Q_OBJECT

public:
    DI_F_Evento();
    ~DI_F_Evento() override;

    OvControls::Frm *frm() const { return m_frm; }

    void fileClean();
    void fileDisplay();
    // False when nothing was stored (a required field, a bad date, a read-only diary, a row
    // deleted elsewhere).
    bool fileSave();
    qint32 saveReminder() { return 0; }
    void fillClientPhones();
    void ab_ToolClick(const QString &tool);
    void cboTipoAsuntoDietario_TX_Click();
    void cmdClientePaciente_Click(int Index);
    void ckPrivado_TX_Click();
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);

    // A date typed in the user's order, and the form a stored date takes there.
    static QDate parseUserDate(const QString &text);
    static QString userDate(const QDate &date);
    // "h:mm" or "hh:mm" of a real time of day.
    static QTime parseTime(const QString &text);

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QLabel *nIdDietarioEvento = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblIdPaciente = nullptr;
    QLineEdit *txtNombreCliente_XX = nullptr;
    QLineEdit *txtNombrePaciente_XX = nullptr;
    QPushButton *cmdClientePaciente[3] = {};
    QLineEdit *txtInicio_LD = nullptr;
    QLineEdit *txtInicio_HR = nullptr;
    QLineEdit *txtFin_LD = nullptr;
    QLineEdit *txtFin_HR = nullptr;
    QLineEdit *txtRecordatorio_LD = nullptr;
    QLineEdit *txtRecordatorio_HR = nullptr;
    QLineEdit *txtAsunto_TX = nullptr;
    QComboBox *cboTipoAsuntoDietario_TX = nullptr;
    QLabel *lblColor = nullptr;
    QPlainTextEdit *txtDescripcion_TX = nullptr;
    QLineEdit *txtReferencia_TX = nullptr;
    QLineEdit *txtLugar_TX = nullptr;
    QLineEdit *txtTelefono1_TX = nullptr;
    QLineEdit *txtTelefono2_TX = nullptr;
    QComboBox *cboTipoGrupoDietario_TX = nullptr;
    QComboBox *cboEstado_TX = nullptr;
    QComboBox *cboEmpleado_TX = nullptr;
    QCheckBox *ckReunion_TX = nullptr;
    QCheckBox *ckPrivado_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    // Opens the client (0) or patient (1) pick-list; false when it did not open.
    bool openPicker(int nMode);
    kit::NameBoxes nameBoxes() const;
    // The start or end boxes' stored text; none after message 191 with the focus there.
    std::optional<QString> storedFromBoxes(QLineEdit *date, QLineEdit *time, QDateTime *at);
    void applyPermission();

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
