#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

class CC_F;

// "Cliente": one row of cliente, shown and edited, with the client's history of
// consultations, invoices and delivery notes and the tools that hand the client on to other
// modules. Only the clients list opens it, with the client in nCurrentClient (0: a new one);
// after a save it reloads the list and finds the client there.
//
// A save is one transaction: the document-number check (a locking read), the insert of a new
// row, the bound write and the patients' deactivation commit together or not at all. The
// amounts kept by the billing recalculation are shown, never written.
class CC_F_Cliente final : public platform::Form
{
    Q_OBJECT

public:
    CC_F_Cliente();
    ~CC_F_Cliente() override;

    OvControls::Frm *frm() const { return m_frm; }
    // The record's client id: 0 while the client is new and unsaved.
    qint32 clientId() const { return m_id; }

    void ab_ToolClick(const QString &tool);

    // The message that refuses a client card code: 272 empty, 4 not only digits, 5 fewer than
    // seven characters; 0 when the code can be printed.
    static qint32 cardCodeProblem(const QString &code);
    // The debt banner for a balance, or the empty text when there is no debt.
    static QString debtCaption(double balance);

    kit::ListGrid gd;

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QGroupBox *fr = nullptr;
    QCheckBox *ckActivo_TX = nullptr;
    QCheckBox *ckGenerico_TX = nullptr;
    QLineEdit *txtCliente_TX = nullptr;
    QLineEdit *txtCodigo_TX = nullptr;
    QLineEdit *txtDni_TX = nullptr;
    QLineEdit *txtDomicilio_TX = nullptr;
    QLineEdit *txtPoblacion_TX = nullptr;
    QLineEdit *txtProvincia_TX = nullptr;
    QLineEdit *txtCP_TX = nullptr;
    QLineEdit *txtTelef1_TX = nullptr;
    QLineEdit *txtTelef2_TX = nullptr;
    QLineEdit *txtEMail_HM = nullptr;
    QLineEdit *txtFax_TX = nullptr;
    QComboBox *cboTipo_SN = nullptr;
    QLabel *lblIdReferente = nullptr;
    QLineEdit *txtReferente_XX = nullptr;
    QPushButton *cmdReferente = nullptr;
    QLineEdit *txtFechaAlta_LD = nullptr;
    QLineEdit *txtFechaBaja_LD = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPlainTextEdit *txtNotas_TX = nullptr;
    QComboBox *cboTarifa_TX = nullptr;
    QGroupBox *frImportes = nullptr;
    QLineEdit *txtImporteEmitido_MN = nullptr;
    QLineEdit *txtImporteCobrado_MN = nullptr;
    QLineEdit *txtImporteSaldo_MN = nullptr;
    QLabel *lblUltimoCobro_LD = nullptr;
    QCheckBox *ckAvisoDeuda_TX = nullptr;
    QCheckBox *ckFacturacion_TX = nullptr;
    QLabel *lblDeudor = nullptr;
    QGroupBox *frCorreo = nullptr;
    QLineEdit *txtUltimaCarta_LD = nullptr;
    QLineEdit *txtCartasEnviadas_NU = nullptr;
    QComboBox *cboLenguajeCartas_TX = nullptr;
    QLabel *lblnIdUsuario = nullptr;
    QLineEdit *txtCuenta_TX = nullptr;
    QComboBox *cboTipoCobro_SN = nullptr;
    QFrame *frHistorial = nullptr;
    QComboBox *cboHistorial_SN = nullptr;
    platform::FlexGrid *gridHistorial = nullptr;
    QLabel *lblHistorialAyuda = nullptr;
    QFrame *frCartel = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction (CC_F_Cliente_Layout.cpp).
    void createControls();
    void createToolbar();
    void createHistory();
    void placeControls();

    // The record (CC_F_Cliente.cpp).
    bool fileDisplay(qint32 nIdCliente);
    void fileClean();
    void fileSave();
    // The writes of a save, inside its transaction. False when the document number belongs
    // to another active client.
    bool writeRecord();
    void refreshBalances(qint32 nIdCliente);
    void limitBoxesToColumns();
    void ckFacturacion_TX_Click();
    void txtImporteSaldo_MN_Change();
    void txtDni_TX_KeyPress(int &KeyAscii);
    void cmdReferente_Click(int Index);
    void txtReferente_XX_KeyDown(int &KeyCode, int &Shift);
    bool openReferrerPicker();
    void tellList(bool wasNew);

    // History and tools (CC_F_Cliente_History.cpp).
    void setupHistoryGrid();
    void fillComboClienteHistorial();
    void cboHistorial_SN_Click();
    void cboHistorial_SN_LostFocus();
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void cardLabel();
    void seePatient();

    CC_F *list() const;
    bool readOnly() const;

    OvControls::Frm *m_frm = nullptr;
    qint32 m_id = 0;
    double m_balance = 0;
    bool m_fillingHistory = false;
};

} // namespace Kivora
