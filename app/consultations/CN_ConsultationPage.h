#pragma once

#include "platform/widgets/ui/Form.h"

#include <QList>
#include <QString>

class QGroupBox;
class QTabWidget;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
}

namespace Kivora {

class ConsultationHost;

// What every speciality page shares: it opens over the consultations list for the current
// consultation, binds its fields to its sheet row by their Tags, is editable or read-only
// from its opening, saves the consultation with its sheet, drawings, last visit and waiting
// room as one unit, prints, hands the consultation to billing and closes.
//
// A page is editable for a new consultation, or for an edit when stored consultations may
// be changed. A page that is not editable writes nothing: its fields and bnSave are
// disabled, bnPrint prints what is stored and its close stamps nothing.
class ConsultationPage : public platform::Form
{
    Q_OBJECT

public:
    ~ConsultationPage() override;

    OvControls::Frm *frm() const { return m_frm; }
    ConsultationHost *list() const { return m_list; }
    bool editable() const { return m_editable; }

    // Stores the page: the consultation on its first save, the sheet row, the bound fields,
    // the drawings, the last visit and the waiting room, together or not at all. False when
    // nothing was stored (refused or rolled back: the page keeps what was typed).
    bool fileSave();
    // Shows a tab: only its frames enabled, the focus in its first field.
    virtual void tabGral_Click(int tab);
    void ab_ToolClick(const QString &tool);

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QTabWidget *tabGral = nullptr;
    // The frames of the tabs, by their Index.
    QList<QGroupBox *> FrGral;

protected:
    // sObject names the page in error reports ("CN_F_Cardiologia"), sDetailTable its sheet.
    ConsultationPage(ConsultationHost *list, const QString &sName, const QString &sCaption,
        const QString &sObject, const QString &sDetailTable);

    // The page's value lists, filled at its load.
    virtual void fillValueLists() { }
    // The combos whose text is limited to their column.
    virtual QList<QWidget *> valueListCombos() const { return {}; }
    // The frames of a tab, and the field that takes the focus there.
    virtual QList<int> framesOfTab(int tab) const = 0;
    virtual QWidget *firstFieldOfTab(int tab) const = 0;
    // The field focused at the first activation; none keeps the focus where the load left it.
    virtual QWidget *activationFocus() const { return firstFieldOfTab(0); }
    // The name an activation's failure is reported under.
    virtual QString activationErrorName() const;
    // The page's drawings, stored inside the save after the sheet.
    virtual void storeDrawings() { }
    // The page's report of the consultation.
    virtual void printReport(qint32 nIdConsulta) = 0;
    // Asked before a save writes anything; false stops it (a required field is empty).
    virtual bool beforeSave() { return true; }
    // After a save committed; bInserted when it stored the consultation.
    virtual void afterSave(bool bInserted) { Q_UNUSED(bInserted) }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

    // A group box of the frame array, on a tab page.
    QGroupBox *addFrame(QWidget *tabPage, int index, const QString &caption);
    void placeControls();

    QString m_object;
    QString m_detailTable;

private:
    ConsultationHost *m_list = nullptr;
    OvControls::Frm *m_frm = nullptr;
    bool m_editable = false;
};

} // namespace Kivora
