#include "ReportTemplate.h"

#include "platform/core/sql/SqlLexer.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Kivora::Reports {

const Section *Template::section(const QString &name) const
{
    for (const Section &s : sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

namespace {

// Larger than any layout needs; a bigger file is not a report.
constexpr qint64 kMaxTemplateBytes = 2 * 1024 * 1024;

class Reader
{
public:
    explicit Reader(QIODevice *device)
        : xml(device)
    { }

    QXmlStreamReader xml;

    void fail(const QString &message)
    {
        if (!xml.hasError())
            xml.raiseError(message);
    }

    double number(const QString &name, double fallback)
    {
        const QStringView text = xml.attributes().value(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0) {
            fail(u"attribute %1 is not a number"_s.arg(name));
            return fallback;
        }
        return v;
    }

    // A size the page or the text is drawn at: more than nothing.
    double size(const QString &name, double fallback)
    {
        const double v = number(name, fallback);
        if (!xml.attributes().value(name).isEmpty() && v <= 0)
            fail(u"attribute %1 must be greater than 0"_s.arg(name));
        return v;
    }

    QString text(const QString &name) { return xml.attributes().value(name).toString(); }
    bool flag(const QString &name) { return number(name, 0) != 0; }

    int alignOf()
    {
        const QString a = text(u"align"_s);
        if (a.isEmpty() || a == u"left"_s)
            return 0;
        if (a == u"center"_s || a == u"centre"_s)
            return 1;
        if (a == u"right"_s)
            return 2;
        fail(u"align must be left, center or right"_s);
        return 0;
    }

    void readItem(Block &block)
    {
        const QStringView tag = xml.name();
        Item item;
        if (tag == u"text"_s)
            item.kind = Item::Text;
        else if (tag == u"field"_s)
            item.kind = Item::Field;
        else if (tag == u"label"_s)
            item.kind = Item::Label;
        else if (tag == u"picture"_s)
            item.kind = Item::Picture;
        else if (tag == u"barcode"_s)
            item.kind = Item::Barcode;
        else if (tag == u"line"_s)
            item.kind = Item::Line;
        else if (tag == u"box"_s)
            item.kind = Item::Box;
        else if (tag == u"richtext"_s)
            item.kind = Item::RichText;
        else {
            fail(u"unknown element %1"_s.arg(tag));
            return;
        }
        if (item.kind == Item::Line) {
            item.rect.setCoords(
                number(u"x1"_s, 0), number(u"y1"_s, 0), number(u"x2"_s, 0), number(u"y2"_s, 0));
        } else {
            item.rect = QRectF(
                number(u"x"_s, 0), number(u"y"_s, 0), number(u"w"_s, 0), number(u"h"_s, 0));
        }
        item.from = text(u"from"_s);
        item.file = text(u"file"_s);
        item.label = text(u"label"_s);
        item.field = text(u"field"_s);
        item.format = text(u"format"_s);
        item.decimals = int(number(u"decimals"_s, 2));
        item.align = alignOf();
        item.wrap = flag(u"wrap"_s);
        item.font = text(u"font"_s);
        item.size = size(u"size"_s, 0);
        item.bold = flag(u"bold"_s);
        item.italic = flag(u"italic"_s);
        item.penWidth = number(u"pen"_s, 0);
        if (item.kind == Item::Field || item.kind == Item::Label)
            item.text = text(u"name"_s);
        if (item.kind == Item::Text) {
            item.text = xml.readElementText();
            block.items.append(item);
            return;
        }
        if ((item.kind == Item::Field || item.kind == Item::Label) && item.text.isEmpty())
            fail(u"%1 without a name"_s.arg(tag));
        if (item.kind == Item::Barcode && item.label.isEmpty())
            fail(u"barcode without a label"_s);
        if (item.kind == Item::RichText && item.label.isEmpty() && item.field.isEmpty())
            fail(u"richtext without a label or a field"_s);
        if (item.format != u""_s && item.format != u"amount"_s && item.format != u"date"_s
            && item.format != u"words"_s)
            fail(u"unknown format %1"_s.arg(item.format));
        block.items.append(item);
        xml.skipCurrentElement();
    }

    void readBlock(Block &block)
    {
        block.height = number(u"height"_s, 0);
        while (xml.readNextStartElement())
            readItem(block);
    }

    void readSection(Template &t)
    {
        Section s;
        s.name = text(u"name"_s);
        s.repeat = flag(u"repeat"_s);
        s.skipEmpty = flag(u"skipEmpty"_s);
        s.newPage = flag(u"newPage"_s);
        if (s.name.isEmpty())
            fail(u"section without a name"_s);
        while (xml.readNextStartElement()) {
            const QStringView tag = xml.name();
            if (tag == u"query"_s) {
                const QString params = text(u"params"_s);
                if (!params.isEmpty())
                    s.params = params.split(u',', Qt::SkipEmptyParts);
                s.query = xml.readElementText().trimmed();
                if (!xml.hasError() && !isOneReading(s.query))
                    fail(u"the query of section %1 is not one SELECT statement"_s.arg(s.name));
            } else if (tag == u"header"_s)
                readBlock(s.header);
            else if (tag == u"body"_s)
                readBlock(s.body);
            else if (tag == u"footer"_s)
                readBlock(s.footer);
            else
                fail(u"unknown element %1 in a section"_s.arg(tag));
        }
        t.sections.append(s);
    }

    void readReport(Template &t)
    {
        if (!xml.readNextStartElement() || xml.name() != u"report"_s) {
            fail(u"the file holds no report"_s);
            return;
        }
        t.paperWidth = size(u"paperWidth"_s, t.paperWidth);
        t.paperHeight = size(u"paperHeight"_s, t.paperHeight);
        t.marginLeft = number(u"marginLeft"_s, t.marginLeft);
        t.marginRight = number(u"marginRight"_s, t.marginRight);
        t.marginTop = number(u"marginTop"_s, t.marginTop);
        t.marginBottom = number(u"marginBottom"_s, t.marginBottom);
        t.orientation = int(number(u"orientation"_s, 0));
        if (!text(u"font"_s).isEmpty())
            t.font = text(u"font"_s);
        t.size = size(u"size"_s, t.size);
        while (xml.readNextStartElement()) {
            if (xml.name() == u"section"_s)
                readSection(t);
            else
                fail(u"unknown element %1 in the report"_s.arg(xml.name()));
        }
        if (!xml.hasError() && t.paperWidth <= t.marginLeft + t.marginRight)
            fail(u"the margins leave no room on the paper"_s);
    }
};

} // namespace

bool isOneReading(const QString &sql)
{
    using platform::sql::Kind;
    QString code;
    for (const platform::sql::Segment &seg : platform::sql::segments(sql)) {
        if (seg.isComment())
            code += u' ';
        else if (seg.kind == Kind::Code)
            code += seg.text(sql);
        else
            code += u" x "_s; // a quoted value or name: never a statement's end or first word
    }
    code = code.trimmed();
    // One statement: a closing ";" at most.
    while (code.endsWith(u';'))
        code = code.chopped(1).trimmed();
    if (code.isEmpty() || code.contains(u';'))
        return false;
    static const QRegularExpression separators(u"[\\s(]"_s);
    const QString first = code.split(separators, Qt::SkipEmptyParts).value(0).toUpper();
    return first == u"SELECT"_s || first == u"WITH"_s;
}

bool readTemplate(const QString &path, Template &out, ParseError &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = { u"the file cannot be read"_s, 0, 0 };
        return false;
    }
    if (file.size() > kMaxTemplateBytes) {
        error = { u"the file is larger than 2 MB"_s, 0, 0 };
        return false;
    }
    Template t;
    t.path = path;
    Reader reader(&file);
    reader.readReport(t);
    if (reader.xml.hasError()) {
        error = { reader.xml.errorString(), reader.xml.lineNumber(), reader.xml.columnNumber() };
        return false;
    }
    out = std::move(t);
    return true;
}

} // namespace Kivora::Reports
