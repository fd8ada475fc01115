// The chart pop-up: the type tool's cycle, the colour of a clicked series, the printed page,
// and its texts in the shipped translation table.
#include "frm_fixture.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Ov_F_Chart.h"
#include "pdf_words.h"
#include "platform/widgets/ui/Bar.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QFile>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>

using namespace Qt::StringLiterals;
using OvControls::ChartBox;
using OvControls::ChartData;
using OvControls::Ov_F_Chart;

namespace {

const ChartData kMonths { { u"Ene"_s, 10 }, { u"Feb"_s, 20.5 }, { u"Mar"_s, 30 } };

template <typename S> S *seriesOf(ChartBox *chart)
{
    for (QAbstractSeries *s : chart->chart()->series()) {
        if (auto *found = qobject_cast<S *>(s))
            return found;
    }
    return nullptr;
}

// Clicks the chart where the value of the category at index sits.
void clickAt(ChartBox *chart, int index, double value)
{
    chart->chart()->layout()->activate();
    const QPointF inChart
        = chart->chart()->mapToPosition(QPointF(index, value), chart->chart()->series().first());
    const QPoint inView = chart->mapFromScene(chart->chart()->mapToScene(inChart));
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, inView);
}

// The pop-up shown on its own, as Chart_Setup shows it but without waiting.
struct Shown
{
    Shown()
    {
        window->Show();
        window->Chart1->setChartData(kMonths);
    }
    ~Shown() { delete window.data(); }
    QPointer<Ov_F_Chart> window = new Ov_F_Chart;
};

} // namespace

class TstOvFChart final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        lib = std::make_unique<frmtest::Library>();
        beeps = 0;
        Ov_F_Chart::setBeep([this] { ++beeps; });
    }
    void cleanup()
    {
        Ov_F_Chart::setPrinterFactory({});
        Ov_F_Chart::setBeep({});
        lib.reset();
    }

    void rgbParts_data()
    {
        QTest::addColumn<qint64>("rgb");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("RGB(10, 20, 30)") << qint64(0x1E140A) << 10 << 20 << 30;
        QTest::newRow("white") << qint64(0xFFFFFF) << 255 << 255 << 255;
        QTest::newRow("high byte set") << qint64(0x80FF0102) << 2 << 1 << 255;
    }
    void rgbParts()
    {
        QFETCH(qint64, rgb);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(Ov_F_Chart::RedFromRGB(rgb), red);
        QCOMPARE(Ov_F_Chart::GreenFromRGB(rgb), green);
        QCOMPARE(Ov_F_Chart::BlueFromRGB(rgb), blue);
    }

    void graphToolStepsThroughTheCycle()
    {
        Shown shown;
        ChartBox *chart = shown.window->Chart1;
        chart->setChartType(0);
        QList<int> seen;
        for (int i = 0; i < 12; ++i) {
            shown.window->ab->click(u"bnGraph"_s);
            seen.append(chart->chartType());
        }
        QCOMPARE(seen, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 0 }));
        QVERIFY(seriesOf<QBarSeries>(chart));

        // A type outside the cycle stays what it is.
        chart->setChartType(10);
        shown.window->ab->click(u"bnGraph"_s);
        shown.window->ab->click(u"bnGraph"_s);
        QCOMPARE(chart->chartType(), 10);
    }

    // What the colour recolours: a line's pen on the line types, the fill of the points on
    // any other.
    void clickedSeriesTakesThePickedColour_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("2D bars") << 1;
        QTest::newRow("3D lines") << 2;
        QTest::newRow("2D lines") << 3;
        QTest::newRow("2D areas") << 5;
        QTest::newRow("2D combination") << 9;
    }
    void clickedSeriesTakesThePickedColour()
    {
        QFETCH(int, type);
        Shown shown;
        ChartBox *chart = shown.window->Chart1;
        chart->setChartType(type);
        const bool line = type == 2 || type == 3;
        const auto drawn = [chart, line] {
            if (line)
                return seriesOf<QLineSeries>(chart)->pen().color();
            if (auto *area = seriesOf<QAreaSeries>(chart))
                return area->brush().color();
            return seriesOf<QBarSeries>(chart)->barSets().first()->color();
        };
        const QColor before = drawn();

        // A cancel changes nothing.
        platform::ui::TestHook::pushColor(std::nullopt);
        clickAt(chart, 1, line ? 20.5 : 10);
        QCOMPARE(platform::ui::TestHook::shown().size(), 1);
        QCOMPARE(drawn(), before);

        platform::ui::TestHook::pushColor(0x1E140A);
        clickAt(chart, 1, line ? 20.5 : 10);
        QCOMPARE(drawn(), QColor(10, 20, 30));

        // The colour is kept when the chart is drawn again, and offered the next time.
        chart->setChartData(kMonths);
        QCOMPARE(drawn(), QColor(10, 20, 30));
        clickAt(chart, 1, line ? 20.5 : 10);
        const QList<platform::ui::Shown> boxes = platform::ui::TestHook::shown();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes.at(0).color, qint64(0));
        QCOMPARE(boxes.at(2).color, qint64(0x1E140A));
    }

    void printsTheChartOnAPage()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"chart.pdf"_s);
        Ov_F_Chart::setPrinterFactory([pdf] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        QGuiApplication::clipboard()->setText(u"antes"_s);
        Shown shown;
        shown.window->ab->click(u"bnPrint"_s);

        const QList<testsupport::PdfPage> pages = testsupport::readPdf(pdf);
        QCOMPARE(pages.size(), 1);
        const testsupport::PdfPage &page = pages.first();
        const testsupport::Word ene = page.find(u"Ene"_s);
        const testsupport::Word feb = page.find(u"Feb"_s);
        const testsupport::Word mar = page.find(u"Mar"_s);
        QVERIFY(!ene.box.isEmpty() && !feb.box.isEmpty() && !mar.box.isEmpty());
        QVERIFY(ene.box.left() < feb.box.left() && feb.box.left() < mar.box.left());
        QVERIFY(mar.box.right() <= page.size.width());
        QCOMPARE(beeps, 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"antes"_s);
    }

    void printerThatCannotStartBeeps()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"missing/chart.pdf"_s);
        Ov_F_Chart::setPrinterFactory([pdf] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        Shown shown;
        shown.window->ab->click(u"bnPrint"_s);
        QCOMPARE(beeps, 1);
        QVERIFY(!QFile::exists(pdf));
    }

    void windowTextsAreInTheShippedTable()
    {
        const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s;
        QFile::remove(lib->inst.path(u"Lang/Lang.csv"_s));
        QVERIFY(QFile::copy(shipped, lib->inst.path(u"Lang/Lang.csv"_s)));
        lib->ado->Translate_Setup();
        Shown shown;
        QCOMPARE(shown.window->Caption(), u"Chart"_s);
        QCOMPARE(shown.window->ab->tools(u"bnGraph"_s).caption(), u"Chart type"_s);
        QCOMPARE(shown.window->ab->tools(u"bnPrint"_s).caption(), u"Print"_s);
        QVERIFY(shown.window->formState() == platform::FormState::Maximized);
        QVERIFY(!(shown.window->windowFlags() & Qt::WindowMinimizeButtonHint));
    }

private:
    std::unique_ptr<frmtest::Library> lib;
    int beeps = 0;
};

QTEST_MAIN(TstOvFChart)
#include "tst_ov_f_chart.moc"
