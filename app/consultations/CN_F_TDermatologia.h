#pragma once

#include "CN_F_TOdontologia_Drawing.h"

namespace Kivora {

// "Dermatología": the dermatology sheet of a consultation (table cnsdermatologia), its tests
// and the body outline of the patient's species (dog or cat) to mark the lesions on.
class CN_F_TDermatologia final : public DrawingSheetPage
{
    Q_OBJECT

public:
    explicit CN_F_TDermatologia(ConsultationHost *list);

    QLineEdit *txtAspecto1_TX = nullptr;
    QLineEdit *txtPruebas1_TX = nullptr;
    QComboBox *cboColor_SR = nullptr;
    QComboBox *cboConsistencia_SR = nullptr;
    QComboBox *cboProfundidad_SR = nullptr;
    QComboBox *cboDistribucion_SR = nullptr;
    QComboBox *cboConfiguracion_SR = nullptr;

protected:
    void fillValueLists() override;
    QList<QWidget *> valueListCombos() const override;
    QList<int> framesOfTab(int tab) const override;
    QWidget *firstFieldOfTab(int tab) const override;
    void printReport(qint32 nIdConsulta) override;
};

} // namespace Kivora
