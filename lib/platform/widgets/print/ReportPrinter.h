#pragma once

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// The print-document control the list reports were written against: a document is started,
// filled top to bottom with paragraphs, tables and lines under the current settings, and
// ended; then it can be previewed (ReportPreview), printed or written as a PDF.
//
// All positions and sizes are twips (1440 per inch) from the paper's top left corner; font
// sizes are points; colours are OLE colours (&H00BBGGRR, or &H800000nn for a desktop colour).
// A bad property value raises OvError 380, as the control did.
//
// Page header and footer: Header and Footer are "left|centre|right"; each section may carry
// RTF codes in braces ("{\farial\fs15 text}", \b, \i, \ul, \line) while AutoRTF is on, and
// "%d" stands for the page number. They are drawn in the top and bottom margins when a page
// is finished, so texts set after the start of the document apply to its first page.
//
// Tables: AddTable(format, header, body, headerShade, bodyShade, addToTable). The format
// holds one entry per column separated by "|" (a final ";" is allowed): alignment codes "<"
// left, "^" centre, ">" right, "=" justified, "~" on one line (clipped, never wrapped), then
// the width in twips, or with a unit: "in", "cm", "mm", "pt", "%" of the space between the
// margins. Columns without a width share what the others leave. Header and body texts hold
// rows ended by ";" with cells separated by "|". A shade of 0 leaves the rows unshaded.
// With addToTable, the body rows join the table added last when nothing but empty
// paragraphs came after it (those empty lines then follow the table). When a table goes on
// to a new page its header rows are repeated there.
//
// TableBorder: 0 none, 1 bottom, 2 top, 3 top and bottom, 4 box, 5 column lines,
// 6 column lines with top and bottom, 7 all lines. PageBorder: 0 none, any other value a
// frame along the margins. TextAlign: 0 left, 1 centre, 2 right, 3 justified.
// Columns: kept for the callers; text runs in one column.
namespace platform {

namespace report {
struct Page;
}

class ReportPrinter final : public QObject
{
    Q_OBJECT

public:
    enum DocAction : int { paStartDoc = 3, paEndDoc = 6 };
    enum PrinterError : int {
        prNoError = 0,
        prNoRoomOnPage = 1, // the margins leave no room on the paper
        prNoDocument = 2, // ending a document that was not started
        prOutputFailed = 3, // the PDF file or the printer could not be written
    };
    enum PaperSizes : int {
        ppLetter = 1,
        ppLegal = 5,
        ppA3 = 8,
        ppA4 = 9,
        ppA5 = 11,
        ppUser = 256, // PaperWidth and PaperHeight as set
    };

    explicit ReportPrinter(QObject *parent = nullptr);
    ~ReportPrinter() override;

    // The document.
    void setAction(int action); // paStartDoc or paEndDoc
    void StartDoc(); // a new, empty document (the old one is dropped)
    void EndDoc();
    void NewPage();
    bool IsDocOpen() const;
    int Error() const; // PrinterError of the last action, output or page set-up
    int PageCount() const;
    QString DocName() const;
    void setDocName(const QString &name); // the PDF title and the print job's name
    QString Tag() const;
    void setTag(const QString &tag);

    // The printers of the system, as QPrinterInfo names them; Device starts as the default
    // one. A name that is none of them leaves the device as it was.
    int NDevices() const;
    QString Devices(int index) const; // 0 to NDevices - 1
    QString Device() const;
    void setDevice(const QString &name);
    // Whether no printer at all can be used.
    static bool noPrinterUsable();
    // A text for a header or footer section that prints as it is written, braces and
    // backslashes included.
    static QString literalInCodes(QString text);

    // The document is written as a PDF to ExportFile when it ends (nothing when it is empty);
    // the format is kept for the callers, the file is always a PDF.
    int ExportFormat() const;
    void setExportFormat(int format);
    QString ExportFile() const;
    void setExportFile(const QString &path);
    // What a ReportPreview showing the document takes as its own ZoomMode (a mode it does
    // not know leaves it as it was).
    int ZoomMode() const;
    void setZoomMode(int mode);
    // A zoom in percent (5 to 1000) for the preview; setting it makes the zoom mode the
    // percentage.
    int Zoom() const;
    void setZoom(int percent);

    // Page set-up. Paper and orientation changes apply from the next page on.
    int Orientation() const; // 0 portrait, 1 landscape
    void setOrientation(int orientation);
    int PaperSize() const;
    void setPaperSize(int paperSize);
    double PaperWidth() const; // twips, as the orientation turns the paper
    double PaperHeight() const;
    void setPaperWidth(double twips); // a paper of one's own (PaperSize becomes ppUser)
    void setPaperHeight(double twips);
    double MarginLeft() const;
    void setMarginLeft(double twips);
    double MarginRight() const;
    void setMarginRight(double twips);
    double MarginTop() const;
    void setMarginTop(double twips);
    double MarginBottom() const;
    void setMarginBottom(double twips);
    QString Header() const;
    void setHeader(const QString &text);
    QString Footer() const;
    void setFooter(const QString &text);
    QString HdrFontName() const;
    void setHdrFontName(const QString &name);
    double HdrFontSize() const;
    void setHdrFontSize(double points);
    int PageBorder() const;
    void setPageBorder(int border);

    // Text.
    QString FontName() const;
    void setFontName(const QString &name);
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    bool FontUnderline() const; // also the control's Font.Underline
    void setFontUnderline(bool on);
    qint64 TextColor() const;
    void setTextColor(qint64 ole);
    int TextAlign() const;
    void setTextAlign(int align);
    bool AutoRTF() const;
    void setAutoRTF(bool on);
    int Columns() const;
    void setColumns(int columns);
    // Prints the text as a paragraph between the margins; the empty text prints an empty
    // line. The position moves to the left margin below it.
    void setParagraph(const QString &text);

    // Rich text: the document laid out between the margins from the position down, in the
    // current font wherever its text names none, and carried on over as many pages as it
    // needs, breaking between lines. The position moves to the left margin below it.
    void addDocument(const QTextDocument &doc);
    // The same for RTF text (the words platform::rtf reads).
    void setTextRTF(const QString &rtf);

    // Lines.
    qint64 PenColor() const;
    void setPenColor(qint64 ole);
    int PenStyle() const; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    void setPenStyle(int style);
    double PenWidth() const; // twips; 0 the thinnest line
    void setPenWidth(double twips);
    qint64 BrushColor() const;
    void setBrushColor(qint64 ole);
    int BrushStyle() const; // 0 solid, 1 transparent
    void setBrushStyle(int style);
    void DrawLine(double x1, double y1, double x2, double y2);

    // Tables.
    int TableBorder() const;
    void setTableBorder(int border);
    void AddTable(const QString &format, const QString &header, const QString &body,
        qint64 headerShade = 0, qint64 bodyShade = 0, bool addToTable = false);
    // The same with the rows already cut into cells, so a cell may hold "|" and ";".
    void addTableCells(const QString &format, const QList<QStringList> &headerRows,
        const QList<QStringList> &bodyRows, qint64 headerShade = 0, qint64 bodyShade = 0,
        bool addToTable = false);

    // The position where the next output goes. Reading it first places any empty lines
    // still held back behind a table.
    double CurrentX();
    void setCurrentX(double twips);
    double CurrentY();
    void setCurrentY(double twips);

    // Output of the pages made so far.
    QSizeF pageSize(int page) const; // twips; pages count from 1
    // Paints a page with its top left corner at the painter's origin, unitsPerTwip device
    // units for each twip.
    void paintPage(QPainter &painter, int page, double unitsPerTwip) const;
    bool exportPdf(const QString &path);
    // The document as the text of its pages in reading order (Windows-1252, CR LF), as an
    // HTML page (UTF-8) and as a Word document (.docx), with its tables and pictures; false
    // when there is no document or the file could not be written.
    bool exportText(const QString &path);
    bool exportHtml(const QString &path);
    bool exportDocx(const QString &path);
    // The pages made so far.
    const QList<report::Page> &pages() const;
    // Pages fromPage to toPage (0: the last one) on the printer; false when it failed.
    bool printDocument(QPrinter &printer, int fromPage = 1, int toPage = 0);

signals:
    // The pages changed: a page was finished, or the document started or ended.
    void documentChanged();
    void zoomModeChanged(int mode);
    void zoomChanged(int percent);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
