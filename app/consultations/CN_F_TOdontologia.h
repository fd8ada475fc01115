#pragma once

#include "CN_F_TOdontologia_Drawing.h"

namespace Kivora {

// "Odontología": the dentistry sheet of a consultation (table cnsodontologia) and the dental
// chart of the patient's species (dog, cat or horse).
class CN_F_TOdontologia final : public DrawingSheetPage
{
    Q_OBJECT

public:
    explicit CN_F_TOdontologia(ConsultationHost *list);

    QCheckBox *ckDientesPersistentes_TX = nullptr;
    QComboBox *cboMordida_TX = nullptr;
    QComboBox *cboHabitualmMuerde_TX = nullptr;
    QComboBox *cboDesgaste_TX = nullptr;
    QComboBox *cboSarro_TX = nullptr;
    // The frames by their Index, as this page names them.
    QList<QGroupBox *> &frGral = FrGral;

protected:
    QLabel *templateOf(CN_Drawing::Species species) const override;
    void fillValueLists() override;
    QList<QWidget *> valueListCombos() const override;
    QList<int> framesOfTab(int tab) const override;
    QWidget *firstFieldOfTab(int tab) const override;
    QWidget *activationFocus() const override { return nullptr; }
    void printReport(qint32 nIdConsulta) override;
};

} // namespace Kivora
