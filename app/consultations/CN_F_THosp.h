#pragma once

#include "CN_ConsultationPage.h"
#include "kit/ListGrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace OvControls {
class Ov_C_Grid;
}

namespace platform {
class FlexGrid;
}

namespace Kivora {

// "Hospitalización": the stay of a consultation (table cnshosp: admission and discharge,
// location, state, who attends it, observations, conclusions) with its days, and the list of
// its dated care entries (cnshospitem), each kept in the care entry editor.
class CN_F_THosp final : public ConsultationPage
{
    Q_OBJECT

public:
    explicit CN_F_THosp(ConsultationHost *list);
    ~CN_F_THosp() override;

    // The days of a stay: 1 + the calendar days from admission to discharge, as it comes for
    // a discharge before the admission; none (nullopt) when either date is empty or no date.
    static std::optional<int> stayDays(const QString &sIngreso, const QString &sEgreso);
    void setDays();
    void abGrid_ToolClick(const QString &tool);
    void extraToolClick(const QString &tool);

    kit::ListGrid gd;
    platform::FlexGrid *gridHospitalizacion = nullptr;
    platform::Bar *abGrid = nullptr;
    QLineEdit *txtHospIngreso_LD = nullptr;
    QLineEdit *txtHospEgreso_LD = nullptr;
    QCheckBox *ckActivo_TX = nullptr;
    QLineEdit *txtUbicacion_TX = nullptr;
    QComboBox *cboEstado_TX = nullptr;
    QComboBox *cboEmpleado_TX = nullptr;
    QPlainTextEdit *txtObservaciones_TX = nullptr;
    QPlainTextEdit *txtConclusiones_TX = nullptr;
    QLabel *lblDiasHospitalizado_NU = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    void fillValueLists() override;
    QList<int> framesOfTab(int) const override { return {}; }
    QWidget *firstFieldOfTab(int tab) const override;
    void printReport(qint32 nIdConsulta) override;
    bool beforeSave() override;
    void afterSave(bool bInserted) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    bool consultationSaved();
    bool locked() const;
    void openEntry();
    void layoutPage();

    QGroupBox *m_frList = nullptr;
    QGroupBox *m_frFields = nullptr;
};

} // namespace Kivora
