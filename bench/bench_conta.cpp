// A client's running amounts recomputed (XX_M_Conta::remakeBalanceForClient) for the generic
// client of a shop, with 100,000 invoices, 10,000 delivery notes and 100,000 payments, and for
// an ordinary client with a few documents: median of 10 after 2 warm-ups, against the same
// five statements with DOUBLE sums run bare on the test server's root session.
//
// usage: kivora-bench-conta [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"
#include "bench_table.h"

#include "AA_M.h"
#include "XX_M_Conta.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInvoices = 100000;
constexpr int kNotes = 10000;
constexpr int kPayments = 100000;
constexpr int kGeneric = 1;
constexpr int kOrdinary = 2;
constexpr int kRuns = 10;
constexpr int kWarmUps = 2;

double median(const std::function<void()> &run)
{
    return bench::medianMs(kWarmUps, kRuns, run);
}

void insertRows(testsupport::ScratchDatabase &db, const QString &head, int count,
    const std::function<QString(int)> &row)
{
    QStringList rows;
    for (int i = 1; i <= count; ++i) {
        rows << row(i);
        if (rows.size() == 5000 || i == count) {
            db.exec(head + rows.join(u','));
            rows.clear();
        }
    }
}

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"factura"_s, u"albaran"_s, u"cobro"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"DELETE FROM cliente WHERE nIdCliente IN (1, 2)"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, bGenerico) VALUES"
            u" (1, 'Tienda', 1, 1), (2, 'Cliente', 1, 0)"_s);
    // Every tenth invoice of the generic client comes from one of its delivery notes.
    insertRows(db, u"INSERT INTO factura (nIdFactura, nIdCliente, nTotal, nImpRet) VALUES "_s,
        kInvoices, [](int i) {
            return u"(%1,%2,%3.%4,0)"_s.arg(i)
                .arg(i % 1000 == 0 ? kOrdinary : kGeneric)
                .arg(10 + i % 90)
                .arg(i % 100, 2, 10, QChar(u'0'));
        });
    insertRows(db,
        u"INSERT INTO albaran (nIdAlbaran, nIdCliente, bAlbaranPermiteCobro, nTotal, nImpRet,"
        u" nIdFactura) VALUES "_s,
        kNotes, [](int i) {
            return u"(%1,%2,%3,%4.25,0.5,%5)"_s.arg(i)
                .arg(i % 1000 == 0 ? kOrdinary : kGeneric)
                .arg(i % 3 == 0 ? 0 : 1)
                .arg(5 + i % 50)
                .arg(i * 10);
        });
    insertRows(db, u"INSERT INTO cobro (nIdCobro, nIdCliente, nImporte, dCobro) VALUES "_s,
        kPayments, [](int i) {
            return u"(%1,%2,%3.%4,%5)"_s.arg(i)
                .arg(i % 1000 == 0 ? kOrdinary : kGeneric)
                .arg(10 + i % 80)
                .arg(i % 100, 2, 10, QChar(u'0'))
                .arg(20200101 + i % 28);
        });
    db.exec(u"ANALYZE TABLE factura, albaran, cobro"_s);
}

double bare(testsupport::ScratchDatabase &db, int client)
{
    const QString id = QString::number(client);
    return median([&] {
        for (const char *flag : { "1", "0" })
            db.value(u"SELECT SUM(nTotal), SUM(nImpRet) FROM albaran WHERE bAlbaranPermiteCobro="_s
                + QLatin1String(flag) + u" AND nIdCliente="_s + id);
        db.value(u"SELECT SUM(factura.nTotal-factura.nImpRet) FROM factura LEFT JOIN albaran ON"
                 u" factura.nidfactura=albaran.nidfactura WHERE factura.nidcliente="_s
            + id + u" AND (nidalbaran=0 OR nidalbaran IS NULL)"_s);
        db.value(u"SELECT SUM(nImporte) FROM cobro WHERE nIdCliente="_s + id);
        db.value(u"SELECT dCobro FROM cobro WHERE nIdCliente="_s + id
            + u" ORDER BY nIdCobro DESC LIMIT 1"_s);
    });
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_conta_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    fill(db);
    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    if (!bench::startProgram(inst))
        return 1;

    std::printf("remakeBalanceForClient: %d invoices, %d delivery notes, %d payments;"
                " median of %d after %d warm-ups (ms)\n",
        kInvoices, kNotes, kPayments, kRuns, kWarmUps);
    std::printf("  %-16s %9s %9s %7s\n", "client", "remake", "bare", "ratio");
    for (const int client : { kGeneric, kOrdinary }) {
        const double ms = median([&] { Kivora::XX_M_Conta::remakeBalanceForClient(client); });
        const double bareMs = bare(db, client);
        std::printf("  %-16s %9.2f %9.2f %7.2f\n", client == kGeneric ? "generic" : "ordinary", ms,
            bareMs, ms / bareMs);
        if (client == kGeneric)
            bench::figure("generic client's balance remade", ms, bareMs, 1.2);
        else
            bench::figure("ordinary client's balance remade", ms, bareMs, 0);
    }
    std::fflush(stdout);
    Kivora::AA_M::resetState();
    return 0;
}
