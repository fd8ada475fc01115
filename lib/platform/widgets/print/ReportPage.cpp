#include "platform/widgets/print/ReportPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::report {

RichText::RichText()
    : device(1, 1, QImage::Format_Mono)
{
    // 1440 dots per inch: a pixel of the layout is a twip.
    const int dotsPerMeter = int(std::lround(kTwipsPerInch / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
}

RichText::~RichText() = default;

QFont TextFont::toFont() const
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(size * kTwipsPerPoint))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting would fit glyphs to a screen's pixel grid, and one twip is no pixel.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QString TextFont::key() const
{
    return family + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
        + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-')
        + QLatin1Char(underline ? 'u' : '-');
}

void paint(QPainter &painter, const Page &page)
{
    for (const Op &op : page.ops) {
        switch (op.kind) {
        case Op::Text: {
            if (op.text.isEmpty())
                break;
            painter.save();
            if (op.clip)
                painter.setClipRect(op.rect, Qt::IntersectClip);
            painter.setFont(op.font.toFont());
            painter.setPen(op.color);
            painter.drawText(op.pos, op.text);
            painter.restore();
            break;
        }
        case Op::Line: {
            QPen pen(op.color, op.penWidth, op.penStyle, Qt::FlatCap);
            pen.setCosmetic(op.penWidth <= 0);
            painter.setPen(pen);
            painter.drawLine(op.line);
            break;
        }
        case Op::Rich: {
            if (!op.rich || !op.rich->doc)
                break;
            painter.save();
            painter.translate(op.pos - op.rect.topLeft());
            painter.setClipRect(op.rect, Qt::IntersectClip);
            QAbstractTextDocumentLayout::PaintContext context;
            // Inside the cut by a twip, so the lines that only touch it (those of the pages
            // before and after) are not drawn at all: clipped text would still be in a PDF.
            context.clip = op.rect.adjusted(0, 1, 0, -1);
            context.palette.setColor(QPalette::Text, Qt::black);
            op.rich->doc->documentLayout()->draw(&painter, context);
            painter.restore();
            break;
        }
        case Op::Rect: {
            if (op.fill.isValid())
                painter.fillRect(op.rect, op.fill);
            if (op.color.isValid() && op.penStyle != Qt::NoPen) {
                QPen pen(op.color, op.penWidth, op.penStyle);
                pen.setCosmetic(op.penWidth <= 0);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(op.rect);
            }
            break;
        }
        }
    }
}

const QFontMetricsF &Metrics::of(const TextFont &font)
{
    const QString k = font.key();
    auto it = m_cache.find(k);
    if (it == m_cache.end())
        it = m_cache.insert(k, QFontMetricsF(font.toFont()));
    return *it;
}

double Metrics::width(const TextFont &font, const QString &text)
{
    return of(font).horizontalAdvance(text);
}

double Metrics::ascent(const TextFont &font)
{
    return of(font).ascent();
}

double Metrics::lineHeight(const TextFont &font)
{
    return of(font).lineSpacing();
}

QList<std::pair<QString, bool>> Metrics::wrap(
    const TextFont &font, const QString &text, double width)
{
    QList<std::pair<QString, bool>> out;
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    const QFont qf = font.toFont();
    for (const QString &para : paragraphs) {
        if (para.isEmpty() || width <= 0) {
            out.append({ para, true });
            continue;
        }
        QTextLayout layout(para, qf);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString shown = para.mid(line.textStart(), line.textLength());
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            // Only a word wider than the whole line is left too wide: it is cut.
            if (this->width(font, shown) > width)
                shown = of(font).elidedText(shown, Qt::ElideRight, width);
            lines.append(shown);
        }
        layout.endLayout();
        for (qsizetype i = 0; i < lines.size(); ++i)
            out.append({ lines[i], i == lines.size() - 1 });
    }
    return out;
}

QString Metrics::fitLine(const TextFont &font, const QString &text, double width)
{
    if (this->width(font, text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const QStringList words = text.split(QLatin1Char(' '));
    QString fit;
    for (const QString &word : words) {
        const QString next = fit.isEmpty() ? word : fit + QLatin1Char(' ') + word;
        if (this->width(font, next + ellipsis) > width)
            break;
        fit = next;
    }
    if (fit.trimmed().isEmpty())
        return of(font).elidedText(text, Qt::ElideRight, width);
    return fit + ellipsis;
}

} // namespace platform::report
