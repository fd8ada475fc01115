#include "platform/widgets/print/ReportPrinter.h"

#include "platform/core/files/PrivateFiles.h"
#include "platform/widgets/print/ReportPrinterPrivate.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace platform {

namespace {

// A page of the document as Qt describes paper: a portrait size turned as the page is.
QPageLayout layoutOf(const QSizeF &twips)
{
    const bool landscape = twips.width() > twips.height();
    const QSizeF portrait = landscape ? twips.transposed() : twips;
    const QPageSize size(portrait / report::kTwipsPerInch, QPageSize::Inch, QString(),
        QPageSize::FuzzyOrientationMatch);
    return QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool ReportPrinter::exportPdf(const QString &path)
{
    if (d->pages.isEmpty()) {
        d->error = prNoDocument;
        return false;
    }
    // The whole document goes to a file beside the target, which takes its place only when
    // complete: a failed or interrupted export never leaves half a PDF under the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !files::makePrivate(file)) {
        d->error = prOutputFailed;
        return false;
    }
    bool ok = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(report::kTwipsPerInch));
        writer.setCreator(QCoreApplication::applicationName());
        writer.setTitle(d->docName);
        writer.setPageLayout(layoutOf(d->pages.front().size));
        QPainter painter;
        if (painter.begin(&writer)) {
            const double scale = writer.resolution() / report::kTwipsPerInch;
            for (qsizetype i = 0; i < d->pages.size(); ++i) {
                if (i > 0) {
                    writer.setPageLayout(layoutOf(d->pages[i].size));
                    writer.newPage();
                }
                paintPage(painter, int(i) + 1, scale);
            }
            ok = painter.end();
        }
    }
    ok = ok && file.error() == QFileDevice::NoError && file.commit();
    if (!ok)
        file.cancelWriting();
    d->error = ok ? prNoError : prOutputFailed;
    return ok;
}

bool ReportPrinter::printDocument(QPrinter &printer, int fromPage, int toPage)
{
    const int last = toPage <= 0 ? int(d->pages.size()) : std::min(toPage, int(d->pages.size()));
    const int first = std::max(1, fromPage);
    if (first > last) {
        d->error = prNoDocument;
        return false;
    }
    printer.setFullPage(true); // the pages carry their own margins
    printer.setDocName(d->docName);
    printer.setPageLayout(layoutOf(d->pages[first - 1].size));
    QPainter painter;
    if (!painter.begin(&printer)) {
        d->error = prOutputFailed;
        return false;
    }
    const double scale = printer.resolution() / report::kTwipsPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer.setPageLayout(layoutOf(d->pages[page - 1].size));
            if (!printer.newPage()) {
                painter.end();
                d->error = prOutputFailed;
                return false;
            }
        }
        paintPage(painter, page, scale);
    }
    const bool ok = painter.end();
    d->error = ok ? prNoError : prOutputFailed;
    return ok;
}

} // namespace platform
