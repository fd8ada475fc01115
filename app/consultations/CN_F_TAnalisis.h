#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

class ConsultationHost;
class XX_C_Rtf;

// "Análisis": a laboratory panel of a consultation. Choosing a panel gives the consultation
// one result row per determination; the grid takes each row's technique, result, notes and
// print flag, and also keeps the panel's determinations themselves (an edit renames one for
// every consultation, a delete removes it and its results everywhere). The consultation is
// stored when the page opens, its rows when the grid commits them, and its observations,
// comment and detail when the page closes.
class CN_F_TAnalisis final : public platform::Form
{
    Q_OBJECT

public:
    explicit CN_F_TAnalisis(ConsultationHost *list);
    ~CN_F_TAnalisis() override;

    // What a species name is for the range columns and the report: the catalogue's word in
    // any language of the translation table, letter case counting.
    enum class Species { Canine, Feline, Equine, Other };
    static Species speciesKind(const QString &sTipoEspecie);
    // The column widths for the panel's technique and notes flags and the species.
    static QString columnWidths(bool bTecnica, bool bObservaciones, Species species);

    OvControls::Frm *frm() const { return m_frm; }
    bool editable() const { return m_editable; }
    qint32 panelId() const { return m_panelId; }

    void ab_ToolClick(const QString &tool);
    void cboTipoAnalisis_SC_Click();

    kit::ListGrid gd;
    platform::FlexGrid *gridAnalisis = nullptr;
    platform::Bar *ab = nullptr;
    platform::Bar *abEditor = nullptr;
    platform::Bar *statusbar = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QComboBox *cboTipoAnalisis_SC = nullptr;
    QPlainTextEdit *txtComentarios_TX = nullptr;
    QCheckBox *ckImprimirComentario_TX = nullptr;
    QTextEdit *txtDetalle_NR = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtAfterDisplay();
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void txtComentarios_TX_Change();
    void analysisDisplay();
    void defineCols();
    // The panel's stored column flags (technique, observations), read once for each panel.
    std::pair<bool, bool> panelFlags();
    void insertRow();
    void editRow();
    bool deleteRow();
    void printList();
    void placeControls();

    ConsultationHost *m_list = nullptr;
    OvControls::Frm *m_frm = nullptr;
    XX_C_Rtf *m_rtf = nullptr;
    QLabel *m_lblTipo = nullptr;
    QLabel *m_lblComentarios = nullptr;
    bool m_editable = false;
    // The consultation was stored by this opening of the page.
    bool m_insertedHere = false;
    qint32 m_panelId = 0;
    QString m_species;
    qint32 m_flagsPanel = 0;
    std::pair<bool, bool> m_flags { true, true };
};

} // namespace Kivora
