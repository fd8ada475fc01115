// Reading a table of an .xlsx workbook (Office Open XML) through libzip and Qt's XML reader.

#include "objects/database/WorkbookSheet.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/Vb.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace OvObjects::workbook {

using namespace Qt::StringLiterals;
namespace err = platform::ado::err;

namespace {

// No file inside a workbook we read comes near this; a larger one is not a workbook.
constexpr zip_uint64_t kMaxEntryBytes = 256u * 1024 * 1024;

class Package final
{
public:
    explicit Package(const QString &path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            fail(err::E_FAIL_, u"The workbook cannot be read: "_s + path);
    }
    ~Package() { zip_discard(m_zip); }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    // The bytes of a file of the package; empty when it has none of that name.
    QByteArray entry(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > kMaxEntryBytes)
            return {};
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            return {};
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got < 0)
            return {};
        bytes.truncate(qsizetype(got));
        return bytes;
    }

private:
    zip_t *m_zip = nullptr;
};

// "xl/worksheets/sheet1.xml" from a relationship target seen from the file at base.
QString resolve(const QString &base, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : base.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

// Id -> target of the relationships of a file of the package.
QHash<QString, QString> relationships(const Package &pkg, const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString relsName
        = fileName.left(slash + 1) + u"_rels/"_s + fileName.mid(slash + 1) + u".rels"_s;
    QHash<QString, QString> out;
    QXmlStreamReader x(pkg.entry(relsName));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
            out.insert(x.attributes().value(QLatin1String("Id")).toString(),
                resolve(fileName, x.attributes().value(QLatin1String("Target")).toString()));
    }
    return out;
}

// Characters XML cannot carry are written _xHHHH_ (and a literal "_x" as _x005F_x).
QString unescapeOoxml(const QString &text)
{
    if (!text.contains(u"_x"_s))
        return text;
    static const QRegularExpression escaped(u"_x([0-9A-Fa-f]{4})_"_s);
    QString out;
    qsizetype from = 0;
    for (auto it = escaped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + QStringView(text).mid(from);
}

// The text of the <t> elements inside the current element (rich runs joined, phonetic
// readings left out); leaves the reader at its end.
QString runText(QXmlStreamReader &x)
{
    QString text;
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("t") && !phonetic) {
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
                continue; // the reader stands on </t>
            }
            ++depth;
            if (x.name() == QLatin1String("rPh"))
                phonetic = true;
        } else if (x.isEndElement()) {
            --depth;
            if (x.name() == QLatin1String("rPh"))
                phonetic = false;
        }
    }
    return unescapeOoxml(text);
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            out.append(runText(x));
    }
    return out;
}

enum class Kind { Number, Date, Time, DateTime };

// What a number format shows: a number, a date, a time or both.
Kind formatKind(int id, const QString &code)
{
    if ((id >= 14 && id <= 17) || id == 30 || id == 31 || (id >= 27 && id <= 29)
        || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return Kind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return Kind::Time;
    if (id == 22)
        return Kind::DateTime;
    if (code.isEmpty())
        return Kind::Number;
    // Only the format's own letters count: not quoted text, escaped characters or colours.
    QString letters;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('['))
            bracket = true;
        else if (c == QLatin1Char(']'))
            bracket = false;
        else if (bracket) {
            // [h], [mm], [ss]: elapsed time
            if (c.toLower() == QLatin1Char('h') || c.toLower() == QLatin1Char('s'))
                letters += u"h"_s;
        } else
            letters += c.toLower();
    }
    if (letters.startsWith(u"general"_s))
        return Kind::Number;
    const bool time = letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
    const bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'))
        || (letters.contains(QLatin1Char('m')) && !time);
    return date && time ? Kind::DateTime : date ? Kind::Date : time ? Kind::Time : Kind::Number;
}

// Kind of each cell style (cellXfs) of the workbook.
QList<Kind> styleKinds(const QByteArray &xml)
{
    QHash<int, QString> codes;
    QList<Kind> kinds;
    QXmlStreamReader x(xml);
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QXmlStreamAttributes a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                    a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && x.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                kinds.append(formatKind(id, codes.value(id)));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
    }
    return kinds;
}

QVariant serialValue(double serial, Kind kind, bool date1904)
{
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    const QDate date = base.addDays(qint64(days)).addDays(ms / 86400000);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms % 86400000));
    switch (kind) {
    case Kind::Date:
        return date;
    case Kind::Time:
        return time;
    case Kind::DateTime:
        return QDateTime(date, time, Qt::UTC);
    default:
        return serial;
    }
}

// "AB12" -> (11, 27); false when the text is not a cell reference.
bool cellRef(QStringView ref, int *row, int *col)
{
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && (ref[i] == QLatin1Char('$') || ref[i].isLetter())) {
        if (ref[i] != QLatin1Char('$'))
            c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxCols)
            return false;
        ++i;
    }
    if (i < ref.size() && ref[i] == QLatin1Char('$'))
        ++i;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || c == 0 || r < 1)
        return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

struct SheetContext
{
    QStringList strings;
    QList<Kind> kinds;
    bool date1904 = false;
};

Grid readSheet(const QByteArray &xml, const SheetContext &ctx)
{
    Grid grid;
    QXmlStreamReader x(xml);
    int row = -1;
    int col = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("row")) {
            const int r = a.value(QLatin1String("r")).toInt();
            row = r > 0 ? r - 1 : row + 1;
            col = -1;
        } else if (x.name() == QLatin1String("c")) {
            int r = row;
            int c = col + 1;
            if (a.hasAttribute(QLatin1String("r")))
                cellRef(a.value(QLatin1String("r")), &r, &c);
            row = r;
            col = c;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString v;
            bool hasValue = false;
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    v = x.readElementText();
                    hasValue = true;
                } else if (x.name() == QLatin1String("is")) {
                    v = runText(x);
                    hasValue = true;
                } else
                    x.skipCurrentElement();
            }
            if (!hasValue)
                continue;
            QVariant value;
            if (type == QLatin1String("s")) {
                const int index = v.toInt();
                value
                    = index >= 0 && index < ctx.strings.size() ? ctx.strings.at(index) : QString();
            } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr"))
                value = unescapeOoxml(v);
            else if (type == QLatin1String("b"))
                value = v.trimmed() == QLatin1String("1");
            else if (type == QLatin1String("e"))
                value = vb::Null();
            else if (type == QLatin1String("d")) {
                const QDateTime dt = QDateTime::fromString(v, Qt::ISODate);
                value = QDateTime(dt.date(), dt.time(), Qt::UTC);
            } else {
                bool ok = false;
                const double d = v.toDouble(&ok);
                const Kind kind
                    = style >= 0 && style < ctx.kinds.size() ? ctx.kinds.at(style) : Kind::Number;
                value = ok ? serialValue(d, kind, ctx.date1904) : QVariant(v);
            }
            grid.set(r, c, value);
        }
    }
    if (x.hasError())
        fail(err::E_FAIL_, u"The workbook cannot be read: "_s + x.errorString());
    return grid;
}

// "Sheet1!$A$1:$C$9" or "'My sheet'!A1:C9" -> sheet and range; false for anything else.
bool parseArea(const QString &formula, QString *sheet, Range *range)
{
    const qsizetype bang = formula.lastIndexOf(QLatin1Char('!'));
    if (bang <= 0)
        return false;
    QString s = formula.left(bang).trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')))
        s = s.mid(1, s.size() - 2).replace(u"''"_s, u"'"_s);
    const QStringList ends = formula.mid(bang + 1).trimmed().split(QLatin1Char(':'));
    if (ends.size() > 2)
        return false;
    Range r;
    if (!cellRef(ends.first(), &r.row1, &r.col1))
        return false;
    r.row2 = r.row1;
    r.col2 = r.col1;
    if (ends.size() == 2 && !cellRef(ends.last(), &r.row2, &r.col2))
        return false;
    if (r.row2 < r.row1)
        std::swap(r.row1, r.row2);
    if (r.col2 < r.col1)
        std::swap(r.col1, r.col2);
    *sheet = s;
    *range = r;
    return true;
}

} // namespace

Table readXlsx(const QString &path, const QString &tableName)
{
    const Package pkg(path);
    QString workbookFile = u"xl/workbook.xml"_s;
    for (const QString &target : relationships(pkg, QString()).values())
        if (target.endsWith(u"workbook.xml"_s))
            workbookFile = target;
    const QByteArray workbookXml = pkg.entry(workbookFile);
    if (workbookXml.isEmpty())
        fail(err::E_FAIL_, u"The workbook cannot be read: "_s + path);

    QList<std::pair<QString, QString>> sheets; // name, relationship id
    QString definedArea;
    SheetContext ctx;
    QXmlStreamReader x(workbookXml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &at : a)
                if (at.name() == QLatin1String("id"))
                    id = at.value().toString();
            sheets.append({ a.value(QLatin1String("name")).toString(), id });
        } else if (x.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            ctx.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("definedName")
            && a.value(QLatin1String("name")).compare(tableName, Qt::CaseInsensitive) == 0)
            definedArea = x.readElementText();
    }

    QString sheetName;
    Range range;
    const bool byName = !definedArea.isEmpty() && parseArea(definedArea, &sheetName, &range);
    if (!byName)
        sheetName = tableName;
    QString sheetId;
    for (const auto &[name, id] : sheets)
        if (name.compare(sheetName, Qt::CaseInsensitive) == 0)
            sheetId = id;
    const QHash<QString, QString> rels = relationships(pkg, workbookFile);
    if (sheetId.isEmpty() || !rels.contains(sheetId))
        fail(err::DB_E_NOTABLE, u"The workbook has no table named "_s + tableName);

    for (const QString &target : rels.values()) {
        if (target.endsWith(u"sharedStrings.xml"_s))
            ctx.strings = sharedStrings(pkg.entry(target));
        else if (target.endsWith(u"styles.xml"_s))
            ctx.kinds = styleKinds(pkg.entry(target));
    }
    const Grid grid = readSheet(pkg.entry(rels.value(sheetId)), ctx);
    return tableFrom(grid, byName ? range : usedRange(grid));
}

} // namespace OvObjects::workbook
