#pragma once

#include "kit/ListGrid.h"
#include "objects/database/SqlWhere.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

// "Clientes y Pacientes": one row per client and patient pair, narrowed by the filter boxes
// above the grid. From here the staff open client and patient records, deactivate them, print
// the list and hand the current row or the listed clients to other modules.
//
// Every typed filter reaches the statement as a bound value; the condition handed to the SMS
// and e-mail modules names client ids only.
class CC_F final : public platform::Form
{
    Q_OBJECT

public:
    CC_F();
    ~CC_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The record windows this list opens. They come with their own module: the program fills
    // these makers; with none nothing opens.
    using RecordFactory = std::function<platform::Form *()>;
    static RecordFactory &clientRecordFactory();
    static RecordFactory &patientRecordFactory();

    // The statement of a load: the filters' conditions with their values.
    struct Query
    {
        QString sql;
        QVariantList values;
    };
    // The filter boxes' conditions, in the order of the boxes.
    OvObjects::SqlWhere filterConditions() const;
    // The list statement for a condition.
    static QString statement(const OvObjects::SqlWhere &where);
    // A name box's condition: name or alternative text like the pattern, or the id. An id
    // can only match a pattern of digits and wildcards; a plain digit prefix becomes id
    // ranges so the key's index serves it.
    static OvObjects::SqlWhere nameCondition(const QString &nameExpr, const QString &idExpr,
        const QString &otherExpr, const QString &pattern);
    // More than 1000 clients would match the client box, and nothing else narrows the list:
    // message 39 and True, when the branch limits results.
    bool tooManyResults();
    // The condition on cliente that selects the listed clients: their ids, "false" for an
    // empty or forced-empty list, empty for an unfiltered one.
    QString recipientsCondition();

    void clearFilters();
    // What a record tells the list. A new one empties the filters and shows itself (every
    // row where the list lists at its start); the list loads again on its row.
    void showClient(qint32 nIdCliente, bool wasNew);
    void showPatient(qint32 nIdPaciente, qint32 nIdCliente, bool wasNew);
    // A record closing away from the list's row: the list finds it at its next activation.
    void findClientLater(qint32 nIdCliente);
    void findPatientLater(qint32 nIdPaciente);
    // The records' pickers offer the clients the list shows, active or not.
    bool activeOnly() const;
    void ab_ToolClick(const QString &tool);
    void openClientRecord();
    // False when no patient record opened.
    bool openPatientRecord();
    // Reloads the list (Enter, a tool, a record window).
    void reload();

    kit::ListGrid gd;
    bool bFindClient = false;
    bool bFindPatient = false;
    QString sSQL_Last;
    QVariantList vSQL_LastValues;
    bool bFilterChanged = false;

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *frCliente = nullptr;
    QFrame *frPaciente = nullptr;
    platform::FlexGrid *grid = nullptr;
    QLineEdit *txtCliente_TX = nullptr;
    QLineEdit *txtCodigo_TX = nullptr;
    QLineEdit *txtPoblacion_TX = nullptr;
    QCheckBox *ckActivos_TX = nullptr;
    QCheckBox *ckGenericos_TX = nullptr;
    QCheckBox *ckDeudores_TX = nullptr;
    QComboBox *cboTipo_SN = nullptr;
    QLineEdit *txtPaciente_TX = nullptr;
    QLineEdit *txtChip_TX = nullptr;
    QComboBox *cboEspecie_SN = nullptr;
    QComboBox *cboRaza_SN = nullptr;
    QCheckBox *ckReproduccion_TX = nullptr;
    QCheckBox *ckEsterilizado_TX = nullptr;
    QCheckBox *ckPedigree_TX = nullptr;
    QLineEdit *txtAltaC_TX = nullptr;
    QLineEdit *txtAltaP_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The list has a row on another id in the column than the one a record closed on.
    bool showsOther(const QString &column, qint32 id) const;
    void setupGrids();
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtCancelDisplay(bool &RV_bCancel);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void gd_evtDblClick(bool bWasOverColumnTitles, bool &RV_bSuccess);
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void Form_KeyPress(int &KeyAscii);
    void nameBoxEnter(bool clientBox);
    void nameChanged();
    void deactivate();
    void printList();
    void forceEmptyList();
    void writeBox(QLineEdit *box, const QString &text);
    bool readOnly() const;
    qint32 cellId(const QString &column);
    bool openRecord(const RecordFactory &factory);
    bool takeCurrentRow();
    void placeControls();

    OvControls::Frm *m_frm = nullptr;
    bool m_forceEmpty = false;
    bool m_lastForcedEmpty = false;
    bool m_reloadQueued = false;
    bool m_writing = false;
};

} // namespace Kivora
