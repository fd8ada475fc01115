#pragma once

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"

#include <QString>

class QWidget;

// Shared by the sources of Ov_M_Form.
namespace OvControls::Ov_M_Form::detail {

// The control's widget; error 91 for a control that is not there.
QWidget *widgetOf(const platform::Control &ctl);
// The window itself; error 91 for none.
QWidget *windowOf(QWidget *frm);
// The form a control sits on: its platform::Form (an MDI child too), else its window.
QWidget *formOf(QWidget *w);
// The class name as the procedures compare it.
QString upperType(const platform::Control &ctl);
// The container's Index equals n; error 343 when the container is not in an array.
bool containerIndexIs(const platform::Control &container, double n);
// SetFocus: error 5 when the control cannot take it (on a hidden or disabled container).
void setFocusOn(QWidget *w);

// Runs one step that a control may refuse (a property it lacks, a value it rejects); the
// refusal is passed over and the caller goes on.
template <typename Step> void tolerant(Step &&step)
{
    try {
        step();
    } catch (const OvError &) { }
}

} // namespace OvControls::Ov_M_Form::detail
