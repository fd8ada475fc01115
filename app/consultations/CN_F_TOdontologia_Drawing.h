#pragma once

#include "CN_ConsultationPage.h"

#include <QImage>
#include <QSize>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace platform {
class PictureBox;
}

namespace Kivora {

// What the drawing pages share: the species of the patient read in any language, the
// template pictures drawn from the page's line drawings.
namespace CN_Drawing {

enum class Species { Canine, Feline, Equine, Other };

// The species name against messages 298 "Canina", 297 "Felina" and 299 "Equina" in every
// language of the translation table; the letter case counts.
Species speciesOf(const QString &sTipoEspecie);
// The species name of a patient, empty when it has none.
QString patientSpecies(qint32 nIdPaciente);

// One of the page's line drawings (":/consultations/....svg") over white at a box's size.
QImage templatePicture(const QString &resource, QSize size);
// A hidden picture of the page holding a template.
QLabel *hiddenPicture(QWidget *parent, const QString &name, const QString &resource, QSize size);
QImage pictureOf(const QLabel *picture);

// A tab page that scrolls rather than squeeze its fields when the window is small.
QWidget *scrolledTab(QTabWidget *tabs, const QString &caption);

// A drawing box of its design size: the resizer moves it but never sizes it, so every stored
// drawing of the box has this size.
platform::PictureBox *drawingBox(QWidget *parent, const QString &name, QSize size);

} // namespace CN_Drawing

// A page with a sheet and one free-hand drawing on its species' template (dentistry,
// dermatology): five pen colours with a note each, three pen widths, "Borrar".
class DrawingSheetPage : public ConsultationPage
{
    Q_OBJECT

public:
    static constexpr QSize kDrawingSize { 480, 320 };

    // The temporary file of the drawing, for the consultation as it is now.
    QString picturePath() const;
    // The species' template into the drawing box, in place of any drawing.
    void pictureBySpecies();
    void imColor_Click(int Index);
    void opLapizGrueso_TX_Click();
    void opLapizNormal_TX_Click();
    void opLapizFino_TX_Click();
    void cmdPictureClean_Click();
    void tabGral_Click(int tab) override;

    QString species() const { return m_species; }

    platform::PictureBox *picDetail_DW = nullptr;
    QLabel *picCanino = nullptr;
    QLabel *picFelino = nullptr;
    QLabel *picEquino = nullptr; // dentistry only
    QPushButton *cmdPictureClean = nullptr;
    QRadioButton *OpLapizGrueso_TX = nullptr;
    QRadioButton *OpLapizNormal_TX = nullptr;
    QRadioButton *OpLapizFino_TX = nullptr;
    QFrame *shColor = nullptr;
    QList<QToolButton *> imColor;
    QList<QPlainTextEdit *> txtCroquis;

protected:
    // sPrefix names the temporary file ("ODO"); drawingTab is the tab of the drawing.
    DrawingSheetPage(ConsultationHost *list, const QString &sName, const QString &sCaption,
        const QString &sObject, const QString &sDetailTable, const QString &sPrefix, int drawingTab,
        int openingTab);

    // The drawing tab: the notes per pen colour in frame frameIndex, the box and the pens.
    void buildDrawingTab(QWidget *tabPage, int frameIndex);
    // The template of a species on this page.
    virtual QLabel *templateOf(CN_Drawing::Species species) const;

    void Form_Load() override;
    void Form_Activate() override;
    QString activationErrorName() const override
    {
        return m_object + QStringLiteral("::Form_Activate");
    }
    void storeDrawings() override;

private:
    void setPenWidth(int width);

    QString m_prefix;
    QString m_species;
    int m_drawingTab = 0;
    int m_openingTab = 0;
    bool m_loading = false;
};

} // namespace Kivora
