#pragma once

#include "CN_ConsultationPage.h"
#include "CN_RichText.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QTextEdit;

namespace Kivora {

class XX_C_Rtf;

// "General": the free text of a consultation as rich text, and a short comment, both kept in
// the consultation's own row. A consultation without text opens with the workstation's
// default template.
class CN_F_TGeneral final : public ConsultationPage
{
    Q_OBJECT

public:
    explicit CN_F_TGeneral(ConsultationHost *list);
    ~CN_F_TGeneral() override;

    // The prescription label opens from the clients' module, which the program provides.
    using WindowFactory = std::function<platform::Form *()>;
    static WindowFactory &prescriptionLabelFactory();

    // Stores the comment and the text, inserting the consultation on its first save, as one
    // unit. False when nothing was stored (the page keeps what was typed).
    bool fileSave();
    void ab_ToolClick(const QString &tool);

    // The editor the template window writes into.
    QTextEdit *editor() const { return txtDetalle_NR; }
    XX_C_Rtf *rtf() const { return m_rtf; }

    platform::Bar *abEditor = nullptr;
    QTextEdit *txtDetalle_NR = nullptr;
    QPlainTextEdit *txtComentarios = nullptr;
    QObject *cdlg = nullptr;

protected:
    QList<int> framesOfTab(int tab) const override;
    QWidget *firstFieldOfTab(int tab) const override;
    void printReport(qint32 nIdConsulta) override;
    void tabGral_Click(int tab) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    bool stored() const;
    void loadDefaultTemplate();

    XX_C_Rtf *m_rtf = nullptr;
    bool m_canWrite = false;
};

} // namespace Kivora
