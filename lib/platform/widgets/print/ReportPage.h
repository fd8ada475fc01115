#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QTextDocument;

// The pages of a report document as a list of drawing steps in twips, laid out once and
// painted as often as wanted: on a PDF, on a printer, in the preview.
namespace platform::report {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

struct TextFont
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font at one pixel per twip; layout and painting both use it, so the widths
    // measured while laying out are the widths painted.
    QFont toFont() const;
    QString key() const;
    bool operator==(const TextFont &) const = default;
};

// A rich text laid out once at one pixel per twip: the device it was laid out on lives as
// long as the document.
struct RichText
{
    RichText();
    ~RichText();
    QImage device;
    std::unique_ptr<QTextDocument> doc;
};

struct Op
{
    enum Kind : quint8 { Text, Line, Rect, Rich };
    Kind kind = Text;
    QPointF pos; // Text: the start of its baseline
    QLineF line;
    QRectF rect; // Rect: the box; Text: the clip box when clip is set
    bool clip = false;
    TextFont font;
    QColor color = Qt::black; // text or pen
    QColor fill; // Rect: no fill when invalid
    double penWidth = 0; // twips; 0 is the thinnest line the device draws
    Qt::PenStyle penStyle = Qt::SolidLine;
    QString text;
    // Rich: the part rect of the laid-out document (its own twips) drawn with its top left
    // corner at pos.
    std::shared_ptr<const RichText> rich;
};

struct Page
{
    QSizeF size; // twips
    QList<Op> ops;
};

// Paints a page on a painter whose coordinates are twips (scale it before calling).
void paint(QPainter &painter, const Page &page);

// Measurement in twips, with the metrics of each font kept for the next call.
class Metrics final
{
public:
    double width(const TextFont &font, const QString &text);
    double ascent(const TextFont &font);
    double lineHeight(const TextFont &font);
    // The text broken into lines no wider than width (hard breaks: CR LF, CR or LF). Each
    // line comes with a flag telling whether it ends its paragraph (no justification).
    // Lines break between words only; a word wider than width is cut with an ellipsis.
    QList<std::pair<QString, bool>> wrap(const TextFont &font, const QString &text, double width);
    // The text on one line no wider than width: the words that fit, whole, and an ellipsis
    // for the rest; a first word wider than width cut with an ellipsis.
    QString fitLine(const TextFont &font, const QString &text, double width);

private:
    const QFontMetricsF &of(const TextFont &font);
    QHash<QString, QFontMetricsF> m_cache;
};

} // namespace platform::report
