#pragma once

#include "controls/OvControlsExport.h"
#include "platform/widgets/ui/Form.h"

#include <QDate>
#include <QPointer>

class QCalendarWidget;
class QComboBox;
class QTimer;

namespace OvControls {

class Frm;

// The month calendar a date field opens: a click on a day writes the date into the field and
// closes the window. The opener loads it, calls Setup, shows it modally and releases it.
class OVCONTROLS_EXPORT Ov_F_Calendar final : public platform::Form
{
    Q_OBJECT

public:
    // How long the picked day stays in sight before the window closes.
    static constexpr int kShowPickedMs = 200;

    Ov_F_Calendar();
    ~Ov_F_Calendar() override;

    // oControl receives the date; an empty title keeps the caption. The opener's window has
    // no further use here.
    void Setup(QWidget *oFormParent, QWidget *oControl, const QString &sTitle);

    // A date as the window writes it: dd/mm/yyyy, or mm/dd/yyyy when the library speaks
    // English.
    static QString dateText(const QDate &date);

    QCalendarWidget *calendar() const { return m_calendar; }
    Frm *frm() const { return m_frm; }

protected:
    void Form_Load() override;

private:
    void build();
    void dayPicked(const QDate &date);
    void followPage(int year, int month);

    Frm *m_frm = nullptr;
    QPointer<QWidget> m_target;
    QCalendarWidget *m_calendar = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;
    QTimer *m_close = nullptr;
};

} // namespace OvControls
