#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>

class QFrame;
class QPushButton;
class QTextEdit;

namespace OvControls {
class Frm;
}

namespace platform {
class SimpleCombo;
}

namespace Kivora {

// "Plantilla": the named text templates of general consultations. It saves the open general
// page's text as a new template, loads one into the page and deletes them; saving and
// deleting are for the master group.
class CN_F_TGeneral_Tmp final : public platform::Form
{
    Q_OBJECT

public:
    // editor: the page's text, which the templates read and replace.
    explicit CN_F_TGeneral_Tmp(QTextEdit *editor);
    ~CN_F_TGeneral_Tmp() override;

    OvControls::Frm *frm() const { return m_frm; }

    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdDel_Click();

    QFrame *fr = nullptr;
    platform::SimpleCombo *cboTmp_TX = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdLoad = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillList();
    QString typedName() const;

    QPointer<QTextEdit> m_editor;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
