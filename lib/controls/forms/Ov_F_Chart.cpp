#include "controls/forms/Ov_F_Chart.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Frm.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include <array>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

Ov_F_Chart::PrinterFactory &printerFactory()
{
    static Ov_F_Chart::PrinterFactory factory;
    return factory;
}

std::function<void()> &beepHook()
{
    static std::function<void()> beep;
    return beep;
}

// The types bnGraph steps through; any other keeps its number.
int nextChartType(int type)
{
    static constexpr std::array<int, 12> cycle { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16 };
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        if (cycle.at(i) == type)
            return cycle.at((i + 1) % cycle.size());
    }
    return type;
}

} // namespace

Ov_F_Chart::Ov_F_Chart(QWidget *parent)
    : platform::Form(parent)
{
    setObjectName(u"Ov_F_Chart"_s);
    setCaption(u"Gráfica"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    frm = new Frm(this);
    frm->setF12Windows(false);
    // The chart fills the window under the toolbar, whatever its size.
    frm->setResizeCtlsExcepted(u"Chart1"_s);

    ab = new platform::Bar(this);
    ab->setObjectName(u"ab"_s);
    ab->addBand(u"tbChart"_s, platform::BandKind::Toolbar);
    ab->addTool(u"tbChart"_s, u"bnGraph"_s, u"Tipo de gráfica"_s);
    ab->addTool(u"tbChart"_s, u"bnPrint"_s, u"Imprimir"_s);

    Chart1 = new ChartBox(this);
    Chart1->setObjectName(u"Chart1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart1);

    connect(ab, &platform::Bar::ToolClick, this, &Ov_F_Chart::ab_ToolClick);
    connect(Chart1, &ChartBox::SeriesSelected, this, &Ov_F_Chart::Chart1_SeriesSelected);
    // After the form manager has given the window its standard size.
    connect(this, &platform::Form::Loaded, this,
        [this] { setFormState(platform::FormState::Maximized); });
}

Ov_F_Chart::~Ov_F_Chart() = default;

int Ov_F_Chart::RedFromRGB(qint64 rgb)
{
    return int(rgb & 255);
}

int Ov_F_Chart::GreenFromRGB(qint64 rgb)
{
    return int((rgb >> 8) & 255);
}

int Ov_F_Chart::BlueFromRGB(qint64 rgb)
{
    return int((rgb >> 16) & 255);
}

void Ov_F_Chart::setPrinterFactory(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

void Ov_F_Chart::setBeep(std::function<void()> beep)
{
    beepHook() = std::move(beep);
}

void Ov_F_Chart::Form_Resize()
{
    // The pop-up is read from afar: large axis labels.
    QFont font(u"Arial Narrow"_s);
    font.setPointSize(20);
    for (int axis = 0; axis <= 2; ++axis)
        Chart1->setAxisLabelFont(axis, font);
}

void Ov_F_Chart::ab_ToolClick(const QString &tool)
{
    if (tool.compare(u"bnGraph"_s, Qt::CaseInsensitive) == 0)
        Chart1->setChartType(nextChartType(Chart1->chartType()));
    else if (tool.compare(u"bnPrint"_s, Qt::CaseInsensitive) == 0)
        printChart();
}

void Ov_F_Chart::Chart1_SeriesSelected(int series)
{
    const std::optional<qint64> chosen = platform::ui::ChooseColor(m_color, this);
    // A cancelled dialog leaves the colours as they were.
    if (!chosen)
        return;
    m_color = *chosen;
    const QColor color(RedFromRGB(m_color), GreenFromRGB(m_color), BlueFromRGB(m_color));
    const int type = Chart1->chartType();
    if (type == VtChChartType3dLine || type == VtChChartType2dLine)
        Chart1->setSeriesLineColor(series, color);
    else
        Chart1->setSeriesFillColor(series, color);
}

void Ov_F_Chart::printChart()
{
    // Painted straight onto the page: the user's clipboard is no place to pass it through.
    std::unique_ptr<QPrinter> printer = printerFactory()
        ? printerFactory()()
        : std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPainter painter;
    if (!printer || !painter.begin(printer.get())) {
        if (beepHook())
            beepHook()();
        else
            QApplication::beep();
        return;
    }
    // A chart given data just now is laid out at the next turn of the loop: lay it out now.
    Chart1->chart()->layout()->activate();
    // At its own size, the inches it has on screen, unless the page is smaller.
    const QRect source = Chart1->viewport()->rect();
    QSizeF size(double(source.width()) * printer->logicalDpiX() / Chart1->logicalDpiX(),
        double(source.height()) * printer->logicalDpiY() / Chart1->logicalDpiY());
    const QSizeF page(printer->width(), printer->height());
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    Chart1->render(&painter, QRectF(QPointF(0, 0), size), source);
    painter.end();
}

} // namespace OvControls
