// Report templates drawn and written as PDF, offscreen, no server needed:
// - the patient report (the shipped Patients.xml) of a patient with 200 vaccinations,
//   against the list report's way of printing the same 200 rows (a table, row by row,
//   as the grid's print does) in the same run; aim: within twice the list's time;
// - an invoice of 500 lines (the shipped Receipt.xml) to PDF, in ms.
//
// usage: kivora-bench-reports    (prints the figures)

#include "bench_support.h"
#include "bench_table.h"

#include "ReportRenderer.h"
#include "ReportTemplate.h"

#include "platform/widgets/print/ReportPrinter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Kivora::Reports;

namespace {

Services services()
{
    Services s;
    s.translate = [](const QString &t) { return t; };
    s.amount = [](const QVariant &v, int d) { return QString::number(v.toDouble(), 'f', d); };
    s.amountInWords = [](const QVariant &v) { return v.toString(); };
    s.date = [](const QVariant &v) {
        const QString t = v.toString();
        return t.size() == 8 ? t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.left(4) : t;
    };
    s.log = [](const QString &) {};
    return s;
}

Template load(const QString &name)
{
    Template t;
    ParseError e;
    readTemplate(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es/"_s + name, t, e);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"out.pdf"_s);

    Filling patient;
    Rows main;
    main.names << u"sPaciente"_s << u"sTipoEspecie"_s << u"sTipoRaza"_s << u"sCliente"_s;
    main.rows << QVariantList { u"Lola"_s, u"Canino"_s, u"Labrador"_s, u"Marta Ruiz"_s };
    patient.rows.insert(u"main"_s, main);
    Rows vaccinations;
    vaccinations.names << u"dVacunado"_s << u"sProductoServicio"_s << u"dProximaVacuna"_s;
    for (int i = 0; i < 200; ++i)
        vaccinations.rows << QVariantList { 20200101 + i % 28, u"Vacuna %1"_s.arg(i),
            20210101 + i % 28 };
    patient.rows.insert(u"vaccination"_s, vaccinations);
    const Template patients = load(u"Patients.xml"_s);

    const double report = bench::bestOf([&] {
        platform::ReportPrinter vp;
        render(vp, patients, patient, services());
        vp.exportPdf(pdf);
    });
    const double list = bench::bestOf([&] {
        platform::ReportPrinter vp;
        vp.StartDoc();
        const QString format = u"<1500|<5400|<1500;"_s;
        const QStringList head { u"Fecha"_s, u"Producto"_s, u"Próxima"_s };
        vp.addTableCells(format, { head }, {}, 0xE0E0E0, 0);
        for (const QVariantList &row : vaccinations.rows) {
            vp.addTableCells(format, { head },
                { { row[0].toString(), row[1].toString(), row[2].toString() } }, 0xE0E0E0, 0, true);
        }
        vp.EndDoc();
        vp.exportPdf(pdf);
    });

    Filling invoice;
    Rows doc;
    doc.names << u"sFactura"_s << u"dFactura"_s << u"sCliente"_s << u"nTotal"_s;
    doc.rows << QVariantList { u"F-0001"_s, 20261201, u"Marta Ruiz"_s, 605.0 };
    invoice.rows.insert(u"detailed"_s, doc);
    Rows lines;
    lines.names << u"sCodigo"_s << u"sConclusion"_s << u"nUnidades"_s << u"nPvp"_s
                << u"nPorcDescuento"_s << u"nPorcIpto"_s << u"nTotal"_s;
    for (int i = 0; i < 500; ++i)
        lines.rows << QVariantList { u"C%1"_s.arg(i), u"Línea %1"_s.arg(i), 1.0, 1.0, 0.0, 21.0,
            1.21 };
    invoice.rows.insert(u"lines"_s, lines);
    invoice.rows.insert(u"taxes"_s, Rows());
    const Template receipt = load(u"Receipt.xml"_s);
    int pages = 0;
    const double invoiceMs = bench::bestOf([&] {
        platform::ReportPrinter vp;
        render(vp, receipt, invoice, services());
        vp.exportPdf(pdf);
        pages = vp.PageCount();
    });

    std::printf("patient report, 200 vaccinations, to PDF: %.1f ms\n", report);
    std::printf("list report of the same 200 rows, to PDF: %.1f ms\n", list);
    std::printf("ratio: %.2f (aim 2)\n", report / list);
    bench::figure("patient report against the list report", report, list, 2.0);
    std::printf("invoice of 500 lines (%d pages) to PDF: %.1f ms\n", pages, invoiceMs);
    return 0;
}
