#pragma once

#include "platform/widgets/ui/Form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Opciones": how the diary's calendar lays out time. It shows the calendar's values when it
// opens; "Aceptar" checks every box, then writes them into the calendar, has the diary store
// them in [Agenda] and closes. Closing it otherwise changes nothing.
class DI_F_Opcion final : public platform::Form
{
    Q_OBJECT

public:
    DI_F_Opcion();
    ~DI_F_Opcion() override;

    OvControls::Frm *frm() const { return m_frm; }

    void AddTimeScale(int nMinutes);
    void AddCalendarDay(int nIndex, int nDayBit, const QString &sCaption, int nDayNumber);
    void ApplyCalendarDay(int nIndex, int nDayBit, int nDayNumber);
    void cmdOK_Click();

    QTabWidget *tabGral = nullptr;
    QFrame *fr1 = nullptr;
    QFrame *fr2 = nullptr;
    QList<QCheckBox *> chkWorkDay;
    QComboBox *cmbFirstDayOfWeek_TX = nullptr;
    QComboBox *cmbTimeScale_TX = nullptr;
    QLineEdit *txtInicio_HR = nullptr;
    QLineEdit *txtFin_HR = nullptr;
    QLineEdit *txtMin_HR = nullptr;
    QLineEdit *txtMax_HR = nullptr;
    QLineEdit *txtImpresionInicio_HR = nullptr;
    QLineEdit *txtImpresionFin_HR = nullptr;
    QCheckBox *chkLandscape = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The boxes hold valid values; else message 191 in the first wrong one and false.
    bool checkBoxes();
    void refuse(QLineEdit *box);

    OvControls::Frm *m_frm = nullptr;
    int m_mask = 0;
    bool m_borderFixed = false;
};

} // namespace Kivora
