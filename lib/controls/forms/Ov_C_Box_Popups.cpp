// The typed field's pop-ups: calendar, text macros and calculator, each modal, loaded fresh
// and released when it closes.

#include "controls/forms/Ov_C_Box.h"

#include "controls/forms/Ov_F_Calculator.h"
#include "controls/forms/Ov_F_Calendar.h"
#include "controls/forms/Ov_F_Macro.h"

namespace OvControls {

void Ov_C_Box::showCalendar()
{
    Ov_F_Calendar calendar;
    calendar.Load();
    calendar.Setup(m_host, m_control, QString());
    calendar.Show(true);
}

void Ov_C_Box::showMacros()
{
    Ov_F_Macro macros;
    macros.Load();
    macros.Setup(m_control);
    macros.Show(true);
}

void Ov_C_Box::showCalculator()
{
    Ov_F_Calculator calculator;
    calculator.Load();
    calculator.Setup(m_control);
    calculator.Show(true);
}

} // namespace OvControls
