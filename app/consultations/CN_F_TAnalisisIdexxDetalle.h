#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace Kivora {

// "Idexx": corrects the result and the notes of the analyser row under the analyser page's
// grid cursor; Aceptar stores them and gives the grid back its focus on that row.
class CN_F_TAnalisisIdexxDetalle final : public platform::Form
{
    Q_OBJECT

public:
    // fullRights: the page may write.
    CN_F_TAnalisisIdexxDetalle(OvControls::Ov_C_Grid *pageGrid, bool fullRights);
    ~CN_F_TAnalisisIdexxDetalle() override;

    OvControls::Frm *frm() const { return m_frm; }
    bool editable() const { return m_editable; }

    bool fileDisplay(qint32 nId);
    void cmdOK_Click();

    QLineEdit *txtResultado_TX = nullptr;
    QPlainTextEdit *txtNotas_TX = nullptr;
    QLabel *lblnId = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<OvControls::Ov_C_Grid> m_grid;
    bool m_fullRights = false;
    OvControls::Frm *m_frm = nullptr;
    bool m_editable = false;
};

} // namespace Kivora
