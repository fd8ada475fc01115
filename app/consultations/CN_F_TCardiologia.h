#pragma once

#include "CN_ConsultationPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace Kivora {

// "Cardiología": the cardiology sheet of a consultation (table cnscardiologia), the
// examination on one tab and the tests on the other.
class CN_F_TCardiologia final : public ConsultationPage
{
    Q_OBJECT

public:
    explicit CN_F_TCardiologia(ConsultationHost *list);

    QComboBox *cboPostura_TX = nullptr;
    QComboBox *cboRespiracion_TX = nullptr;
    QComboBox *cboTos_TX = nullptr;
    QCheckBox *ckTosDiurna_TX = nullptr;
    QCheckBox *ckTosNocturna_TX = nullptr;
    QLineEdit *txtEdemas_TX = nullptr;
    QCheckBox *ckHepatomegalia_TX = nullptr;
    QCheckBox *ckEsplenomegalia_TX = nullptr;
    QComboBox *cboMucosas_TX = nullptr;
    QLineEdit *txtMucosas_TX = nullptr;
    QLineEdit *txtEcg1_TX = nullptr;

protected:
    void fillValueLists() override;
    QList<QWidget *> valueListCombos() const override;
    QList<int> framesOfTab(int tab) const override;
    QWidget *firstFieldOfTab(int tab) const override;
    void printReport(qint32 nIdConsulta) override;
};

} // namespace Kivora
