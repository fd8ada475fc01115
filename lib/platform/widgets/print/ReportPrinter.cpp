#include "platform/widgets/print/ReportPrinter.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportCodes.h"
#include "platform/widgets/print/ReportPrinterPrivate.h"
#include "platform/widgets/ui/OleColor.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

using report::TextFont;

void requireValidValue(bool ok)
{
    if (!ok)
        throw OvError(380, u"Invalid property value"_s, u"ReportPrinter"_s);
}

namespace {

constexpr double kMarginTextGap = 120; // between a page header or footer and the text area
constexpr double kTwipsPerMm = report::kTwipsPerInch / 25.4;

Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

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

// ---- Private: pages and flow ----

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

// ---- the document ----

ReportPrinter::ReportPrinter(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
}

ReportPrinter::~ReportPrinter() = default;

void ReportPrinter::setAction(int action)
{
    if (action == paStartDoc)
        StartDoc();
    else if (action == paEndDoc)
        EndDoc();
    else
        requireValidValue(false);
}

void ReportPrinter::StartDoc()
{
    if (d->contentWidth() <= 0 || d->contentBottom() - d->contentTop() <= 0) {
        d->error = prNoRoomOnPage;
        return;
    }
    d->pages.clear();
    d->table.reset();
    d->heldBlank = 0;
    d->open = true;
    d->error = prNoError;
    d->startPage();
    emit documentChanged();
}

void ReportPrinter::EndDoc()
{
    if (!d->open) {
        d->error = prNoDocument;
        return;
    }
    d->closeTable();
    if (d->pages.size() > 1 && d->page().ops.isEmpty())
        d->pages.removeLast(); // left by empty lines after the last output
    d->finishPage(int(d->pages.size()));
    d->open = false;
    d->error = prNoError;
    emit documentChanged();
}

void ReportPrinter::NewPage()
{
    d->ensureDoc();
    if (d->table) {
        d->closeSegment();
        d->table.reset();
    }
    d->heldBlank = 0;
    d->breakPage();
}

bool ReportPrinter::IsDocOpen() const
{
    return d->open;
}
int ReportPrinter::Error() const
{
    return d->error;
}
int ReportPrinter::PageCount() const
{
    return int(d->pages.size());
}
QString ReportPrinter::DocName() const
{
    return d->docName;
}
void ReportPrinter::setDocName(const QString &name)
{
    d->docName = name;
}
QString ReportPrinter::Tag() const
{
    return d->tag;
}
void ReportPrinter::setTag(const QString &tag)
{
    d->tag = tag;
}

// ---- page set-up ----

int ReportPrinter::Orientation() const
{
    return d->orientation;
}
void ReportPrinter::setOrientation(int orientation)
{
    requireValidValue(orientation == 0 || orientation == 1);
    d->orientation = orientation;
}

int ReportPrinter::PaperSize() const
{
    return d->paperSize;
}
void ReportPrinter::setPaperSize(int paperSize)
{
    requireValidValue(paperSize == ppLetter || paperSize == ppLegal || paperSize == ppA3
        || paperSize == ppA4 || paperSize == ppA5 || paperSize == ppUser);
    d->paperSize = paperSize;
}

double ReportPrinter::PaperWidth() const
{
    return d->paper().width();
}
double ReportPrinter::PaperHeight() const
{
    return d->paper().height();
}

void ReportPrinter::setPaperWidth(double twips)
{
    requireValidValue(twips > 0);
    const QSizeF p = d->paper();
    d->userPaper = d->orientation == 1 ? QSizeF(p.height(), twips) : QSizeF(twips, p.height());
    d->paperSize = ppUser;
}

void ReportPrinter::setPaperHeight(double twips)
{
    requireValidValue(twips > 0);
    const QSizeF p = d->paper();
    d->userPaper = d->orientation == 1 ? QSizeF(twips, p.width()) : QSizeF(p.width(), twips);
    d->paperSize = ppUser;
}

double ReportPrinter::MarginLeft() const
{
    return d->marginLeft;
}
void ReportPrinter::setMarginLeft(double twips)
{
    requireValidValue(twips >= 0);
    if (d->open && d->x == d->marginLeft)
        d->x = twips; // still at the margin: the position follows it
    d->marginLeft = twips;
}

double ReportPrinter::MarginRight() const
{
    return d->marginRight;
}
void ReportPrinter::setMarginRight(double twips)
{
    requireValidValue(twips >= 0);
    d->marginRight = twips;
}

double ReportPrinter::MarginTop() const
{
    return d->marginTop;
}
void ReportPrinter::setMarginTop(double twips)
{
    requireValidValue(twips >= 0);
    if (d->open && d->page().ops.isEmpty() && d->y == d->marginTop)
        d->y = twips; // nothing on the page yet: the first line moves with the margin
    d->marginTop = twips;
}

double ReportPrinter::MarginBottom() const
{
    return d->marginBottom;
}
void ReportPrinter::setMarginBottom(double twips)
{
    requireValidValue(twips >= 0);
    d->marginBottom = twips;
}

QString ReportPrinter::Header() const
{
    return d->header;
}
void ReportPrinter::setHeader(const QString &text)
{
    d->header = text;
}
QString ReportPrinter::Footer() const
{
    return d->footer;
}
void ReportPrinter::setFooter(const QString &text)
{
    d->footer = text;
}
QString ReportPrinter::HdrFontName() const
{
    return d->hdrFont.family;
}
void ReportPrinter::setHdrFontName(const QString &name)
{
    d->hdrFont.family = name;
}
double ReportPrinter::HdrFontSize() const
{
    return d->hdrFont.size;
}
void ReportPrinter::setHdrFontSize(double points)
{
    requireValidValue(points > 0 && points < 2048);
    d->hdrFont.size = points;
}
int ReportPrinter::PageBorder() const
{
    return d->pageBorder;
}
void ReportPrinter::setPageBorder(int border)
{
    requireValidValue(border >= 0);
    d->pageBorder = border;
}

// ---- text ----

QString ReportPrinter::FontName() const
{
    return d->font.family;
}
void ReportPrinter::setFontName(const QString &name)
{
    d->font.family = name;
}
double ReportPrinter::FontSize() const
{
    return d->font.size;
}
void ReportPrinter::setFontSize(double points)
{
    requireValidValue(points > 0 && points < 2048);
    d->font.size = points;
}
bool ReportPrinter::FontBold() const
{
    return d->font.bold;
}
void ReportPrinter::setFontBold(bool on)
{
    d->font.bold = on;
}
bool ReportPrinter::FontItalic() const
{
    return d->font.italic;
}
void ReportPrinter::setFontItalic(bool on)
{
    d->font.italic = on;
}
bool ReportPrinter::FontUnderline() const
{
    return d->font.underline;
}
void ReportPrinter::setFontUnderline(bool on)
{
    d->font.underline = on;
}
qint64 ReportPrinter::TextColor() const
{
    return d->textColor;
}
void ReportPrinter::setTextColor(qint64 ole)
{
    d->textColor = ole;
}
int ReportPrinter::TextAlign() const
{
    return d->textAlign;
}
void ReportPrinter::setTextAlign(int align)
{
    requireValidValue(align >= 0 && align <= 3);
    d->textAlign = align;
}
bool ReportPrinter::AutoRTF() const
{
    return d->autoRtf;
}
void ReportPrinter::setAutoRTF(bool on)
{
    d->autoRtf = on;
}
int ReportPrinter::Columns() const
{
    return d->columns;
}
void ReportPrinter::setColumns(int columns)
{
    requireValidValue(columns >= 1);
    d->columns = columns;
}

void ReportPrinter::setParagraph(const QString &text)
{
    d->ensureDoc();
    const TextFont &f = d->font;
    const double h = d->metrics.lineHeight(f);
    if (text.isEmpty()) {
        if (d->table)
            d->heldBlank += h; // rows may still join the table above
        else
            d->emptyLine(h);
        return;
    }
    d->closeTable();
    const double left = d->contentLeft();
    const double width = d->contentWidth();
    const QColor color = d->textQColor();
    const double ascent = d->metrics.ascent(f);
    const auto lines = d->metrics.wrap(f, text, width);
    for (const auto &[line, last] : lines) {
        if (!d->fits(h))
            d->breakPage();
        d->placeLine(f, line, last, left, width, d->textAlign, d->y + ascent, color);
        d->y += h;
    }
    d->x = left;
}

// ---- lines ----

qint64 ReportPrinter::PenColor() const
{
    return d->penColor;
}
void ReportPrinter::setPenColor(qint64 ole)
{
    d->penColor = ole;
}
int ReportPrinter::PenStyle() const
{
    return d->penStyle;
}
void ReportPrinter::setPenStyle(int style)
{
    requireValidValue(style >= 0 && style <= 6);
    d->penStyle = style;
}
double ReportPrinter::PenWidth() const
{
    return d->penWidth;
}
void ReportPrinter::setPenWidth(double twips)
{
    requireValidValue(twips >= 0);
    d->penWidth = twips;
}
qint64 ReportPrinter::BrushColor() const
{
    return d->brushColor;
}
void ReportPrinter::setBrushColor(qint64 ole)
{
    d->brushColor = ole;
}
int ReportPrinter::BrushStyle() const
{
    return d->brushStyle;
}
void ReportPrinter::setBrushStyle(int style)
{
    requireValidValue(style >= 0);
    d->brushStyle = style;
}

void ReportPrinter::DrawLine(double x1, double y1, double x2, double y2)
{
    d->ensureDoc();
    d->closeTable();
    d->addLine(QLineF(x1, y1, x2, y2), oleColor(d->penColor), d->penWidth, qtPenStyle(d->penStyle));
}

// ---- position ----

double ReportPrinter::CurrentX()
{
    if (d->heldBlank > 0)
        d->closeTable();
    return d->x;
}

void ReportPrinter::setCurrentX(double twips)
{
    d->closeTable();
    d->x = twips;
}

double ReportPrinter::CurrentY()
{
    if (d->heldBlank > 0)
        d->closeTable();
    return d->y;
}

void ReportPrinter::setCurrentY(double twips)
{
    d->closeTable();
    d->y = twips;
}

// ---- output ----

QSizeF ReportPrinter::pageSize(int page) const
{
    return page >= 1 && page <= d->pages.size() ? d->pages[page - 1].size : QSizeF();
}

void ReportPrinter::paintPage(QPainter &painter, int page, double unitsPerTwip) const
{
    if (page < 1 || page > d->pages.size())
        return;
    painter.save();
    painter.scale(unitsPerTwip, unitsPerTwip);
    report::paint(painter, d->pages[page - 1]);
    painter.restore();
}

} // namespace platform
