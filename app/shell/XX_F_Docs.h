#pragma once

#include "platform/widgets/ui/Form.h"

class QListWidget;
class QPushButton;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

// "Documentos": the letter templates of one kind, a letter made from the chosen one, and
// the templates created, opened for editing and deleted. A fixed child window of the main
// window; its opener shows it and then calls setup.
class XX_F_Docs final : public platform::Form
{
    Q_OBJECT

public:
    XX_F_Docs();
    ~XX_F_Docs() override;

    OvControls::Frm *frm() const { return m_frm; }

    // Lists the templates of kind listing (0 patient letters, 1 company letters) and keeps
    // listing and ref (the letters' subject: the patient id for kind 0) for the merges.
    void setup(qint32 listing, const QString &ref);
    // For the selected title: 0 opens its template for editing, 1 deletes it, 2 creates a
    // new template under a typed name.
    void setTemplate(qint32 nAction);
    // Makes a letter from the selected title.
    void cmdGenerar_Click();

    // "p" for kind 0, "q" for kind 1, empty for any other.
    QString kindLetter() const;
    // The merge data of the kind: the patient statement, the company's tab text, or empty.
    QString mergeData() const;
    // The template file of the selected title, kind letters x, c, p, q in this order; empty
    // when none exists.
    QString templateFileName() const;
    QString sFolder() const { return m_sFolder; }

    QListWidget *lst = nullptr;
    QPushButton *cmdGenerar = nullptr;
    platform::Bar *abGrid = nullptr;
    // The title of the last "Generar".
    QString sSelected;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void abGrid_ToolClick(const QString &toolName);
    QString selectedTitle() const;
    // The template of title and kind letter as it is stored (extension in any case), or the
    // path of a new one.
    QString templatePath(const QString &title, const QString &letter) const;
    void fixBorder();
    void keepFolder();

    OvControls::Frm *m_frm = nullptr;
    qint32 m_listing = 0;
    QString m_ref;
    QString m_sFolder;
    bool m_borderFixed = false;
};

} // namespace Kivora
