// The diary over ten years of appointments: ten shown groups, 16 half-hour events per group
// and working day from 2016 to 2025 and 0.4 multi-day events a day (about 418,000 rows).
// Timed from the picker's change to a week of 2023 (median of 20 after 2 warm-ups):
//   (a) until the calendar's model holds the events;
//   (b) until the week view is laid out and painted;
//   (c) the same for the month view;
// against the week load's statement and values run by one bare statement fetching every row,
// and (d) the older statement that compared LEFT(sInicio,10) over the whole table.
//
// usage: kivora-bench-diary [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "DI_F.h"
#include "DI_M.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGroups = 10;
constexpr int kClients = 20000;
constexpr int kPerGroupAndDay = 16;
constexpr int kRuns = 20;
constexpr int kWarmUps = 2;

struct Case
{
    std::function<void()> prepare;
    std::function<void()> run;
};

// The cases in turn, round after round, so that the machine's other work falls on all of
// them alike; the median of each.
QList<double> medians(const QList<Case> &cases)
{
    QList<QList<double>> ms(cases.size());
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        for (qsizetype c = 0; c < cases.size(); ++c) {
            if (cases.at(c).prepare)
                cases.at(c).prepare();
            QElapsedTimer t;
            t.start();
            cases.at(c).run();
            if (i >= kWarmUps)
                ms[c] << double(t.nsecsElapsed()) / 1e6;
        }
    }
    QList<double> out;
    for (QList<double> &m : ms) {
        std::sort(m.begin(), m.end());
        out << (m.at(kRuns / 2 - 1) + m.at(kRuns / 2)) / 2;
    }
    return out;
}

// Rows of one statement at a time, their values bound.
class Inserter
{
public:
    Inserter(testsupport::ScratchDatabase &db, QString head, int columns)
        : m_db(db)
        , m_head(std::move(head))
        , m_columns(columns)
    { }
    ~Inserter() { flush(); }

    void add(const QVariantList &row)
    {
        m_values += row;
        if (++m_rows == 1000)
            flush();
    }
    void flush()
    {
        if (m_rows == 0)
            return;
        QStringList marks;
        for (int i = 0; i < m_columns; ++i)
            marks << u"?"_s;
        const QString one = u"("_s + marks.join(u',') + u")"_s;
        QStringList rows;
        for (int i = 0; i < m_rows; ++i)
            rows << one;
        m_db.session().Execute(m_head + rows.join(u','), m_values);
        m_values.clear();
        m_rows = 0;
    }

private:
    testsupport::ScratchDatabase &m_db;
    QString m_head;
    int m_columns;
    QVariantList m_values;
    int m_rows = 0;
};

QString stored(const QDate &d, const QTime &t)
{
    return d.toString(u"dd/MM/yyyy"_s) + u' ' + t.toString(u"hh:mm"_s);
}

long fill(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM dietarioevento"_s);
    db.exec(u"DELETE FROM tipogrupodietario"_s);
    db.exec(u"DELETE FROM paciente"_s);
    db.exec(u"DELETE FROM cliente"_s);
    {
        Inserter groups(db,
            u"INSERT INTO tipogrupodietario (nIdTipoGrupoDietario, sTipoGrupoDietario,"
            u" bMostrar) VALUES "_s,
            3);
        Inserter employees(
            db, u"INSERT INTO empleado (nIdEmpleado, sEmpleado, bActivo) VALUES "_s, 3);
        db.exec(u"DELETE FROM empleado WHERE nIdEmpleado > 100"_s);
        for (int g = 1; g <= kGroups; ++g) {
            groups.add({ g, u"Grupo %1"_s.arg(g), 1 });
            employees.add({ 100 + g, u"Empleado %1"_s.arg(g), 1 });
        }
    }
    {
        Inserter clients(db, u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES "_s, 3);
        Inserter patients(
            db, u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo) VALUES "_s, 4);
        for (int c = 1; c <= kClients; ++c) {
            clients.add({ c, u"Cliente %1"_s.arg(c), 1 });
            patients.add({ c, c, u"Mascota %1"_s.arg(c), 1 });
        }
    }
    QRandomGenerator rng(33);
    long rows = 0;
    Inserter events(db,
        u"INSERT INTO dietarioevento (nIdSucursal, nIdEmpleado, nIdCliente, nIdPaciente,"
        u" sInicio, sFin, sAsunto, mDescripcion, nIdTipoAsuntoDietario, nIdTipoGrupoDietario,"
        u" bPrivado) VALUES "_s,
        11);
    for (QDate d(2016, 1, 1); d <= QDate(2025, 12, 31); d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5) {
            for (int g = 1; g <= kGroups; ++g) {
                for (int i = 0; i < kPerGroupAndDay; ++i) {
                    const QTime from = QTime(9, 0).addSecs(i * 1800);
                    const int client = 1 + int(rng.bounded(kClients));
                    events.add({ 1, 100 + g, client, client, stored(d, from),
                        stored(d, from.addSecs(1800)), u"Consulta"_s, u"Revisión anual"_s,
                        1 + int(rng.bounded(3)), g, 0 });
                    ++rows;
                }
            }
        }
        if (rng.bounded(10) < 4) {
            const QDate end = d.addDays(1 + int(rng.bounded(4)));
            events.add({ 1, 101, 0, 0, stored(d, QTime(8, 0)), stored(end, QTime(18, 0)),
                u"Congreso"_s, QString(), 2, 1 + int(rng.bounded(kGroups)), 0 });
            ++rows;
        }
    }
    events.flush();
    db.exec(u"ANALYZE TABLE dietarioevento"_s);
    return rows;
}

// The statement of the week load with its values written in, for EXPLAIN.
QString inlined(const Kivora::DI_M::WeekQuery &q)
{
    QString sql = q.sql;
    for (const QVariant &v : q.values) {
        const qsizetype at = sql.indexOf(u'?');
        const QString literal
            = v.typeId() == QMetaType::QString ? u"'"_s + v.toString() + u"'"_s : v.toString();
        sql.replace(at, 1, literal);
    }
    return sql;
}

long fetchAll(testsupport::ScratchDatabase &db, const QString &sql, const QVariantList &values)
{
    auto rs = db.session().Execute(sql, values);
    long n = 0;
    for (; rs && !rs->Eof(); rs->MoveNext())
        ++n;
    return n;
}

// The older load: SELECT * over the three tables, each day compared as LEFT(sInicio,10).
QString olderStatement(const QList<QDate> &days)
{
    QString sql = u"select * from ((dietarioevento left join cliente on"
                  u" cliente.nidcliente=dietarioevento.nidcliente) left join paciente on"
                  u" paciente.nidpaciente=dietarioevento.nidpaciente) where ((left(sInicio,10)='"_s
        + days.value(0).toString(u"dd/MM/yyyy"_s) + u"'"_s;
    for (int i = 1; i < 7; ++i)
        sql += u" or left(sInicio,10)='"_s + days.value(i).toString(u"dd/MM/yyyy"_s) + u"'"_s;
    return sql + u") or (left(sInicio,10)<>left(sFin,10)))"_s;
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;

    testsupport::ScratchDatabase db(u"kvbench_diary_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    QElapsedTimer made;
    made.start();
    const long rows = fill(db);
    std::printf("%ld events in %.1f s (bound inserts of 1,000 rows)\n", rows,
        double(made.elapsed()) / 1000);

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    AA_M::State &s = AA_M::g();
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    s.nIdSucursal = 1;
    AA_M::mainWindow().showMain();
    auto *w = new DI_F();
    AA_M::mainWindow().frm()->FormChild(w);
    QCoreApplication::processEvents();
    platform::Calendar *cal = w->Calendar_NN;
    QCalendarWidget *month = w->DatePicker1_NA->monthWidget();
    const QDate picked(2023, 3, 15);
    const QDate other(2023, 6, 14);

    std::printf("%d groups shown; median of %d after %d warm-ups, the cases in turn (ms)\n",
        kGroups, kRuns, kWarmUps);
    auto away = [&] {
        month->setSelectedDate(other);
        cal->repaint();
    };
    w->setView(5);
    const Kivora::DI_M::WeekQuery weekQuery = [&] {
        month->setSelectedDate(picked);
        return DI_M::weekQuery(DI_M::loadedDays(), false, 0);
    }();
    long bareRows = 0;
    const QList<double> week = medians({
        { {}, [&] { bareRows = fetchAll(db, weekQuery.sql, weekQuery.values); } },
        { away, [&] { month->setSelectedDate(picked); } },
        { away,
            [&] {
                month->setSelectedDate(picked);
                cal->repaint();
            } },
        { {},
            [&] {
                platform::ado::Recordset rs;
                AA_M::oAdo().GetRs(weekQuery.sql, weekQuery.values, rs);
            } },
        { [&] { month->setSelectedDate(picked); }, [&] { DI_M::load_week_events(); } },
    });
    const double bareMs = week.at(0);
    const double getRsMs = week.at(3);
    const double storeMs = week.at(4);
    const double modelMs = week.at(1);
    const double weekMs = week.at(2);
    const int weekEvents = w->pData().eventCount();
    const QString plan = db.value(u"EXPLAIN FORMAT=JSON "_s + inlined(weekQuery)).toString();
    const bool fullScan
        = plan.contains(u"\"table_name\": \"dietarioevento\",\n      \"access_type\": \"ALL\""_s)
        || (plan.contains(u"\"access_type\": \"ALL\""_s)
            && !plan.contains(u"idx_dietarioevento"_s));

    w->setView(31);
    const Kivora::DI_M::WeekQuery monthQuery = DI_M::weekQuery(DI_M::loadedDays(), false, 0);
    long monthRows = 0;
    const QList<double> monthTimes = medians({
        { {}, [&] { monthRows = fetchAll(db, monthQuery.sql, monthQuery.values); } },
        { away,
            [&] {
                month->setSelectedDate(picked);
                cal->repaint();
            } },
    });
    const double bareMonthMs = monthTimes.at(0);
    const double monthMs = monthTimes.at(1);
    const int monthEvents = w->pData().eventCount();
    long olderRows = 0;
    const QString older = olderStatement(DI_M::loadedDays().mid(0, 7));
    QList<double> olderMs;
    const double olderMedian = [&] {
        // The older statement reads the whole table: three runs are enough to show it.
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            olderRows = fetchAll(db, older, {});
            olderMs << double(t.nsecsElapsed()) / 1e6;
        }
        std::sort(olderMs.begin(), olderMs.end());
        return olderMs.at(1);
    }();

    std::printf("  bare statement, week       %9.2f   %ld rows   %s\n", bareMs, bareRows,
        fullScan ? "FULL SCAN" : "index");
    std::printf("  the database object's GetRs %8.2f\n", getRsMs);
    std::printf("  the store's week load       %8.2f\n", storeMs);
    std::printf("  (a) picker to model, week  %9.2f   %d events   ratio %.2f (aim <= 1.2)\n",
        modelMs, weekEvents, modelMs / bareMs);
    std::printf(
        "  (b) picker to painted week %9.2f              ratio %.2f (aim <= 1.5, < 50 ms)\n",
        weekMs, weekMs / bareMs);
    bench::figure("diary: picker to model, week", modelMs, bareMs, 1.2);
    bench::figure("diary: picker to painted week", weekMs, bareMs, 1.5);
    bench::figure("diary: picker to painted week, absolute", weekMs, 0, 50);
    std::printf("  bare statement, month      %9.2f   %ld rows\n", bareMonthMs, monthRows);
    std::printf("  (c) picker to painted month%9.2f   %d events   ratio %.2f\n", monthMs,
        monthEvents, monthMs / bareMonthMs);
    std::printf(
        "  (d) the older statement    %9.2f   %ld rows (median of 3)\n", olderMedian, olderRows);
    std::fflush(stdout);
    w->frm()->FormUnload(false);
    QCoreApplication::processEvents();
    AA_M::resetState();
    return 0;
}
