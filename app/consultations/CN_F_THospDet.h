#pragma once

#include "platform/widgets/ui/Form.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
}

namespace Kivora {

// "Pauta": one care entry of a stay: its day and time, the plan, the general examination,
// vomiting and the like, twelve medications each with its administered flag, analyses and
// observations. Opened by the hospitalisation page for its grid's current entry (a new one on
// the grid's empty last row).
class CN_F_THospDet final : public platform::Form
{
    Q_OBJECT

public:
    explicit CN_F_THospDet(OvControls::Ov_C_Grid *pageGrid);
    ~CN_F_THospDet() override;

    OvControls::Frm *frm() const { return m_frm; }
    bool editable() const { return m_editable; }

    bool fileDisplay(qint32 nId);
    // Stores the entry: a new one is inserted and bound as one unit. False when nothing was
    // stored (refused, or rolled back with its id back to 0).
    bool fileSave();
    void ab_ToolClick(const QString &tool);

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLabel *lblnId = nullptr;
    QLineEdit *txtEstadia_LD = nullptr;
    QLineEdit *txtEstadia_HR = nullptr;
    QComboBox *cboPauta_TX = nullptr;
    QPlainTextEdit *txtMucosas_TX = nullptr;
    QLineEdit *txtTRC_TX = nullptr;
    QLineEdit *txtFC_TX = nullptr;
    QLineEdit *txtTemp_TX = nullptr;
    QLineEdit *txtPulso_TX = nullptr;
    QPlainTextEdit *txtACP_TX = nullptr;
    QPlainTextEdit *txtPA_TX = nullptr;
    QPlainTextEdit *txtVDOH_TX = nullptr;
    // The twelve medications, 1 to 12 at 0 to 11.
    QList<QLineEdit *> txtMedicacion;
    QList<QCheckBox *> ckMedicaciones;
    QPlainTextEdit *txtAnaliticas_TX = nullptr;
    QPlainTextEdit *txtObservaciones_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint32 entryId() const;

    QPointer<OvControls::Ov_C_Grid> m_grid;
    OvControls::Frm *m_frm = nullptr;
    QWidget *m_top = nullptr;
    bool m_editable = false;
    bool m_saved = false;
};

} // namespace Kivora
