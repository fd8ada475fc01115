// The consultations list over 250,000 consultations (2015-2024) of 60,000 patients of 35,000
// clients, 60 % of them general with a 1.7 KB text: each case timed from the reload to the
// first page shown (median of 20 after 2 warm-ups), against the same statement and values
// fetched whole by one bare statement on the test server's root session. The plan says
// whether consulta is read by an index.
//
// usage: kivora-bench-consultations [port]    (default: KIVORA_TEST_DB_PORT; root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CN_F.h"
#include "repairs/L_Index_Consultations.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/os/Clock.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClients = 35000;
constexpr int kPatients = 60000;
constexpr int kConsultations = 250000;
constexpr int kRuns = 20;
constexpr int kWarmUps = 2;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"consulta"_s, u"paciente"_s, u"cliente"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) SELECT seq,"
            u" CONCAT('Cliente ', seq), 1 FROM seq_1_to_%1"_s.arg(kClients));
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) SELECT seq,"
            u" 1 + (seq * 7919) %% %1, CONCAT('Mascota ', seq), 1 FROM seq_1_to_%2"_s.arg(kClients)
                .arg(kPatients)
                .replace(u"%%"_s, u"%"_s));
    // Days spread over ten years; patients and employees by multiplicative steps.
    db.exec(u"INSERT INTO consulta (nIdConsulta, nIdSucursal, nIdTipoConsulta, dConsulta,"
            u" hConsulta, nIdEmpleado, nIdPaciente, nIdCliente, sObservaciones, rDetalle)"
            u" SELECT seq, 1, IF(seq MOD 10 < 6, 0, 1 + seq MOD 7),"
            u" DATE_FORMAT(DATE_ADD('2015-01-01', INTERVAL (seq * 37) MOD 3652 DAY), '%Y%m%d'),"
            u" 800 + (seq MOD 11) * 100 + (seq MOD 4) * 15, 1 + seq MOD 3, p.nIdPaciente,"
            u" p.nIdCliente, CONCAT('Control ', seq),"
            u" IF(seq MOD 10 < 6, REPEAT('Exploración normal<comma> sin hallazgos. ', 42), NULL)"
            u" FROM seq_1_to_"_s
        + QString::number(kConsultations)
        + u" JOIN paciente p ON p.nIdPaciente = 1 + (seq * 104729) MOD "_s
        + QString::number(kPatients));
    for (const QString &entry : Admin::L_Index_Consultations::consultationIndexes()) {
        const QStringList p = entry.split(u'|');
        db.exec(u"CREATE INDEX IF NOT EXISTS "_s + p.at(0) + u" ON "_s + p.at(1) + u" ("_s + p.at(2)
            + u")"_s);
    }
    db.exec(u"ANALYZE TABLE consulta, paciente, cliente"_s);
}

// How the plan reads consulta: by an index, or the whole table.
QString planOf(testsupport::ScratchDatabase &db, const QString &sql)
{
    const QString plan = db.value(u"EXPLAIN FORMAT=JSON "_s + sql).toString();
    const qsizetype at = plan.indexOf(u"\"table_name\": \"consulta\""_s);
    if (at < 0)
        return u"?"_s;
    const qsizetype access = plan.indexOf(u"\"access_type\": \""_s, at);
    const QString type = plan.mid(access + 16).section(u'"', 0, 0);
    if (type == u"ALL"_s)
        return u"FULL SCAN"_s;
    const qsizetype key = plan.indexOf(u"\"key\": \""_s, at);
    return type + u" "_s + (key > 0 ? plan.mid(key + 8).section(u'"', 0, 0) : QString());
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_cns_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    QElapsedTimer made;
    made.start();
    fill(db);
    const double fillS = double(made.elapsed()) / 1000;

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    platform::Clock::setFixed(QDateTime(QDate(2024, 11, 20), QTime(10, 0)));
    AA_M::State &s = AA_M::g();
    s.bListarAlInicio = true;
    s.bFiltroFechas = true;
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    AA_M::mainWindow().showMain();

    // The opening with both list flags on: the month up to today.
    auto *list = new CN_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    const QString from = list->txtDesde_LD->text();
    const QString to = list->txtHasta_LD->text();
    const QString patient
        = db.value(u"SELECT nIdPaciente FROM consulta GROUP BY nIdPaciente ORDER BY COUNT(*) DESC"
                   u" LIMIT 1"_s)
              .toString();
    const QString client
        = db.value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente="_s + patient).toString();

    struct Case
    {
        const char *name;
        std::function<void()> set;
    };
    auto clear = [&] {
        list->lblIdCliente->clear();
        list->lblIdPaciente->clear();
        list->txtDesde_LD->clear();
        list->txtHasta_LD->clear();
        list->cboTipo_TX->setCurrentIndex(0);
    };
    const Case cases[] = {
        { "the month",
            [&] {
                clear();
                list->txtDesde_LD->setText(from);
                list->txtHasta_LD->setText(to);
            } },
        { "a patient",
            [&] {
                clear();
                list->lblIdPaciente->setText(patient);
            } },
        { "a client",
            [&] {
                clear();
                list->lblIdCliente->setText(client);
            } },
        { "type 3 within the month",
            [&] {
                clear();
                list->txtDesde_LD->setText(from);
                list->txtHasta_LD->setText(to);
                list->cboTipo_TX->setCurrentText(u"Cardiología"_s);
            } },
        { "unfiltered", [&] { clear(); } },
    };

    std::printf("%d consultations, %d patients, %d clients (made in %.1f s); median of %d after"
                " %d warm-ups (ms)\n",
        kConsultations, kPatients, kClients, fillS, kRuns, kWarmUps);
    std::printf("  %-26s %7s %9s %9s %7s  %s\n", "case", "rows", "list", "bare", "ratio", "plan");
    for (const Case &c : cases) {
        c.set();
        const double listMs = median([&] {
            list->gd->SendData_Db_To_Grid();
            list->gridConsultas->repaint();
        });
        const long rows = list->gd->RecordsQy();
        const OvObjects::SqlWhere where = list->filterConditions();
        const QString bareSql = CN_F::statement(OvObjects::SqlWhere(where.inlined()))
                                    .replace(u'[', u'`')
                                    .replace(u']', u'`');
        long bareRows = 0;
        const double bareMs = median([&] { bareRows = long(db.column(bareSql).size()); });
        std::printf("  %-26s %7ld %9.2f %9.2f %7.2f  %s\n", c.name, rows, listMs, bareMs,
            listMs / bareMs, qPrintable(planOf(db, bareSql)));
        bench::listFigure(
            qPrintable(u"consultations: "_s + QString::fromUtf8(c.name)), rows, listMs, bareMs);
        if (rows != bareRows)
            std::printf("    (the bare statement fetched %ld rows)\n", bareRows);
    }
    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
