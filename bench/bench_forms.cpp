// What the form manager costs a window, offscreen and without a database:
// - a 200-control window opened to its first activation, with its form manager and without;
// - one pass of the proportional resizer, against a bare setGeometry loop over the controls;
// - the processor time of 2 s of idle ticks, 20 windows against 20 bare 10 ms timers;
// - the diary calendar's week and month, filled, laid out and painted.
//
// usage: kivora-bench-forms    (prints the figures and their ratios)

#include "bench_calendar.h"
#include "bench_fields.h"
#include "bench_support.h"
#include "bench_table.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_C_Resizer.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class BenchWindow final : public platform::Form
{
public:
    explicit BenchWindow(bool withFrm)
    {
        setObjectName(u"frmBench"_s);
        setCaption(u"Clientes"_s);
        setMDIChild(true);
        if (withFrm)
            new OvControls::Frm(this);
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName(u"SSTab1"_s);
        tabs->setGeometry(twips::rect(120, 4200, 9000, 2800));
        QWidget *pages[3];
        for (int p = 0; p < 3; ++p) {
            pages[p] = new QWidget;
            tabs->addTab(pages[p], u"Ficha"_s);
        }
        // 40 rows of label, text box, button and a frame holding one more label: 200 controls.
        for (int i = 0; i < 40; ++i) {
            QWidget *parent = i < 10 ? static_cast<QWidget *>(this) : pages[i % 3];
            const int top = 120 + (i % 10) * 380;
            auto *label = new QLabel(u"Nombre"_s, parent);
            label->setObjectName(u"lbl%1"_s.arg(i));
            label->setGeometry(twips::rect(120, top, 1200, 300));
            auto *text = new QLineEdit(parent);
            text->setObjectName(u"txt%1_TX"_s.arg(i));
            text->setToolTip(u"Nombre"_s);
            text->setGeometry(twips::rect(1400, top, 2400, 300));
            auto *button = new QPushButton(u"Aceptar"_s, parent);
            button->setObjectName(u"cmd%1"_s.arg(i));
            button->setGeometry(twips::rect(4000, top, 1200, 300));
            auto *frame = new QGroupBox(u"Datos"_s, parent);
            frame->setObjectName(u"fra%1"_s.arg(i));
            frame->setGeometry(twips::rect(5400, top, 2400, 360));
            auto *inner = new QLabel(u"Notas"_s, frame);
            inner->setObjectName(u"lblIn%1"_s.arg(i));
            inner->setGeometry(twips::rect(60, 60, 1000, 240));
        }
    }
};

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Milliseconds of processor time while the event loop runs for ms milliseconds.
double cpuWhileRunning(int ms)
{
    const double start = processCpuMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return processCpuMs() - start;
}

double openWindows(bool withFrm)
{
    return bench::bestOf([withFrm] {
        for (int i = 0; i < 10; ++i) {
            auto *w = new BenchWindow(withFrm);
            w->Show();
            w->Unload();
        }
        QCoreApplication::processEvents();
    });
}

void report(const char *what, double with, double without, double aim)
{
    std::printf("%-44s %9.2f ms %9.2f ms  ratio %5.2f (aim %.1f)\n", what, with, without,
        without > 0 ? with / without : 0.0, aim);
    bench::figure(what, with, without, aim);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::TestHook::enable();

    QTemporaryDir tmp;
    const QString root = tmp.path() + u"/Kivora"_s;
    QDir().mkpath(root + u"/Data"_s);
    QDir().mkpath(root + u"/Lang"_s);
    bench::write(root + u"/Data/Kivora.ini"_s, u"[Console]\r\nLang=en\r\n"_s);
    bench::write(root + u"/Data/Lang.custom.csv"_s, {});
    bench::write(root + u"/Lang/Lang.csv"_s,
        u"Clientes;Clients;Clientes;Clients\r\nNombre;Name;Nome;Nom\r\n"
        u"Aceptar;OK;Aceitar;Acceptar\r\nDatos;Data;Dados;Dades\r\nNotas;Notes;Notas;Notes\r\n"
        u"Ficha;Record;Ficha;Fitxa\r\n"_s);
    OvObjects::Ov_C::Setup(nullptr, nullptr, root, root + u"/Data/Kivora.ini"_s);
    OvObjects::Ov_C_Ado ado;
    ado.Translate_Setup();
    platform::MdiForm main;
    main.resize(1400, 900);
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(), root,
        root + u"/Data/Kivora.ini"_s, &ado, &main);
    main.Show();

    std::printf("%-44s %12s %12s\n", "", "with Frm", "without");
    report("200-control window opened, 10 times", openWindows(true), openWindows(false), 1.5);

    {
        // The same window twice, sized between two widths and heights 100 times: once with
        // the resizer laying it out on each resize, once with a bare loop that puts every
        // control at its scaled place.
        auto *laidOut = new BenchWindow(false);
        auto *bare = new BenchWindow(false);
        laidOut->Show();
        bare->Show();
        const QSize small = laidOut->size();
        const QSize large = small * 1.3;
        OvControls::Ov_C_Resizer resizer;
        resizer.Setup(laidOut, {});
        struct Place
        {
            QWidget *w;
            QRect rect;
        };
        std::vector<Place> places;
        for (const platform::Control &c : platform::Controls(bare))
            places.push_back({ c.widget(), c.widget()->geometry() });
        const double pass = bench::bestOf([&] {
            for (int i = 0; i < 100; ++i)
                laidOut->resize(i % 2 ? small : large);
        });
        const double loop = bench::bestOf([&] {
            for (int i = 0; i < 100; ++i) {
                const double f = i % 2 ? 1.0 : 1.3;
                bare->resize(i % 2 ? small : large);
                for (const Place &p : places) {
                    p.w->setGeometry(int(p.rect.x() * f), int(p.rect.y() * f),
                        int(p.rect.width() * f), p.rect.height());
                }
            }
        });
        report("resize passes, 100 times", pass, loop, 1.5);
        laidOut->Unload();
        bare->Unload();
    }

    {
        std::vector<BenchWindow *> windows;
        for (int i = 0; i < 20; ++i) {
            windows.push_back(new BenchWindow(true));
            windows.back()->Show();
        }
        const double frm = cpuWhileRunning(2000);
        for (BenchWindow *w : windows)
            w->Unload();
        QCoreApplication::processEvents();
        std::vector<std::unique_ptr<QTimer>> timers;
        int count = 0;
        for (int i = 0; i < 20; ++i) {
            timers.push_back(std::make_unique<QTimer>());
            timers.back()->setInterval(10);
            QObject::connect(timers.back().get(), &QTimer::timeout, &app, [&count] { ++count; });
            timers.back()->start();
        }
        const double bare = cpuWhileRunning(2000);
        report("processor time of 2 s of idle ticks, 20", frm, bare, 2.0);
    }

    bench::benchFields(report);
    bench::benchCalendar();
    return 0;
}
