// The chart set-up: the lists of Frm::Show_Chart, what each chart type draws, the styling of
// a window's own chart, and the pop-up it fills, shows modally and releases.
#include "frm_fixture.h"

#include "controls/forms/ChartBox.h"
#include "controls/forms/Ov_F_Chart.h"
#include "controls/forms/Ov_M_Form_Chart.h"
#include "test_helpers.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>

using namespace Qt::StringLiterals;
using OvControls::ChartBox;
using OvControls::ChartData;
using OvControls::Ov_F_Chart;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace {

ChartData months()
{
    ChartData data;
    if (!Ov_M_Form::Chart_FromLists(u"Ene,Feb,Mar"_s, u"10,20.5,30"_s, data))
        qFatal("no data");
    return data;
}

// The points a series draws, as (x, y); a bar or a slice has its place for x.
QList<QPointF> drawnPoints(QAbstractSeries *series)
{
    QList<QPointF> out;
    if (auto *bars = qobject_cast<QBarSeries *>(series)) {
        for (QBarSet *set : bars->barSets()) {
            for (int i = 0; i < set->count(); ++i)
                out.append({ double(i), set->at(i) });
        }
    } else if (auto *pie = qobject_cast<QPieSeries *>(series)) {
        const QList<QPieSlice *> slices = pie->slices();
        for (qsizetype i = 0; i < slices.size(); ++i)
            out.append({ double(i), slices.at(i)->value() });
    } else if (auto *area = qobject_cast<QAreaSeries *>(series)) {
        out = area->upperSeries()->points();
    } else if (auto *xy = qobject_cast<QXYSeries *>(series)) {
        out = xy->points();
    }
    return out;
}

QString className(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className());
}

// A window of the program with a chart of its own.
class SalesWindow final : public frmtest::Window
{
public:
    SalesWindow()
        : Window(u"frmVentas"_s, u"Clientes"_s, false)
    {
        chart = new ChartBox(this);
        chart->setObjectName(u"chtVentas"_s);
        chart->resize(600, 400);
    }
    ChartBox *chart = nullptr;
};

} // namespace

class TstOvMFormChart final : public QObject
{
    Q_OBJECT

private slots:
    void init() { lib = std::make_unique<frmtest::Library>(); }
    void cleanup() { lib.reset(); }

    void fromLists_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("numbers");
        QTest::newRow("three months")
            << u"Ene,Feb,Mar"_s << u"10,20.5,30"_s << true
            << QStringList { u"Ene"_s, u"Feb"_s, u"Mar"_s } << QList<double> { 10, 20.5, 30 };
        QTest::newRow("labels cut to 15")
            << u"Vacunas antirrábicas,Desparasitaciones"_s << u"3,4"_s << true
            << QStringList { u"Vacunas antirrá"_s, u"Desparasitacion"_s } << QList<double> { 3, 4 };
        QTest::newRow("blanks, signs and no number")
            << u"A,B,C"_s << u" 1.5,-2,abc"_s << true << QStringList { u"A"_s, u"B"_s, u"C"_s }
            << QList<double> { 1.5, -2, 0 };
        QTest::newRow("one label")
            << u"Ene"_s << u"10"_s << false << QStringList {} << QList<double> {};
        QTest::newRow("empty lists")
            << QString() << QString() << false << QStringList {} << QList<double> {};
        // Too few labels is nothing to draw, before the lists are compared.
        QTest::newRow("one label, two values")
            << u"Ene"_s << u"1,2"_s << false << QStringList {} << QList<double> {};
    }
    void fromLists()
    {
        QFETCH(QString, fields);
        QFETCH(QString, values);
        QFETCH(bool, drawn);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, numbers);
        ChartData data { { u"old"_s, 1 } };
        QCOMPARE(Ov_M_Form::Chart_FromLists(fields, values, data), drawn);
        QStringList gotLabels;
        QList<double> gotNumbers;
        for (const OvControls::ChartRow &row : data) {
            gotLabels.append(row.label);
            gotNumbers.append(row.value);
        }
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotNumbers, numbers);
    }

    void listsOfUnequalLengthRaise5_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("values");
        QTest::newRow("a value short") << u"Ene,Feb,Mar"_s << u"10,20"_s;
        QTest::newRow("a value over") << u"Ene,Feb"_s << u"1,2,3"_s;
    }
    void listsOfUnequalLengthRaise5()
    {
        QFETCH(QString, fields);
        QFETCH(QString, values);
        ChartData data { { u"old"_s, 1 } };
        QCOMPARE(
            testsupport::errorOf([&] { Ov_M_Form::Chart_FromLists(fields, values, data); }), 5L);
        QVERIFY(data.isEmpty());
    }

    // Every type draws the rows as one series of the chart (a combination as bars and a line
    // through them); a number of no type draws bars and keeps its number.
    void eachTypeDrawsTheRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("drawn");
        QTest::addColumn<QList<QPointF>>("points");
        const QList<QPointF> rows { { 0, 10 }, { 1, 20.5 }, { 2, 30 } };
        const QList<QPointF> steps { { -0.5, 10 }, { 0.5, 10 }, { 0.5, 20.5 }, { 1.5, 20.5 },
            { 1.5, 30 }, { 2.5, 30 } };
        const QStringList bars { u"QBarSeries"_s };
        const QStringList lines { u"QLineSeries"_s };
        const QStringList areas { u"QAreaSeries"_s };
        const QStringList combination { u"QBarSeries"_s, u"QLineSeries"_s };
        QTest::newRow("0 3D bars") << 0 << bars << rows;
        QTest::newRow("1 2D bars") << 1 << bars << rows;
        QTest::newRow("2 3D lines") << 2 << lines << rows;
        QTest::newRow("3 2D lines") << 3 << lines << rows;
        QTest::newRow("4 3D areas") << 4 << areas << rows;
        QTest::newRow("5 2D areas") << 5 << areas << rows;
        QTest::newRow("6 3D steps") << 6 << areas << steps;
        QTest::newRow("7 2D steps") << 7 << areas << steps;
        QTest::newRow("8 3D combination") << 8 << combination << rows;
        QTest::newRow("9 2D combination") << 9 << combination << rows;
        QTest::newRow("14 pie") << 14 << QStringList { u"QPieSeries"_s } << rows;
        QTest::newRow("16 XY") << 16 << QStringList { u"QScatterSeries"_s }
                               << QList<QPointF> { { 1, 10 }, { 2, 20.5 }, { 3, 30 } };
        QTest::newRow("10 no type") << 10 << bars << rows;
    }
    void eachTypeDrawsTheRows()
    {
        QFETCH(int, type);
        QFETCH(QStringList, drawn);
        QFETCH(QList<QPointF>, points);
        SalesWindow window;
        window.Show();
        Ov_M_Form::Chart_Setup(months(), {}, type, window.chart);

        QCOMPARE(window.chart->chartType(), type);
        const QList<QAbstractSeries *> series = window.chart->chart()->series();
        QStringList classes;
        for (QAbstractSeries *s : series)
            classes.append(className(s));
        QCOMPARE(classes, drawn);
        for (QAbstractSeries *s : series)
            QCOMPARE(drawnPoints(s), points);
        // Areas and steps are filled from 0, whatever the foot of the axis.
        if (auto *area = qobject_cast<QAreaSeries *>(series.first())) {
            QVERIFY(area->lowerSeries());
            for (qsizetype i = 0; i < points.size(); ++i)
                QCOMPARE(area->lowerSeries()->points().value(i), QPointF(points.at(i).x(), 0));
        }
        // The labels: under the categories, or on the slices.
        QStringList labels;
        if (auto *pie = qobject_cast<QPieSeries *>(series.first())) {
            for (QPieSlice *slice : pie->slices())
                labels.append(slice->label());
        } else if (!window.chart->chart()->axes(Qt::Horizontal).isEmpty()) {
            if (auto *x = qobject_cast<QBarCategoryAxis *>(
                    window.chart->chart()->axes(Qt::Horizontal).first()))
                labels = x->categories();
        }
        if (type != 16)
            QCOMPARE(labels, (QStringList { u"Ene"_s, u"Feb"_s, u"Mar"_s }));
    }

    void repeatedLabelsKeepTheirCategories()
    {
        SalesWindow window;
        window.Show();
        ChartData data;
        QVERIFY(Ov_M_Form::Chart_FromLists(u"Ene,Ene,Feb"_s, u"1,2,3"_s, data));
        Ov_M_Form::Chart_Setup(data, {}, 1, window.chart);
        auto *x
            = qobject_cast<QBarCategoryAxis *>(window.chart->chart()->axes(Qt::Horizontal).first());
        QCOMPARE(x->count(), 3);
        QCOMPARE(drawnPoints(window.chart->chart()->series().first()).size(), 3);
    }

    // Bars of more series stand beside the first, each coloured as set and named; the value
    // axis takes them in; new data drops them.
    void barsOfMoreSeries()
    {
        SalesWindow window;
        window.Show();
        ChartBox *chart = window.chart;
        Ov_M_Form::Chart_Setup(months(), {}, 1, chart);
        chart->setSeriesNames({ u"Compras"_s, u"Ventas"_s, u"Beneficio"_s });
        chart->setSeriesFillColor(2, Qt::red);
        chart->setMoreSeries({ { 5, 6, 7 }, { -40, 0 } });
        auto *bars = qobject_cast<QBarSeries *>(chart->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 3);
        QCOMPARE(bars->barSets().at(1)->label(), u"Ventas"_s);
        QCOMPARE(bars->barSets().at(1)->color(), QColor(Qt::red));
        QCOMPARE(drawnPoints(bars).size(), 9);
        QCOMPARE(bars->barSets().at(2)->at(2), 0.0);
        auto *y = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Vertical).first());
        QVERIFY(y && y->min() <= -40);
        chart->setChartData(months());
        QVERIFY(chart->moreSeries().isEmpty());
        QCOMPARE(qobject_cast<QBarSeries *>(chart->chart()->series().value(0))->count(), 1);
    }

    void stylesTheCallersChart()
    {
        SalesWindow window;
        window.Show();
        ChartBox *chart = window.chart;
        chart->setTitleText(u"Previo"_s);
        const QString caption = window.Caption();
        const int loaded = int(platform::Form::loadedForms().size());

        // An empty title leaves the title alone, and no caption changes.
        Ov_M_Form::Chart_Setup(months(), {}, 1, chart);
        QCOMPARE(chart->titleText(), u"Previo"_s);
        QCOMPARE(window.Caption(), caption);
        QCOMPARE(platform::Form::loadedForms().size(), loaded);

        Ov_M_Form::Chart_Setup(months(), u"Ventas"_s, 1, chart);
        QCOMPARE(chart->titleText(), u"Ventas"_s);
        QCOMPARE(chart->chart()->titleFont().pointSize(), 16);
        QCOMPARE(chart->chart()->titleBrush().color(), QColor(100, 10, 10));
        QCOMPARE(window.Caption(), caption);
        QCOMPARE(platform::Form::loadedForms().size(), loaded);

        const QList<QAbstractAxis *> axes = chart->chart()->axes();
        QCOMPARE(axes.size(), 2);
        for (QAbstractAxis *axis : axes)
            QCOMPARE(axis->labelsFont().pointSize(), 10);
        QCOMPARE(chart->chart()->axes(Qt::Horizontal).first()->linePenColor(), QColor(0, 0, 100));
        QCOMPARE(chart->chart()->backgroundBrush().color(), QColor(100, 255, 200));
        QVERIFY(chart->chart()->isDropShadowEnabled());
        QCOMPARE(chart->chart()->plotAreaBackgroundBrush().color(), QColor(255, 255, 0));
        QVERIFY(chart->chart()->isPlotAreaBackgroundVisible());

        // The look stays when the type changes.
        chart->setChartType(3);
        QCOMPARE(chart->chart()->axes(Qt::Horizontal).first()->linePenColor(), QColor(0, 0, 100));
        QCOMPARE(chart->chart()->axes(Qt::Vertical).first()->labelsFont().pointSize(), 10);
    }

    void popUpShowsModallyAndIsReleased_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("titled") << u"Ventas por mes"_s << u"Ventas por mes"_s;
        QTest::newRow("untitled") << QString() << u"Gráfica"_s;
    }
    void popUpShowsModallyAndIsReleased()
    {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QPointer<Ov_F_Chart> popup;
        bool modal = false;
        QString shownCaption;
        QString chartTitle;
        int type = -1;
        qsizetype rows = 0;
        int labelSize = 0;
        bool activated = false;
        QTimer::singleShot(0, this, [&] {
            for (platform::Form *f : platform::Form::loadedForms()) {
                if (auto *found = qobject_cast<Ov_F_Chart *>(f))
                    popup = found;
            }
            if (!popup)
                return;
            modal = popup->isVisible() && popup->windowModality() == Qt::ApplicationModal;
            shownCaption = popup->Caption();
            chartTitle = popup->Chart1->titleText();
            type = popup->Chart1->chartType();
            rows = popup->Chart1->chartData().size();
            labelSize = popup->Chart1->chart()->axes().first()->labelsFont().pointSize();
            // Esc closes a window once it has been activated; hidden, it returns in any case.
            activated = QTest::qWaitForWindowActive(popup);
            if (activated)
                QTest::keyClick(popup, Qt::Key_Escape);
            else
                popup->hide();
        });
        Ov_M_Form::Chart_Setup(months(), title, 4, nullptr);

        QVERIFY(modal);
        QVERIFY(activated);
        QCOMPARE(shownCaption, caption);
        // The title goes to the caption only.
        QCOMPARE(chartTitle, QString());
        QCOMPARE(type, 4);
        QCOMPARE(rows, 3);
        // Shown, the pop-up's labels are large.
        QCOMPARE(labelSize, 20);
        QVERIFY(popup.isNull());
    }

private:
    std::unique_ptr<frmtest::Library> lib;
};

QTEST_MAIN(TstOvMFormChart)
#include "tst_ov_m_form_chart.moc"
