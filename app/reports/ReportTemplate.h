#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A report template as read from its XML file (data/Data/Reports/FORMAT.md describes the
// format): the page, and the sections printed one after the other down the pages.
namespace Kivora::Reports {

struct Item
{
    enum Kind { Text, Field, Label, Picture, Barcode, Line, Box, RichText };
    Kind kind = Text;
    QRectF rect; // twips, from the left margin and the top of the block; a line's two ends
    QString text; // Text: the Spanish text; Field, Label: the name
    QString from; // Field: another section whose first row holds it
    QString file; // Picture: a file beside the template
    QString label; // Picture, Barcode, RichText: the label holding the file, code or RTF
    QString field; // Picture, RichText: the column of the row holding the file or RTF
    QString format; // Field, Label: "", "amount", "date", "words"
    int decimals = 2;
    int align = 0; // 0 left, 1 centre, 2 right
    bool wrap = false;
    QString font;
    double size = 0; // points; 0 the report's
    bool bold = false;
    bool italic = false;
    double penWidth = 0;
};

struct Block
{
    double height = 0;
    QList<Item> items;
};

struct Section
{
    QString name;
    QString query; // the template's own statement; the caller's comes first
    QStringList params; // labels bound to the query's markers, in order
    bool repeat = false; // one body per row; otherwise one with the first row
    bool newPage = false; // starts on a new page
    bool skipEmpty = false; // a repeated section without rows prints nothing at all
    Block header; // repeated at the top of every page the rows go on to
    Block body;
    Block footer;
};

struct Template
{
    QString path;
    double paperWidth = 11906; // A4, twips
    double paperHeight = 16838;
    double marginLeft = 1134;
    double marginRight = 1134;
    double marginTop = 1134;
    double marginBottom = 1134;
    int orientation = 0;
    QString font = QStringLiteral("Arial");
    double size = 10;
    QList<Section> sections;

    const Section *section(const QString &name) const;
};

struct ParseError
{
    QString message;
    qint64 line = 0;
    qint64 column = 0;
};

// Reads the template; false with the error's place when the file is missing or malformed.
bool readTemplate(const QString &path, Template &out, ParseError &error);

// True for the text of exactly one statement that starts with SELECT or WITH (comments and
// quoted text read as the server reads them).
bool isOneReading(const QString &sql);

} // namespace Kivora::Reports
