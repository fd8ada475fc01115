#pragma once

#include "kit/ListGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QString>
#include <QVariantList>

class QLabel;

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace platform {
class Bar;
class FlexGrid;
} // namespace platform

namespace Kivora {

class ConsultationHost;

// "Idexx": the results an in-clinic analyser left for a test (a test date and the patient id
// typed on the analyser), attached to a consultation. The user picks a waiting test, sees its
// rows and saves: the consultation is stored and the test's waiting rows become its own.
// Afterwards the page lists the consultation's rows, whose result and notes the result
// editor corrects.
class CN_F_TAnalisisIdexx final : public platform::Form
{
    Q_OBJECT

public:
    explicit CN_F_TAnalisisIdexx(ConsultationHost *list);
    ~CN_F_TAnalisisIdexx() override;

    OvControls::Frm *frm() const { return m_frm; }
    bool fullRights() const;

    void abGrid_ToolClick(const QString &tool);
    // The date and the analyser's patient id of the chosen test.
    qint32 chosenDate() const;

    kit::ListGrid gd;
    platform::FlexGrid *gridSeleccionados = nullptr;
    platform::Bar *abGrid = nullptr;
    platform::Bar *statusbar = nullptr;
    QLabel *lblPatientIdDate = nullptr;
    QLabel *lblPatientId = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gd_evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void gd_evtRecOperation(int op, bool &RV_bSuccess);
    void Frm_evtAfterChild(const QString &sParam, bool bCancelled);
    void getData();
    bool fileSave();
    void printList();

    ConsultationHost *m_list = nullptr;
    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
