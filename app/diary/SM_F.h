#pragma once

#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
class SmsGateway;
} // namespace platform

namespace Kivora {

class XX_C_Selector;

// "Mensajes Sms": one text to each recipient gathered in a list (clients, suppliers or
// employees with a mobile, or numbers typed by hand), "[NAME]" replaced by each one's name,
// sent through the SMS gateway one recipient at a time; every accepted message is logged in
// sms. Its parameter "kind|condition" chooses the recipients listed at opening.
class SM_F final : public platform::Form
{
    Q_OBJECT

public:
    SM_F();
    ~SM_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The module's globals, read from the parameter at the load.
    static qint32 nSmsRecipients;
    static QString sSmsWhere;

    // The sender name of an account that has none.
    static QString defaultSender();
    // The width of sms.sMensaje: a longer merged text is not sent.
    static constexpr int kLogTextLength = 255;

    void opClientes_TX_Click();
    void opProveedores_TX_Click();
    void opEmpleados_TX_Click();
    void cmdAgregar_Click();
    void txtMensaje_TX_KeyUp();
    void cmdInsertName_Click();
    void ab_ToolClick(const QString &tool);
    void DoSend();
    void Enviar();
    void queryCredits();

    // A run of Enviar or a credits query is on its way.
    bool sending() const;
    bool querying() const;
    // The gateway of the current or last run.
    platform::SmsGateway *runGateway() const;
    // The account as read at the first activation.
    QString sender() const { return m_sender; }

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QRadioButton *opClientes_TX = nullptr;
    QRadioButton *opProveedores_TX = nullptr;
    QRadioButton *opEmpleados_TX = nullptr;
    QGroupBox *frOrig = nullptr;
    QGroupBox *frDest = nullptr;
    QGroupBox *frNuevo = nullptr;
    QListWidget *lstOrig = nullptr;
    QListWidget *lstDest = nullptr;
    QCheckBox *ckSeleccionarTodos_TX = nullptr;
    QCheckBox *ckSeleccionarTodos2_TX = nullptr;
    QPushButton *cmdDer = nullptr;
    QPushButton *cmdIzq = nullptr;
    QLabel *lblNuevoNombre = nullptr;
    QLineEdit *txtNuevoNombre_TX = nullptr;
    QLabel *lblNuevoValor = nullptr;
    QLineEdit *txtNuevoValor_TX = nullptr;
    QPushButton *cmdAgregar = nullptr;
    QLabel *lblMensaje = nullptr;
    QPlainTextEdit *txtMensaje_TX = nullptr;
    QLabel *lblCaracteres = nullptr;
    QPushButton *cmdInsertName = nullptr;
    QLabel *lblCreditos = nullptr;
    QLabel *lblCreditosRestantes = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Run;
    void placeControls();
    bool readOnly() const;
    void fillRecipients(int datos, const QString &where, const QString &procedure);
    platform::SmsGateway *newGateway(bool withSender);
    void sendNext();
    void sent();
    bool writeRows(const QString &gatewayError);
    void showProgress(int i, int n);
    void endRun(bool stopped);
    void creditsAnswered(bool atOpening);
    void reportFailure(const platform::SmsGateway &gw, const QString &procedure);
    void openCreditsPage();

    OvControls::Frm *m_frm = nullptr;
    XX_C_Selector *m_selector = nullptr;
    QString m_charsLeft;
    QString m_user;
    QString m_password;
    QString m_sender;
    std::unique_ptr<Run> m_run;
    std::unique_ptr<platform::SmsGateway> m_credits;
};

} // namespace Kivora
