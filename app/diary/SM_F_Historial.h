#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

// "Historial": the messages the SMS window logged in sms, newest first, with the user who sent
// each. Search, order, filter and print; a log row may be deleted, under the SMS window's
// right.
class SM_F_Historial final : public platform::Form
{
    Q_OBJECT

public:
    SM_F_Historial();
    ~SM_F_Historial() override;

    OvControls::Frm *frm() const { return m_frm; }

    // The grid's statement.
    static QString statement();

    void abHistorial_ToolClick(const QString &tool);

    kit::ListGrid gdHistorial;
    platform::Bar *abHistorial = nullptr;
    platform::Bar *statusbar = nullptr;
    platform::FlexGrid *GridHistorial = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gdHistorial_evtBuildSQL(
        QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gdHistorial_evtRecOperation(int op, bool &RV_bSuccess);
    void printList();

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
