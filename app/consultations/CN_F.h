#pragma once

#include "CN_ConsultationHost.h"
#include "kit/ListGrid.h"
#include "objects/database/SqlWhere.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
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

class ClientPatientFilterHost;

// "Consultas": the consultations, narrowed by client and patient, type, dates, employee and
// observations, and the owner of what is done to one consultation: its header, its page, its
// deletion and its billing.
class CN_F final : public platform::Form, public ConsultationHost
{
    Q_OBJECT

public:
    CN_F();
    ~CN_F() override;

    OvControls::Frm *frm() const override { return m_frm; }
    OvControls::Ov_C_Grid *grid() const override { return gd; }

    // The page of a consultation type, made for this list; the program fills the types whose
    // page it has (cardiology is built in). None opens nothing.
    using PageFactory = std::function<platform::Form *(CN_F *list)>;
    static PageFactory &pageFactory(int nType);

    // The filter boxes' conditions with their values, in the boxes' order.
    OvObjects::SqlWhere filterConditions() const;
    // The list statement for a condition.
    static QString statement(const OvObjects::SqlWhere &where);
    // The two width sets: a patient chosen hides its name and its client's.
    static QString widths(bool patientChosen);
    // A positive id read from a text, else 0.
    static qint32 numberOf(const QString &text);

    // The lifecycle of the consultation on screen.
    void consultationInsert(qint32 nIdCliente, qint32 nIdPaciente) override;
    void afterSaveCns() override;
    // A page closed without a billing request.
    void consultationClose();
    // Deletes the consultation of the current row with its detail and pictures, as one unit.
    // False when it was rolled back.
    bool consultationDelete();
    void setPageWritable(bool writable) override { m_pageWritable = writable; }

    // Billing a consultation: the items of its type, then the invoice or delivery-note module.
    void autoInvoicing_rec();
    void autoInvoicing_inv();

    void ab_ToolClick(const QString &tool);
    void clearFilters();
    void cmdClientePaciente_Click(int index);
    void cmdEntreFechas_Click();
    void reload();

    kit::ListGrid gd;
    platform::FlexGrid *gridConsultas = nullptr;
    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QComboBox *cboTipo_TX = nullptr;
    QComboBox *cboEmpleado_SN = nullptr;
    QLineEdit *txtNombreCliente_XX = nullptr;
    QLineEdit *txtNombrePaciente_XX = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLabel *lblIdPaciente = nullptr;
    QPushButton *cmdClientePaciente[3] = {};
    QLineEdit *txtDesde_LD = nullptr;
    QLineEdit *txtHasta_LD = nullptr;
    QPushButton *cmdEntreFechas = nullptr;
    QLineEdit *txtObservaciones_TX = nullptr;

    qint32 nLastRecOperation = 0;
    bool bInsertPending = false;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class FilterHost;

    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtCancelDisplay(bool &RV_bCancel);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void Form_KeyPress(int &KeyAscii);
    void setCurrentIds();
    void openConsultationPage();
    void openConsultationData();
    void openBilling(const QString &sModuleKey);
    void autoInvoicing(const QString &sModuleKey, const QString &sItemsParam);
    bool billingAllowed(const QString &sModuleKey);
    void forceEmptyList();
    void loadOrEmpty(bool emptyWhenNoCriterion);
    void printList();
    bool readOnly() const;
    qint32 cellId(const QString &column);
    qint32 chosenId(const QLabel *label, const QString &column);
    void placeControls();

    OvControls::Frm *m_frm = nullptr;
    std::unique_ptr<FilterHost> m_host;
    QGroupBox *m_frames[5] = {};
    bool m_forceEmpty = false;
    bool m_pageWritable = false;
    QString m_widths;
};

} // namespace Kivora
