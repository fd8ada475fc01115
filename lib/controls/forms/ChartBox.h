#pragma once

#include "controls/OvControlsExport.h"
#include "controls/forms/ChartData.h"

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPen>

#include <array>
#include <optional>

namespace OvControls {

// The chart types by the numbers of the MSChart control, which the system stores.
enum VtChChartType : int {
    VtChChartType3dBar = 0,
    VtChChartType2dBar = 1,
    VtChChartType3dLine = 2,
    VtChChartType2dLine = 3,
    VtChChartType3dArea = 4,
    VtChChartType2dArea = 5,
    VtChChartType3dStep = 6,
    VtChChartType2dStep = 7,
    VtChChartType3dCombination = 8,
    VtChChartType2dCombination = 9,
    VtChChartType2dPie = 14,
    VtChChartType2dXY = 16,
};

// The chart control of the windows, as much of MSChart as they use: a type by its MSChart
// number, one series of labelled values, a title, the axes' line colour and label fonts, the
// backdrop, the wall and the colours of each series. Everything is drawn flat: a
// three-dimensional type draws as its two-dimensional one, and a number of no known type
// draws as bars while keeping its number. Steps are drawn as an area over doubled points; a
// combination as bars with a line through their tops; the XY type as points over the row
// numbers.
class OVCONTROLS_EXPORT ChartBox final : public QChartView
{
    Q_OBJECT

public:
    explicit ChartBox(QWidget *parent = nullptr);
    ~ChartBox() override;

    int chartType() const { return m_type; }
    void setChartType(int nType);
    const ChartData &chartData() const { return m_data; }
    void setChartData(const ChartData &rows);

    // Bars of more series beside the data's own: one list per series, a value per row
    // (a missing one is 0). New data drops them.
    const QList<QList<double>> &moreSeries() const { return m_more; }
    void setMoreSeries(const QList<QList<double>> &series);
    // The names of the series, from the first, shown in the legend when it is on.
    void setSeriesNames(const QStringList &names);

    QString titleText() const;
    void setTitleText(const QString &text);
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);

    // Axis 0 holds the categories, 1 the values, 2 the second value axis, which no chart of
    // ours draws: what is set for it is kept and shows nowhere, as on MSChart.
    QColor axisLineColor(int axis) const;
    void setAxisLineColor(int axis, const QColor &color);
    QFont axisLabelFont(int axis) const;
    void setAxisLabelFont(int axis, const QFont &font);

    // The backdrop behind the whole plot, its frame and shadow; the wall behind the data.
    void setBackdropFill(const QColor &color);
    void setBackdropFrame(const QPen &pen);
    void setBackdropShadow(bool on);
    void setWallFill(const QColor &color);

    // Series are numbered from 1. The line colour draws lines; the fill colour fills bars,
    // areas, steps, slices and points. Invalid until set: the chart's own colours.
    QColor seriesLineColor(int series) const { return m_lineColor.value(series); }
    void setSeriesLineColor(int series, const QColor &color);
    QColor seriesFillColor(int series) const { return m_fillColor.value(series); }
    void setSeriesFillColor(int series, const QColor &color);

signals:
    // The user clicked a series.
    void SeriesSelected(int series);

private:
    void rebuild();
    void addCategoryAxes();
    void addScatterAxes();
    void styleAxes();
    void colourSeries();

    int m_type = VtChChartType3dBar;
    ChartData m_data;
    std::array<QColor, 3> m_axisLine;
    std::array<std::optional<QFont>, 3> m_labelFont;
    QMap<int, QColor> m_lineColor;
    QMap<int, QColor> m_fillColor;
    QList<QList<double>> m_more;
    QStringList m_seriesNames;
};

} // namespace OvControls
