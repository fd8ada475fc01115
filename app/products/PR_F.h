#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QFrame;
class QLineEdit;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

// The supplier named by the module parameter: selected, and opened with full rights, at the
// list's first activation; 0 afterwards.
inline qint32 nCurrentProvider = 0;

// "Proveedores": the active suppliers, filtered by name, newest first. From here the staff
// open supplier records, deactivate suppliers, print the list, chart what each has invoiced
// and hand the listed suppliers to the SMS and e-mail modules.
class PR_F final : public platform::Form
{
    Q_OBJECT

public:
    PR_F();
    ~PR_F() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The chart's lists: names without commas and invoiced sums with two decimals in ".",
    // both comma-separated, one item per active supplier.
    struct ChartLists
    {
        QString labels;
        QString values;
    };
    ChartLists chartLists();
    void DoGraph();
    // The condition on proveedor that selects the listed suppliers: their ids, "false" for an
    // empty list, "proveedor.bActivo=1" for an unfiltered one.
    QString recipientsCondition();

    void abGrid_ToolClick(const QString &tool);
    // Loads the list as Enter in the name box does.
    void reload();

    kit::ListGrid gd;

    platform::Bar *abGrid = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *frFiltro = nullptr;
    QLineEdit *txtNombre_TX = nullptr;
    platform::FlexGrid *gridProveedores = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtCancelDisplay(bool &RV_bCancel);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void Form_KeyPress(int &KeyAscii);
    void deactivate();
    void printList();
    bool readOnly() const;
    void placeControls();

    OvControls::Frm *m_frm = nullptr;
    QString sLastSql;
    QVariantList m_lastValues;
    bool m_forceEmpty = false;
    qint32 m_loadId = 0;
    bool m_lastForcedEmpty = false;
};

} // namespace Kivora
