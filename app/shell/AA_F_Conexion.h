#pragma once

#include "platform/widgets/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Bar;
}

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Conexión": the login, and the workstation's connection settings. Shown modally at
// start-up; it closes after a login, and closing it any other way ends the program.
class AA_F_Conexion final : public platform::Form
{
    Q_OBJECT

public:
    AA_F_Conexion();
    ~AA_F_Conexion() override;

    // The login check of frame 0.
    bool CheckPassword();
    // Writes the connection settings and ends the program; False when nothing was written.
    bool pointConnection(bool bServer);
    void showFrame(quint8 n);
    // Aceptar, by the frame that shows.
    void cmdOK_Click();
    void ab_ToolClick(const QString &toolName);

    bool loggedIn() const { return m_bLogged; }
    OvControls::Frm *frm() const { return m_frm; }

    QLineEdit *txtAccessDate_LD = nullptr;
    QLineEdit *txtAccessUser_TX = nullptr;
    QLineEdit *txtAccessPassword_TX = nullptr;
    QRadioButton *opConnection0_TX = nullptr;
    QRadioButton *opConnection1_TX = nullptr;
    QLineEdit *txtConnServer_TX = nullptr;
    QLineEdit *txtConnDatabase_TX = nullptr;
    QLineEdit *txtConnPort_TX = nullptr;
    QLineEdit *txtConnUid_TX = nullptr;
    QCheckBox *ckRemote_TX = nullptr;
    QLineEdit *txtAdminPassword_TX = nullptr;
    QPushButton *cmdOK = nullptr;
    platform::Bar *ab = nullptr;

signals:
    // The dialog's first paint: start-up has reached the login.
    void firstShown();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFrame *addFrame(int index);
    QLabel *addLabel(QWidget *frame, const QString &name, const QString &caption, int top);
    QLineEdit *addBox(QWidget *frame, const QString &name, int top);
    void ckRemote_Click();

    OvControls::Frm *m_frm = nullptr;
    QLabel *lblConnDatabase = nullptr;
    QLabel *lblConnPort = nullptr;
    QLabel *lblConnUid = nullptr;
    bool m_bLogged = false;
    bool m_painted = false;
};

} // namespace Kivora
