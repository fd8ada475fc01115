#include "platform/widgets/print/ReportPrinterPrivate.h"
#include "platform/widgets/ui/OleColor.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

using report::Column;
using report::TableFormat;
using report::TextFont;

namespace {

constexpr double kCellPadX = 60;
constexpr double kCellPadY = 30;
constexpr double kBorderWidth = 10;
constexpr double kMinAutoWidth = 720;

bool hasColumnLines(int border)
{
    return border == 5 || border == 6 || border == 7;
}
bool hasTopLine(int border)
{
    return border == 2 || border == 3 || border == 4 || border >= 6;
}
bool hasBottomLine(int border)
{
    return border == 1 || border == 3 || border == 4 || border == 6;
}

} // namespace

namespace report {

TableFormat parseTableFormat(const QString &format, qsizetype cellCount, double contentWidth)
{
    static const QRegularExpression widthRe(u"^([0-9]*\\.?[0-9]+)\\s*(in|cm|mm|pt|tw|%)?$"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString f = format.trimmed();
    while (f.endsWith(QLatin1Char(';')))
        f.chop(1);
    const QStringList entries = f.isEmpty() ? QStringList() : f.split(QLatin1Char('|'));

    TableFormat out;
    QList<bool> automatic;
    double fixed = 0;
    for (const QString &entry : entries) {
        Column c;
        qsizetype i = 0;
        for (; i < entry.size(); ++i) {
            const QChar ch = entry[i];
            if (ch == QLatin1Char('<'))
                c.align = 0;
            else if (ch == QLatin1Char('^'))
                c.align = 1;
            else if (ch == QLatin1Char('>'))
                c.align = 2;
            else if (ch == QLatin1Char('='))
                c.align = 3;
            else if (ch == QLatin1Char('~'))
                c.wrap = false;
            else if (!ch.isSpace() && !QStringView(u"+-_!").contains(ch))
                break;
        }
        const auto m = widthRe.match(entry.mid(i).trimmed());
        if (m.hasMatch()) {
            const double n = m.captured(1).toDouble();
            const QString unit = m.captured(2).toLower();
            c.width = unit == u"in"_s ? n * kTwipsPerInch
                : unit == u"cm"_s     ? n * kTwipsPerInch / 2.54
                : unit == u"mm"_s     ? n * kTwipsPerInch / 25.4
                : unit == u"pt"_s     ? n * kTwipsPerPoint
                : unit == u"%"_s      ? n * contentWidth / 100
                                      : n;
            fixed += c.width;
        }
        automatic.append(!m.hasMatch());
        out.columns.append(c);
    }
    while (out.columns.size() < cellCount) {
        out.columns.append(Column());
        automatic.append(true);
    }
    const auto autoCount = std::count(automatic.cbegin(), automatic.cend(), true);
    if (autoCount > 0) {
        const double each = std::max((contentWidth - fixed) / double(autoCount), kMinAutoWidth);
        for (qsizetype i = 0; i < out.columns.size(); ++i) {
            if (automatic[i])
                out.columns[i].width = each;
        }
    }
    return out;
}

QList<QStringList> splitTableText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList rows = text.split(QLatin1Char(';'));
    if (rows.back().isEmpty())
        rows.removeLast();
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const QString &row : std::as_const(rows))
        out.append(row.split(QLatin1Char('|')));
    return out;
}

} // namespace report

void ReportPrinter::AddTable(const QString &format, const QString &header, const QString &body,
    qint64 headerShade, qint64 bodyShade, bool addToTable)
{
    d->addTable(format, report::splitTableText(header), report::splitTableText(body), headerShade,
        bodyShade, addToTable);
}

void ReportPrinter::addTableCells(const QString &format, const QList<QStringList> &headerRows,
    const QList<QStringList> &bodyRows, qint64 headerShade, qint64 bodyShade, bool addToTable)
{
    d->addTable(format, headerRows, bodyRows, headerShade, bodyShade, addToTable);
}

int ReportPrinter::TableBorder() const
{
    return d->tableBorder;
}

void ReportPrinter::setTableBorder(int border)
{
    requireValidValue(border >= 0 && border <= 7);
    d->tableBorder = border;
}

namespace {

qsizetype widest(const QList<QStringList> &rows)
{
    qsizetype n = 0;
    for (const QStringList &row : rows)
        n = std::max(n, row.size());
    return n;
}

} // namespace

void ReportPrinter::Private::addTable(const QString &format, const QList<QStringList> &headerRows,
    const QList<QStringList> &bodyRows, qint64 headerShade, qint64 bodyShade, bool add)
{
    ensureDoc();
    const QColor hShade = headerShade != 0 ? oleColor(headerShade) : QColor();
    const QColor bShade = bodyShade != 0 ? oleColor(bodyShade) : QColor();
    if (!add || !table) {
        closeTable();
        report::OpenTable t;
        t.format = format;
        t.headerRows = headerRows;
        t.headerFont = font;
        t.headerShade = hShade;
        t.border = tableBorder;
        t.left = contentLeft();
        table = t;
        const TableFormat hf = report::parseTableFormat(format, widest(headerRows), contentWidth());
        for (const QStringList &row : headerRows)
            tableRow(hf, row, font, hShade, true);
    }
    const TableFormat bf = report::parseTableFormat(format, widest(bodyRows), contentWidth());
    for (const QStringList &row : bodyRows)
        tableRow(bf, row, font, bShade, false);
}

void ReportPrinter::Private::tableRow(const TableFormat &format, const QStringList &cells,
    const TextFont &f, const QColor &shade, bool isHeader)
{
    const double lh = metrics.lineHeight(f);
    const double ascent = metrics.ascent(f);
    QList<QList<std::pair<QString, bool>>> cellLines;
    qsizetype maxLines = 1;
    double rowWidth = 0;
    for (qsizetype i = 0; i < format.columns.size(); ++i) {
        const Column &c = format.columns[i];
        QString text = cells.value(i);
        QList<std::pair<QString, bool>> lines;
        if (c.wrap) {
            lines = metrics.wrap(f, text, std::max(1.0, c.width - 2 * kCellPadX));
        } else {
            text.replace(u"\r\n"_s, u" "_s);
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // One line: the words that fit, never part of one that would have fitted.
            lines.append(
                { metrics.fitLine(f, text, std::max(1.0, c.width - 2 * kCellPadX)), true });
        }
        maxLines = std::max(maxLines, lines.size());
        cellLines.append(lines);
        rowWidth += c.width;
    }
    const double rowHeight = double(maxLines) * lh + 2 * kCellPadY;

    if (!fits(rowHeight)) {
        closeSegment();
        breakPage();
        if (!isHeader && table) {
            const report::OpenTable t = *table;
            const TableFormat hf
                = report::parseTableFormat(t.format, widest(t.headerRows), contentWidth());
            for (const QStringList &row : t.headerRows)
                tableRow(hf, row, t.headerFont, t.headerShade, true);
        }
        // The row goes here now, even if it is taller than what the page has left.
    }

    const double left = table ? table->left : contentLeft();
    const int border = table ? table->border : tableBorder;
    const QColor ink = textQColor();
    if (table && !table->segmentStarted) {
        table->segmentStarted = true;
        table->segmentTop = y;
        table->segmentWidth = 0;
        if (hasTopLine(border))
            addLine(QLineF(left, y, left + rowWidth, y), Qt::black, kBorderWidth, Qt::SolidLine);
    }
    if (table)
        table->segmentWidth = std::max(table->segmentWidth, rowWidth);

    if (shade.isValid()) {
        report::Op op;
        op.kind = report::Op::Rect;
        op.rect = QRectF(left, y, rowWidth, rowHeight);
        op.fill = shade;
        op.color = QColor();
        page().ops.append(op);
    }
    double cx = left;
    for (qsizetype i = 0; i < format.columns.size(); ++i) {
        const Column &c = format.columns[i];
        const QRectF cellRect(cx, y, c.width, rowHeight);
        const double inner = c.width - 2 * kCellPadX;
        double baseline = y + kCellPadY + ascent;
        for (const auto &[line, last] : std::as_const(cellLines[i])) {
            placeLine(f, line, last, cx + kCellPadX, inner, c.align, baseline, ink,
                c.wrap ? nullptr : &cellRect);
            baseline += lh;
        }
        if (hasColumnLines(border) || (border == 4 && i == 0))
            addLine(QLineF(cx, y, cx, y + rowHeight), Qt::black, kBorderWidth, Qt::SolidLine);
        cx += c.width;
    }
    if (hasColumnLines(border) || border == 4)
        addLine(QLineF(cx, y, cx, y + rowHeight), Qt::black, kBorderWidth, Qt::SolidLine);
    if (border == 7)
        addLine(
            QLineF(left, y + rowHeight, cx, y + rowHeight), Qt::black, kBorderWidth, Qt::SolidLine);
    y += rowHeight;
    x = contentLeft();
    if (table)
        table->segmentBottom = y;
}

void ReportPrinter::Private::closeSegment()
{
    if (!table || !table->segmentStarted)
        return;
    if (hasBottomLine(table->border)) {
        addLine(QLineF(table->left, table->segmentBottom, table->left + table->segmentWidth,
                    table->segmentBottom),
            Qt::black, kBorderWidth, Qt::SolidLine);
    }
    table->segmentStarted = false;
}

} // namespace platform
