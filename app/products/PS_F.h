#pragma once

#include "PS_BulkChangeList.h"
#include "kit/ListGrid.h"
#include "objects/database/SqlWhere.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QCheckBox;
class QComboBox;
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

// "Productos y Servicios": the catalogue's list. Filters by code, name, description,
// supplier, species, type and subtype, opens the item's record, deactivates items, prints
// the list and hands its last filter to the bulk changes.
//
// Every typed filter reaches the statement as a bound value.
class PS_F final : public platform::Form, public BulkChangeList
{
    Q_OBJECT

public:
    PS_F();
    ~PS_F() override;

    OvControls::Frm *frm() const override { return m_frm; }
    OvControls::Ov_C_Grid *listGrid() const override { return gd; }

    // The filter boxes' conditions, in the order of the list.
    OvObjects::SqlWhere filterConditions() const;
    // The list statement for a WHERE clause (" WHERE ..." or empty).
    static QString statement(const QString &whereClause);
    // The list's FROM part with its four joins, over which its conditions are evaluated.
    static QString fromClause();
    // The last full load's condition: sWhere_last with the values of its markers.
    OvObjects::SqlWhere lastFilter() const override { return m_lastFilter; }
    QString selectFrom() const override { return fromClause(); }

    void clearFilters();
    void ab_ToolClick(const QString &tool);
    // A full load (Enter, a tool).
    void reload();

    // The module parameter's product (above 0 select and open it, -1 a new record) and the
    // new record's parameter, until the end of the first activation.
    static inline qint32 nCurrentProduct = 0;
    static inline QString sProductChildParam;

    kit::ListGrid gd;
    // " WHERE " and the conditions with "?" markers, or empty.
    QString sWhere_last;

    platform::Bar *ab = nullptr;
    platform::Bar *statusbar = nullptr;
    QFrame *frFiltros = nullptr;
    platform::FlexGrid *grid = nullptr;
    QLineEdit *txtCodigo_TX = nullptr;
    QLineEdit *txtNombre_TX = nullptr;
    QLineEdit *txtDescripcion_TX = nullptr;
    QComboBox *cboProveedor_SN = nullptr;
    QComboBox *cboEspecie_SN = nullptr;
    QComboBox *cboTipo_SR = nullptr;
    QComboBox *cboSubtipo_SR = nullptr;
    QCheckBox *ckActivos_TX = nullptr;
    QCheckBox *ckProductos_TX = nullptr;
    QCheckBox *ckServicios_TX = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupGrid();
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtCancelDisplay(bool &RV_bCancel);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void gd_evtAllowFFO(qint32 nCol, bool &RV_bSuccess);
    void Form_KeyPress(int &KeyAscii);
    void cboTipo_Refill();
    bool deactivate();
    void printList();
    void forceEmptyList();
    void openRecord(const QString &param = {});
    void updateBulkTools();
    bool readOnly() const;
    void placeControls();

    OvControls::Frm *m_frm = nullptr;
    OvObjects::SqlWhere m_lastFilter;
    bool m_forceEmpty = false;
};

} // namespace Kivora
