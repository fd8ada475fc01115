// The report printer's document as text, HTML and Word, read from its pages in reading order.
#include "platform/widgets/print/ReportPrinter.h"

#include "platform/core/files/PrivateFiles.h"
#include "platform/core/files/TextFile.h"
#include "platform/widgets/print/ReportFlow.h"
#include "platform/widgets/print/ReportPrinterPrivate.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <list>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

using report::FlowBlock;

QString flowText(const QList<FlowBlock> &flow)
{
    QString out;
    for (const FlowBlock &b : flow) {
        switch (b.kind) {
        case FlowBlock::Paragraph:
            out += b.cells.join(QLatin1Char('\t')) + u"\r\n"_s;
            break;
        case FlowBlock::Table:
            for (const QStringList &row : b.rows)
                out += row.join(QLatin1Char('\t')) + u"\r\n"_s;
            break;
        case FlowBlock::PageBreak:
            out += u"\r\n"_s;
            break;
        case FlowBlock::Picture:
            break;
        }
    }
    return out;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString flowHtml(const QList<FlowBlock> &flow, const QString &title)
{
    QString out = u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"_s
        + title.toHtmlEscaped()
        + u"</title>\r\n<style>table{border-collapse:collapse}td{border:1px solid #999;"
          u"padding:2px 6px}</style>\r\n</head>\r\n<body>\r\n"_s;
    for (const FlowBlock &b : flow) {
        switch (b.kind) {
        case FlowBlock::Paragraph: {
            QStringList cells;
            for (const QString &c : b.cells)
                cells << c.toHtmlEscaped();
            const QString text = cells.join(u" &nbsp; "_s);
            out += b.bold ? u"<p><b>"_s + text + u"</b></p>\r\n"_s
                          : u"<p>"_s + text + u"</p>\r\n"_s;
            break;
        }
        case FlowBlock::Table:
            out += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n"_s;
            for (const QStringList &row : b.rows) {
                out += u"<tr>"_s;
                for (const QString &c : row)
                    out += u"<td>"_s + c.toHtmlEscaped() + u"</td>"_s;
                out += u"</tr>\r\n"_s;
            }
            out += u"</table>\r\n"_s;
            break;
        case FlowBlock::Picture:
            // The picture goes inside the page, so the file stands alone.
            out += u"<p><img src=\"data:image/png;base64,"_s
                + QString::fromLatin1(png(b.image).toBase64()) + u"\" width=\""_s
                + QString::number(qRound(b.size.width() / 15)) + u"\" height=\""_s
                + QString::number(qRound(b.size.height() / 15)) + u"\" alt=\"\"></p>\r\n"_s;
            break;
        case FlowBlock::PageBreak:
            out += u"<hr>\r\n"_s;
            break;
        }
    }
    out += u"</body>\r\n</html>\r\n"_s;
    return out;
}

QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // XML 1.0 holds no control character but tab, line feed and carriage return.
        if (c.unicode() < 0x20 && c != u'\t')
            continue;
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>')
            out += u"&gt;"_s;
        else if (c == u'"')
            out += u"&quot;"_s;
        else
            out += c;
    }
    return out;
}

QString wordRun(const QString &text, bool bold)
{
    return u"<w:r>"_s + (bold ? u"<w:rPr><w:b/></w:rPr>"_s : QString())
        + u"<w:t xml:space=\"preserve\">"_s + xmlText(text) + u"</w:t></w:r>"_s;
}

// A line of pieces: each after a tab stop where the page has it, measured from the first.
QString wordParagraph(const QStringList &cells, const QList<double> &lefts, bool bold)
{
    QString stops;
    for (qsizetype i = 1; i < cells.size() && i < lefts.size(); ++i) {
        const double at = lefts[i] - lefts[0];
        if (at > 0)
            stops += u"<w:tab w:val=\"left\" w:pos=\""_s + QString::number(qRound(at)) + u"\"/>"_s;
    }
    QString runs
        = stops.isEmpty() ? QString() : u"<w:pPr><w:tabs>"_s + stops + u"</w:tabs></w:pPr>"_s;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            runs += u"<w:r><w:tab/></w:r>"_s;
        runs += wordRun(cells[i], bold);
    }
    return u"<w:p>"_s + runs + u"</w:p>"_s;
}

QString wordPicture(int n, const QSizeF &twips)
{
    // English metric units: 635 to the twip.
    const QString cx = QString::number(qint64(twips.width() * 635));
    const QString cy = QString::number(qint64(twips.height() * 635));
    const QString id = QString::number(n);
    return u"<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           u"<wp:extent cx=\""_s
        + cx + u"\" cy=\""_s + cy + u"\"/><wp:docPr id=\""_s + id + u"\" name=\"Picture "_s + id
        + u"\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
          u"<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          u"<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          u"<pic:nvPicPr><pic:cNvPr id=\""_s
        + id + u"\" name=\"image"_s + id
        + u".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImage"_s + id
        + u"\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
          u"<a:off x=\"0\" y=\"0\"/><a:ext cx=\""_s
        + cx + u"\" cy=\""_s + cy
        + u"\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
          u"</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"_s;
}

QString wordTable(const QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    QString out = u"<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
                  u"w:type=\"auto\"/><w:tblBorders>"_s;
    for (const char16_t *side : { u"top", u"left", u"bottom", u"right", u"insideH", u"insideV" })
        out += u"<w:"_s + QString::fromUtf16(side)
            + u" w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"999999\"/>"_s;
    out += u"</w:tblBorders></w:tblPr><w:tblGrid>"_s;
    // Columns share the width between A4 margins of 2 cm.
    const QString column = QString::number(9638 / std::max<qsizetype>(1, width));
    for (qsizetype i = 0; i < width; ++i)
        out += u"<w:gridCol w:w=\""_s + column + u"\"/>"_s;
    out += u"</w:tblGrid>"_s;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        out += u"<w:tr>"_s;
        for (qsizetype c = 0; c < width; ++c)
            out += u"<w:tc><w:tcPr><w:tcW w:w=\""_s + column
                + u"\" w:type=\"dxa\"/></w:tcPr><w:p>"_s + wordRun(rows[r].value(c), false)
                + u"</w:p></w:tc>"_s;
        out += u"</w:tr>"_s;
    }
    return out + u"</w:tbl>"_s;
}

const char kContentTypes[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "</Types>";

const char kPackageRels[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"word/document.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
      "core-properties\" Target=\"docProps/core.xml\"/>"
      "</Relationships>";

// A zip archive written whole beside its target and put in its place when complete.
class ZipWriter final
{
public:
    explicit ZipWriter(const QString &path)
        : m_path(path)
        , m_part(path + u".part"_s)
    {
        int error = 0;
        QFile::remove(m_part);
        m_zip = zip_open(QFile::encodeName(m_part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    }
    ~ZipWriter()
    {
        if (m_zip)
            zip_discard(m_zip);
        QFile::remove(m_part);
    }
    bool add(const char *name, QByteArray bytes)
    {
        if (!m_zip)
            return false;
        m_buffers.push_back(std::move(bytes));
        const QByteArray &b = m_buffers.back();
        zip_source_t *source = zip_source_buffer(m_zip, b.constData(), zip_uint64_t(b.size()), 0);
        if (!source)
            return false;
        if (zip_file_add(m_zip, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }
    bool commit()
    {
        if (!m_zip)
            return false;
        zip_t *zip = m_zip;
        m_zip = nullptr;
        if (zip_close(zip) != 0) {
            zip_discard(zip);
            return false;
        }
        QFile::remove(m_path);
        return files::makePrivateFile(m_part) && QFile::rename(m_part, m_path);
    }

private:
    QString m_path;
    QString m_part;
    zip_t *m_zip = nullptr;
    std::list<QByteArray> m_buffers; // the archive reads them when it closes
};

bool writeDocx(const QString &path, const QList<FlowBlock> &flow, const QString &title)
{
    ZipWriter zip(path);
    QString body;
    QString imageRels;
    int pictures = 0;
    bool ok = true;
    for (const FlowBlock &b : flow) {
        switch (b.kind) {
        case FlowBlock::Paragraph:
            body += wordParagraph(b.cells, b.lefts, b.bold);
            break;
        case FlowBlock::Table:
            body += wordTable(b.rows);
            // Word joins two tables that touch; an empty paragraph keeps them apart.
            body += u"<w:p/>"_s;
            break;
        case FlowBlock::Picture: {
            ++pictures;
            const QString n = QString::number(pictures);
            const QByteArray name = QByteArray("word/media/image") + n.toLatin1() + ".png";
            ok = ok && zip.add(name.constData(), png(b.image));
            imageRels += u"<Relationship Id=\"rIdImage"_s + n
                + u"\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  u"relationships/image\" Target=\"media/image"_s
                + n + u".png\"/>"_s;
            body += wordPicture(pictures, b.size);
            break;
        }
        case FlowBlock::PageBreak:
            body += u"<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"_s;
            break;
        }
    }
    const QString document
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          u"<w:document "
          u"xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          u"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          u"xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
          u"<w:body>"_s
        + body
        + u"<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
          u"w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"708\" "
          u"w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>"_s;
    const QString rels
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          u"<Relationships "
          u"xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s
        + imageRels + u"</Relationships>"_s;
    const QString core
        = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          u"<cp:coreProperties "
          u"xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          u"xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>"_s
        + xmlText(title) + u"</dc:title></cp:coreProperties>"_s;
    ok = ok && zip.add("[Content_Types].xml", QByteArray(kContentTypes))
        && zip.add("_rels/.rels", QByteArray(kPackageRels))
        && zip.add("docProps/core.xml", core.toUtf8())
        && zip.add("word/document.xml", document.toUtf8())
        && zip.add("word/_rels/document.xml.rels", rels.toUtf8());
    return ok && zip.commit();
}

} // namespace

const QList<report::Page> &ReportPrinter::pages() const
{
    return d->pages;
}

bool ReportPrinter::exportText(const QString &path)
{
    if (d->pages.isEmpty()) {
        d->error = prNoDocument;
        return false;
    }
    const bool ok = text::writeAtomic(path, flowText(report::readingFlow(d->pages)));
    d->error = ok ? prNoError : prOutputFailed;
    return ok;
}

bool ReportPrinter::exportHtml(const QString &path)
{
    if (d->pages.isEmpty()) {
        d->error = prNoDocument;
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = flowHtml(report::readingFlow(d->pages), d->docName).toUtf8();
    const bool ok = file.open(QIODevice::WriteOnly) && files::makePrivate(file)
        && file.write(bytes) == bytes.size() && file.commit();
    d->error = ok ? prNoError : prOutputFailed;
    return ok;
}

bool ReportPrinter::exportDocx(const QString &path)
{
    if (d->pages.isEmpty()) {
        d->error = prNoDocument;
        return false;
    }
    const bool ok = writeDocx(path, report::readingFlow(d->pages), d->docName);
    d->error = ok ? prNoError : prOutputFailed;
    return ok;
}

} // namespace platform
