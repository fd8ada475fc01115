// The ophthalmology page on a consultation with its four stored drawings: opened until it
// shows them, and saved (median of 20 after 2 warm-ups), against four bare blob loads with
// their PNG decodes and four PNG encodes with their blob saves in one transaction. The
// cardiology page, opened and closed the same way, shows what any page costs without
// drawings.
//
// usage: kivora-bench-drawings [port]    (default: KIVORA_TEST_DB_PORT; root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CN_ConsultationPage.h"
#include "CN_F.h"
#include "CN_F_TOftalmologia.h"
#include "CN_M.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Clock.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 20;
constexpr int kWarmUps = 2;
constexpr qint32 kConsultation = 4242;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

// A drawing as a vet leaves it: the eye outline with some red strokes.
QImage drawing(int n)
{
    QImage image(Kivora::CN_F_TOftalmologia::kEyeSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.drawEllipse(QPoint(130, 92), 78, 78);
    p.setPen(QPen(Qt::red, 4));
    for (int i = 0; i < 12; ++i)
        p.drawLine(40 + i * 9, 40 + n * 7, 60 + i * 11, 140 - i * 3);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_draw_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    platform::Clock::setFixed(QDateTime(QDate(2024, 11, 20), QTime(10, 0)));
    AA_M::State &s = AA_M::g();
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    s.bCreacionSeDesdeCn = false;
    AA_M::mainWindow().showMain();
    QDir().mkpath(s.sPathTemp);

    const QString patient = db.value(u"SELECT MIN(nIdPaciente) FROM paciente"_s).toString();
    const QString client
        = db.value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente="_s + patient).toString();
    db.exec(u"INSERT INTO consulta (nIdConsulta, nIdSucursal, nIdTipoConsulta, dConsulta,"
            u" hConsulta, nIdEmpleado, nIdPaciente, nIdCliente) VALUES (%1, 1, 6, 20241120, 1000,"
            u" 1, %2, %3)"_s.arg(kConsultation)
                .arg(patient, client));
    db.exec(u"INSERT INTO cnsoftalmologia (nIdConsulta) VALUES (%1)"_s.arg(kConsultation));
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QString names[] = { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
    for (int n = 0; n < 4; ++n) {
        const QString path = s.sPathTemp + u"/seed"_s;
        drawing(n).save(path, "PNG");
        ado.Blob(
            OvObjects::blb_Save, u"consultablob"_s, QString::number(kConsultation), names[n], path);
        QFile::remove(path);
    }
    s.nCurrentPatient = patient.toInt();
    s.nCurrentClient = client.toInt();

    auto *list = new CN_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();

    CN_F_TOftalmologia *page = nullptr;
    auto close = [&] {
        if (page) {
            page->frm()->FormUnload(false);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            page = nullptr;
        }
    };
    const double openMs = median([&] {
        close();
        CN_M::current().nCurrentConsultation = kConsultation;
        CN_M::current().nCurrentConsultationType = 6;
        page = new CN_F_TOftalmologia(list);
        list->frm()->FormChild(page);
        page->repaint();
    });
    // The same opening of a page without drawings, to tell the drawings' share.
    const double cardMs = median([&] {
        close();
        CN_M::current().nCurrentConsultation = 1;
        auto *p = CN_F::pageFactory(3)(list);
        list->frm()->FormChild(p);
        p->repaint();
        static_cast<Kivora::ConsultationPage *>(p)->frm()->FormUnload(false);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    CN_M::current().nCurrentConsultation = kConsultation;
    page = new CN_F_TOftalmologia(list);
    list->frm()->FormChild(page);
    const double saveMs = median([&] { page->fileSave(); });
    close();

    QList<QImage> decoded;
    const double loadMs = median([&] {
        decoded.clear();
        for (const QString &name : names) {
            const QString path = s.sPathTemp + u"/bareload"_s;
            ado.Blob(
                OvObjects::blb_Load, u"consultablob"_s, QString::number(kConsultation), name, path);
            decoded << QImage(path, "PNG");
            QFile::remove(path);
        }
    });
    const double storeMs = median([&] {
        ado.Transaction(OvObjects::db_BeginTrans);
        for (int n = 0; n < 4; ++n) {
            const QString path = s.sPathTemp + u"/barestore"_s;
            decoded.at(n).save(path, "PNG");
            ado.Blob(OvObjects::blb_Save, u"consultablob"_s, QString::number(kConsultation),
                names[n], path);
            QFile::remove(path);
        }
        ado.Transaction(OvObjects::db_CommitTrans);
    });
    std::printf("ophthalmology page, four stored %dx%d drawings; median of %d after %d warm-ups"
                " (ms)\n",
        CN_F_TOftalmologia::kEyeSize.width(), CN_F_TOftalmologia::kEyeSize.height(), kRuns,
        kWarmUps);
    std::printf("  %-28s %9s %9s %7s\n", "case", "page", "bare", "ratio");
    std::printf("  %-28s %9.2f %9.2f %7.2f\n", "open until shown", openMs, loadMs, openMs / loadMs);
    bench::figure("ophthalmology page open against its loads", openMs, loadMs, 2.0);
    std::printf("  %-28s %9.2f\n", "cardiology open and close", cardMs);
    std::printf("  %-28s %9.2f %9.2f %7.2f\n", "open, less the cardiology page", openMs - cardMs,
        loadMs, (openMs - cardMs) / loadMs);
    std::printf("  %-28s %9.2f %9.2f %7.2f\n", "save", saveMs, storeMs, saveMs / storeMs);
    bench::figure("ophthalmology page save against bare stores", saveMs, storeMs, 0);
    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
