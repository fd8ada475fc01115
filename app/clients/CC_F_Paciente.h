#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
class PictureBox;
} // namespace platform

namespace Kivora {

class CC_F;

// "Paciente": one patient of the table paciente, opened from the clients list for the list's
// current patient (nCurrentPatient) or for a new one of nCurrentClient. Besides the record it
// holds the photo, the equine markings drawing and the weight history, and a toolbar that hands
// the patient to other modules.
//
// A save is one transaction: the new row, the new lookup rows, the breed's species, the bound
// write and a drawn picture commit together or not at all. A read-only right (the list's)
// disables every control that writes and answers each writing action with message 110.
class CC_F_Paciente final : public platform::Form
{
    Q_OBJECT

public:
    CC_F_Paciente();
    ~CC_F_Paciente() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The record.
    bool fileDisplay();
    void fileClean();
    void fileSave();
    void updateLastVisit();
    // The item data of the employee chosen in "Atendido por"; 0 when none.
    qint32 selectedEmployeeId() const;
    bool fullRights() const;

    // Pickers of the owner (index 0) and of the crematory centre.
    void cmdClientePaciente_Click(int Index = 0);
    void cmdCentro_Click(int Index = 0);
    void txtNombreCliente_XX_KeyDown(int &KeyCode, int &Shift);
    void txtCentro_XX_KeyDown(int &KeyCode, int &Shift);

    // Field rules.
    void opSexo1_TX_Click();
    void opSexo2_TX_Click();
    void cboRaza_SR_LostFocus();
    void txtNacimiento_LD_LostFocus();
    void txtFechaBaja_LD_LostFocus();
    void blankUnmatchedComboText(QComboBox *list);

    // Photo: 0 take, 1 show the stored one, 2 delete. The stored photo is a JPEG of the photo
    // box's size in pixels.
    static constexpr int kPhotoWidthTwips = 2145;
    static constexpr int kPhotoHeightTwips = 2055;
    void imageOperations(int nOp);
    // Drawing.
    QString drawingTempPath() const;
    void resetDrawing();
    void imColor_Click(int Index);
    void opLapizFino_TX_Click();
    void opLapizNormal_TX_Click();
    void opLapizGrueso_TX_Click();
    // The blank horse outline at a size.
    static QImage equineOutline(const QSize &size);

    // Toolbars.
    void ab_ToolClick(const QString &tool);
    void abPeso_ToolClick(const QString &tool);
    // The title of the printed weights.
    QString weightsTitle() const;

    // The crematory label's texts as they stand on screen.
    struct CrematoryLabelTexts
    {
        QString patient;
        QString employee;
        QString phone;
        QString urn;
        QString client;
        QString address;
        QString zip;
        QString city;
        QString state;
    };
    CrematoryLabelTexts crematoryLabelTexts() const;

    // The word stored in one user's language read in any language: the Spanish word it is.
    static bool sameWordInAnyLanguage(const QString &stored, const QString &spanish);

    qint32 nPatientId = 0;
    QString sSelectorMode;

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *fr = nullptr;
    QLabel *lblIdPaciente = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblSexo = nullptr;
    QLabel *lblEdad = nullptr;
    QLineEdit *txtPaciente_TX = nullptr;
    QLineEdit *txtNombreCliente_XX = nullptr;
    QPushButton *cmdClientePaciente = nullptr;
    QRadioButton *opSexo1_TX = nullptr;
    QRadioButton *opSexo2_TX = nullptr;
    QLineEdit *txtNacimiento_LD = nullptr;
    QComboBox *cboEspecie_SR = nullptr;
    QComboBox *cboRaza_SR = nullptr;
    QCheckBox *ckActivo_TX = nullptr;
    QCheckBox *ckRecibeCorreo_TX = nullptr;
    QCheckBox *ckPedigree_TX = nullptr;
    QLineEdit *txtReferencia_TX = nullptr;
    QLineEdit *txtReferencia2_TX = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text1 = nullptr;

    // Photo.
    QGroupBox *frImagen = nullptr;
    QLabel *imgFoto = nullptr;
    QPushButton *cmdFotoAdquirir = nullptr;
    QPushButton *cmdFotoBorrar = nullptr;

    QTabWidget *tabGral = nullptr;
    // Page 0.
    QLineEdit *txtChip_TX = nullptr;
    QLineEdit *txtPasaporte_TX = nullptr;
    QComboBox *cboRemitido_SR = nullptr;
    QLineEdit *txtFechaAlta_LD = nullptr;
    QLineEdit *txtFechaBaja_LD = nullptr;
    QLineEdit *txtCausaBaja_TX = nullptr;
    QLabel *lblUltimaVisita_LD = nullptr;
    QComboBox *cboEmpleado_TX = nullptr;
    QComboBox *cboMutual_TX = nullptr;
    QLineEdit *txtAltaMutual_LD = nullptr;
    QComboBox *cboHabitat_SR = nullptr;
    QComboBox *cboAlimentacion_SR = nullptr;
    QLineEdit *txtColor_TX = nullptr;
    QComboBox *cboCaracter_SR = nullptr;
    QCheckBox *ckReproduccion_TX = nullptr;
    QCheckBox *ckEsterilizado_TX = nullptr;
    QPlainTextEdit *txtAlerta_TX = nullptr;
    QPlainTextEdit *txtNotas_TX = nullptr;
    // Page 1.
    QFrame *frPeso = nullptr; // FrGral(3)
    platform::FlexGrid *gridPeso = nullptr;
    platform::Bar *abPeso = nullptr;
    kit::ListGrid gdPeso;
    // Page 2.
    QComboBox *cboBillTo_TX = nullptr;
    QLineEdit *txtLlegada_LD = nullptr;
    QLineEdit *txtCremado_LD = nullptr;
    QLineEdit *txtEnvuelto_LD = nullptr;
    QLineEdit *txtEnvioEntrega_LD = nullptr;
    QLabel *lblIdReferente = nullptr;
    QLineEdit *txtCentro_XX = nullptr;
    QPushButton *cmdCentro = nullptr;
    QComboBox *cboCeEmpleado_TX = nullptr;
    QLineEdit *txtUrna_TX = nullptr;
    QLineEdit *txtCeOrigen_TX = nullptr;
    QLineEdit *txtCeDisposicion_TX = nullptr;
    QLineEdit *txtDomicilio_TX = nullptr;
    QLineEdit *txtCP_TX = nullptr;
    QLineEdit *txtPoblacion_TX = nullptr;
    QLineEdit *txtProvincia_TX = nullptr;
    // Page 3.
    QTabWidget *tabEquina = nullptr;
    platform::PictureBox *picDetail_DW = nullptr;
    QPushButton *cmdPictureClean = nullptr;
    QList<QPushButton *> imColor;
    QLabel *shColor = nullptr;
    QRadioButton *OpLapizFino_TX = nullptr;
    QRadioButton *OpLapizNormal_TX = nullptr;
    QRadioButton *OpLapizGrueso_TX = nullptr;
    QList<QLineEdit *> equineTexts;

    QFrame *frCartel = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHeader();
    void buildPageGeneral(QWidget *page);
    void buildPageWeights(QWidget *page);
    void buildPageCrematory(QWidget *page);
    void buildPageEquine(QWidget *page);
    void buildToolbars();
    void connectRules();
    void placeControls();
    void setupGrids();
    void fillLookups();
    // The six lookup lists whose typed texts become rows at a save, in the save's order.
    QList<QComboBox *> typedLists() const;
    QString descriptorOf(const QComboBox *list) const;
    void applyRights();
    void showSex();
    void showBillTo();
    void showAge();
    void showEquinePage();
    bool refuseReadOnly();
    // False when the pick-list did not open.
    bool openPicker(const QString &mode);
    void pickerKey(QLabel *id, QLineEdit *name, const QString &mode, int &KeyCode, int &Shift);
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void saveUnit(bool isNew);
    void afterCommit(bool isNew);
    void storeDrawing();
    bool loadDrawing();
    void gdPeso_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gdPeso_evtRecOperation(int op, bool &RV_bSuccess);
    void printWeights();
    void seeClient();
    void crematoryLabel();
    CC_F *list() const;
    QString ownerText() const;

    // The stored row into the bound boxes; the leaving date shown becomes the one seen.
    bool showStoredRow();
    // The leaving date box as a number (0 when empty or no date).
    qint64 leavingDate() const;

    OvControls::Frm *m_frm = nullptr;
    bool m_blanking = false;
    // A stored row is being written into the boxes.
    bool m_loadingRow = false;
    // The leaving date the record last showed or the rule last saw.
    qint64 m_leavingDate = 0;
    // The picker's id label as it was when the picker opened: a pick is a change of it.
    QString m_pickerStart;
    // A pick-list is open over the record: its targets must not be reloaded away before its
    // result arrives.
    bool m_pickerOpen = false;
};

// The patient's module: the stored markings drawing into a picture box.
namespace CC_M_Paciente {
// Loads the drawing of patient sId (name sName) through the temporary file sPath. A leftover
// file of that name is removed first and never shown.
bool loadImageCC(
    platform::PictureBox *picBox, const QString &sId, const QString &sPath, const QString &sName);
} // namespace CC_M_Paciente

} // namespace Kivora
