#pragma once

#include "ReportRenderer.h"

#include <QString>

// Where the program finds its templates and printers, and how a report speaks to it.
namespace Kivora::Reports {

// The [Printers] key of a printer kind: 1 listings, 2 receipts, 3 labels, 4 tickets.
QString printerKey(qint32 nPrinter);
// The workstation's printer of that kind; the default printer when none is set.
QString printerName(qint32 nPrinter);
// The template's file: the practice's edited copy in Data/Reports/Custom/<language> first,
// then the shipped one of the language.
QString findTemplate(const QString &fileName);
// A line in ErrorReport.log.
void logLine(const QString &text);
Services programServices();

} // namespace Kivora::Reports
