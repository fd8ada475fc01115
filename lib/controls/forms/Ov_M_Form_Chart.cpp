// The chart set-up, on a window's chart or on the chart pop-up.

#include "controls/forms/Ov_M_Form_Chart.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Ov_F_Chart.h"
#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QStringList>

#include <memory>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;

namespace {

void style(ChartBox *chart)
{
    chart->setAxisLineColor(0, QColor(0, 0, 100));
    for (int axis = 0; axis <= 2; ++axis) {
        QFont font = chart->axisLabelFont(axis);
        font.setPointSize(10);
        chart->setAxisLabelFont(axis, font);
    }
    chart->setBackdropFill(QColor(100, 255, 200));
    chart->setBackdropFrame(QPen(Qt::black, 3)); // a thick frame
    chart->setBackdropShadow(true);
    chart->setWallFill(QColor(255, 255, 0));
}

} // namespace

void Chart_Setup(const ChartData &data, const QString &sTitle, int nType, ChartBox *oChart)
{
    std::unique_ptr<Ov_F_Chart> popup;
    ChartBox *chart = oChart;
    if (!chart) {
        popup = std::make_unique<Ov_F_Chart>();
        popup->Load();
        if (!sTitle.isEmpty())
            popup->setCaption(sTitle);
        chart = popup->Chart1;
    } else if (!sTitle.isEmpty()) {
        chart->setTitleText(sTitle);
        QFont font = chart->chart()->titleFont();
        font.setPointSize(16);
        chart->setTitleFont(font);
        chart->setTitleColor(QColor(100, 10, 10));
    }
    style(chart);
    chart->setChartType(nType);
    chart->setChartData(data);
    auto *form = qobject_cast<platform::Form *>(detail::formOf(chart));
    if (form && form->objectName() == u"Ov_F_Chart"_s)
        form->Show(true);
}

bool Chart_FromLists(const QString &sFields, const QString &sValues, ChartData &out)
{
    out.clear();
    const QStringList fields = sFields.split(u',');
    if (fields.size() < 2)
        return false;
    const QStringList values = sValues.split(u',');
    if (values.size() != fields.size())
        platform::Err::raise(
            platform::errInvalidProcedureCall, u"Invalid procedure call or argument"_s);
    for (qsizetype i = 0; i < fields.size(); ++i)
        out.append({ fields.at(i).left(15), vb::Val(values.at(i)) });
    return true;
}

} // namespace OvControls::Ov_M_Form
