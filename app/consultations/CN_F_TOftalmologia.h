#pragma once

#include "CN_ConsultationPage.h"

#include <QSize>

class QCheckBox;
class QLabel;
class QToolButton;

namespace platform {
class PictureBox;
}

namespace Kivora {

// "Oftalmología": the eye sheet of a consultation (table cnsoftalmologia), the tests per eye,
// and the internal and external examination of each eye with a drawing on its outline.
class CN_F_TOftalmologia final : public ConsultationPage
{
    Q_OBJECT

public:
    static constexpr QSize kEyeSize { 260, 180 };

    explicit CN_F_TOftalmologia(ConsultationHost *list);

    // The temporary file of drawing 1 to 4 for the consultation as it is now.
    QString picturePath(int number) const;
    // The template of drawing 1 to 4 into its box; any other number does nothing.
    void pictureNew(int number);
    void ImBorrar_Click(int Index);
    // Drawing 1 to 4 ("a" to "d").
    platform::PictureBox *drawing(int number) const;

    QCheckBox *ckDificultadParaVer_TX = nullptr;
    QCheckBox *ckReflejosIzqDirecto_TX = nullptr;
    QWidget *txtExIntIzqCamara_TX = nullptr;
    QWidget *txtExExtIzqSistemaLagrimal_TX = nullptr;
    platform::PictureBox *picInternoIzquierdo_DW = nullptr;
    platform::PictureBox *picInternoDerecho_DW = nullptr;
    platform::PictureBox *picExternoIzquierdo_DW = nullptr;
    platform::PictureBox *picExternoDerecho_DW = nullptr;
    QLabel *picExamenInterno = nullptr;
    QLabel *picExamenExterno = nullptr;
    QList<QToolButton *> ImBorrar;

protected:
    QList<int> framesOfTab(int tab) const override;
    QWidget *firstFieldOfTab(int tab) const override;
    void printReport(qint32 nIdConsulta) override;
    void storeDrawings() override;
    void Form_Load() override;
    void Form_Activate() override;
    QString activationErrorName() const override
    {
        return m_object + QStringLiteral("::Form_Activate");
    }

private:
    void buildEye(QWidget *tab, int frame, bool left, int kind);
};

} // namespace Kivora
