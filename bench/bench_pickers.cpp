// Search as you type in the client picker: the demo database with 20,000 clients (and about
// as many patients), the picker open offscreen, and each keystroke of a few searches timed
// from the search box's change to the grid's page painted, against GetRs of the very
// statement the picker runs (LIMIT 300), on the same connection.
//
// usage: kivora-bench-pickers [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_F_Selector.h"
#include "XX_M_Selector.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClients = 20000;
constexpr int kRuns = 5;

double msOf(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

void fillClients(testsupport::ScratchDatabase &db)
{
    const QStringList surnames { u"García"_s, u"Gómez"_s, u"Martínez"_s, u"López"_s, u"Sánchez"_s,
        u"Pérez"_s, u"Gonzalez"_s, u"Rodríguez"_s, u"Fernández"_s, u"Moreno"_s, u"Jiménez"_s,
        u"Ruiz"_s, u"Hernández"_s, u"Díaz"_s, u"Muñoz"_s, u"Álvarez"_s, u"Romero"_s, u"Alonso"_s,
        u"Gutiérrez"_s, u"Navarro"_s, u"Torres"_s, u"Domínguez"_s, u"Vázquez"_s, u"Ramos"_s,
        u"Gil"_s, u"Ramírez"_s, u"Serrano"_s, u"Blanco"_s, u"Molina"_s, u"Morales"_s, u"Suárez"_s,
        u"Ortega"_s, u"Delgado"_s, u"Castro"_s, u"Ortiz"_s, u"Rubio"_s, u"Marín"_s, u"Sanz"_s,
        u"Núñez"_s, u"Iglesias"_s };
    const QStringList names { u"Ana"_s, u"Luis"_s, u"Marta"_s, u"Javier"_s, u"Lucía"_s, u"Pablo"_s,
        u"Elena"_s, u"Carlos"_s, u"Sara"_s, u"Diego"_s, u"Laura"_s, u"Jorge"_s };
    QRandomGenerator rng(23);
    db.exec(u"DELETE FROM paciente"_s);
    db.exec(u"DELETE FROM cliente"_s);
    QStringList clients;
    QStringList patients;
    int patient = 0;
    for (int i = 1; i <= kClients; ++i) {
        const QString name = surnames.at(int(rng.bounded(surnames.size()))) + u" "_s
            + surnames.at(int(rng.bounded(surnames.size()))) + u", "_s
            + names.at(int(rng.bounded(names.size())));
        clients << u"(%1, '%2', %3)"_s.arg(i).arg(name).arg(i % 50 == 0 ? 0 : 1);
        for (int k = int(rng.bounded(3)); k > 0; --k) {
            ++patient;
            patients << u"(%1, %2, 'Mascota %1', %3)"_s.arg(patient).arg(i).arg(
                patient % 20 == 0 ? 0 : 1);
        }
        if (clients.size() == 1000 || i == kClients) {
            db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES "_s
                + clients.join(u','));
            clients.clear();
            if (!patients.isEmpty())
                db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo)"
                        u" VALUES "_s
                    + patients.join(u','));
            patients.clear();
        }
    }
    db.exec(u"ANALYZE TABLE cliente, paciente"_s);
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;

    // The schema and the demo data, made as the administration tool makes them.
    testsupport::ScratchDatabase db(u"kvbench_pick_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    fillClients(db);

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    AA_M::g().bBusquedaDinamica = true;
    AA_M::g().bListarAlInicio = true;
    AA_M::g().nIdUsuarioGrupo = 1;
    AA_M::mainWindow().showMain();

    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const auto getRs = [&](const QString &typed) {
        const XX_F_Selector::ListQuery q
            = XX_F_Selector::listQuery(ado, XX_M_Selector::clientListQuery(), typed);
        platform::ado::Recordset rs;
        ado.GetRs(q.sql, q.values, rs);
        const long rows = rs.RecordCount();
        rs.Close();
        return rows;
    };
    // The update's own indexes serve the picker: the benchmark adds none.
    const bool indexed = db.value(u"SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                                  u"TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'paciente' AND "
                                  u"COLUMN_NAME = 'nIdCliente' AND SEQ_IN_INDEX = 1"_s)
                             .toInt()
        > 0;
    std::printf("paciente.nIdCliente indexed by the update: %s\n", indexed ? "yes" : "NO");
    std::printf("GetRs of the client list:\n");
    for (const QString &typed : { u"gar"_s, u"g"_s })
        std::printf("  %-10s %9.1f ms\n", qPrintable(u"\""_s + typed + u"\""_s),
            msOf([&] { getRs(typed); }));

    auto *picker = new XX_F_Selector();
    picker->setup(
        XX_M_Selector::clientListQuery(), u"Cliente"_s, QString(), u"ntnt"_s, u"0,65,0,35"_s, {});
    AA_M::mainWindow().frm()->FormChild(picker);
    QCoreApplication::processEvents();
    QLineEdit *box = picker->txtBusqueda_TX;

    const QStringList searches { u"gar"_s, u"mar"_s, u"ruiz s"_s, u"n"_s };
    std::printf("Client picker, search as you type over %d clients (LIMIT %d), best of %d\n",
        kClients, XX_F_Selector::kMaxRows, kRuns);
    std::printf("  %-10s %6s %10s %10s %10s %7s %7s\n", "typed", "rows", "loaded ms", "painted ms",
        "GetRs ms", "ratio", "painted");
    double worstRatio = 0;
    double worstPainted = 0;
    double sumLoaded = 0;
    double sumPainted = 0;
    double sumGetRs = 0;
    for (const QString &search : searches) {
        for (int n = 1; n <= search.size(); ++n) {
            const QString typed = search.left(n);
            double loaded = 1e9;
            double painted = 1e9;
            double getrs = 1e9;
            long rows = 0;
            for (int run = 0; run < kRuns; ++run) {
                // The keystroke: the box changes from the text before it, and the grid's
                // page is painted (or not) before the next one.
                box->setText(typed.left(n - 1) + u"#"_s);
                loaded = std::min(loaded, msOf([&] { box->setText(typed); }));
                box->setText(typed.left(n - 1) + u"#"_s);
                painted = std::min(painted, msOf([&] {
                    box->setText(typed);
                    picker->grid->repaint();
                }));
                getrs = std::min(getrs, msOf([&] { rows = getRs(typed); }));
            }
            if (picker->gd()->RecordsQy() != rows) {
                std::fprintf(stderr, "the picker listed %d rows, GetRs %ld\n",
                    picker->gd()->RecordsQy(), rows);
                return 1;
            }
            std::printf("  %-10s %6ld %10.2f %10.2f %10.2f %7.2f %7.2f\n",
                qPrintable(u"\""_s + typed + u"\""_s), rows, loaded, painted, getrs, loaded / getrs,
                painted / getrs);
            worstRatio = std::max(worstRatio, loaded / getrs);
            worstPainted = std::max(worstPainted, painted);
            sumLoaded += loaded;
            sumPainted += painted;
            sumGetRs += getrs;
        }
    }
    std::printf("  sums: loaded %.1f ms, painted %.1f ms, GetRs %.1f ms; ratio %.2f loaded, %.2f "
                "painted\n",
        sumLoaded, sumPainted, sumGetRs, sumLoaded / sumGetRs, sumPainted / sumGetRs);
    std::printf(
        "  worst keystroke painted %.2f ms, worst loaded ratio %.2f\n", worstPainted, worstRatio);
    bench::listFigure(
        "client picker, every keystroke summed", XX_F_Selector::kMaxRows, sumLoaded, sumGetRs);
    picker->frm()->FormUnload(false);
    std::fflush(stdout);
    // The main window goes before the application does.
    AA_M::resetState();
    return 0;
}
