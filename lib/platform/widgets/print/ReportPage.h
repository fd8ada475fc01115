#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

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

struct Op
{
    enum Kind : quint8 { Text, Line, Rect };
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
    QList<std::pair<QString, bool>> wrap(const TextFont &font, const QString &text, double width);

private:
    const QFontMetricsF &of(const TextFont &font);
    QHash<QString, QFontMetricsF> m_cache;
};

} // namespace platform::report
