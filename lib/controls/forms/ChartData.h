#pragma once

#include <QList>
#include <QString>

namespace OvControls {

// One category of a chart: the label under it and its value.
struct ChartRow
{
    QString label;
    double value = 0;
};

// What a chart draws: one row per category, in order, the values making one series.
using ChartData = QList<ChartRow>;

} // namespace OvControls
