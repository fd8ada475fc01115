// The laboratory, analyser and hospitalisation pages over the consultations list's 250,000
// consultations: 300,000 result rows of 25,000 analysis consultations, 12,500 stays with
// 62,500 care entries, 250,600 analyser rows (600 of them waiting). Each page is opened from
// the list on a stored consultation; its loads are timed (median of 20 after 2 warm-ups)
// against the same statement and values fetched whole by one bare statement on the test
// server's root session. The plan says whether each table is read by an index.
//
// usage: kivora-bench-lab [port]    (default: KIVORA_TEST_DB_PORT; root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CN_F.h"
#include "CN_F_TAnalisis.h"
#include "CN_F_TAnalisisIdexx.h"
#include "CN_F_THosp.h"
#include "CN_M.h"
#include "XX_F_Selector.h"
#include "repairs/L_Index_Consultations.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClients = 35000;
constexpr int kPatients = 60000;
constexpr int kConsultations = 250000;
constexpr int kRuns = 20;
constexpr int kWarmUps = 2;
// Our own panels, apart from the demo's: 20 of 12 determinations each.
constexpr int kPanels = 20;
constexpr int kItems = 12;
constexpr int kFirstPanel = 1001;
constexpr int kFirstItem = 100001;

// The sheets' consultations by their number: analysis every tenth, analyser results every
// tenth less 8, a stay every twentieth less 19.
constexpr qint32 kAnalysis = 125000;
constexpr qint32 kAnalyser = 124992;
constexpr qint32 kStay = 124981;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

// The median of run, each run after an untimed prepare.
double medianAfter(const std::function<void()> &prepare, const std::function<void()> &run)
{
    QList<double> ms;
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        run();
        if (i >= kWarmUps)
            ms << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return (ms.at(kRuns / 2 - 1) + ms.at(kRuns / 2)) / 2;
}

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"cnsanalisis"_s, u"cnsanalisisidexx"_s, u"cnshosp"_s,
             u"cnshospitem"_s, u"consulta"_s, u"paciente"_s, u"cliente"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) SELECT seq,"
            u" CONCAT('Cliente ', seq), 1 FROM seq_1_to_%1"_s.arg(kClients));
    db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo, nIdTipoEspecie)"
            u" SELECT seq, 1 + (seq * 7919) MOD %1, CONCAT('Mascota ', seq), 1, 1 + seq MOD 3"
            u" FROM seq_1_to_%2"_s.arg(kClients)
                .arg(kPatients));
    // The consultations list's consultations, with the sheets' types among them: analysis
    // (1) every tenth, analyser results (7) every tenth less 8, a stay (2) every twentieth
    // less 19; the rest general with a 1.7 KB text, or other sheets.
    db.exec(u"INSERT INTO consulta (nIdConsulta, nIdSucursal, nIdTipoConsulta, dConsulta,"
            u" hConsulta, nIdEmpleado, nIdPaciente, nIdCliente, sObservaciones, rDetalle)"
            u" SELECT seq, 1, CASE WHEN seq MOD 10 = 0 THEN 1 WHEN seq MOD 10 = 2 THEN 7"
            u" WHEN seq MOD 20 = 1 THEN 2 WHEN seq MOD 10 < 6 THEN 0 ELSE 3 + seq MOD 4 END,"
            u" DATE_FORMAT(DATE_ADD('2015-01-01', INTERVAL (seq * 37) MOD 3652 DAY), '%Y%m%d'),"
            u" 800 + (seq MOD 11) * 100 + (seq MOD 4) * 15, 1 + seq MOD 3, p.nIdPaciente,"
            u" p.nIdCliente, CONCAT('Control ', seq),"
            u" IF(seq MOD 10 BETWEEN 3 AND 5 OR seq MOD 20 = 11,"
            u" REPEAT('Exploración normal<comma> sin hallazgos. ', 42), NULL)"
            u" FROM seq_1_to_"_s
        + QString::number(kConsultations)
        + u" JOIN paciente p ON p.nIdPaciente = 1 + (seq * 104729) MOD "_s
        + QString::number(kPatients));

    db.exec(u"INSERT INTO tipoanalisis (nIdTipoAnalisis, sTipoAnalisis, bTecnica, bObservaciones)"
            u" SELECT %1 + seq, CONCAT('Perfil ', seq), seq MOD 2, 1 FROM seq_0_to_%2"_s
                .arg(kFirstPanel)
                .arg(kPanels - 1));
    db.exec(u"INSERT INTO tipoanalisisitem (nIdTipoAnalisisItem, nIdTipoAnalisis, sDeterminacion,"
            u" sUnidades, sValorPerros, sValorGatos) SELECT %1 + seq, %2 + seq DIV %3,"
            u" CONCAT('Determinación ', seq), 'mg/dl', '20-50', '30-60' FROM seq_0_to_%4"_s
                .arg(kFirstItem)
                .arg(kFirstPanel)
                .arg(kItems)
                .arg(kPanels * kItems - 1));
    // Analysis consultation 10 k holds panel k MOD 20, a row per determination.
    db.exec(u"INSERT INTO cnsanalisis (nIdConsulta, nIdTipoAnalisisItem, sTecnica, sResultado,"
            u" sObservaciones, bImprimir) SELECT 10 * (1 + seq DIV %1),"
            u" %2 + ((1 + seq DIV %1) MOD %3) * %1 + seq MOD %1, 'Seca', CAST(seq MOD 97 AS CHAR),"
            u" IF(seq MOD 5 = 0, 'hemólisis leve', NULL), seq MOD 2 FROM seq_0_to_%4"_s.arg(kItems)
                .arg(kFirstItem)
                .arg(kPanels)
                .arg(kConsultations / 10 * kItems - 1));
    db.exec(u"INSERT INTO cnshosp (nIdConsulta, dIngreso, dEgreso, sUbicacion, sEstado,"
            u" nIdEmpleado, sObservaciones, sConclusiones) SELECT c.nIdConsulta, c.dConsulta,"
            u" c.dConsulta, CONCAT('Box ', seq MOD 8), 'Estable', 1, 'Suero', 'Alta'"
            u" FROM seq_1_to_%1 JOIN consulta c ON c.nIdConsulta = 20 * seq - 19"_s.arg(
                kConsultations / 20));
    db.exec(u"INSERT INTO cnshospitem (nIdConsulta, dEstadia, hEstadia, sPauta, sObservaciones)"
            u" SELECT 20 * (1 + seq DIV 5) - 19, 20240115 + seq MOD 3, 800 + (seq MOD 5) * 300,"
            u" 'Fluidoterapia', 'come y bebe' FROM seq_0_to_%1"_s.arg(kConsultations / 20 * 5 - 1));
    // Ten analyser rows attached to each analyser consultation, and 60 waiting tests of ten
    // rows, half with a NULL consultation, half with 0.
    db.exec(u"INSERT INTO cnsanalisisidexx (sPatientIdIdexx, nIdConsulta, dTest, sCode,"
            u" sInstrument, sName, sValue, sUnits, sRange, sNotes) SELECT"
            u" CONCAT('P-', 1 + seq DIV 10), 10 * (1 + seq DIV 10) - 8,"
            u" 20150101 + (seq DIV 10) MOD 28, 1 + seq MOD 10, 'Catalyst',"
            u" CONCAT('T', seq MOD 10), '104', 'mg/dL', '74-143', '' FROM seq_0_to_%1"_s.arg(
                kConsultations / 10 * 10 - 1));
    db.exec(u"INSERT INTO cnsanalisisidexx (sPatientIdIdexx, nIdConsulta, dTest, sCode,"
            u" sInstrument, sName, sValue, sUnits, sRange, sNotes) SELECT"
            u" CONCAT('W-', seq DIV 10), IF((seq DIV 10) MOD 2 = 0, NULL, 0),"
            u" 20241101 + (seq DIV 10) MOD 28, 1 + seq MOD 10, 'Catalyst',"
            u" CONCAT('T', seq MOD 10), '104', 'mg/dL', '74-143', '' FROM seq_0_to_599"_s);
    for (const QString &entry : Admin::L_Index_Consultations::consultationIndexes()) {
        const QStringList p = entry.split(u'|');
        db.exec(u"CREATE INDEX IF NOT EXISTS "_s + p.at(0) + u" ON "_s + p.at(1) + u" ("_s + p.at(2)
            + u")"_s);
    }
    db.exec(u"ANALYZE TABLE consulta, paciente, cliente, cnsanalisis, cnsanalisisidexx, cnshosp,"
            u" cnshospitem, tipoanalisis, tipoanalisisitem"_s);
}

// The program's statement as the server takes it: names in backquotes.
QString bare(QString sql)
{
    return sql.replace(u'[', u'`').replace(u']', u'`');
}

// sql with its markers replaced by the values, for the plan.
QString inlined(const QString &sql, const QVariantList &values)
{
    QString out;
    qsizetype next = 0;
    for (const QChar c : sql) {
        if (c == u'?' && next < values.size()) {
            const QVariant &v = values.at(next++);
            out += v.typeId() == QMetaType::QString ? platform::sql::quote(v.toString())
                                                    : v.toString();
        } else {
            out += c;
        }
    }
    return out;
}

// How the plan reads each table: "table: access key", or FULL SCAN.
QString planOf(testsupport::ScratchDatabase &db, const QString &sql, const QVariantList &values)
{
    const QString plan = db.value(u"EXPLAIN FORMAT=JSON "_s + inlined(sql, values)).toString();
    QStringList tables;
    qsizetype at = 0;
    while ((at = plan.indexOf(u"\"table_name\": \""_s, at)) >= 0) {
        const QString table = plan.mid(at + 15).section(u'"', 0, 0);
        const qsizetype access = plan.indexOf(u"\"access_type\": \""_s, at);
        const QString type = plan.mid(access + 16).section(u'"', 0, 0);
        const qsizetype keyAt = plan.indexOf(u"\"key\": \""_s, at);
        const qsizetype nextTable = plan.indexOf(u"\"table_name\": \""_s, at + 1);
        const QString key = keyAt > 0 && (nextTable < 0 || keyAt < nextTable)
            ? plan.mid(keyAt + 8).section(u'"', 0, 0)
            : QString();
        // "index" reads the whole of an index: a scan all the same.
        QString how = type + u" "_s + key;
        if (type == u"ALL"_s)
            how = u"FULL SCAN"_s;
        else if (type == u"index"_s)
            how = u"FULL SCAN of index "_s + key;
        tables << table + u": "_s + how;
        at += 15;
    }
    return tables.isEmpty() ? u"?"_s : tables.join(u", "_s);
}

// The statement run bare, every field of every row read; the rows.
long fetchAll(testsupport::ScratchDatabase &db, const QString &sql, const QVariantList &values)
{
    long rows = 0;
    auto rs = db.session().Execute(sql, values);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        for (int f = 0; f < rs->FieldCount(); ++f)
            rs->Fields(f).Value();
        ++rows;
    }
    return rows;
}

// Statements the server has been sent by every session so far (this one's question counts).
long questions(testsupport::ScratchDatabase &db)
{
    return db
        .value(u"SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
               u" WHERE VARIABLE_NAME='QUESTIONS'"_s)
        .toLongLong();
}

// Statements one run sends, over 10 runs.
double statementsOf(testsupport::ScratchDatabase &db, const std::function<void()> &run)
{
    const long before = questions(db);
    for (int i = 0; i < 10; ++i)
        run();
    return double(questions(db) - before - 1) / 10;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <class T> T *loaded()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *w = qobject_cast<T *>(f))
            return w;
    }
    return nullptr;
}

// The page once its first activation has run.
template <class T> platform::Form *activated()
{
    T *page = loaded<T>();
    return page && page->frm()->FormCurrentState() == OvControls::fcs_Activated ? page : nullptr;
}

struct Line
{
    const char *name;
    long rows;
    double pageMs;
    double bareMs;
    QString plan;
};

void print(const Line &l)
{
    if (l.pageMs < 0)
        std::printf("  %-34s %6ld %9s %9.2f %7s  %s\n", l.name, l.rows, "-", l.bareMs, "-",
            qPrintable(l.plan));
    else
        std::printf("  %-34s %6ld %9.2f %9.2f %7.2f  %s\n", l.name, l.rows, l.pageMs, l.bareMs,
            l.pageMs / l.bareMs, qPrintable(l.plan));
    if (l.pageMs < 0)
        return;
    // A page until shown against its loads; its grids and pickers as lists.
    if (std::strstr(l.name, "open until shown"))
        bench::figure(l.name, l.pageMs, l.bareMs, 3.0);
    else if (std::strstr(l.name, "after-display"))
        bench::figure(l.name, l.pageMs, l.bareMs, 0);
    else
        bench::listFigure(l.name, l.rows, l.pageMs, l.bareMs);
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_lab_"_s);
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
    s.bListarAlInicio = false;
    s.bFiltroFechas = false;
    s.bConsultasInalterables = false;
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    s.nIdSucursal = 1;
    AA_M::mainWindow().showMain();
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();

    auto *list = new CN_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    list->frm()->nUserPermission = OvControls::up_all;

    // The list on the consultation's patient, the consultation edited from it.
    platform::Form *page = nullptr;
    const auto close = [&] {
        if (page)
            page->Unload();
        page = nullptr;
        settle();
    };
    const auto open = [&](qint32 id, const std::function<platform::Form *()> &find) {
        QVariant col = u"Id"_s;
        list->gd->FFO_Find(col, QString::number(id), true, false);
        list->gd->DoAction(OvControls::ga_edit);
        for (int i = 0; i < 20 && !page; ++i) {
            QCoreApplication::processEvents();
            page = find();
        }
    };
    const auto showPatientOf = [&](qint32 id) {
        const QString patient
            = db.value(u"SELECT nIdPaciente FROM consulta WHERE nIdConsulta=%1"_s.arg(id))
                  .toString();
        const QString client
            = db.value(u"SELECT nIdCliente FROM consulta WHERE nIdConsulta=%1"_s.arg(id))
                  .toString();
        s.nCurrentPatient = patient.toInt();
        s.nCurrentClient = client.toInt();
        list->lblIdPaciente->setText(patient);
        list->lblIdCliente->setText(client);
        list->txtNombrePaciente_XX->setText(u"x"_s);
        list->reload();
        list->gd->SendData_Db_To_Grid();
    };

    std::printf("%d consultations; %d result rows of %d analysis consultations; %d stays with %d"
                " entries; %d analyser rows, 600 waiting (made in %.1f s); median of %d after %d"
                " warm-ups (ms)\n",
        kConsultations, kConsultations / 10 * kItems, kConsultations / 10, kConsultations / 20,
        kConsultations / 20 * 5, kConsultations + 600, fillS, kRuns, kWarmUps);
    std::printf("  %-34s %6s %9s %9s %7s  %s\n", "case", "rows", "page", "bare", "ratio", "plan");

    // The analysis page.
    showPatientOf(kAnalysis);
    const auto findAnalysis = activated<CN_F_TAnalisis>;
    const double analysisOpenMs = medianAfter(close, [&] { open(kAnalysis, findAnalysis); });
    auto *analysis = qobject_cast<CN_F_TAnalisis *>(page);
    if (!analysis || analysis->panelId() == 0) {
        std::fprintf(stderr, "the analysis page did not open on its panel\n");
        return 1;
    }
    const QVariantList byConsultation { kAnalysis };
    const QString panelTables
        = u"((cnsanalisis "
          u" LEFT JOIN tipoanalisisitem ON"
          u" cnsanalisis.nIdTipoAnalisisItem=tipoanalisisitem.nIdTipoAnalisisItem)"
          u" LEFT JOIN tipoanalisis ON"
          u" tipoanalisisitem.nIdTipoAnalisis=tipoanalisis.nIdTipoAnalisis)"_s;
    const QString panelSql
        = u"SELECT sTipoAnalisis FROM "_s + panelTables + u" WHERE cnsanalisis.nIdConsulta=?"_s;
    const double panelMs = median([&] {
        ado.GetValue(
            panelTables, u" cnsanalisis.nIdConsulta=?"_s, byConsultation, u"sTipoAnalisis"_s);
    });
    long panelRows = 0;
    const double panelBareMs = median([&] { panelRows = fetchAll(db, panelSql, byConsultation); });

    const QString gridSql = bare(
        u"SELECT tipoanalisisitem.nIdTipoAnalisisItem AS [Id],"
        u" cnsanalisis.nIdCnsAnalisis AS [nIdac], tipoanalisisitem.sDeterminacion AS"
        u" [Determinación], tipoanalisisitem.sUnidades AS [Un],"
        u" tipoanalisisitem.sValorPerros AS [V Perros], tipoanalisisitem.sValorGatos AS"
        u" [V Gatos], cnsanalisis.sTecnica AS [Técnica], cnsanalisis.sResultado AS"
        u" [Resultado], cnsanalisis.sObservaciones AS [Observaciones],"
        u" cnsanalisis.bImprimir AS [Imprimir] FROM tipoanalisisitem LEFT JOIN"
        u" cnsanalisis ON tipoanalisisitem.nIdTipoAnalisisItem=cnsanalisis.nIdTipoAnalisisItem"
        u" WHERE tipoanalisisitem.nIdTipoAnalisis=? AND ( cnsanalisis.nIdConsulta=? )"_s);
    const QVariantList gridValues { analysis->panelId(), kAnalysis };
    const double gridMs = median([&] {
        analysis->gd->SendData_Db_To_Grid();
        analysis->gridAnalisis->repaint();
    });
    const long gridRows = analysis->gd->RecordsQy();
    std::printf("  (the analysis grid's load sends %.1f statements)\n", statementsOf(db, [&] {
        analysis->gd->SendData_Db_To_Grid();
        analysis->gridAnalisis->repaint();
    }));
    long gridBareRows = 0;
    const double gridBareMs = median([&] { gridBareRows = fetchAll(db, gridSql, gridValues); });

    const QString flagsSql = u"SELECT bTecnica, bObservaciones FROM tipoanalisis"
                             u" WHERE nIdTipoAnalisis=?"_s;
    const QVariantList byPanel { analysis->panelId() };
    const double afterMs = median([&] { emit analysis->gd->evtAfterDisplay(); });
    const double afterBareMs = median([&] { fetchAll(db, flagsSql, byPanel); });
    const bool editable = analysis->editable();
    close();

    print({ "analysis: open until shown", gridRows, analysisOpenMs,
        panelBareMs + gridBareMs + afterBareMs, u"(bare: the three below)"_s });
    print({ "analysis: panel look-up", panelRows, panelMs, panelBareMs,
        planOf(db, panelSql, byConsultation) });
    print({ "analysis: grid load", gridRows, gridMs, gridBareMs, planOf(db, gridSql, gridValues) });
    print({ editable ? "analysis: after-display" : "analysis: after-display (read-only)", 1,
        afterMs, afterBareMs, planOf(db, flagsSql, byPanel) });
    if (gridRows != gridBareRows)
        std::printf("    (the bare grid statement fetched %ld rows)\n", gridBareRows);

    // The analyser page: its grid on a stored consultation, and the picker of waiting tests.
    showPatientOf(kAnalyser);
    const auto findAnalyser = activated<CN_F_TAnalisisIdexx>;
    const double analyserOpenMs = medianAfter(close, [&] { open(kAnalyser, findAnalyser); });
    auto *analyser = qobject_cast<CN_F_TAnalisisIdexx *>(page);
    if (!analyser) {
        std::fprintf(stderr, "the analyser page did not open\n");
        return 1;
    }
    const QString analyserColumns
        = u"SELECT nIdCnsAnalisisIdexx AS `Id`, nIdConsulta AS `Idc`, dTest AS `Fecha`,"
          u" sCode AS `Código`, sInstrument AS `Instrumento`, sName AS `Determinación`,"
          u" sValue AS `Resultado`, sUnits AS `Un`, sRange AS `Intervalo`, sNotes AS `Notas`"
          u" FROM cnsanalisisidexx "_s;
    const QString analyserSql
        = analyserColumns + u" WHERE nIdConsulta=? ORDER BY dTest,sCode,nIdCnsAnalisisIdexx"_s;
    const QVariantList byAnalyser { kAnalyser };
    const double analyserMs = median([&] {
        analyser->gd->SendData_Db_To_Grid();
        analyser->gridSeleccionados->repaint();
    });
    const long analyserRows = analyser->gd->RecordsQy();
    std::printf("  (the analyser grid's load sends %.1f statements)\n", statementsOf(db, [&] {
        analyser->gd->SendData_Db_To_Grid();
        analyser->gridSeleccionados->repaint();
    }));
    long analyserBareRows = 0;
    const double analyserBareMs
        = median([&] { analyserBareRows = fetchAll(db, analyserSql, byAnalyser); });

    // A chosen waiting test's rows, as the page shows them before its save.
    const QString waitingSql = analyserColumns
        + u" WHERE (nIdConsulta IS NULL OR nIdConsulta=0) AND sPatientIdIdexx=? AND dTest=?"
          u" ORDER BY dTest,sCode,nIdCnsAnalisisIdexx"_s;
    const QVariantList waitingValues { u"W-31"_s, 20241101 + 31 % 28 };
    CN_M::current().nCurrentConsultation = 0;
    analyser->lblPatientId->setText(waitingValues.at(0).toString());
    analyser->lblPatientIdDate->setText(u"%1/11/2024"_s.arg(1 + 31 % 28, 2, 10, QChar(u'0')));
    const double waitingMs = median([&] {
        analyser->gd->SendData_Db_To_Grid();
        analyser->gridSeleccionados->repaint();
    });
    const long waitingRows = analyser->gd->RecordsQy();
    long waitingBareRows = 0;
    const double waitingBareMs
        = median([&] { waitingBareRows = fetchAll(db, waitingSql, waitingValues); });

    const QString pickerList
        = u"SELECT DISTINCT dTest AS [Fecha], sPatientIdIdexx AS [Paciente] "
          u" FROM cnsanalisisidexx WHERE (nIdConsulta IS NULL OR nIdConsulta=0)"
          u" ORDER BY dTest, sPatientIdIdexx"_s;
    const XX_F_Selector::ListQuery pickerQuery
        = XX_F_Selector::listQuery(ado, pickerList, QString());
    const QString pickerSql = bare(pickerQuery.sql);
    // The picker lists at its opening only on a workstation that searches as you type.
    s.bListarAlInicio = true;
    s.bBusquedaDinamica = true;
    XX_F_Selector *picker = nullptr;
    long pickerRows = 0;
    const double pickerMs = medianAfter(
        [&] {
            if (picker)
                picker->Unload();
            picker = nullptr;
            settle();
        },
        [&] {
            analyser->abGrid_ToolClick(u"bnGetData"_s);
            for (int i = 0; i < 20 && !picker; ++i) {
                QCoreApplication::processEvents();
                picker = qobject_cast<XX_F_Selector *>(activated<XX_F_Selector>());
            }
            if (picker && picker->gd())
                pickerRows = picker->gd()->RecordsQy();
        });
    if (picker)
        picker->Unload();
    settle();
    long pickerBareRows = 0;
    const double pickerBareMs
        = median([&] { pickerBareRows = fetchAll(db, pickerSql, pickerQuery.values); });
    CN_M::current().nCurrentConsultation = kAnalyser;
    close();

    print({ "analyser: open until shown", analyserRows, analyserOpenMs, analyserBareMs,
        u"(bare: the grid's statement)"_s });
    print({ "analyser: grid of a consultation", analyserRows, analyserMs, analyserBareMs,
        planOf(db, analyserSql, byAnalyser) });
    print({ "analyser: grid of a waiting test", waitingRows, waitingMs, waitingBareMs,
        planOf(db, waitingSql, waitingValues) });
    print({ "analyser: picker until shown", pickerRows, pickerMs, pickerBareMs,
        planOf(db, pickerSql, pickerQuery.values) });
    if (analyserRows != analyserBareRows || waitingRows != waitingBareRows
        || pickerRows != pickerBareRows)
        std::printf("    (the bare statements fetched %ld, %ld and %ld rows)\n", analyserBareRows,
            waitingBareRows, pickerBareRows);

    // The hospitalisation page's care entries.
    showPatientOf(kStay);
    const auto findStay = activated<CN_F_THosp>;
    const double stayOpenMs = medianAfter(close, [&] { open(kStay, findStay); });
    auto *stay = qobject_cast<CN_F_THosp *>(page);
    if (!stay) {
        std::fprintf(stderr, "the hospitalisation page did not open\n");
        return 1;
    }
    const QString entriesSql
        = u"SELECT cnshospitem.nIdCnsHospItem AS `Id`, cnshospitem.dEstadia AS `Fecha`,"
          u" cnshospitem.hEstadia AS `Hora`, cnshospitem.sPauta AS `Pauta`,"
          u" cnshospitem.sObservaciones AS `Observaciones` FROM cnshospitem"
          u" WHERE cnshospitem.nIdConsulta=? ORDER BY dEstadia,hEstadia desc"_s;
    const QVariantList byStay { kStay };
    const double entriesMs = median([&] {
        stay->gd->SendData_Db_To_Grid();
        stay->gridHospitalizacion->repaint();
    });
    const long entriesRows = stay->gd->RecordsQy();
    long entriesBareRows = 0;
    const double entriesBareMs
        = median([&] { entriesBareRows = fetchAll(db, entriesSql, byStay); });
    const QString sheetSql = u"SELECT * FROM cnshosp WHERE nIdConsulta=?"_s;
    const double sheetBareMs = median([&] { fetchAll(db, sheetSql, byStay); });
    close();
    print({ "stay: open until shown", entriesRows, stayOpenMs, sheetBareMs + entriesBareMs,
        u"(bare: the sheet's row and the entries)"_s });
    print({ "stay: sheet row (bare only)", 1, -1, sheetBareMs, planOf(db, sheetSql, byStay) });
    print({ "stay: entries grid", entriesRows, entriesMs, entriesBareMs,
        planOf(db, entriesSql, byStay) });
    if (entriesRows != entriesBareRows)
        std::printf("    (the bare entries statement fetched %ld rows)\n", entriesBareRows);

    list->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
