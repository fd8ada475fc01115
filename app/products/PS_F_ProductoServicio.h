#pragma once

#include "platform/core/vb/Currency.h"
#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace OvControls {
class Frm;
} // namespace OvControls

namespace platform {
class Bar;
} // namespace platform

namespace Kivora {

class PS_F;

// "Producto Servicio": one item of the catalogue, new, edited or consulted as the list's
// grid says. Saving writes the item, its stock rows per branch and a typed new type or
// subtype as one unit; the prices with tax are derived from the base prices in exact money.
class PS_F_ProductoServicio final : public platform::Form
{
    Q_OBJECT

public:
    PS_F_ProductoServicio();
    ~PS_F_ProductoServicio() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The price with tax of a base price at a rate, and the base price of a price with tax,
    // by the billing rule (XX_M_Billing); a rate of 0 copies.
    static Currency pvpOf(Currency bi, Currency rate);
    static Currency biOf(Currency pvp, Currency rate);
    // A box's amount, read exactly in the workstation's convention ("." read as "," on a
    // comma workstation); what is no number reads 0.
    static Currency amountOf(const QString &text);
    // The amount as plain text in the workstation's format: no grouping, no trailing zeros.
    static QString amountText(Currency amount);

    bool fileDisplay(qint32 id);
    void fileClean();
    bool fileSave();
    void setMovement();
    void pvpFromBi();
    void biFromPvp();
    void abDetail_ToolClick(const QString &tool);

    qint32 recordId() const;
    bool consultMode() const { return m_consult; }
    bool bConverting = false;

    platform::Bar *abDetail = nullptr;
    platform::Bar *statusbar = nullptr;
    QLabel *lblnIdProductoServicio = nullptr;

    QLineEdit *txtNombre_TX = nullptr;
    QLineEdit *txtCodigo_TX = nullptr;
    QLineEdit *txtDescripcion_TX = nullptr;
    QComboBox *cboProveedor_SN = nullptr;
    QComboBox *cboTipo_SR = nullptr;
    QComboBox *cboSubtipo_SR = nullptr;
    QComboBox *cboEspecie_SN = nullptr;
    QLineEdit *txtEdadMin_NU = nullptr;
    QLineEdit *txtEdadMax_NU = nullptr;
    QCheckBox *ckActivo_TX = nullptr;
    QLineEdit *txtCodFac_NU = nullptr;
    QCheckBox *ckProducto_TX = nullptr;
    QCheckBox *ckFacturable_TX = nullptr;
    QCheckBox *ckRequiereCompra_TX = nullptr;
    QCheckBox *ckRequierePedido_TX = nullptr;
    QCheckBox *ckVacuna_TX = nullptr;
    QCheckBox *ckPruebaDiagnostica_TX = nullptr;
    QCheckBox *ckDesactivaPaciente_TX = nullptr;
    QCheckBox *ckEsterilizacion_TX = nullptr;
    QLineEdit *txtCadencia_NU = nullptr;
    QLineEdit *txtSimilar_TX = nullptr;
    QLineEdit *txtTipoImpuesto_PN = nullptr;
    QLineEdit *txtPorcDescuento_PN = nullptr;
    QLineEdit *txtUltiPrecio_TD = nullptr;
    QLineEdit *txtCosto_TD = nullptr;
    QLineEdit *txtBi_TD[3] = {};
    QLineEdit *txtPvp_TD[3] = {};
    QPlainTextEdit *txtObserv_TX = nullptr;
    QPlainTextEdit *txtNotas_TX = nullptr;
    QRadioButton *opProducto = nullptr;
    QRadioButton *opServicio = nullptr;
    QLabel *lblUltiPrecio = nullptr;
    QLabel *lblCosto = nullptr;
    QLabel *lblCompra_LD = nullptr;
    QLabel *lblCompra_NU = nullptr;
    QLabel *lblTraspaso_LD = nullptr;
    QLabel *lblTraspaso_NU = nullptr;
    QLabel *lblVenta_LD = nullptr;
    QLabel *lblVenta_NU = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void opProductoServicio_Click(bool product);
    void ckVacuna_Click();
    void cboTipo_Changed();
    void refillSubtypes(qint32 tipo, qint32 chosenSubtype);
    void refillTypes();
    qint32 itemData(QComboBox *cb) const;
    void checkTaxRate();
    void writeAmount(QLineEdit *box, Currency amount);
    bool numbersInRange();
    void saveSubtype(qint32 id);
    void saveStockRows(qint32 id);
    void printBarcode();
    bool readOnly() const;

    OvControls::Frm *m_frm = nullptr;
    QWidget *m_body = nullptr;
    QPointer<PS_F> m_list;
    bool m_consult = false;
    // A row being shown or cleaned: its writes are no user's.
    bool m_filling = false;
    qint32 m_tipoShown = -1;
};

} // namespace Kivora
