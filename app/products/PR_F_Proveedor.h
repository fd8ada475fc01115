#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

class PR_F;

// "Proveedor": one supplier's record, opened by the suppliers list for a new supplier, to
// edit one or to consult one. It shows what the supplier has invoiced and been paid, in all
// and for each of the last five years, and opens the supplier's invoices and reports.
class PR_F_Proveedor final : public platform::Form
{
    Q_OBJECT

public:
    explicit PR_F_Proveedor(PR_F *list);
    ~PR_F_Proveedor() override;

    OvControls::Frm *frm() const { return m_frm; }
    // The supplier shown; 0 while it is not saved.
    qint32 supplierId() const;

    bool fileDisplay(qint32 id);
    bool fileSave();
    void balance();
    void annual();
    void abDetail_ToolClick(const QString &tool);

    platform::Bar *abDetail = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *fr = nullptr;
    QLineEdit *txtNombre_TX = nullptr;
    QLineEdit *txtNif_TX = nullptr;
    QLineEdit *txtFechaAlta_LD = nullptr;
    QLineEdit *txtFechaBaja_LD = nullptr;
    QLineEdit *txtCodigoCliente_TX = nullptr;
    QLineEdit *txtCPostal_TX = nullptr;
    QLineEdit *txtDomicilio_TX = nullptr;
    QLineEdit *txtTel1_TX = nullptr;
    QLineEdit *txtPoblacion_TX = nullptr;
    QLineEdit *txtTel2_TX = nullptr;
    QLineEdit *txtProvincia_TX = nullptr;
    QLineEdit *txtFax_TX = nullptr;
    QLineEdit *txtEMail_HM = nullptr;
    QLineEdit *txtRepre_TX = nullptr;
    QLineEdit *txtWeb_HW = nullptr;
    QPlainTextEdit *txtObserv_TX = nullptr;
    QLabel *lblnIdUsuario = nullptr;
    QLabel *lblnIdProveedor = nullptr;
    QLabel *lblFacturado = nullptr;
    QLabel *lblPagado = nullptr;
    QLabel *lblDeuda = nullptr;
    QLabel *lblFacAno[5] = {};
    QLabel *lblFacFacturado[5] = {};
    QLabel *lblFacPagado[5] = {};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_KeyPress(int &KeyAscii);
    void showReport(bool detail);
    bool consultMode() const;

    QPointer<PR_F> m_list;
    QWidget *m_body = nullptr;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
