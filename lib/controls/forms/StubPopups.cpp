#include "controls/forms/Ov_C_Box.h"
namespace OvControls {
void Ov_C_Box::showCalendar() { }
void Ov_C_Box::showMacros() { }
void Ov_C_Box::showCalculator() { }
} // namespace OvControls
