// The clients and patients list, the client picker and the quick search over 80,000 clients
// and 140,000 patients: each timed from the search box's change to the first page shown
// (median of 20 after 2 warm-ups), against the same statement and values fetched whole by
// one bare statement on the test server's root session.
//
// usage: kivora-bench-clients [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_F.h"
#include "AA_M.h"
#include "BR_F.h"
#include "CC_F.h"
#include "XX_F_Selector.h"
#include "XX_M_Selector.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/SqlWhere.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClients = 80000;
constexpr int kPatients = 140000;
constexpr int kRuns = 20;
constexpr int kWarmUps = 2;

double median(const std::function<void()> &prepare, const std::function<void()> &run)
{
    QList<double> ms;
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        if (prepare)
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

// DNI letter of the number.
QChar dniLetter(int number)
{
    return QChar::fromLatin1("TRWAGMYFPDXBNJZSQVHLCKE"[number % 23]);
}

void fill(testsupport::ScratchDatabase &db)
{
    const QStringList surnames { u"García"_s, u"Gómez"_s, u"Martínez"_s, u"López"_s, u"Sánchez"_s,
        u"Pérez"_s, u"Gonzalez"_s, u"Rodríguez"_s, u"Fernández"_s, u"Moreno"_s, u"Jiménez"_s,
        u"Ruiz"_s, u"Hernández"_s, u"Díaz"_s, u"Muñoz"_s, u"Álvarez"_s, u"Romero"_s, u"Alonso"_s,
        u"Gutiérrez"_s, u"Navarro"_s, u"Torres"_s, u"Domínguez"_s, u"Vázquez"_s, u"Ramos"_s,
        u"Gil"_s, u"Ramírez"_s, u"Serrano"_s, u"Blanco"_s, u"Molina"_s, u"Morales"_s, u"Suárez"_s,
        u"Ortega"_s, u"Delgado"_s, u"Castro"_s, u"Ortiz"_s, u"Rubio"_s, u"Marín"_s, u"Sanz"_s,
        u"Núñez"_s, u"Iglesias"_s, u"Medina"_s, u"Garrido"_s, u"Cortés"_s, u"Castillo"_s,
        u"Santos"_s, u"Lozano"_s, u"Guerrero"_s, u"Cano"_s, u"Prieto"_s, u"Méndez"_s };
    const QStringList names { u"Ana"_s, u"Luis"_s, u"Marta"_s, u"Javier"_s, u"Lucía"_s, u"Pablo"_s,
        u"Elena"_s, u"Carlos"_s, u"Sara"_s, u"Diego"_s, u"Laura"_s, u"Jorge"_s, u"Irene"_s,
        u"Raúl"_s, u"Nuria"_s, u"Sergio"_s };
    const QStringList towns { u"Madrid"_s, u"Lugo"_s, u"Soria"_s, u"León"_s, u"Teruel"_s,
        u"Cuenca"_s, u"Ávila"_s, u"Huesca"_s };
    const QList<int> species = [&] {
        QList<int> ids;
        for (const QVariant &v : db.column(u"SELECT nIdTipoEspecie FROM tipoespecie"_s))
            ids << v.toInt();
        return ids.isEmpty() ? QList<int> { 0 } : ids;
    }();
    const QList<int> breeds = [&] {
        QList<int> ids;
        for (const QVariant &v : db.column(u"SELECT nIdTipoRaza FROM tiporaza"_s))
            ids << v.toInt();
        return ids.isEmpty() ? QList<int> { 0 } : ids;
    }();
    QRandomGenerator rng(25);
    db.exec(u"DELETE FROM paciente"_s);
    db.exec(u"DELETE FROM cliente"_s);
    QStringList rows;
    for (int i = 1; i <= kClients; ++i) {
        const QString name = names.at(int(rng.bounded(names.size()))) + u" "_s
            + surnames.at(int(rng.bounded(surnames.size()))) + u" "_s
            + surnames.at(int(rng.bounded(surnames.size())));
        const int dni = 10000000 + int(rng.bounded(89999999));
        const int alta = (2000 + int(rng.bounded(25))) * 10000 + (1 + int(rng.bounded(12))) * 100
            + 1 + int(rng.bounded(28));
        rows << u"(%1,'%2','%3%4',%5,'%6','6%7',%8)"_s.arg(i)
                    .arg(name)
                    .arg(dni)
                    .arg(dniLetter(dni))
                    .arg(rng.bounded(10) == 0 ? 0 : 1)
                    .arg(towns.at(int(rng.bounded(towns.size()))))
                    .arg(10000000 + int(rng.bounded(89999999)))
                    .arg(alta);
        if (rows.size() == 2000 || i == kClients) {
            db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, sDni, bActivo, sPoblacion,"
                    u" sTelefono2, dAlta) VALUES "_s
                + rows.join(u','));
            rows.clear();
        }
    }
    for (int p = 1; p <= kPatients; ++p) {
        rows << u"(%1,%2,'Mascota %1',%3,%4,%5,%6)"_s.arg(p)
                    .arg(1 + int(rng.bounded(kClients)))
                    .arg(rng.bounded(100) < 12 ? 0 : 1)
                    .arg(species.at(int(rng.bounded(species.size()))))
                    .arg(breeds.at(int(rng.bounded(breeds.size()))))
                    .arg((2000 + int(rng.bounded(25))) * 10000 + 101);
        if (rows.size() == 2000 || p == kPatients) {
            db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo,"
                    u" nIdTipoEspecie, nIdTipoRaza, dAlta) VALUES "_s
                + rows.join(u','));
            rows.clear();
        }
    }
    // The list's search indexes.
    for (const QString &index :
        { u"CREATE INDEX IF NOT EXISTS idx_cliente_sdni ON cliente (sDni)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_cliente_scodigo ON cliente (sCodigo)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_paciente_schip ON paciente (sChip)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_paciente_spasaporte ON paciente (sPasaporte)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_paciente_nidcliente ON paciente (nIdCliente)"_s })
        db.exec(index);
    db.exec(u"ANALYZE TABLE cliente, paciente"_s);
}

// The prefix of a client name that the most nearly target clients begin with.
QString prefixFor(testsupport::ScratchDatabase &db, int target)
{
    QString best;
    int bestGap = 1 << 30;
    for (int n = 1; n <= 8; ++n) {
        const QVariantList prefixes = db.column(
            u"SELECT CONCAT(LEFT(sCliente, %1), '|', COUNT(*)) FROM cliente GROUP BY LEFT(sCliente, %1)"_s
                .arg(n));
        for (const QVariant &v : prefixes) {
            const QString s = v.toString();
            const int count = s.section(u'|', -1).toInt();
            const int gap = std::abs(count - target);
            if (gap < bestGap) {
                bestGap = gap;
                best = s.section(u'|', 0, -2);
            }
        }
    }
    return best;
}

double bareMs(testsupport::ScratchDatabase &db, const QString &sql, long *rows)
{
    return median({}, [&] { *rows = long(db.column(sql).size()); });
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;

    // The schema and the demo data, made as the administration tool makes them.
    testsupport::ScratchDatabase db(u"kvbench_clients_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    fill(db);

    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    using namespace Kivora;
    if (!bench::startProgram(inst))
        return 1;
    AA_M::State &s = AA_M::g();
    s.bBusquedaDinamica = true;
    s.bListarAlInicio = true;
    s.bResultadosLimitados = true;
    s.nIdUsuarioGrupo = 1;
    s.nIdEmpleado = 1;
    AA_M::mainWindow().showMain();

    auto *list = new CC_F();
    AA_M::mainWindow().frm()->FormChild(list);
    QCoreApplication::processEvents();
    auto *picker = new XX_F_Selector();
    picker->setup(
        XX_M_Selector::clientListQuery(), u"Cliente"_s, QString(), u"ntnt"_s, u"0,65,0,35"_s, {});
    AA_M::mainWindow().frm()->FormChild(picker);
    QCoreApplication::processEvents();

    std::printf("%d clients, %d patients; median of %d after %d warm-ups (ms)\n", kClients,
        kPatients, kRuns, kWarmUps);
    std::printf("  %-28s %7s %9s %9s %7s %9s %7s  %s\n", "case", "rows", "list", "bare", "ratio",
        "picker", "ratio", "plan");
    for (const int target : { 60, 300, 1000 }) {
        const QString prefix = prefixFor(db, target);
        // The list: the box changes and the page is shown once the queued load ran.
        const double listMs = median([&] { list->txtCliente_TX->setText(u"#"_s); },
            [&] {
                list->txtCliente_TX->setText(prefix);
                QCoreApplication::processEvents();
                list->grid->repaint();
            });
        const long listRows = list->gd->RecordsQy();
        OvObjects::SqlWhere where(u"(cliente.sCliente LIKE ? OR cliente.sDni LIKE ?)"_s,
            { QString(prefix + u"%"_s), QString(prefix + u"%"_s) });
        where.add(u"cliente.bActivo=1"_s);
        const QString bare = CC_F::statement(where).replace(u'[', u'`').replace(u']', u'`');
        OvObjects::SqlWhere inl = where;
        const QString bareSql = u"SELECT "_s + bare.mid(7).section(u" WHERE "_s, 0, 0)
            + u" WHERE "_s + inl.inlined()
            + u" ORDER BY cliente.nIdCliente DESC, paciente.nIdPaciente DESC"_s;
        long bareRows = 0;
        const double bareList = bareMs(db, bareSql, &bareRows);
        const QString plan = db.value(u"EXPLAIN FORMAT=JSON "_s + bareSql).toString();
        const bool fullScan
            = plan.contains(u"\"table_name\": \"cliente\",\n      \"access_type\": \"ALL\""_s)
            || (plan.contains(u"\"access_type\": \"ALL\""_s)
                && !plan.contains(u"\"key\": \"idx_cliente"_s)
                && !plan.contains(u"\"key\": \"sCliente"_s)
                && !plan.contains(u"\"key\": \"idx_"_s));
        const double pickerMs = median([&] { picker->txtBusqueda_TX->setText(u"#"_s); },
            [&] {
                picker->txtBusqueda_TX->setText(prefix);
                picker->grid->repaint();
            });
        std::printf("  %-28s %7ld %9.2f %9.2f %7.2f %9.2f %7.2f  %s\n",
            qPrintable(
                u"list prefix \""_s + prefix + u"\" (~"_s + QString::number(target) + u")"_s),
            listRows, listMs, bareList, listMs / bareList, pickerMs, pickerMs / bareList,
            fullScan ? "FULL SCAN" : "index");
        const QByteArray listName = (u"clients list, ~"_s + QString::number(target)).toUtf8();
        const QByteArray pickerName = (u"client picker, ~"_s + QString::number(target)).toUtf8();
        bench::listFigure(listName.constData(), listRows, listMs, bareList);
        bench::listFigure(pickerName.constData(), listRows, pickerMs, bareList);
        if (listRows != bareRows)
            std::printf("    (the bare statement fetched %ld rows)\n", bareRows);
    }
    list->frm()->FormUnload(false);
    picker->frm()->FormUnload(false);
    QCoreApplication::processEvents();

    auto *quick = new BR_F();
    AA_M::mainWindow().frm()->FormChild(quick);
    QCoreApplication::processEvents();
    for (const QString &text : { u"Raúl Núñez Cano"_s, u"ez"_s }) {
        quick->txtCliente_TX->setText(text);
        const double ms = median({}, [&] { quick->results(); });
        const QString scan
            = u"SELECT paciente.nIdPaciente, cliente.nIdCliente, sPaciente, sCliente FROM"
              u" paciente LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente"
              u" WHERE cliente.bActivo=1 AND paciente.bActivo=1 AND cliente.sCliente"
              u" LIKE '%"_s
            + text + u"%'"_s;
        long rows = 0;
        const double bare = bareMs(db, scan, &rows);
        std::printf("  %-28s %7d %9.2f %9.2f %7.2f   (bare scan fetches %ld rows)\n",
            qPrintable(u"quick search \""_s + text + u"\""_s), quick->lst->count(), ms, bare,
            ms / bare, rows);
        bench::listFigure(
            qPrintable(u"quick search \""_s + text + u"\""_s), quick->lst->count(), ms, bare);
    }
    quick->frm()->FormUnload(false);
    std::fflush(stdout);
    AA_M::resetState();
    return 0;
}
