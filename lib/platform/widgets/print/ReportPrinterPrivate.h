#pragma once

// Internal to the report printer's sources.

#include "platform/widgets/print/ReportPage.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QColor>

#include <optional>

namespace platform {

namespace report {

struct Column
{
    double width = 0; // twips
    int align = 0; // as TextAlign: 0 left, 1 centre, 2 right, 3 justified
    bool wrap = true;
};

struct TableFormat
{
    QList<Column> columns;
};

// Reads a table format for cellCount cells between margins contentWidth apart.
TableFormat parseTableFormat(const QString &format, qsizetype cellCount, double contentWidth);
// Rows ended by ";", cells separated by "|"; a last row without ";" counts too.
QList<QStringList> splitTableText(const QString &text);

// The table that rows may still be added to.
struct OpenTable
{
    QString format;
    QList<QStringList> headerRows;
    TextFont headerFont;
    QColor headerShade; // invalid: none
    int border = 0;
    double left = 0;
    // The rows of the table on the current page.
    bool segmentStarted = false;
    double segmentTop = 0;
    double segmentBottom = 0;
    double segmentWidth = 0;
};

} // namespace report

struct ReportPrinter::Private
{
    ReportPrinter *q = nullptr;

    // Settings.
    int orientation = 0;
    int paperSize = ppA4;
    QSizeF userPaper { 11906, 16838 }; // portrait twips of ppUser
    double marginLeft = 1440;
    double marginRight = 1440;
    double marginTop = 1440;
    double marginBottom = 1440;
    QString header;
    QString footer;
    report::TextFont hdrFont { QStringLiteral("Arial"), 9 };
    int pageBorder = 0;
    report::TextFont font { QStringLiteral("Arial"), 10 };
    qint64 textColor = 0;
    int textAlign = 0;
    bool autoRtf = true;
    int columns = 1;
    qint64 penColor = 0;
    int penStyle = 0;
    double penWidth = 0;
    qint64 brushColor = 0xFFFFFF;
    int brushStyle = 0;
    int tableBorder = 7;
    QString docName;
    QString tag;
    QString device;
    int exportFormat = 0;
    QString exportFile;
    int zoomMode = 1;
    int zoom = 100;
    int error = prNoError;

    // The document.
    bool open = false;
    QList<report::Page> pages; // the page being filled is the last one while open
    double x = 0;
    double y = 0;
    double heldBlank = 0; // empty lines held back behind an open table
    std::optional<report::OpenTable> table; // open while rows may join it
    report::Metrics metrics;

    // Geometry of the page being filled.
    QSizeF paper() const; // as oriented
    double contentLeft() const { return marginLeft; }
    double contentRight() const { return paper().width() - marginRight; }
    double contentWidth() const { return contentRight() - contentLeft(); }
    double contentTop() const { return marginTop; }
    double contentBottom() const { return paper().height() - marginBottom; }

    void ensureDoc();
    report::Page &page() { return pages.back(); }
    void startPage();
    void finishPage(int number);
    void breakPage(); // finish this page, go on at the top of the next one
    bool fits(double height) const; // on this page below the position
    void emptyLine(double height);
    void placeHeldBlank();
    void closeTable();
    void addText(const report::TextFont &f, double x0, double baseline, const QString &text,
        const QColor &color, const QRectF *clip = nullptr, report::Page *onto = nullptr);
    // One line of text from left, width wide, aligned as TextAlign; a justified line that
    // ends its paragraph stays left-aligned.
    void placeLine(const report::TextFont &f, const QString &line, bool last, double left,
        double width, int align, double baseline, const QColor &color,
        const QRectF *clip = nullptr);
    void addLine(const QLineF &line, const QColor &color, double width, Qt::PenStyle style);
    QColor textQColor() const;

    // Tables (ReportPrinterTable.cpp).
    void addTable(const QString &format, const QList<QStringList> &headerRows,
        const QList<QStringList> &bodyRows, qint64 headerShade, qint64 bodyShade, bool add);
    void tableRow(const report::TableFormat &format, const QStringList &cells,
        const report::TextFont &f, const QColor &shade, bool isHeader);
    void closeSegment();

    // Page header and footer.
    void drawMarginText(const QString &text, bool top, int number);
};

// Raises OvError 380 (invalid property value) unless ok.
void requireValidValue(bool ok);

} // namespace platform
