#include "platform/widgets/print/ReportFlow.h"

#include <QAbstractTextDocumentLayout>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform::report {

namespace {

// One piece of text or one picture where the page shows it.
struct Piece
{
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    QString text;
    bool bold = false;
    QImage image;
    QSizeF size;
};

struct Line
{
    double top = 0;
    double bottom = 0;
    QList<Piece> pieces;
};

QImage imageOf(const QTextDocument &doc, const QTextImageFormat &format)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (v.canConvert<QImage>())
        return v.value<QImage>();
    if (v.canConvert<QPixmap>())
        return v.value<QPixmap>().toImage();
    return {};
}

// The lines and pictures of a rich text op that fall inside the part it draws.
void richPieces(const Op &op, QList<Piece> &out)
{
    const QTextDocument &doc = *op.rich->doc;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    const QPointF shift = op.pos - op.rect.topLeft();
    // The layout scales picture sizes from screen pixels to its own twips.
    constexpr double kTwipsPerPixel = kTwipsPerInch / 96.0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        QTextLayout *lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const QRectF r = line.rect().translated(box.topLeft());
            const double middle = r.center().y();
            if (middle < op.rect.top() || middle >= op.rect.bottom())
                continue;
            const int start = line.textStart();
            const int end = start + line.textLength();
            QString text;
            bool bold = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int fs = f.position() - block.position();
                const int fe = fs + f.length();
                if (fe <= start || fs >= end)
                    continue;
                if (f.charFormat().isImageFormat()) {
                    const QTextImageFormat format = f.charFormat().toImageFormat();
                    Piece p;
                    p.image = imageOf(doc, format);
                    if (p.image.isNull())
                        continue;
                    p.size
                        = QSizeF(format.width() * kTwipsPerPixel, format.height() * kTwipsPerPixel);
                    if (p.size.width() <= 0 || p.size.height() <= 0)
                        p.size = QSizeF(p.image.size()) * kTwipsPerPixel;
                    p.top = r.top() + shift.y();
                    p.bottom = p.top + p.size.height();
                    p.left = r.left() + shift.x();
                    p.right = p.left + p.size.width();
                    out.append(p);
                    continue;
                }
                const QString part = f.text().mid(
                    std::max(0, start - fs), std::min(fe, end) - std::max(fs, start));
                text += part;
                if (!part.trimmed().isEmpty())
                    bold = bold && f.charFormat().fontWeight() >= QFont::Bold;
            }
            text.replace(QChar::LineSeparator, QLatin1Char(' '));
            text.replace(QChar::Nbsp, QLatin1Char(' '));
            text = text.trimmed();
            if (text.isEmpty() || text == QString(QChar::ObjectReplacementCharacter))
                continue;
            text.remove(QChar::ObjectReplacementCharacter);
            Piece p;
            p.text = text;
            p.bold = bold;
            p.top = r.top() + shift.y();
            p.bottom = r.bottom() + shift.y();
            p.left = r.left() + shift.x();
            p.right = r.left() + line.naturalTextWidth() + shift.x();
            out.append(p);
        }
    }
}

QList<Piece> piecesOf(const Page &page)
{
    QList<Piece> out;
    Metrics metrics;
    for (const Op &op : page.ops) {
        if (op.kind == Op::Text) {
            const QString text = op.text.trimmed();
            if (text.isEmpty())
                continue;
            Piece p;
            p.text = text;
            p.bold = op.font.bold;
            p.top = op.pos.y() - metrics.ascent(op.font);
            p.bottom = p.top + metrics.lineHeight(op.font);
            p.left = op.pos.x();
            p.right = p.left + metrics.width(op.font, op.text);
            if (op.clip)
                p.right = std::min(p.right, op.rect.right());
            out.append(p);
        } else if (op.kind == Op::Rich && op.rich && op.rich->doc) {
            richPieces(op, out);
        }
    }
    return out;
}

// Pieces that share most of their height make one line, read left to right.
QList<Line> linesOf(QList<Piece> pieces)
{
    std::stable_sort(
        pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });
    QList<Line> lines;
    for (const Piece &p : std::as_const(pieces)) {
        const double middle = (p.top + p.bottom) / 2;
        Line *joined = nullptr;
        if (p.image.isNull()) {
            for (qsizetype i = lines.size() - 1; i >= 0 && i >= lines.size() - 3; --i) {
                Line &l = lines[i];
                if (!l.pieces.front().image.isNull())
                    continue;
                if (middle > l.top && middle < l.bottom) {
                    joined = &l;
                    break;
                }
            }
        }
        if (joined) {
            joined->pieces.append(p);
            joined->top = std::min(joined->top, p.top);
            joined->bottom = std::max(joined->bottom, p.bottom);
        } else {
            lines.append(Line { p.top, p.image.isNull() ? p.bottom : p.top + 1, { p } });
        }
    }
    for (Line &l : lines)
        std::stable_sort(l.pieces.begin(), l.pieces.end(),
            [](const Piece &a, const Piece &b) { return a.left < b.left; });
    return lines;
}

bool overlaps(const Piece &a, const Piece &b)
{
    return a.left < b.right && b.left < a.right;
}

// Whether line b has its pieces under those of line a, one to one.
bool sameColumns(const Line &a, const Line &b)
{
    if (a.pieces.size() < 2 || a.pieces.size() != b.pieces.size())
        return false;
    for (qsizetype i = 0; i < a.pieces.size(); ++i) {
        if (!a.pieces[i].image.isNull() || !b.pieces[i].image.isNull()
            || !overlaps(a.pieces[i], b.pieces[i]))
            return false;
    }
    return true;
}

QStringList texts(const Line &l)
{
    QStringList out;
    for (const Piece &p : l.pieces)
        out << p.text;
    return out;
}

} // namespace

QList<FlowBlock> readingFlow(const QList<Page> &pages)
{
    QList<FlowBlock> out;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        if (n > 0)
            out.append(FlowBlock { FlowBlock::PageBreak, {}, {}, false, {}, {}, {} });
        const QList<Line> lines = linesOf(piecesOf(pages[n]));
        for (qsizetype i = 0; i < lines.size();) {
            const Line &l = lines[i];
            qsizetype end = i + 1;
            while (end < lines.size() && sameColumns(l, lines[end]))
                ++end;
            if (end - i >= 2) {
                FlowBlock table;
                table.kind = FlowBlock::Table;
                for (qsizetype r = i; r < end; ++r)
                    table.rows.append(texts(lines[r]));
                out.append(table);
                i = end;
                continue;
            }
            // A line of text, with the pictures beside it after it.
            FlowBlock para;
            para.bold = true;
            for (const Piece &p : l.pieces) {
                if (!p.image.isNull())
                    continue;
                para.cells << p.text;
                para.lefts << p.left;
                para.bold = para.bold && p.bold;
            }
            if (!para.cells.isEmpty())
                out.append(para);
            for (const Piece &p : l.pieces) {
                if (p.image.isNull())
                    continue;
                FlowBlock picture;
                picture.kind = FlowBlock::Picture;
                picture.image = p.image;
                picture.size = p.size;
                out.append(picture);
            }
            i = end;
        }
    }
    return out;
}

} // namespace platform::report
