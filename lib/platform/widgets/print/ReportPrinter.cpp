#include "platform/widgets/print/ReportPrinter.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPrinterPrivate.h"
#include "platform/widgets/ui/OleColor.h"

#include <QPainter>
#include <QPrinterInfo>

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

} // namespace

// ---- the document ----

ReportPrinter::ReportPrinter(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->device = QPrinterInfo::defaultPrinterName();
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
    if (!d->exportFile.isEmpty())
        exportPdf(d->exportFile);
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

// ---- devices and output ----

int ReportPrinter::NDevices() const
{
    return int(QPrinterInfo::availablePrinterNames().size());
}

QString ReportPrinter::Devices(int index) const
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    requireValidValue(index >= 0 && index < names.size());
    return names.at(index);
}

QString ReportPrinter::Device() const
{
    return d->device;
}

void ReportPrinter::setDevice(const QString &name)
{
    if (QPrinterInfo::availablePrinterNames().contains(name))
        d->device = name;
}

bool ReportPrinter::noPrinterUsable()
{
    return QPrinterInfo::availablePrinterNames().isEmpty();
}

QString ReportPrinter::literalInCodes(QString text)
{
    text.replace(u"\\"_s, u"\\\\"_s);
    text.replace(u"{"_s, u"\\{"_s);
    text.replace(u"}"_s, u"\\}"_s);
    return text;
}

int ReportPrinter::ExportFormat() const
{
    return d->exportFormat;
}
void ReportPrinter::setExportFormat(int format)
{
    d->exportFormat = format;
}
QString ReportPrinter::ExportFile() const
{
    return d->exportFile;
}
void ReportPrinter::setExportFile(const QString &path)
{
    d->exportFile = path;
}
int ReportPrinter::ZoomMode() const
{
    return d->zoomMode;
}
void ReportPrinter::setZoomMode(int mode)
{
    d->zoomMode = mode;
    emit zoomModeChanged(mode);
}
int ReportPrinter::Zoom() const
{
    return d->zoom;
}
void ReportPrinter::setZoom(int percent)
{
    requireValidValue(percent >= 5 && percent <= 1000);
    d->zoom = percent;
    d->zoomMode = 0;
    emit zoomChanged(percent);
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
