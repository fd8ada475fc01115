#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/ChartData.h"

#include <QString>

namespace OvControls {
class ChartBox;
}

// The chart routines of the control helpers.
namespace OvControls::Ov_M_Form {

// Styles the chart, gives it nType (an MSChart number) and the data. Without oChart the chart
// is Chart1 of a new pop-up Ov_F_Chart, captioned sTitle when it is not empty; with one, a
// non-empty sTitle becomes its title. A chart on the pop-up shows that window modally; the
// pop-up made here is released when it closes. Errors reach the caller.
OVCONTROLS_EXPORT void Chart_Setup(
    const ChartData &data, const QString &sTitle, int nType, ChartBox *oChart = nullptr);

// The data of Frm::Show_Chart: labels and values split at ",", each label cut to 15
// characters, each value read with "." as the decimal point. False, and out empty, for fewer
// than two labels; error 5 when the two lists differ in length.
OVCONTROLS_EXPORT bool Chart_FromLists(
    const QString &sFields, const QString &sValues, ChartData &out);

} // namespace OvControls::Ov_M_Form
