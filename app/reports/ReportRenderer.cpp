#include "ReportRenderer.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/print/ReportPage.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <zint.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace Kivora::Reports {

Rows Rows::of(platform::ado::Recordset &rs)
{
    Rows out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out.names << rs.Fields(i).Name();
    if (rs.RecordCount() <= 0)
        return out;
    rs.MoveFirst();
    while (!rs.Eof()) {
        QVariantList row;
        row.reserve(out.names.size());
        for (int i = 0; i < out.names.size(); ++i)
            row << rs.value(i);
        out.rows << row;
        rs.MoveNext();
    }
    return out;
}

int Rows::column(const QString &name) const
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int ean13CheckDigit(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QImage barcodeImage(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool digits = true;
    for (const QChar c : trimmed)
        digits = digits && c >= u'0' && c <= u'9';
    QByteArray data = trimmed.toUtf8();
    int symbology = BARCODE_CODE128;
    if (digits && trimmed.size() == 12) {
        symbology = BARCODE_EANX;
    } else if (digits && trimmed.size() == 13
        && ean13CheckDigit(trimmed) == trimmed[12].unicode() - u'0') {
        symbology = BARCODE_EANX;
        data.chop(1); // the library adds the check digit itself
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(
        ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology;
    symbol->scale = 0.5f; // one pixel per module
    symbol->show_hrt = 1;
    if (ZBarcode_Encode_and_Buffer(symbol.get(),
            reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0)
        >= ZINT_ERROR)
        return {};
    const int w = symbol->bitmap_width;
    const int h = symbol->bitmap_height;
    QImage image(w, h, QImage::Format_RGB32);
    const unsigned char *p = symbol->bitmap;
    for (int row = 0; row < h; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < w; ++col, p += 3)
            line[col] = qRgb(p[0], p[1], p[2]);
    }
    return image;
}

namespace {

class Renderer
{
public:
    Renderer(platform::ReportPrinter &printer, const Template &report, const Filling &filled,
        const Services &program)
        : vp(printer)
        , t(report)
        , filling(filled)
        , services(program)
    { }

    void run()
    {
        vp.setHeader({});
        vp.setFooter({});
        vp.setPageBorder(0);
        vp.setOrientation(0);
        vp.setPaperWidth(t.paperWidth);
        vp.setPaperHeight(t.paperHeight);
        restoreMargins();
        vp.StartDoc();
        y = t.marginTop;
        for (const Section &s : t.sections)
            printSection(s);
        vp.EndDoc();
    }

private:
    platform::ReportPrinter &vp;
    const Template &t;
    const Filling &filling;
    const Services &services;
    double y = 0;
    QSet<QString> logged;

    double bottom() const { return t.paperHeight - t.marginBottom; }
    double top() const { return t.marginTop; }

    void restoreMargins()
    {
        vp.setMarginLeft(t.marginLeft);
        vp.setMarginRight(t.marginRight);
        vp.setMarginTop(t.marginTop);
        // The renderer breaks the pages itself; the printer must never do it under it.
        vp.setMarginBottom(0);
    }

    void newPage()
    {
        vp.NewPage();
        y = top();
    }

    const Rows *rowsOf(const QString &section) const
    {
        const auto it = filling.rows.constFind(section.toLower());
        return it == filling.rows.cend() ? nullptr : &*it;
    }

    void printSection(const Section &s)
    {
        const Rows *rows = rowsOf(s.name);
        if (s.newPage && y > top() + 0.5)
            newPage();
        if (!s.repeat) {
            const double need = s.header.height + s.body.height + s.footer.height;
            if (y + need > bottom() + 0.5 && y > top() + 0.5)
                newPage();
            printBlock(s.header, s, rows, 0);
            printBlock(s.body, s, rows, 0);
            printBlock(s.footer, s, rows, 0);
            return;
        }
        const qsizetype count = rows ? rows->rows.size() : 0;
        if (count == 0 && s.skipEmpty)
            return;
        if (y + s.header.height + (count ? s.body.height : 0) > bottom() + 0.5 && y > top() + 0.5)
            newPage();
        printBlock(s.header, s, rows, 0);
        for (qsizetype r = 0; r < count; ++r) {
            if (y + s.body.height > bottom() + 0.5) {
                newPage();
                printBlock(s.header, s, rows, r);
            }
            printBlock(s.body, s, rows, r);
        }
        if (y + s.footer.height > bottom() + 0.5)
            newPage();
        printBlock(s.footer, s, rows, count ? count - 1 : 0);
    }

    void printBlock(const Block &b, const Section &s, const Rows *rows, qsizetype row)
    {
        for (const Item &item : b.items)
            printItem(item, s, rows, row);
        restoreMargins();
        y += b.height;
    }

    QString fieldValue(const Item &item, const Section &s, const Rows *rows, qsizetype row)
    {
        const Rows *source = rows;
        qsizetype at = row;
        QString owner = s.name;
        if (!item.from.isEmpty()) {
            source = rowsOf(item.from);
            at = 0;
            owner = item.from;
        }
        const int col = source ? source->column(item.text) : -1;
        if (col < 0) {
            const QString key = owner.toLower() + u'.' + item.text.toLower();
            if (!logged.contains(key)) {
                logged.insert(key);
                services.log(u"Report %1: the section %2 has no field %3"_s.arg(
                    QFileInfo(t.path).fileName(), owner, item.text));
            }
            return {};
        }
        if (at >= source->rows.size())
            return {};
        return formatted(item, source->rows[at][col]);
    }

    QString formatted(const Item &item, const QVariant &v) const
    {
        if (v.isNull())
            return {};
        if (item.format == u"amount"_s)
            return services.amount(v, item.decimals);
        if (item.format == u"words"_s)
            return services.amountInWords(v);
        if (item.format == u"date"_s)
            return services.date(v);
        return v.toString();
    }

    QString labelValue(const QString &name) const { return filling.labels.value(name.toLower()); }

    void setFont(const Item &item)
    {
        vp.setFontName(item.font.isEmpty() ? t.font : item.font);
        vp.setFontSize(item.size > 0 ? item.size : t.size);
        vp.setFontBold(item.bold);
        vp.setFontItalic(item.italic);
        vp.setFontUnderline(false);
    }

    // The box of an item on the page.
    QRectF place(const Item &item) const
    {
        QRectF r = item.rect.translated(t.marginLeft, y);
        if (r.width() <= 0)
            r.setRight(t.paperWidth - t.marginRight);
        return r;
    }

    void drawText(const Item &item, QString text)
    {
        if (text.isEmpty())
            return;
        const QRectF r = place(item);
        setFont(item);
        if (!item.wrap) {
            text.replace(u"\r\n"_s, u" "_s);
            text.replace(u'\n', u' ');
            text.replace(u'\r', u' ');
            platform::report::TextFont f { vp.FontName(), vp.FontSize(), item.bold, item.italic };
            text = QFontMetricsF(f.toFont()).elidedText(text, Qt::ElideRight, r.width() + 1);
        }
        vp.setMarginLeft(r.left());
        vp.setMarginRight(std::max(0.0, t.paperWidth - r.right()));
        vp.setCurrentY(r.top());
        vp.setTextAlign(item.align);
        vp.setParagraph(text);
    }

    void drawImage(const Item &item, const QImage &image)
    {
        if (image.isNull())
            return;
        const QRectF r = place(item);
        const double h = item.rect.height() > 0
            ? item.rect.height()
            : r.width() * image.height() / std::max(1, image.width());
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextImageFormat format;
        const QString name = u"kivora-picture"_s;
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        format.setName(name);
        // The layout scales picture sizes from screen pixels to its own twips.
        constexpr double kTwipsPerPixel = platform::report::kTwipsPerInch / 96.0;
        format.setWidth(r.width() / kTwipsPerPixel);
        format.setHeight(h / kTwipsPerPixel);
        cursor.insertImage(format);
        vp.setFontSize(1); // the picture's line gets no room below it
        vp.setMarginLeft(r.left());
        vp.setMarginRight(std::max(0.0, t.paperWidth - r.right()));
        vp.setCurrentY(r.top());
        vp.addDocument(doc);
    }

    // A column of the row as it stands, unformatted.
    QString columnValue(const QString &name, const Section &s, const Rows *rows, qsizetype row)
    {
        Item plain;
        plain.text = name;
        return fieldValue(plain, s, rows, row);
    }

    // RTF flowing from the item's place over as many pages as it takes; what follows in the
    // block moves down by the room the text took beyond the item's own height.
    void drawRichText(const Item &item, const QString &rtf)
    {
        if (rtf.isEmpty())
            return;
        const QRectF r = place(item);
        setFont(item);
        vp.setMarginLeft(r.left());
        vp.setMarginRight(std::max(0.0, t.paperWidth - r.right()));
        vp.setMarginBottom(t.marginBottom);
        vp.setCurrentY(r.top());
        vp.setTextAlign(0);
        vp.setTextRTF(rtf);
        const double end = vp.CurrentY();
        vp.setMarginBottom(0);
        y = std::max(top(), end - item.rect.top() - item.rect.height());
    }

    void drawBox(const QRectF &r, double pen)
    {
        vp.setPenWidth(pen);
        vp.DrawLine(r.left(), r.top(), r.right(), r.top());
        vp.DrawLine(r.right(), r.top(), r.right(), r.bottom());
        vp.DrawLine(r.right(), r.bottom(), r.left(), r.bottom());
        vp.DrawLine(r.left(), r.bottom(), r.left(), r.top());
    }

    void printItem(const Item &item, const Section &s, const Rows *rows, qsizetype row)
    {
        switch (item.kind) {
        case Item::Text:
            drawText(item, services.translate(item.text));
            break;
        case Item::Field:
            drawText(item, fieldValue(item, s, rows, row));
            break;
        case Item::Label:
            drawText(item, formatted(item, labelValue(item.text)));
            break;
        case Item::Picture: {
            QString file = item.label.isEmpty() ? QString() : labelValue(item.label);
            if (file.isEmpty() && !item.field.isEmpty())
                file = columnValue(item.field, s, rows, row);
            if (file.isEmpty() && !item.file.isEmpty())
                file = QFileInfo(t.path).absolutePath() + u'/' + QFileInfo(item.file).fileName();
            if (!file.isEmpty())
                drawImage(item, QImage(file));
            break;
        }
        case Item::Barcode: {
            const QImage code = barcodeImage(labelValue(item.label));
            if (code.isNull())
                break;
            // Scaled here, pixel for pixel, so no later scaling smooths the bars.
            const QRectF r = place(item);
            const double h = item.rect.height() > 0 ? item.rect.height()
                                                    : r.width() * code.height() / code.width();
            drawImage(item,
                code.scaled(int(r.width()), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation));
            break;
        }
        case Item::Line:
            vp.setPenWidth(item.penWidth);
            vp.DrawLine(item.rect.left() + t.marginLeft, item.rect.top() + y,
                item.rect.right() + t.marginLeft, item.rect.bottom() + y);
            break;
        case Item::Box:
            drawBox(place(item), item.penWidth);
            break;
        case Item::RichText:
            drawRichText(item,
                item.label.isEmpty() ? columnValue(item.field, s, rows, row)
                                     : labelValue(item.label));
            break;
        }
    }
};

} // namespace

void render(platform::ReportPrinter &vp, const Template &t, const Filling &filling,
    const Services &services)
{
    Renderer(vp, t, filling, services).run();
}

} // namespace Kivora::Reports
