#pragma once

#include "platform/widgets/ui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace Kivora {

// "Correo Electrónico": the document the report preview shows, sent as the PDF it wrote
// (Export/Doc_<user>.pdf) to one address through the main window's mail control, with the
// branch's mail settings read at each send. A mail the server accepted is logged in
// correoelectronico. The dialog stays open with its texts, so the same document can go to
// another address at once.
class CE_F_Detalle final : public platform::Form
{
    Q_OBJECT

public:
    CE_F_Detalle();
    ~CE_F_Detalle() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The width of correoelectronico.sCorreoElectronico.
    static constexpr int kAddressLength = 50;
    static constexpr int kSubjectLength = 78;
    // The attachment of user nIdUsuario.
    static QString attachmentPath(qint32 nIdUsuario);

    void cmdOK_Click();
    void cmdFillEMail_TX_Click();
    // A send is on its way to the mail server.
    bool sending() const { return m_sending != 0; }

    QLabel *lblCorreo = nullptr;
    QLineEdit *txtCorreo_TX = nullptr;
    QPushButton *cmdFillEMail_TX = nullptr;
    QLabel *lblAsunto = nullptr;
    QLineEdit *txtAsunto_TX = nullptr;
    QPlainTextEdit *txtContenido_TX = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void finished(bool ok, const QString &reason, const QString &typed, const QString &address,
        const QString &subject);

    OvControls::Frm *m_frm = nullptr;
    quint64 m_sending = 0;
};

} // namespace Kivora
