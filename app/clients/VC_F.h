#pragma once

#include "XX_M_Billing.h"
#include "XX_M_Selector.h"

#include "kit/ListGrid.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/vb/Currency.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

// "Vacunaciones": the practice's vaccinations, narrowed by client, patient and a range of
// vaccination dates. From here the staff open a vaccination record, delete a vaccination,
// turn its next date into a reminder, print the list and pass a vaccination to a delivery
// note or an invoice.
class VC_F final : public platform::Form, public ClientPatientFilterHost
{
    Q_OBJECT

public:
    VC_F();
    ~VC_F() override;

    // The picker host.
    QLabel *lblIdCliente() const override { return m_lblIdCliente; }
    QLineEdit *txtNombreCliente_XX() const override { return m_txtNombreCliente; }
    QLabel *lblIdPaciente() const override { return m_lblIdPaciente; }
    QLineEdit *txtNombrePaciente_XX() const override { return m_txtNombrePaciente; }
    OvControls::Frm *frm() const override { return m_frm; }
    OvControls::Ov_C_Grid *gd() const override { return m_gd.get(); }
    void forceEmptyList() override;

    // The list's condition from the filter controls, with its values.
    OvObjects::SqlWhere filterConditions();
    static QString statement(const OvObjects::SqlWhere &where);

    void ab_ToolClick(const QString &tool);
    void cmdClientePaciente_Click(int Index);
    void cmdEntreFechas_Click();
    void doReminder();
    void doInvoice();
    void doReceipt();

    // The amounts of a billing line of one unit: the line rule of the documents.
    using BillingLine = XX_M_Billing::Line;
    static BillingLine billingLine(
        platform::Currency nBi_1, platform::Currency nPorcIpto, platform::Currency nPorcDescuento);

    bool readOnly() const;

    bool bPendingInsert = false;
    // The statement of the last load and its values.
    QString sSQL_Last;
    QVariantList vSQL_LastValues;

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    platform::FlexGrid *grid = nullptr;
    QFrame *frClientePaciente = nullptr;
    QFrame *frEntreFechas = nullptr;
    QLineEdit *txtDesde_LD = nullptr;
    QLineEdit *txtHasta_LD = nullptr;
    QPushButton *cmdClientePaciente[3] = {};
    QPushButton *cmdEntreFechas = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupGrid();
    void gd_evtBuildSQL(QString &RV_sSQL, QVariantList &RV_vValues);
    void gd_evtCancelDisplay(bool &RV_bCancel);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void gd_evtComboDropDown();
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void deleteCurrent(bool &RV_bSuccess);
    void linkReminder(qint32 nIdRecordatorio);
    void firstLoad();
    void printList();
    void bill(bool receipt);
    qint32 dateOf(const QLineEdit *box) const;
    qint32 cellId(const QString &column) const;
    qint32 employeeId() const;
    void placeControls();

    OvControls::Frm *m_frm = nullptr;
    kit::ListGrid m_gd;
    QLabel *m_lblIdCliente = nullptr;
    QLabel *m_lblIdPaciente = nullptr;
    QLineEdit *m_txtNombreCliente = nullptr;
    QLineEdit *m_txtNombrePaciente = nullptr;
    bool m_forceEmpty = false;
    // The vaccination a reminder dialog was opened for, until it closes.
    qint32 m_reminderFor = 0;
};

} // namespace Kivora
