#pragma once

#include "controls/grid/Ov_C_Grid.h"
#include "kit/ListGrid.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QLabel;
class QLineEdit;

namespace OvControls {
class Frm;
}

namespace OvObjects {
class Ov_C_Ado;
}

namespace platform {
class FlexGrid;
}

namespace Kivora {

// "Seleccionar": the one search-and-pick window. The caller hands it a list query, a search
// label and the controls that take the chosen row (setup), opens it with its own form
// manager's FormChild when gd() exists, and reads those controls when its evtAfterChild
// brings "XX_F_Selector". A pick writes column i + 1 of the row into control i (a label's
// caption, a box's text) and, for a client or a patient, the current client and patient.
//
// Its first activation comes after the opener's FormChild has returned, so the opener may
// store "selector:" and a typed character in sFormMessage right after opening it.
class XX_F_Selector final : public platform::Form
{
    Q_OBJECT

public:
    XX_F_Selector();
    ~XX_F_Selector() override;

    // Loads the window. A list query whose second field cannot be searched is reported and
    // the window releases itself: gd() is then none and the caller must not open it.
    void setup(const QString &sSqlForList, const QString &sLabel, const QString &sTitle,
        const QString &sColsCtlType, const QString &sColsWidthPercent,
        const QList<platform::Control> &formControls);

    // The window's grid, from its load until a pick or its unload.
    OvControls::Ov_C_Grid *gd() const { return m_gd.get(); }
    OvControls::Frm *frm() const { return m_frm; }

    // Lists what the search text selects (Enter, or every change with search as you type).
    void listLoad();
    // Writes the current row into the targets and closes; a row without an id does nothing.
    void itemChoose();

    // The statement the list runs for a search text, and the values of its markers.
    struct ListQuery
    {
        QString sql;
        QVariantList values;
    };
    // At most kMaxRows rows of the list query, narrowed by searchText on its second field.
    // Raises OvError 5 when that field has no " AS " to end the searched expression.
    static ListQuery listQuery(
        OvObjects::Ov_C_Ado &ado, const QString &sSqlForList, const QString &searchText);
    // The searched expression of a select list: its second field up to the word AS.
    static QString searchExpression(const QString &selectList);
    static constexpr int kMaxRows = 300;

    QLabel *lbl = nullptr;
    QLineEdit *txtBusqueda_TX = nullptr;
    platform::FlexGrid *grid = nullptr;
    QLabel *lblMessage = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void txtBusqueda_KeyPress(int &KeyAscii);
    void txtBusqueda_KeyUp(int &KeyCode, int &Shift);
    void txtBusqueda_Change();
    bool isPersonPicker() const;
    void dropGrid();

    OvControls::Frm *m_frm = nullptr;
    kit::ListGrid m_gd;
    QString m_sSqlForList;
    QString m_sLabel;
    QList<platform::Control> m_targets;
};

} // namespace Kivora
