#pragma once

#include "platform/widgets/calendar/CalendarTypes.h"
#include "platform/widgets/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace OvControls {
class Frm;
}

namespace platform {
class Bar;
class Calendar;
class CalendarData;
class DatePicker;
} // namespace platform

namespace Kivora {

// "Dietario": the practice's appointment book. A calendar of one day, a work week, a week or
// a month with one column per shown diary group, a date picker choosing the days, the
// check-box list of the groups and a toolbar. There is one diary window; the store, the event
// editor and the options dialog address it through instance().
//
// The calendar's settings live in the workstation's ini, section [Agenda]; the groups' ticks
// in tipogrupodietario.bMostrar, shared by every workstation.
class DI_F final : public platform::Form
{
    Q_OBJECT

public:
    DI_F();
    ~DI_F() override;

    // The loaded diary window, if any.
    static DI_F *instance();

    OvControls::Frm *frm() const { return m_frm; }
    // The calendar's data provider: the loaded events.
    platform::CalendarData &pData();

    // [Agenda] into the calendar, and back. A value that does not convert keeps the
    // calendar's and is named in the error log.
    void settingsLoad();
    void settingsSave();
    // 1, 5, 7 or 31 days; once the window has been activated the events are loaded again.
    void setView(int nDays);
    // One column per shown group, in id order, then the week is loaded again.
    void setSchedules();
    // Ticks the shown groups; writes nothing.
    void ListUpdate();
    // The user ticked or unticked item index.
    void lstGrupo_NN_ItemCheck(int index);
    // Fills the list with every group; the number of groups.
    int fillGroups();
    void ab_ToolClick(const QString &tool);
    // A new event, or the event under the pointer when its private rule lets it open.
    void Calendar_NN_DblClick();
    // The private-event rule: true when the event may open (not private, no employee, or the
    // employee's user password typed). A failure keeps it closed.
    bool privateEventOpens(qint64 id);
    // Prints the shown view through the print dialog; false when cancelled or failed.
    bool printCalendar();
    void clientAppointmentsChooseClient();
    void clientAppointmentsListAll();

    platform::Bar *ab = nullptr;
    platform::Calendar *Calendar_NN = nullptr;
    platform::DatePicker *DatePicker1_NA = nullptr;
    QFrame *frGrupo_NA = nullptr;
    QListWidget *lstGrupo_NN = nullptr;
    QFrame *frCliente = nullptr;
    QLabel *lblIdCliente = nullptr;
    QLineEdit *txtNombreCliente_XX = nullptr;
    platform::Bar *statusbar = nullptr;
    // The calendar's hit test at the last mouse press.
    platform::CalendarHitTest hitInfo;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;

private:
    void viewChanged();
    void pickerChanged();
    void lockToggle();
    void beforeEditOperation(int kind, bool &cancel);
    void pressViewTool(int viewType);
    bool toolDown(const QString &tool) const;
    // The right to write; message 110 when missing.
    bool mayWrite() const;
    void openEditor(qint64 id);
    // The Delete key or bnDelete on the selected event: right, private rule, then 144.
    bool confirmDelete();
    void logSetting(const QString &key, const QString &value);

    OvControls::Frm *m_frm = nullptr;
};

} // namespace Kivora
