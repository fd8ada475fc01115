#pragma once

#include "XX_M_Conta.h"

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QFrame;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

class PR_F_Proveedor;

// "Facturas de Proveedor": the invoices of the supplier whose record opened it, one row per
// invoice and payment, with the payment's Pagado ticked in place, the list printed and one
// invoice printed with its lines and its totals per tax band.
class PR_F_Facturas final : public platform::Form
{
    Q_OBJECT

public:
    explicit PR_F_Facturas(PR_F_Proveedor *record);
    ~PR_F_Facturas() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The invoice's print: its bands, the statement of its lines and the nine labels.
    struct InvoicePrint
    {
        XX_M_Conta::TaxTotals totals;
        QString sql;
        QStringList labels;
        QStringList values;
    };
    // Recomputes the current invoice's totals (written into its header with full rights) and
    // gives what its print shows; false on an empty list.
    bool invoicePrint(InvoicePrint &out);
    void doInvoice();
    void ab_ToolClick(const QString &tool);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);

    kit::ListGrid gd;
    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *Facturas = nullptr;
    platform::FlexGrid *grid = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    qint32 supplierId() const;
    bool readOnly() const;
    void placeControls();

    QPointer<PR_F_Proveedor> m_record;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
