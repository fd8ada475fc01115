#pragma once

#include "platform/widgets/print/ReportPage.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The pages of a report read back as a flow of paragraphs, tables and pictures in reading
// order (top to bottom, left to right), for the exports that are no picture of the page:
// text, HTML and Word.
namespace platform::report {

struct FlowBlock
{
    enum Kind : quint8 { Paragraph, Table, Picture, PageBreak };
    Kind kind = Paragraph;
    QStringList cells; // Paragraph: the pieces of one line, left to right
    QList<double> lefts; // Paragraph: where each piece starts, twips from the page's left
    bool bold = false; // Paragraph: every piece bold
    QList<QStringList> rows; // Table: rows of cells, each row as wide as the widest
    QImage image; // Picture
    QSizeF size; // Picture: twips
};

// Lines whose pieces stand under one another in two or more columns, two lines or more of
// them, make a table; any other line is a paragraph. Pages are separated by PageBreak.
QList<FlowBlock> readingFlow(const QList<Page> &pages);

} // namespace platform::report
