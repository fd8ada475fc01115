#pragma once

#include "controls/OvControlsExport.h"
#include "platform/widgets/ui/Form.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace platform {
class Bar;
}

namespace OvControls {

class ChartBox;
class Frm;

// The chart pop-up "Gráfica": the chart Chart1 filling a maximised window, the tools bnGraph
// (the next chart type) and bnPrint (the chart on a printed page), and a colour for the
// series the user clicks. Chart_Setup fills it and shows it modally.
class OVCONTROLS_EXPORT Ov_F_Chart final : public platform::Form
{
    Q_OBJECT

public:
    explicit Ov_F_Chart(QWidget *parent = nullptr);
    ~Ov_F_Chart() override;

    // The parts of a colour value whose red part is the low byte.
    static int RedFromRGB(qint64 rgb);
    static int GreenFromRGB(qint64 rgb);
    static int BlueFromRGB(qint64 rgb);

    // Where bnPrint prints; none: the default printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    static void setPrinterFactory(PrinterFactory factory);
    // The system beep, when a page cannot be started; none: QApplication::beep.
    static void setBeep(std::function<void()> beep);

    ChartBox *Chart1 = nullptr;
    platform::Bar *ab = nullptr;
    Frm *frm = nullptr;

protected:
    void Form_Resize() override;

private:
    void ab_ToolClick(const QString &tool);
    void Chart1_SeriesSelected(int series);
    void printChart();

    qint64 m_color = 0; // the colour dialog's last colour
};

} // namespace OvControls
