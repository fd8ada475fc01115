// The report printer's page flow: starting and finishing pages, the position moving down the
// page, text lines and lines drawn onto it, and the page header and footer.

#include "platform/widgets/print/ReportPrinterPrivate.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportCodes.h"
#include "platform/widgets/ui/OleColor.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

using report::TextFont;

namespace {

constexpr double kMarginTextGap = 120; // between a page header or footer and the text area
constexpr double kTwipsPerMm = report::kTwipsPerInch / 25.4;

QSizeF portraitPaper(int paperSize, const QSizeF &user)
{
    switch (paperSize) {
    case ReportPrinter::ppLetter:
        return { 12240, 15840 };
    case ReportPrinter::ppLegal:
        return { 12240, 20160 };
    case ReportPrinter::ppA3:
        return { 297 * kTwipsPerMm, 420 * kTwipsPerMm };
    case ReportPrinter::ppA5:
        return { 148 * kTwipsPerMm, 210 * kTwipsPerMm };
    case ReportPrinter::ppUser:
        return user;
    default:
        return { 210 * kTwipsPerMm, 297 * kTwipsPerMm };
    }
}

} // namespace

QSizeF ReportPrinter::Private::paper() const
{
    const QSizeF p = portraitPaper(paperSize, userPaper);
    return orientation == 1 ? p.transposed() : p;
}

void ReportPrinter::Private::ensureDoc()
{
    if (open)
        return;
    q->StartDoc();
    if (!open)
        throw OvError(
            482, u"Printer error: the margins leave no room on the page"_s, u"ReportPrinter"_s);
}

void ReportPrinter::Private::startPage()
{
    pages.append(report::Page { paper(), {} });
    x = contentLeft();
    y = contentTop();
}

void ReportPrinter::Private::finishPage(int number)
{
    report::Page &p = pages[number - 1];
    if (pageBorder != 0) {
        report::Op op;
        op.kind = report::Op::Rect;
        op.rect = QRectF(QPointF(contentLeft(), contentTop()),
            QPointF(p.size.width() - marginRight, p.size.height() - marginBottom));
        op.color = oleColor(penColor);
        op.penWidth = penWidth;
        p.ops.append(op);
    }
    drawMarginText(header, true, number);
    drawMarginText(footer, false, number);
}

void ReportPrinter::Private::breakPage()
{
    finishPage(int(pages.size()));
    startPage();
    emit q->documentChanged();
}

bool ReportPrinter::Private::fits(double height) const
{
    // Something always goes onto an empty page, however tall it is.
    return y + height <= contentBottom() + 0.5 || y <= contentTop() + 0.5;
}

void ReportPrinter::Private::emptyLine(double height)
{
    if (!fits(height))
        breakPage(); // an empty line is not carried to the top of the next page
    else
        y += height;
    x = contentLeft();
}

void ReportPrinter::Private::placeHeldBlank()
{
    if (heldBlank <= 0)
        return;
    const double h = heldBlank;
    heldBlank = 0;
    emptyLine(h);
}

void ReportPrinter::Private::closeTable()
{
    if (table) {
        closeSegment();
        table.reset();
    }
    placeHeldBlank();
}

QColor ReportPrinter::Private::textQColor() const
{
    return oleColor(textColor);
}

void ReportPrinter::Private::addText(const TextFont &f, double x0, double baseline,
    const QString &text, const QColor &color, const QRectF *clip, report::Page *onto)
{
    if (text.isEmpty())
        return;
    report::Op op;
    op.kind = report::Op::Text;
    op.pos = QPointF(x0, baseline);
    op.font = f;
    op.color = color;
    op.text = text;
    if (clip) {
        op.clip = true;
        op.rect = *clip;
    }
    (onto ? *onto : page()).ops.append(op);
}

void ReportPrinter::Private::placeLine(const TextFont &f, const QString &line, bool last,
    double left, double width, int align, double baseline, const QColor &color, const QRectF *clip)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (align == 3 && !last && words.size() > 1) {
        double sum = 0;
        for (const QString &word : words)
            sum += metrics.width(f, word);
        const double gap = (width - sum) / double(words.size() - 1);
        double wx = left;
        for (const QString &word : words) {
            addText(f, wx, baseline, word, color, clip);
            wx += metrics.width(f, word) + gap;
        }
        return;
    }
    const double w = metrics.width(f, line);
    const double lx = align == 1 ? left + (width - w) / 2 : align == 2 ? left + width - w : left;
    addText(f, lx, baseline, line, color, clip);
}

void ReportPrinter::Private::addLine(
    const QLineF &line, const QColor &color, double width, Qt::PenStyle style)
{
    if (style == Qt::NoPen)
        return;
    report::Op op;
    op.kind = report::Op::Line;
    op.line = line;
    op.color = color;
    op.penWidth = width;
    op.penStyle = style;
    page().ops.append(op);
}

void ReportPrinter::Private::drawMarginText(const QString &text, bool top, int number)
{
    if (text.isEmpty())
        return;
    const QStringList sections = text.split(QLatin1Char('|'));
    report::Page &onto = pages[number - 1];
    const QSizeF size = onto.size;
    const double left = contentLeft();
    const double right = size.width() - marginRight;
    for (int i = 0; i < 3 && i < sections.size(); ++i) {
        QString section = sections[i];
        section.replace(u"%d"_s, QString::number(number));
        if (section.isEmpty())
            continue;
        QList<report::RunLine> lines;
        if (autoRtf && (section.contains(QLatin1Char('\\')) || section.contains(QLatin1Char('{'))))
            lines = report::parseInlineCodes(section, hdrFont);
        else
            lines = { { report::Run { hdrFont, section } } };

        QList<double> heights;
        QList<double> ascents;
        double total = 0;
        for (const report::RunLine &line : lines) {
            double h = line.isEmpty() ? metrics.lineHeight(hdrFont) : 0;
            double a = line.isEmpty() ? metrics.ascent(hdrFont) : 0;
            for (const report::Run &run : line) {
                h = std::max(h, metrics.lineHeight(run.font));
                a = std::max(a, metrics.ascent(run.font));
            }
            heights.append(h);
            ascents.append(a);
            total += h;
        }
        double lineTop = top ? std::max(0.0, marginTop - kMarginTextGap - total)
                             : size.height() - marginBottom + kMarginTextGap;
        for (qsizetype l = 0; l < lines.size(); ++l) {
            double width = 0;
            for (const report::Run &run : lines[l])
                width += metrics.width(run.font, run.text);
            double runX = i == 0 ? left
                : i == 1         ? left + (right - left - width) / 2
                                 : right - width;
            for (const report::Run &run : lines[l]) {
                addText(run.font, runX, lineTop + ascents[l], run.text, Qt::black, nullptr, &onto);
                runX += metrics.width(run.font, run.text);
            }
            lineTop += heights[l];
        }
    }
}

} // namespace platform
