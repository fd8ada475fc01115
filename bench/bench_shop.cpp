// The shop-sales import (IP_M_Shop::importMovements) of one file of 2,000 tickets (6,000
// lines, 2,000 payments, 300 new clients, 500 new items) into a database whose generic client
// holds 100,000 invoices, against the same rows sent as bound inserts by a bare loop in one
// transaction on the program's connection.
//
// Then a generated file just under the 50 MB limit, most of it new clients, imported under
// the progress dialog: the largest gap between two ticks of a 10 ms timer, and the memory
// above the start (VmRSS, and the peak VmHWM after resetting it).
//
// usage: kivora-bench-shop [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_program.h"

#include "AA_M.h"
#include "IP_M_Shop.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/vb/Currency.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInvoices = 100000;
constexpr int kTickets = 2000;
constexpr int kLinesPerTicket = 3;
constexpr int kClients = 300;
constexpr int kItems = 500;
constexpr int kGeneric = 1;

void fill(testsupport::ScratchDatabase &db)
{
    for (const QString &t : { u"factura"_s, u"facturaitem"_s, u"venta"_s, u"cobro"_s,
             u"apuntecaja"_s, u"xx_shop_id"_s })
        db.exec(u"DELETE FROM "_s + t);
    db.exec(u"UPDATE cliente SET bGenerico = 0"_s);
    db.exec(u"DELETE FROM cliente WHERE nIdCliente = 1"_s);
    db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo, bGenerico) VALUES"
            u" (1, 'Tienda', 1, 1)"_s);
    QStringList rows;
    for (int i = 1; i <= kInvoices; ++i) {
        rows << u"(%1,%2,'%1',%3.%4,0)"_s.arg(i)
                    .arg(kGeneric)
                    .arg(10 + i % 90)
                    .arg(i % 100, 2, 10, QChar(u'0'));
        if (rows.size() == 5000 || i == kInvoices) {
            db.exec(u"INSERT INTO factura (nIdFactura, nIdCliente, sFactura, nTotal, nImpRet)"
                    u" VALUES "_s
                + rows.join(u','));
            rows.clear();
        }
    }
    db.exec(u"INSERT INTO usuario (nIdUsuario, bActivo, sUsuario, nCajaPara_Facturas) VALUES"
            u" (9001, 1, 'tienda', 3)"_s);
    db.exec(u"INSERT INTO tipomovimiento (nIdTipoMovimiento, sTipoMovimiento, bEntrada) VALUES"
            u" (9301, 'Cobro', 1)"_s);
    db.exec(u"INSERT INTO tipocobro (nIdTipoCobro, sTipoCobro, nIdTipoMovimiento, bApunteCaja)"
            u" VALUES (9201, 'Efectivo', 9301, 1)"_s);
    db.exec(u"ANALYZE TABLE factura, cliente"_s);
}

QString shopFile()
{
    QStringList out;
    out << u"KVSHOP;1;BENCH;20240315;1030"_s;
    for (int c = 1; c <= kClients; ++c)
        out << u"CLI;C%1;Cliente %1;%1X;BC-%1;Calle %1;Madrid;Madrid;28001;910000000;;"_s.arg(c);
    for (int p = 1; p <= kItems; ++p)
        out << u"PS;P%1;BP-%1;Producto %1;1;21;1.10"_s.arg(p);
    QStringList lines, payments;
    int lineId = 0;
    for (int t = 1; t <= kTickets; ++t) {
        const QString client
            = t % (kClients + 1) == 0 ? QString() : u"C%1"_s.arg(t % (kClients + 1));
        for (int k = 0; k < kLinesPerTicket; ++k) {
            ++lineId;
            lines << u"LIN;T%1;L%2;P%3;1;1.10;0;0;1.10;21;0.231;1.331"_s.arg(t).arg(lineId).arg(
                1 + lineId % kItems);
        }
        out << u"DOC;T%1;2;N-%1;20240315;1030;%2;3.30;0.693;3.993"_s.arg(t).arg(client);
        payments << u"PAY;T%1;Y%1;20240315;9201;3.993"_s.arg(t);
    }
    out << lines << payments;
    out << u"END;%1"_s.arg(out.size() + 1);
    return out.join(u"\r\n"_s) + u"\r\n"_s;
}

// The same rows, one bound insert each, in one transaction.
double bare()
{
    OvObjects::Ov_C_Ado &ado = Kivora::AA_M::oAdo();
    const QVariant money = QVariant::fromValue(Currency::fromText(u"1.331"_s, u'.'));
    QElapsedTimer t;
    t.start();
    ado.Transaction(OvObjects::db_BeginTrans);
    for (int c = 0; c < kClients; ++c) {
        ado.Execute(
            u"INSERT INTO xx_shop_n_client (inClient, boActive, txClient) VALUES (?, 1, ?)"_s,
            { u"X%1"_s.arg(c), u"n"_s });
        ado.RecInsert(u"cliente"_s, u"bActivo,sCliente,sCodigo"_s, { 1, u"n"_s, u"c"_s });
        ado.Execute(u"INSERT INTO xx_shop_id VALUES (?, ?, ?, ?)"_s,
            { u"bare"_s, u"x"_s, u"cliente"_s, c });
    }
    for (int p = 0; p < kItems; ++p) {
        ado.Execute(
            u"INSERT INTO xx_shop_n_ps (inPs, txPs) VALUES (?, ?)"_s, { u"X%1"_s.arg(p), u"n"_s });
        ado.RecInsert(u"productoservicio"_s, u"bActivo,sProductoServicio"_s, { 1, u"n"_s });
        ado.Execute(u"INSERT INTO xx_shop_id VALUES (?, ?, ?, ?)"_s,
            { u"bare"_s, u"x"_s, u"productoservicio"_s, p });
    }
    for (int d = 0; d < kTickets; ++d) {
        ado.Execute(u"INSERT INTO xx_shop_n_com (inCom, txCom, nuTotalAmount) VALUES (?, ?, ?)"_s,
            { u"X%1"_s.arg(d), u"n"_s, money });
        const qint32 f = ado.RecInsert(
            u"factura"_s, u"sFactura,nIdCliente,nTotal"_s, { u"n"_s, kGeneric, money });
        ado.Execute(u"INSERT INTO xx_shop_id VALUES (?, ?, ?, ?)"_s,
            { u"bare"_s, u"x"_s, u"factura"_s, f });
        for (int k = 0; k < kLinesPerTicket; ++k) {
            ado.Execute(u"INSERT INTO xx_shop_n_com_item (inComItem, inCom, nuAmount) VALUES"
                        u" (?, ?, ?)"_s,
                { u"X%1"_s.arg(d * kLinesPerTicket + k), u"X"_s, money });
            ado.RecInsert(u"facturaitem"_s, u"nIdFactura,nTotal"_s, { f, money });
            ado.RecInsert(u"venta"_s, u"nIdFactura,nTotal"_s, { f, money });
        }
        ado.Execute(u"INSERT INTO xx_shop_n_payment (inPayment, nuAmount) VALUES (?, ?)"_s,
            { u"X%1"_s.arg(d), money });
        ado.RecInsert(u"cobro"_s, u"nIdFactura,nImporte"_s, { f, money });
        ado.RecInsert(u"apuntecaja"_s, u"nIdFactura,nImporte"_s, { f, money });
    }
    ado.Transaction(OvObjects::db_RollbackTrans);
    return double(t.nsecsElapsed()) / 1e6;
}

// A field of /proc/self/status in kB.
qint64 statusKb(const char *field)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

constexpr qint64 kLargeBytes = 49LL * 1024 * 1024;
constexpr int kLargeItems = 2000;
constexpr int kLargeTickets = 5000;

// About 49 MB: tickets with their lines and payments, items, and clients filling the rest.
qint64 writeLargeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    QByteArray tail;
    for (int p = 1; p <= kLargeItems; ++p)
        tail += QByteArray("PS;LP") + QByteArray::number(p) + ";LBP-" + QByteArray::number(p)
            + ";Producto grande " + QByteArray::number(p) + ";1;21;1.10\r\n";
    int lines = 1 + kLargeItems;
    for (int t = 1; t <= kLargeTickets; ++t) {
        const QByteArray id = QByteArray::number(t);
        tail += "DOC;LT" + id + ";2;LN-" + id + ";20240315;1030;LC" + id + ";3.30;0.693;3.993\r\n";
        for (int k = 0; k < 3; ++k)
            tail += "LIN;LT" + id + ";LL" + QByteArray::number(t * 3 + k) + ";LP"
                + QByteArray::number(1 + (t * 3 + k) % kLargeItems)
                + ";1;1.10;0;0;1.10;21;0.231;1.331\r\n";
        tail += "PAY;LT" + id + ";LY" + id + ";20240315;9201;3.993\r\n";
        lines += 5;
    }
    f.write("KVSHOP;1;LARGE;20240315;1030\r\n");
    qint64 written = 31 + tail.size();
    int c = 0;
    QByteArray chunk;
    while (written + chunk.size() < kLargeBytes - 200) {
        ++c;
        const QByteArray id = QByteArray::number(c);
        chunk += "CLI;LC" + id + ";Cliente de la tienda numero " + id + ";" + id + "X;LCODE-" + id
            + ";Calle Mayor " + id + ";Barcelona;Barcelona;08001;934000000;600000000;cliente" + id
            + "@example.com\r\n";
        ++lines;
        if (chunk.size() > 1 << 20) {
            written += chunk.size();
            f.write(chunk);
            chunk.clear();
        }
    }
    written += chunk.size();
    f.write(chunk);
    f.write(tail);
    const QByteArray end = "END;" + QByteArray::number(lines + 1) + "\r\n";
    f.write(end);
    written += end.size();
    std::printf("  large file: %.1f MB, %d clients, %d items, %d tickets\n",
        double(written) / (1024 * 1024), c, kLargeItems, kLargeTickets);
    return written;
}

void largeImport(testsupport::Installation &inst, testsupport::ScratchDatabase &db)
{
    const QString path = inst.path(u"Import/movs/large.csv"_s);
    QFile::remove(inst.path(u"Import/movs/bench.csv"_s));
    if (writeLargeFile(path) < 0)
        return;
    // The peak from here on.
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 startRss = statusKb("VmRSS:");
    qint64 maxRss = startRss;
    qint64 maxGap = 0;
    double gapAt = 0;
    int ticks = 0;
    QElapsedTimer t;
    QElapsedTimer sinceTick;
    QTimer ui;
    ui.setInterval(10);
    QObject::connect(&ui, &QTimer::timeout, [&] {
        if (sinceTick.isValid() && sinceTick.elapsed() > maxGap) {
            maxGap = sinceTick.elapsed();
            gapAt = double(t.elapsed()) / 1000;
        }
        sinceTick.start();
        ++ticks;
        if (ticks % 10 == 0)
            maxRss = std::max(maxRss, statusKb("VmRSS:"));
    });
    t.start();
    ui.start();
    const Kivora::IP_M_Shop::ImportStatus status = Kivora::IP_M_Shop::importMovements();
    const double s = double(t.nsecsElapsed()) / 1e9;
    ui.stop();
    if (sinceTick.isValid())
        maxGap = std::max(maxGap, sinceTick.elapsed());
    const qint64 hwm = statusKb("VmHWM:");
    std::printf("  large import %8.1f s (%s, %d invoices, %d clients made)\n", s,
        status == Kivora::IP_M_Shop::ImportStatus::Imported ? "imported" : "NOT imported",
        db.value(u"SELECT COUNT(*) FROM factura WHERE sObservaciones LIKE 'LN-%'"_s).toInt(),
        db.value(u"SELECT COUNT(*) FROM cliente WHERE sCodigo LIKE 'LCODE-%'"_s).toInt());
    std::printf("  largest gap between 10 ms ticks %lld ms (at %.1f s, %d ticks); memory above the"
                " start: VmRSS %.1f MB, VmHWM %.1f MB\n",
        maxGap, gapAt, ticks, double(maxRss - startRss) / 1024, double(hwm - startRss) / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    bench::beforeApplication(argc, argv);
    QApplication app(argc, argv);
    if (!bench::serverReady())
        return 1;
    testsupport::ScratchDatabase db(u"kvbench_shop_"_s);
    if (!bench::makeDemoDatabase(db))
        return 1;
    fill(db);
    testsupport::Installation inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s));
    if (!bench::startProgram(inst))
        return 1;
    Kivora::AA_M::g().nIdUsuario = 9001;
    Kivora::AA_M::g().nIdEmpleado = 1;

    const double bareMs = bare();
    QDir().mkpath(inst.path(u"Import/movs"_s));
    platform::text::writeAtomic(inst.path(u"Import/movs/bench.csv"_s), shopFile());
    QElapsedTimer t;
    t.start();
    const Kivora::IP_M_Shop::ImportStatus status = Kivora::IP_M_Shop::importMovements();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int made = db.value(u"SELECT COUNT(*) FROM factura"_s).toInt() - kInvoices;

    std::printf("shop import: %d tickets, %d lines, %d payments, %d new clients, %d new items;"
                " generic client with %d invoices\n",
        kTickets, kTickets * kLinesPerTicket, kTickets, kClients, kItems, kInvoices);
    std::printf("  import %9.0f ms (%s, %d invoices made)  bare inserts %9.0f ms  ratio %5.2f"
                "  %7.1f tickets/s\n",
        ms, status == Kivora::IP_M_Shop::ImportStatus::Imported ? "imported" : "NOT imported", made,
        bareMs, ms / bareMs, kTickets / (ms / 1000));
    std::fflush(stdout);
    largeImport(inst, db);
    Kivora::AA_M::resetState();
    return 0;
}
