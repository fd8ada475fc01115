// Rich text on the report printer's pages: the document laid out once at one pixel per twip
// over the width between the margins, then cut between its lines into the room each page
// has left.
#include "platform/widgets/print/ReportPrinterPrivate.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/text/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Half an inch: in pixels at 96 dpi, which the layout scales to its own twips.
constexpr double kTabStop = 48;

struct LineSpan
{
    double top;
    double bottom;
};

// Every line of the laid-out document, top to bottom, in its own coordinates.
std::vector<LineSpan> linesOf(const QTextDocument &doc)
{
    std::vector<LineSpan> lines;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        if (!text || text->lineCount() == 0) {
            lines.push_back({ box.top(), box.bottom() });
            continue;
        }
        for (int i = 0; i < text->lineCount(); ++i) {
            const QRectF r = text->lineAt(i).rect();
            lines.push_back({ box.top() + r.top(), box.top() + r.bottom() });
        }
    }
    std::sort(lines.begin(), lines.end(),
        [](const LineSpan &a, const LineSpan &b) { return a.top < b.top; });
    return lines;
}

} // namespace

void ReportPrinter::addDocument(const QTextDocument &source)
{
    d->ensureDoc();
    d->closeTable();

    auto rich = std::make_shared<report::RichText>();
    rich->doc.reset(source.clone());
    QTextDocument &doc = *rich->doc;
    QFont base(d->font.family);
    base.setPointSizeF(d->font.size);
    base.setBold(d->font.bold);
    base.setItalic(d->font.italic);
    base.setUnderline(d->font.underline);
    doc.setDefaultFont(base);
    doc.documentLayout()->setPaintDevice(&rich->device);
    doc.setDocumentMargin(0);
    // Tab stops every half inch, as rich text has them by default.
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(kTabStop);
    doc.setDefaultTextOption(option);
    const double width = d->contentWidth();
    doc.setTextWidth(width);
    const double height = doc.size().height();

    const auto place = [&](double from, double to) {
        if (to <= from)
            return;
        report::Op op;
        op.kind = report::Op::Rich;
        op.rich = rich;
        op.pos = QPointF(d->contentLeft(), d->y);
        op.rect = QRectF(0, from, width, to - from);
        d->page().ops.append(op);
        d->y += to - from;
    };

    double sliceTop = 0;
    for (const LineSpan &line : linesOf(doc)) {
        if (d->y + (line.bottom - sliceTop) <= d->contentBottom() + 0.5)
            continue;
        if (line.top > sliceTop + 0.5) {
            place(sliceTop, line.top);
            d->breakPage();
            sliceTop = line.top;
        } else if (d->y > d->contentTop() + 0.5) {
            d->breakPage(); // not even the first line fits below what the page holds
        }
        // A line taller than a whole page goes on its own page, cut at the bottom.
    }
    place(sliceTop, height);
    d->x = d->contentLeft();
}

void ReportPrinter::setTextRTF(const QString &rtfText)
{
    QTextDocument doc;
    rtf::read(text::encode(rtfText), doc);
    addDocument(doc);
}

} // namespace platform
