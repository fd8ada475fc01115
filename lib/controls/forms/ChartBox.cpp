#include "controls/forms/ChartBox.h"

#include "platform/widgets/ui/Controls.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Bars, Lines, Areas, Steps, Combination, Pie, Scatter };

Kind kindOf(int type)
{
    switch (type) {
    case VtChChartType3dLine:
    case VtChChartType2dLine:
        return Kind::Lines;
    case VtChChartType3dArea:
    case VtChChartType2dArea:
        return Kind::Areas;
    case VtChChartType3dStep:
    case VtChChartType2dStep:
        return Kind::Steps;
    case VtChChartType3dCombination:
    case VtChChartType2dCombination:
        return Kind::Combination;
    case VtChChartType2dPie:
        return Kind::Pie;
    case VtChChartType2dXY:
        return Kind::Scatter;
    default:
        return Kind::Bars;
    }
}

// The category axis takes each label once: a repeated one is told apart by zero-width spaces,
// which do not show.
QStringList categoryLabels(const ChartData &data)
{
    QStringList labels;
    for (const ChartRow &row : data) {
        QString label = row.label;
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
    }
    return labels;
}

// The values over the categories; with zero, the same places at 0.
QLineSeries *pointsOf(
    const ChartData &data, bool steps, bool zero = false, QObject *owner = nullptr)
{
    auto *line = new QLineSeries(owner);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const double x = double(i);
        const double y = zero ? 0 : data.at(i).value;
        if (steps) {
            line->append(x - 0.5, y);
            line->append(x + 0.5, y);
        } else {
            line->append(x, y);
        }
    }
    return line;
}

} // namespace

ChartBox::ChartBox(QWidget *parent)
    : QChartView(parent)
{
    setProperty(platform::kTypeNameProperty, u"MSChart"_s);
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
}

ChartBox::~ChartBox() = default;

void ChartBox::setChartType(int nType)
{
    if (nType == m_type)
        return;
    m_type = nType;
    rebuild();
}

void ChartBox::setSeriesNames(const QStringList &names)
{
    m_seriesNames = names;
    rebuild();
}

void ChartBox::setChartData(const ChartData &rows)
{
    m_data = rows;
    m_more.clear();
    rebuild();
}

void ChartBox::setMoreSeries(const QList<QList<double>> &series)
{
    m_more = series;
    rebuild();
}

QString ChartBox::titleText() const
{
    return chart()->title();
}

void ChartBox::setTitleText(const QString &text)
{
    chart()->setTitle(text);
}

void ChartBox::setTitleFont(const QFont &font)
{
    chart()->setTitleFont(font);
}

void ChartBox::setTitleColor(const QColor &color)
{
    chart()->setTitleBrush(QBrush(color));
}

QColor ChartBox::axisLineColor(int axis) const
{
    return axis >= 0 && axis < int(m_axisLine.size()) ? m_axisLine.at(axis) : QColor();
}

void ChartBox::setAxisLineColor(int axis, const QColor &color)
{
    if (axis < 0 || axis >= int(m_axisLine.size()))
        return;
    m_axisLine.at(axis) = color;
    styleAxes();
}

QFont ChartBox::axisLabelFont(int axis) const
{
    if (axis < 0 || axis >= int(m_labelFont.size()))
        return {};
    return m_labelFont.at(axis).value_or(chart()->font());
}

void ChartBox::setAxisLabelFont(int axis, const QFont &font)
{
    if (axis < 0 || axis >= int(m_labelFont.size()))
        return;
    m_labelFont.at(axis) = font;
    styleAxes();
}

void ChartBox::setBackdropFill(const QColor &color)
{
    chart()->setBackgroundBrush(QBrush(color));
}

void ChartBox::setBackdropFrame(const QPen &pen)
{
    chart()->setBackgroundPen(pen);
}

void ChartBox::setBackdropShadow(bool on)
{
    chart()->setDropShadowEnabled(on);
}

void ChartBox::setWallFill(const QColor &color)
{
    chart()->setPlotAreaBackgroundBrush(QBrush(color));
    chart()->setPlotAreaBackgroundVisible(true);
}

void ChartBox::setSeriesLineColor(int series, const QColor &color)
{
    m_lineColor.insert(series, color);
    colourSeries();
}

void ChartBox::setSeriesFillColor(int series, const QColor &color)
{
    m_fillColor.insert(series, color);
    colourSeries();
}

void ChartBox::rebuild()
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    if (m_data.isEmpty())
        return;
    const auto picked = [this] { emit SeriesSelected(1); };
    const Kind kind = kindOf(m_type);
    if (kind == Kind::Bars || kind == Kind::Combination) {
        const bool several = kind == Kind::Bars;
        const qsizetype count = several ? m_more.size() + 1 : 1;
        auto *bars = new QBarSeries;
        for (qsizetype s = 0; s < count; ++s) {
            auto *set = new QBarSet(m_seriesNames.value(s));
            for (qsizetype r = 0; r < m_data.size(); ++r)
                set->append(s == 0 ? m_data.at(r).value : m_more.at(s - 1).value(r));
            bars->append(set);
            connect(set, &QBarSet::clicked, this, [this, s] { emit SeriesSelected(int(s) + 1); });
        }
        c->addSeries(bars);
    }
    if (kind == Kind::Lines || kind == Kind::Combination) {
        QLineSeries *line = pointsOf(m_data, false);
        c->addSeries(line);
        connect(line, &QLineSeries::clicked, this, picked);
    } else if (kind == Kind::Areas || kind == Kind::Steps) {
        // Filled from 0, as bars are, not from the foot of the axis.
        // An area does not own its edges: they go with it as its children.
        const bool steps = kind == Kind::Steps;
        auto *area = new QAreaSeries;
        area->setUpperSeries(pointsOf(m_data, steps, false, area));
        area->setLowerSeries(pointsOf(m_data, steps, true, area));
        c->addSeries(area);
        connect(area, &QAreaSeries::clicked, this, picked);
    } else if (kind == Kind::Pie) {
        auto *pie = new QPieSeries;
        for (const ChartRow &row : m_data)
            pie->append(row.label, row.value)->setLabelVisible(true);
        c->addSeries(pie);
        connect(pie, &QPieSeries::clicked, this, picked);
    } else if (kind == Kind::Scatter) {
        auto *points = new QScatterSeries;
        for (qsizetype i = 0; i < m_data.size(); ++i)
            points->append(double(i + 1), m_data.at(i).value);
        c->addSeries(points);
        connect(points, &QScatterSeries::clicked, this, picked);
    }
    if (kind == Kind::Scatter)
        addScatterAxes();
    else if (kind != Kind::Pie)
        addCategoryAxes();
    styleAxes();
    colourSeries();
}

void ChartBox::addCategoryAxes()
{
    QChart *c = chart();
    auto *x = new QBarCategoryAxis;
    x->append(categoryLabels(m_data));
    c->addAxis(x, Qt::AlignBottom);
    double low = 0;
    double high = 0;
    for (const ChartRow &row : m_data) {
        low = std::min(low, row.value);
        high = std::max(high, row.value);
    }
    if (kindOf(m_type) == Kind::Bars) {
        for (const QList<double> &series : m_more) {
            for (qsizetype r = 0; r < m_data.size(); ++r) {
                low = std::min(low, series.value(r));
                high = std::max(high, series.value(r));
            }
        }
    }
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%g"_s);
    y->setRange(low, high > low ? high : low + 1);
    y->applyNiceNumbers();
    c->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : c->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void ChartBox::addScatterAxes()
{
    QChart *c = chart();
    auto *x = new QValueAxis;
    x->setRange(0, double(m_data.size() + 1));
    x->setTickCount(int(m_data.size()) + 2);
    x->setLabelFormat(u"%d"_s);
    c->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis;
    y->setLabelFormat(u"%g"_s);
    const auto [low, high] = std::minmax_element(m_data.cbegin(), m_data.cend(),
        [](const ChartRow &a, const ChartRow &b) { return a.value < b.value; });
    // Room for the whole marker of the highest and the lowest point.
    const double pad = std::max((high->value - low->value) / 20, 0.5);
    y->setRange(low->value - pad, high->value + pad);
    y->applyNiceNumbers();
    c->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : c->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void ChartBox::styleAxes()
{
    const QList<QAbstractAxis *> axes = chart()->axes();
    for (QAbstractAxis *axis : axes) {
        const int n = axis->orientation() == Qt::Horizontal ? 0 : 1;
        if (m_axisLine.at(n).isValid())
            axis->setLinePenColor(m_axisLine.at(n));
        if (m_labelFont.at(n))
            axis->setLabelsFont(*m_labelFont.at(n));
    }
}

void ChartBox::colourSeries()
{
    const QColor line = m_lineColor.value(1);
    const QColor fill = m_fillColor.value(1);
    const QList<QAbstractSeries *> all = chart()->series();
    QColor barsColour;
    for (QAbstractSeries *series : all) {
        if (auto *bars = qobject_cast<QBarSeries *>(series)) {
            const QList<QBarSet *> sets = bars->barSets();
            for (qsizetype i = 0; i < sets.size(); ++i) {
                const QColor own = m_fillColor.value(int(i) + 1);
                if (own.isValid())
                    sets.at(i)->setColor(own);
                if (i == 0)
                    barsColour = sets.at(i)->color();
            }
        } else if (auto *area = qobject_cast<QAreaSeries *>(series)) {
            if (fill.isValid())
                area->setColor(fill);
            if (line.isValid())
                area->setBorderColor(line);
        } else if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            if (fill.isValid()) {
                for (QPieSlice *slice : pie->slices())
                    slice->setColor(fill);
            }
        } else if (auto *points = qobject_cast<QScatterSeries *>(series)) {
            if (fill.isValid())
                points->setColor(fill);
        } else if (auto *xy = qobject_cast<QLineSeries *>(series)) {
            if (line.isValid())
                xy->setColor(line);
            else if (barsColour.isValid())
                xy->setColor(barsColour.darker(200)); // seen against the bars it joins
        }
    }
}

} // namespace OvControls
